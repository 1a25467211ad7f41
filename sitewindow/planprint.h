// The site report on a printer, through the print dialog: the window's side
// of the report, which render/planexport.h draws.
#pragma once

#include "i18n/languages.h"
#include "site/sitecamera.h"

#include <QImage>
#include <QString>

class QWidget;

namespace PlanPrint {

// The report through the print dialog, on landscape pages with the report's
// margins; false when cancelled or refused.
bool printReport(const Site::Document& site, const QImage& planImage, const QString& siteFilePath,
                 Language language, bool metric, QWidget* parent);

} // namespace PlanPrint
