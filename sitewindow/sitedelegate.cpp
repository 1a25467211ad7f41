/*
 * Builds the editor for each input cell of the site model from its column's row in the camera
 * fields' table, loads it from the cell's value and writes the edit back. createEditor picks a
 * line edit, a list of choices, of levels or of varifocal ranges, or a number field. setEditorData
 * finds the stored value among the list's item data. setModelData writes back only what was
 * changed and can be taken. A cell of any other model, or a column that is no input, gets Qt's
 * default editor.
 */
#include "sitewindow/sitedelegate.h"

#include "core/density.h"
#include "core/lenses.h"
#include "i18n/sitecaptions.h"
#include "i18n/toolcaptions.h"
#include "site/camerafields.h"
#include "site/sitemodel.h"
#include "winsys/numberfield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSortFilterProxyModel>

namespace {

// Walks down any chain of sort and filter proxies to the model beneath; null when that model is
// not a SiteModel.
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
    if (!site || !SiteModel::isInput(index.column()))
        return QStyledItemDelegate::createEditor(parent, option, index);
    const Language language = site->language();
    const Site::CameraField& field = Site::cameraFields()[std::size_t(index.column())];
    switch (field.kind) {
    case Site::FieldKind::Text: {
        auto* edit = new QLineEdit(parent);
        // The Text field's upper bound serves as its longest length, cut to an int.
        edit->setMaxLength(int(field.bounds.high));
        return edit;
    }
    case Site::FieldKind::List: {
        auto* box = new QComboBox(parent);
        // Each item carries its choice's index, which setEditorData matches and setModelData
        // writes back.
        for (int i = 0; i < field.listSize(); ++i)
            box->addItem(field.listText(i, language), i);
        return box;
    }
    case Site::FieldKind::Level: {
        auto* box = new QComboBox(parent);
        // The first item carries -1, a cell with no level chosen.
        box->addItem(SiteCaptionText(SiteCaption::NoChoice, language), -1);
        for (int i = 0; i < site->levelCount(); ++i)
            box->addItem(site->levelText(i), i);
        return box;
    }
    case Site::FieldKind::Range: {
        auto* box = new QComboBox(parent);
        // This first item carries no data, so choosing it writes an empty value; each range after
        // it carries its ends in millimetres as a two-item list.
        box->addItem(SiteCaptionText(SiteCaption::NoChoice, language));
        for (const Lenses::Range& r : Lenses::VarifocalMm)
            box->addItem(RangeText(r), QVariantList{r.fromMm, r.toMm});
        return box;
    }
    // These kinds leave the switch and share the number field below.
    case Site::FieldKind::Flag:
    case Site::FieldKind::Number:
    case Site::FieldKind::Length:
        break;
    }
    auto* number = new NumberField(NumberField::Kind::Plain, "##0.00", parent);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return number;
}

void SiteDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* field = qobject_cast<NumberField*>(editor)) {
        if (value.isValid())
            field->setValue(value.toDouble());
        else
            field->clearValue(); // an optional number not given
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        int current = 0;
        const auto kind = Site::cameraFields()[std::size_t(index.column())].kind;
        if (kind == Site::FieldKind::List || kind == Site::FieldKind::Level) {
            // Matched as an int, so a stored number of another type still finds its item.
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
        // A value found nowhere selects the first item.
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
        // Emptied, an optional number is none; anything else a camera could
        // not take leaves the cell as it was.
        const bool emptied = Site::cameraFields()[std::size_t(index.column())].optionalNumber &&
                             field->text().trimmed().isEmpty();
        // Text that gives no number in a field that must have one, or "x" in an optional one,
        // returns here; an emptied optional field goes on with an empty value.
        if (!number && !emptied) return;
        if (number) value = *number;
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        value = box->currentData();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        value = edit->text();
    }
    // An empty QVariant here is an optional value not given.
    model->setData(index, value, Qt::EditRole);
}
