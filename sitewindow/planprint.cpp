/*
 * Sets up a landscape, high-resolution printer with the report's margins in millimetres, lets the
 * user confirm it in a print dialog, then has the report drawn onto it.
 */
#include "sitewindow/planprint.h"

#include "i18n/reportcaptions.h"
#include "render/planexport.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace PlanPrint {

bool printReport(const Site::Document& site, const QImage& planImage, const QString& siteFilePath,
                 Language language, bool metric, QWidget* parent) {
    using PlanExport::ReportMarginMm;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(ReportMarginMm, ReportMarginMm, ReportMarginMm, ReportMarginMm),
                           QPageLayout::Millimeter);
    printer.setDocName(site.name);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("DlgPrintReport"));
    dialog.setWindowTitle(ReportCaptionText(ReportCaption::PrintTitle, language));
    // A dialog closed in any way other than accepted returns false and draws nothing.
    if (dialog.exec() != QDialog::Accepted) return false;
    // The writer's own result is passed on, so a failed write also gives false.
    return PlanExport::writeReport(site, planImage, siteFilePath, language, metric, printer);
}

} // namespace PlanPrint
