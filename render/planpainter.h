// The site seen from above, drawn in one place for the plan view, the PNG and
// SVG exports and the report: the plan, what each level covers, the blind
// zones, the walls and the cameras. Geometry comes in metres and reaches the
// device through a transform; line widths, symbols and text are in the
// painter's own pixels, so they keep their size whatever the plan's scale.
#pragma once

#include "core/levelset.h"
#include "i18n/languages.h"
#include "render/planmarks.h"
#include "site/plangeometry.h"
#include "site/sitecamera.h"

#include <optional>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>
#include <vector>

class QPainter;

namespace PlanPainter {

// The views are laid over the plan at this opacity; the coverage's regions
// are disjoint, so where views overlap the colour does not darken.
inline constexpr double ViewOpacity = 0.45;
inline constexpr QRgb WallRgb = 0x404040;
inline constexpr double WallWidthPx = 3.0;
inline constexpr double GridStepM = 1.0;
inline constexpr QRgb GridRgb = 0xd8d8d8;
inline constexpr QRgb BlindZoneRgb = 0x202020;
inline constexpr QRgb CameraRgb = 0x20242a;
inline constexpr QRgb SelectedRgb = 0x1e64c8;
inline constexpr double LabelPx = 12.0; // the cameras' names and the legend's text

QColor levelColor(const LevelSets::LevelSet& set, int level);

// The plan's pixel grid: x' = originX + x / mpp, y' = originY - y / mpp.
QTransform metresToPlanPixels(const Site::Plan& plan);

// A ring, and a region with its holes (odd-even), in device coordinates.
QPainterPath pathOf(const Site::Ring& ring, const QTransform& transform);
QPainterPath pathOf(const Site::Region& region, const QTransform& transform);
// A wall's line through its corners, open, in device coordinates.
QPainterPath wallPath(const Site::Wall& wall, const QTransform& transform);

void paintCoverage(QPainter& painter, const Site::Coverage& coverage, const LevelSets::LevelSet& set,
                   const QTransform& transform);
// Blind zones dashed, unfilled; with viewOutlines, each view's outline thin.
void paintBlindZones(QPainter& painter, const std::vector<Site::Footprint>& footprints,
                     const QTransform& transform, bool viewOutlines = false);
void paintWalls(QPainter& painter, const std::vector<Site::Wall>& walls, const QTransform& transform);
// The marks' sizes for the painter's device: paper at a print resolution,
// else a picture.
PlanMarks::Style marksFor(const QPainter& painter);
// The cameras at their places, numbered from firstNumber in their order, each
// pointing along its pan with the numbered diamond on its target and its name
// where it covers no other mark (inside `bounds` when given, clear of walls
// where it can be).
void paintCameras(QPainter& painter, const std::vector<Site::Camera>& cameras,
                  const std::vector<Site::Wall>& walls, const QTransform& transform,
                  const PlanMarks::Style& style, std::optional<int> selected = {},
                  const std::optional<QRectF>& bounds = {}, int firstNumber = 1);
// The same for some cameras, each with the number given (as the site
// numbers it, say); `selected` indexes `cameras`.
void paintCameras(QPainter& painter, const std::vector<Site::Camera>& cameras,
                  const std::vector<int>& numbers, const std::vector<Site::Wall>& walls,
                  const QTransform& transform, const PlanMarks::Style& style,
                  std::optional<int> selected = {}, const std::optional<QRectF>& bounds = {});
// One camera alone, numbered 1.
void paintCamera(QPainter& painter, const Site::Camera& camera, const QTransform& transform,
                 const QString& name, bool selected);
// A line every GridStepM over the part of the plane given, in metres.
void paintGrid(QPainter& painter, const QRectF& visibleRectMetres, const QTransform& transform);
// The grid of a view that zooms: a line every metre, thinned to tens and
// hundreds so that lines stay some pixels apart, every tenth darker.
void paintZoomedGrid(QPainter& painter, const QRectF& visibleRectMetres, const QTransform& transform,
                     double devicePerMetre);

// The legend: a swatch, the level's name and its area in m² for each level,
// highest first, then the blind zone and the wall. Returns the height used.
double paintLegend(QPainter& painter, const QRectF& rect, const LevelSets::LevelSet& set,
                   const Site::Coverage& coverage, Language language);
// The width the legend needs for no row to be cut short.
double legendWidth(const LevelSets::LevelSet& set, const Site::Coverage& coverage, Language language);
// A bar of a round length in the units shown that fits in the rect, with its
// figure; devicePerMetre is the plan's scale on the device.
void paintScaleBar(QPainter& painter, const QRectF& rect, double devicePerMetre, bool metric);
// The scale bar's length: the longest round length (1, 2 or 5 times a power
// of ten) no longer than `most`, in the units shown; and its figure.
double scaleBarLength(double most);
QString scaleBarLabel(double length, bool metric);

// A north arrow in the box, its head towards north on the device: northDeg
// counter-clockwise from the plan's +x axis, taken through the transform
// (whatever it turns or mirrors), the letter upright beyond its head, on a
// pale disc so it reads over a drawing.
void paintNorthArrow(QPainter& painter, const QRectF& box, double northDeg, const QTransform& transform,
                     const QString& letter = QStringLiteral("N"));

// The extent of what the site draws: cameras, targets, views and walls.
std::optional<Site::RectM> drawnExtent(const Site::Document& site,
                                       const std::vector<Site::Footprint>& footprints);

struct Options {
    bool grid = false;     // the 1 m grid, when there is no plan
    QRectF gridRectMetres; // the part of the plane the grid covers
    bool viewOutlines = false;
    std::optional<int> selected;           // the camera drawn as selected
    std::optional<PlanMarks::Style> marks; // none: as the device needs (marksFor)
};

// All of it, in order: plan image, coverage, blind zones, walls, cameras.
void paintPlan(QPainter& painter, const Site::Document& site, const QImage& planImage,
               const std::vector<Site::Footprint>& footprints, const Site::Coverage& coverage,
               const QTransform& transform, const Options& options = {});

} // namespace PlanPainter
