// The site's plan as a picture (PNG, SVG) and the site as a report (PDF or
// any paged device, a printer included), all drawn by PlanPainter and
// SidePainter. Files are written whole or not at all.
//
// The PNG and SVG are the plan at its own pixel grid: output pixel (i, j) is
// plan pixel (i, j). A site with no plan is drawn on a 1 m grid over what it
// holds (cameras, targets, views, walls) plus BareMarginM all round, at
// BarePxPerMetre, made coarser when the picture would pass BareMaxPx on a side.
#pragma once

#include "i18n/languages.h"
#include "site/plangeometry.h"
#include "site/sitecamera.h"

#include <QImage>
#include <QPageSize>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <span>
#include <vector>

class QPagedPaintDevice;

namespace PlanExport {

inline constexpr double BarePxPerMetre = 20.0;
inline constexpr double BareMarginM = 2.0;
inline constexpr int BareMaxPx = 8000;
// The plan is embedded in the report at no more than this many pixels per
// inch of the page; a larger drawing is scaled down first.
inline constexpr double ReportPlanDpi = 200.0;
// A camera's extract of the plan, one to a page, at no more than this.
inline constexpr double ExtractPlanDpi = 150.0;
// The report's margins on every side, on any paper.
inline constexpr double ReportMarginMm = 12.0;

// The scales (the N of 1:N) a report prints the plan at, the first at which
// it fits its page; a camera's plan extract may come nearer.
inline constexpr double ReportScales[] = {50, 100, 200, 500, 1000, 2000, 5000};
inline constexpr double ExtractScales[] = {20, 50, 100, 200, 500, 1000, 2000, 5000};
// How much of the plan a camera's extract shows at least around the camera
// and its target.
inline constexpr double ExtractMarginM = 3.0;

// The scale a part of the plan, widthM by heightM, is printed at in a box of
// boxMm millimetres: the first of the ladder at which it fits; past the last,
// the scale that fits rounded up to two significant figures, so that the
// scale stated is still the scale drawn.
double paperScale(double widthM, double heightM, QSizeF boxMm, std::span<const double> ladder);

// What the site shows on the plan: each camera's footprint and the coverage.
struct Drawn {
    std::vector<Site::Footprint> footprints;
    Site::Coverage coverage;
};
// With a plan, the coverage is counted within the drawing; without, everywhere.
Drawn drawnOf(const Site::Document& site, const QImage& planImage);

// The picture's size and its transform from metres.
struct Canvas {
    QSize size;
    QTransform transform;
    bool grid = false;
    QRectF gridRectMetres;
};
Canvas canvasOf(const Site::Document& site, const QImage& planImage, const Drawn& drawn);

// The plan with the views, walls and cameras, and a north arrow in its top
// right corner; without legend or scale bar.
// On failure, `error` (when given) holds the system's reason.
bool exportPlanPng(const Site::Document& site, const QImage& planImage, const QString& path,
                   QString* error = nullptr);
bool exportPlanSvg(const Site::Document& site, const QImage& planImage, const QString& path,
                   QString* error = nullptr);

// A4, unless the locale measures in US units, where Letter is the paper at hand.
QPageSize defaultReportPageSize();

// The report, onto a PDF writer or a printer already set up: a cover with the
// site's details; the plan at a round scale with the legend, the scale, its
// scale bar and the north arrow; the schedule, its columns over as many pages
// as the page's width needs; the recording, a row per camera as the schedule
// runs, then the site's totals and what the estimates assume; a page per
// camera with its figures, side view
// and an extract of the plan around it. Every page but the cover carries a
// title, and every page a footer with the site's details and its number.
// Laid out for the device's page, landscape or portrait. Needs a
// QGuiApplication (for its fonts), no widgets. Returns false when the device
// cannot be painted on.
bool writeReport(const Site::Document& site, const QImage& planImage, const QString& siteFilePath,
                 Language language, bool metric, QPagedPaintDevice& device);
// The report as a PDF file on the default paper.
bool exportReportPdf(const Site::Document& site, const QImage& planImage, const QString& siteFilePath,
                     Language language, bool metric, const QString& path, QString* error = nullptr);

} // namespace PlanExport
