/*
 * Editors for the site table's cells, chosen by column: a line edit for the name, lists for
 * resolution, format, required level and lens range, and a number box for the rest. createEditor
 * builds the widget, setEditorData loads it from the cell's edit-role value, and setModelData
 * writes back only a value the user changed. The model is looked for behind any chain of
 * sort-filter proxies, so the delegate also works on a sorted view.
 */
#include "tools/sitedelegate.h"

#include "core/density.h"
#include "core/lenses.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "site/sitemodel.h"
#include "winsys/numberfield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSortFilterProxyModel>

namespace {

// Steps through nested QSortFilterProxyModels to their source; a model of any other kind yields
// null.
const SiteModel* siteModel(const QModelIndex& index) {
    const QAbstractItemModel* model = index.model();
    while (const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(model))
        model = proxy->sourceModel();
    return qobject_cast<const SiteModel*>(model);
}

} // namespace

QWidget* SiteDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const SiteModel* site = siteModel(index);
    // Outside a SiteModel, the stock editor is used.
    if (!site) return QStyledItemDelegate::createEditor(parent, option, index);
    const Language language = site->language();
    switch (index.column()) {
    case SiteModel::Name: {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(Site::MaxNameChars);
        return edit;
    }
    case SiteModel::Resolution: {
        auto* box = new QComboBox(parent);
        for (const auto& r : Density::Resolutions)
            box->addItem(QStringLiteral("%1 × %2").arg(r.width).arg(r.height));
        return box;
    }
    case SiteModel::Format: {
        auto* box = new QComboBox(parent);
        for (const auto& f : Density::Formats)
            box->addItem(QString::fromUtf8(f.name));
        return box;
    }
    // Item data is -1 for no choice and the level's index otherwise. setEditorData looks up that
    // same value, and setModelData writes it back.
    case SiteModel::RequiredLevel: {
        auto* box = new QComboBox(parent);
        box->addItem(SiteCaptionText(SiteCaption::NoChoice, language), -1);
        for (int i = 0; i < site->levelCount(); ++i)
            box->addItem(site->levelText(i), i);
        return box;
    }
    // The first entry carries no data; each range carries its two focal lengths in millimetres as
    // a two-item list.
    case SiteModel::LensRange: {
        auto* box = new QComboBox(parent);
        box->addItem(SiteCaptionText(SiteCaption::NoChoice, language));
        for (const Lenses::Range& r : Lenses::VarifocalMm)
            box->addItem(RangeText(r), QVariantList{r.fromMm, r.toMm});
        return box;
    }
    default: {
        auto* field = new NumberField(NumberField::Kind::Plain, "##0.00", parent);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return field;
    }
    }
}

void SiteDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* field = qobject_cast<NumberField*>(editor)) {
        field->setValue(value.toDouble());
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        int current = 0;
        // For resolution and format, the cell's value is a position in Density::Resolutions or
        // Density::Formats. The lists were filled in that order, so the value is used directly as
        // the row.
        if (index.column() == SiteModel::Resolution || index.column() == SiteModel::Format) {
            current = value.toInt();
        } else if (index.column() == SiteModel::RequiredLevel) {
            current = box->findData(value.toInt());
        } else {
            current = box->findData(value);
            // A range of the camera's own, from a file, stays on offer.
            if (current < 0) {
                const QVariantList r = value.toList();
                box->addItem(RangeText({r.value(0).toDouble(), r.value(1).toDouble()}), value);
                current = box->count() - 1;
            }
        }
        // A value that was not found gives -1, which falls back to the first item.
        box->setCurrentIndex(std::max(current, 0));
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(value.toString());
    }
}

void SiteDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    QVariant value;
    // Only what the user changed is taken: a value shown in feet and read
    // back must not come back as an edit a hair's breadth off.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->isModified()) return;
    if (auto* field = qobject_cast<NumberField*>(editor)) {
        const auto number = field->value();
        if (!number) return; // nothing a camera could take: the cell keeps its value
        value = *number;
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // Resolution and format write back the row as a position in their table. The other lists
        // write the item's data, so "no choice" gives -1 for a level and an invalid variant for a
        // lens range.
        value = (index.column() == SiteModel::Resolution || index.column() == SiteModel::Format)
                    ? QVariant(box->currentIndex())
                    : box->currentData();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        value = edit->text();
    }
    model->setData(index, value, Qt::EditRole);
}
