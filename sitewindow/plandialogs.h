// The small dialogs of the plan: which page of a PDF drawing to take and at
// what resolution, and the length between the two points of Set scale.
#pragma once

#include "i18n/languages.h"
#include "site/sitecamera.h"

#include <optional>

class QWidget;

namespace PlanDialogs {

struct PdfPage {
    int page = 1;
    double dpi = 150;
};
// Pages from 1 to `pages`; none when cancelled.
std::optional<PdfPage> askPdfPage(QWidget* parent, int pages, Language language);

// The length in metres between two pixels of the drawing, typed in the units
// shown. Only a length that gives a scale a site file may hold is taken; the
// dialog says which lengths would do. None when cancelled.
std::optional<double> askScaleLength(QWidget* parent, Site::PointM fromPx, Site::PointM toPx,
                                     Language language, bool metric);

} // namespace PlanDialogs
