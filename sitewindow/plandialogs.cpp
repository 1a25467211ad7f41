/*
 * Builds the plan's two modal dialogs on the stack; each runs through exec and gives nothing when
 * not accepted. askPdfPage offers a page from 1 to the count and a resolution from 30 to 600, 150
 * by default. askScaleLength accepts a length only when it is positive, at most
 * Density::MaxDistanceM, and gives a metres per pixel within the site file's range over the
 * distance between the two points; otherwise it shows why beneath the field and stays open.
 */
#include "sitewindow/plandialogs.h"

#include "core/density.h"
#include "core/units.h"
#include "i18n/plancaptions.h"
#include "i18n/toolcaptions.h"
#include "site/sitefile.h"
#include "winsys/named.h"
#include "winsys/numberfield.h"

#include <cmath>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>

namespace PlanDialogs {

std::optional<PdfPage> askPdfPage(QWidget* parent, int pages, Language language) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DlgPdfPage"));
    dialog.setWindowTitle(PlanCaptionText(PlanCaption::DlgPdfPage, language));
    auto* form = new QFormLayout(&dialog);
    auto* pageBox = named(new QSpinBox(&dialog), "SpnPdfPage");
    pageBox->setRange(1, pages);
    auto* dpiBox = named(new QSpinBox(&dialog), "SpnPdfDpi");
    dpiBox->setRange(30, 600);
    dpiBox->setValue(150);
    form->addRow(PlanCaptionText(PlanCaption::LblPdfPage, language), pageBox);
    form->addRow(PlanCaptionText(PlanCaption::LblPdfDpi, language), dpiBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The resolution is chosen in whole numbers but handed on as a double, as the plan stores it.
    return PdfPage{pageBox->value(), double(dpiBox->value())};
}

std::optional<double> askScaleLength(QWidget* parent, Site::PointM fromPx, Site::PointM toPx,
                                     Language language, bool metric) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DlgPlanScale"));
    dialog.setWindowTitle(AccessibleText(PlanCaptionText(PlanCaption::MnuPlanScale, language)));
    auto* form = new QFormLayout(&dialog);
    auto* length = named(new NumberField(NumberField::Kind::Length, "##0.00", &dialog), "TxtScaleLength");
    // The field's metric setting matches the unit label placed beside it, which Units::lengthUnit
    // gives for the same flag.
    length->setMetric(metric);
    auto* label = new QLabel(PlanCaptionText(PlanCaption::LblScaleLength, language), &dialog);
    label->setBuddy(length);
    auto* unit = new QLabel(QLatin1String(Units::lengthUnit(metric)), &dialog);
    auto* row = new QHBoxLayout;
    row->addWidget(length, 1);
    row->addWidget(unit);
    form->addRow(label, row);
    // Hidden until a refusal gives it text, so the dialog first opens without an empty row
    // showing.
    auto* problem = named(new QLabel(&dialog), "LblScaleProblem");
    problem->setWordWrap(true);
    problem->hide();
    form->addRow(problem);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // Refusing never calls accept, so the dialog stays open with the reason shown and the field
    // focused for another try.
    auto refuse = [&](const QString& why) {
        problem->setText(why);
        problem->show();
        length->setFocus();
    };
    // OK goes through these checks instead of straight to accept, so only a length that passes
    // ever closes the dialog as accepted.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        const auto metres = length->value();
        // An absent value, a value not above zero, or one beyond the longest distance allowed is
        // refused with the general message.
        if (!metres || !(*metres > 0) || *metres > Density::MaxDistanceM)
            return refuse(PlanCaptionText(PlanCaption::MsgScaleLength, language));
        // Only a scale a site file may hold: two clicks a pixel apart must
        // not give a plan that saves and is then refused on opening.
        const double pixels = std::hypot(toPx.x - fromPx.x, toPx.y - fromPx.y);
        // The scale must lie between the file's bounds, so the metres must lie between pixels
        // times each bound. Two clicks on the same pixel give 0 for both, and no length above zero
        // passes.
        const double low = pixels * SiteFile::MinMetresPerPixel;
        const double high = pixels * SiteFile::MaxMetresPerPixel;
        if (!(*metres >= low && *metres <= high)) {
            auto shown = [metric](double m) {
                // Bounds are shown in the units of the field, to four significant digits and in
                // the locale's format.
                return QLocale().toString(Units::fromMetres(m, metric), 'g', 4);
            };
            return refuse(PlanCaptionText(PlanCaption::MsgScaleRange, language)
                              .arg(shown(low), shown(high), QLatin1String(Units::lengthUnit(metric))));
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // Read again after exec; this is the value that passed the checks when OK was pressed.
    return length->value();
}

} // namespace PlanDialogs
