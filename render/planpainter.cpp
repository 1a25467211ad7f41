/*
 * Paints a site's plan onto any QPainter device through a transform from metres, along with the
 * pieces a page sets around it: legend, scale bar and north arrow. paintPlan fixes the layering:
 * the plan image, the grid, coverage, blind zones and walls, then the cameras last so their marks
 * lie over everything. Metres grow upwards while image rows grow downwards, so each transform
 * flips y, and every layer maps its points through the one transform it is given. Camera marks go
 * through PlanMarks: positions are mapped and names placed, then aim lines, diamonds, names and
 * symbols are drawn in that order.
 */
#include "render/planpainter.h"

#include "core/numberformat.h"
#include "core/units.h"
#include "i18n/reportcaptions.h"
#include "i18n/toolcaptions.h"
#include "render/planmarks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <QFontMetricsF>
#include <QPainter>

namespace PlanPainter {

namespace {

// The side of a legend swatch, which is also the least height of a legend row.
constexpr double SwatchPx = 14.0;
// A grid of more lines than this is left out: at that scale it is a grey wash.
constexpr int MaxGridLines = 2000;

QFont labelFont(const QPainter& painter) {
    // Pixel-sized, so that text keeps its size on any device the painter is scaled onto.
    QFont font = painter.font();
    font.setPixelSize(int(LabelPx));
    return font;
}

QPointF mapped(const QTransform& t, Site::PointM p) {
    return t.map(QPointF(p.x, p.y));
}

// The zoomed grid's minor and major line colours; the major pen marks every tenth step.
constexpr QRgb ZoomedGridRgb = 0xe4e8ee;
constexpr QRgb ZoomedGridMajorRgb = 0xc8d0da;
// Lines of a zoomed grid stay at least this many device pixels apart.
constexpr double ZoomedGridMinPx = 8;

// Lines every `step` metres across r, every tenth with the major pen.
void gridLines(QPainter& painter, const QRectF& r, const QTransform& transform, double step,
               const QPen& minor, const QPen& major) {
    // A line is major when its index round(at / step) is a multiple of 10. With step 0.5, x = 5
    // gives index 10, major, and x = 4.5 gives 9, minor. Rounding absorbs the drift that repeated
    // additions build up.
    const auto pen = [&](double at) {
        return std::fmod(std::abs(std::round(at / step)), 10.0) == 0 ? major : minor;
    };
    // Starting at the multiple of step at or below the edge keeps the lines on whole multiples,
    // wherever the view begins.
    for (double x = std::floor(r.left() / step) * step; x <= r.right(); x += step) {
        painter.setPen(pen(x));
        painter.drawLine(transform.map(QPointF(x, r.top())), transform.map(QPointF(x, r.bottom())));
    }
    for (double y = std::floor(r.top() / step) * step; y <= r.bottom(); y += step) {
        painter.setPen(pen(y));
        painter.drawLine(transform.map(QPointF(r.left(), y)), transform.map(QPointF(r.right(), y)));
    }
}

} // namespace

QColor levelColor(const LevelSets::LevelSet& set, int level) {
    // The level's colour is forced opaque; at() throws for a level outside the set.
    return QColor(QRgb(0xff000000u | set.levels.at(std::size_t(level)).rgb));
}

QTransform metresToPlanPixels(const Site::Plan& plan) {
    // k is plan pixels a metre. y is negated because metres grow up and image rows grow down, and
    // the origin is the plan pixel of the metre origin. With 0.05 m a pixel, k is 20 and (1, 2) m
    // maps to (originXPx + 20, originYPx - 40).
    const double k = 1.0 / plan.metresPerPixel;
    return QTransform(k, 0, 0, -k, plan.originXPx, plan.originYPx);
}

QPainterPath pathOf(const Site::Ring& ring, const QTransform& transform) {
    QPainterPath path;
    if (ring.empty()) return path;
    path.moveTo(mapped(transform, ring.front()));
    for (std::size_t i = 1; i < ring.size(); ++i)
        path.lineTo(mapped(transform, ring[i]));
    // Closed, because a ring bounds an area; wallPath below leaves its path open.
    path.closeSubpath();
    return path;
}

QPainterPath wallPath(const Site::Wall& wall, const QTransform& transform) {
    QPainterPath path;
    if (wall.empty()) return path;
    path.moveTo(mapped(transform, wall.front()));
    for (std::size_t i = 1; i < wall.size(); ++i)
        path.lineTo(mapped(transform, wall[i]));
    return path;
}

QPainterPath pathOf(const Site::Region& region, const QTransform& transform) {
    QPainterPath path;
    // Odd-even filling makes each hole, added to the same path, cut out of its outer ring.
    path.setFillRule(Qt::OddEvenFill);
    for (const Site::Area& area : region) {
        path.addPath(pathOf(area.outer, transform));
        for (const Site::Ring& hole : area.holes)
            path.addPath(pathOf(hole, transform));
    }
    return path;
}

void paintCoverage(QPainter& painter, const Site::Coverage& coverage, const LevelSets::LevelSet& set,
                   const QTransform& transform) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only levels present in both the coverage and the set are drawn, and an empty level is
    // skipped.
    const std::size_t count = std::min(coverage.levels.size(), set.levels.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (coverage.levels[i].empty()) continue;
        // Translucent in the colour itself rather than through the painter's
        // opacity, which an SVG keeps as fill-opacity either way.
        QColor colour = levelColor(set, int(i));
        colour.setAlphaF(float(ViewOpacity));
        painter.setBrush(colour);
        painter.drawPath(pathOf(coverage.levels[i], transform));
    }
    painter.restore();
}

void paintBlindZones(QPainter& painter, const std::vector<Site::Footprint>& footprints,
                     const QTransform& transform, bool viewOutlines) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // View outlines are thin and solid and drawn only when asked for; blind zones are always
    // dashed, as the legend's sample shows. Invalid footprints are left out of both.
    if (viewOutlines) {
        painter.setPen(QPen(QColor(BlindZoneRgb), 0.75));
        for (const Site::Footprint& f : footprints)
            if (f.valid) painter.drawPath(pathOf(f.view, transform));
    }
    QPen dashed(QColor(BlindZoneRgb), 1.25, Qt::DashLine);
    painter.setPen(dashed);
    for (const Site::Footprint& f : footprints)
        if (f.valid && !f.blindZone.empty()) painter.drawPath(pathOf(f.blindZone, transform));
    painter.restore();
}

void paintWalls(QPainter& painter, const std::vector<Site::Wall>& walls, const QTransform& transform) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Square caps and mitred joins keep wall corners sharp. A wall of fewer than two points draws
    // nothing.
    painter.setPen(QPen(QColor(WallRgb), WallWidthPx, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const Site::Wall& wall : walls) {
        if (wall.size() < 2) continue;
        QPolygonF line;
        for (const Site::PointM& p : wall)
            line << mapped(transform, p);
        painter.drawPolyline(line);
    }
    painter.restore();
}

namespace {

QPointF panOnDevice(const Site::Camera& camera, const QTransform& transform) {
    const double pan = camera.panDeg * std::numbers::pi / 180.0;
    const Site::PointM at{camera.xM, camera.yM};
    // The pan's direction on the device, whatever the transform turns or mirrors.
    QPointF d = mapped(transform, {at.x + std::cos(pan), at.y + std::sin(pan)}) - mapped(transform, at);
    const double length = std::hypot(d.x(), d.y());
    return length > 0 ? d / length : QPointF(1, 0);
}

} // namespace

PlanMarks::Style marksFor(const QPainter& painter) {
    // A device of print resolution is paper; anything else, a picture.
    const QPaintDevice* device = painter.device();
    // A painter with no device counts as 96 dpi, which means an image. A 300 dpi printer gets
    // forPaper(300 / 25.4), about 11.8 pixels a millimetre.
    const double dpi = device ? device->logicalDpiX() : 96;
    if (dpi >= 150) return PlanMarks::Style::forPaper(dpi / 25.4);
    return PlanMarks::Style::forImage();
}

void paintCamera(QPainter& painter, const Site::Camera& camera, const QTransform& transform,
                 const QString& name, bool selected) {
    // A copy carries the name to draw, so the caller's camera stays as it was.
    Site::Camera named = camera;
    named.name = name;
    // The camera is drawn alone and with no walls, so its name is placed against nothing else.
    // Selection is index 0, the only camera.
    paintCameras(painter, {named}, {}, transform, marksFor(painter),
                 selected ? std::optional<int>(0) : std::nullopt);
}

void paintCameras(QPainter& painter, const std::vector<Site::Camera>& cameras,
                  const std::vector<Site::Wall>& walls, const QTransform& transform,
                  const PlanMarks::Style& style, std::optional<int> selected,
                  const std::optional<QRectF>& bounds, int firstNumber) {
    std::vector<int> numbers(cameras.size());
    // Numbers run on from firstNumber: with 1 and three cameras, they are 1, 2 and 3.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i] = firstNumber + int(i);
    paintCameras(painter, cameras, numbers, walls, transform, style, selected, bounds);
}

void paintCameras(QPainter& painter, const std::vector<Site::Camera>& cameras,
                  const std::vector<int>& numbers, const std::vector<Site::Wall>& walls,
                  const QTransform& transform, const PlanMarks::Style& style, std::optional<int> selected,
                  const std::optional<QRectF>& bounds) {
    std::vector<PlanMarks::Camera> marks;
    marks.reserve(cameras.size());
    // Each camera's symbol, target, pan and name box go into device units, and the name is
    // measured with the style it will be drawn with.
    for (const Site::Camera& c : cameras)
        marks.push_back({mapped(transform, {c.xM, c.yM}), mapped(transform, Site::targetOf(c)),
                         panOnDevice(c, transform), PlanMarks::labelSize(c.name, style)});
    std::vector<QLineF> lines;
    // Walls are broken into segments between consecutive points for the placement's wall test.
    for (const Site::Wall& wall : walls)
        for (std::size_t j = 1; j < wall.size(); ++j)
            lines.emplace_back(mapped(transform, wall[j - 1]), mapped(transform, wall[j]));
    const std::vector<PlanMarks::Placed> placed = PlanMarks::placeLabels(marks, style, bounds, lines);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The aim lines first, under every mark.
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool on = selected && *selected == int(i);
        painter.setPen(QPen(QColor(on ? SelectedRgb : CameraRgb), 1.0, Qt::DotLine));
        painter.drawLine(marks[i].at, marks[i].target);
    }
    // Every diamond is drawn before any name or symbol, so names and symbols lie over diamonds.
    for (std::size_t i = 0; i < marks.size(); ++i)
        PlanMarks::paintHandle(painter, marks[i].target, QString::number(numbers[i]),
                               selected && *selected == int(i), style);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const bool on = selected && *selected == int(i);
        // Each name comes just before its own symbol, so the symbol covers the start of the name's
        // leader at the rim. numbers needs an entry for every camera, as it is indexed alongside
        // them.
        if (placed[i].leader)
            PlanMarks::paintLabel(painter, placed[i].box, cameras[i].name, on, style,
                                  PlanMarks::leaderStart(marks[i].at, placed[i].box, style));
        else
            PlanMarks::paintLabel(painter, placed[i].box, cameras[i].name, on, style);
        PlanMarks::paintSymbol(painter, marks[i].at, marks[i].along, QString::number(numbers[i]), on, style);
    }
    painter.restore();
}

void paintGrid(QPainter& painter, const QRectF& visibleRectMetres, const QTransform& transform) {
    const QRectF r = visibleRectMetres.normalized();
    const double x0 = std::floor(r.left() / GridStepM), x1 = std::ceil(r.right() / GridStepM);
    const double y0 = std::floor(r.top() / GridStepM), y1 = std::ceil(r.bottom() / GridStepM);
    // The test is negated so that a NaN extent also draws nothing. The count adds vertical and
    // horizontal lines.
    if (!(x1 - x0 + y1 - y0 < MaxGridLines)) return;
    painter.save();
    // A cosmetic pen of width 0 draws one device pixel whatever the transform, and with
    // antialiasing off the lines stay crisp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(GridRgb), 0));
    for (double i = x0; i <= x1; ++i)
        painter.drawLine(transform.map(QPointF(i * GridStepM, r.top())),
                         transform.map(QPointF(i * GridStepM, r.bottom())));
    for (double j = y0; j <= y1; ++j)
        painter.drawLine(transform.map(QPointF(r.left(), j * GridStepM)),
                         transform.map(QPointF(r.right(), j * GridStepM)));
    painter.restore();
}

void paintZoomedGrid(QPainter& painter, const QRectF& visibleRectMetres, const QTransform& transform,
                     double devicePerMetre) {
    double step = GridStepM;
    // The step grows tenfold until lines lie at least ZoomedGridMinPx apart on the device. The 1e6
    // cap ends the loop when devicePerMetre is zero or tiny.
    while (step * devicePerMetre < ZoomedGridMinPx && step < 1e6)
        step *= 10;
    gridLines(painter, visibleRectMetres.normalized(), transform, step, QPen(QColor(ZoomedGridRgb), 0),
              QPen(QColor(ZoomedGridMajorRgb), 0));
}

double paintLegend(QPainter& painter, const QRectF& rect, const LevelSets::LevelSet& set,
                   const Site::Coverage& coverage, Language language) {
    painter.save();
    QFont regular = labelFont(painter);
    regular.setBold(false);
    painter.setFont(regular);
    const QFontMetricsF fm(painter.font());
    // Each row is as tall as the text or the swatch, whichever is taller, plus 4 px.
    const double line = std::max(fm.height(), SwatchPx) + 4;
    double y = rect.top();
    const auto row = [&](const QString& left, const QString& right) {
        const double textX = rect.left() + SwatchPx + 6;
        painter.setPen(Qt::black);
        // The left text is elided to leave room for the right text and 8 px between them.
        painter.drawText(
            QRectF(textX, y, rect.right() - textX, line), Qt::AlignLeft | Qt::AlignVCenter,
            fm.elidedText(left, Qt::ElideRight, rect.right() - textX - fm.horizontalAdvance(right) - 8));
        painter.drawText(QRectF(textX, y, rect.right() - textX, line), Qt::AlignRight | Qt::AlignVCenter,
                         right);
    };
    const auto areaText = [](double m2) {
        return NumberFormat::trimmed(m2, "##0.0") + QStringLiteral(" m²");
    };

    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(rect.left(), y, rect.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     ReportCaptionText(ReportCaption::LegendTitle, language));
    painter.setFont(regular);
    y += line;
    double total = 0;
    // Levels run from the last to the first, each with its area. A level the coverage has no area
    // for counts as 0 and still gets a row.
    for (int i = int(set.levels.size()) - 1; i >= 0; --i) {
        const double area = std::size_t(i) < coverage.areaM2.size() ? coverage.areaM2[std::size_t(i)] : 0.0;
        total += area;
        const QRectF swatch(rect.left(), y + (line - SwatchPx) / 2, SwatchPx, SwatchPx);
        // The swatch as the level shows over a white plan.
        painter.fillRect(swatch, Qt::white);
        painter.setOpacity(ViewOpacity);
        painter.fillRect(swatch, levelColor(set, i));
        painter.setOpacity(1.0);
        painter.setPen(QPen(Qt::gray, 0));
        painter.drawRect(swatch);
        row(LevelText(set, i, language), areaText(area));
        y += line;
    }
    row(ReportCaptionText(ReportCaption::LegendTotal, language), areaText(total));
    y += line;
    {
        const QRectF swatch(rect.left(), y + (line - SwatchPx) / 2, SwatchPx, SwatchPx);
        painter.setPen(QPen(QColor(BlindZoneRgb), 1.25, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch);
        row(ReportCaptionText(ReportCaption::LegendBlindZone, language), QString());
        y += line;
        painter.setPen(QPen(QColor(WallRgb), WallWidthPx));
        painter.drawLine(QPointF(rect.left(), y + line / 2), QPointF(rect.left() + SwatchPx, y + line / 2));
        row(ReportCaptionText(ReportCaption::LegendWall, language), QString());
        y += line;
    }
    painter.restore();
    // The height used, so the caller can stack what comes below the legend.
    return y - rect.top();
}

double legendWidth(const LevelSets::LevelSet& set, const Site::Coverage& coverage, Language language) {
    QFont font;
    font.setPixelSize(int(LabelPx));
    const QFontMetricsF fm(font);
    const auto areaText = [](double m2) {
        return NumberFormat::trimmed(m2, "##0.0") + QStringLiteral(" m²");
    };
    double total = 0, widest = 0;
    for (int i = 0; i < int(set.levels.size()); ++i) {
        const double area = std::size_t(i) < coverage.areaM2.size() ? coverage.areaM2[std::size_t(i)] : 0.0;
        total += area;
        widest = std::max(widest, fm.horizontalAdvance(LevelText(set, i, language)) +
                                      fm.horizontalAdvance(areaText(area)));
    }
    widest = std::max(widest, fm.horizontalAdvance(ReportCaptionText(ReportCaption::LegendTotal, language)) +
                                  fm.horizontalAdvance(areaText(total)));
    // Uses the same font, swatch, 6 px gap and 8 px separation as paintLegend's rows, plus a
    // pixel. Only the level rows and the total are measured.
    return SwatchPx + 6 + widest + 8 + 1;
}

void paintScaleBar(QPainter& painter, const QRectF& rect, double devicePerMetre, bool metric) {
    // unitM is one display unit in metres, so the bar is sized the same way in either system of
    // units.
    const double unitM = Units::toMetres(1.0, metric);
    const double perUnit = devicePerMetre * unitM;
    // The bar is the longest round length that fits 90% of the width. With 10 device pixels a
    // metre, metric units and 300 px of width, most is 27, the length 20 and the bar 200 px.
    const double length = scaleBarLength(rect.width() * 0.9 / perUnit);
    if (!(length > 0)) return;
    painter.save();
    painter.setFont(labelFont(painter));
    const QFontMetricsF fm(painter.font());
    const double w = length * perUnit;
    const double barY = rect.top() + fm.height() + 4;
    const double h = 6;
    // Two halves, filled and open, as on a drawing.
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::black);
    painter.drawRect(QRectF(rect.left(), barY, w / 2, h));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(rect.left() + w / 2, barY, w / 2, h));
    const QString text = scaleBarLabel(length, metric);
    // The labels sit above the bar: 0 at its left end and the length ending flush with its right
    // end.
    painter.drawText(QPointF(rect.left(), rect.top() + fm.ascent()), QStringLiteral("0"));
    painter.drawText(QPointF(rect.left() + w - fm.horizontalAdvance(text), rect.top() + fm.ascent()), text);
    painter.restore();
}

void paintNorthArrow(QPainter& painter, const QRectF& box, double northDeg, const QTransform& transform,
                     const QString& letter) {
    const double a = northDeg * std::numbers::pi / 180.0;
    // North is a unit vector in metres at northDeg, mapped and normalised the same way as a
    // camera's pan. A degenerate transform points it up.
    QPointF d = transform.map(QPointF(std::cos(a), std::sin(a))) - transform.map(QPointF(0, 0));
    const double length = std::hypot(d.x(), d.y());
    d = length > 0 ? d / length : QPointF(0, -1);
    const QPointF n(-d.y(), d.x());
    const double r = std::min(box.width(), box.height()) / 2;
    const QPointF c = box.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(CameraRgb), 1.0));
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawEllipse(c, r, r);
    // Two halves, dark and light, as a compass needle is drawn.
    const QPointF head = c + d * r * 0.45, tail = c - d * r * 0.6;
    painter.setBrush(QColor(CameraRgb));
    painter.drawPolygon(QPolygonF{head, c + n * r * 0.22, tail});
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF{head, c - n * r * 0.22, tail});
    QFont font = painter.font();
    // The font is at least 6 px, so a small box still shows the letter.
    font.setPixelSize(std::max(6, int(r * 0.42)));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(CameraRgb));
    const QPointF at = c + d * r * 0.72;
    const double side = r * 0.5;
    painter.drawText(QRectF(at.x() - side, at.y() - side, 2 * side, 2 * side), Qt::AlignCenter, letter);
    painter.restore();
}

double scaleBarLength(double most) {
    // Zero, negative, NaN and infinite input give 0, and paintScaleBar then draws no bar.
    if (!(most > 0) || !std::isfinite(most)) return 0;
    // Returns the largest of 5, 2 or 1 times a power of ten that is not above most. 27 gives power
    // 10 and a length of 20; 0.37 gives power 0.1 and 0.2.
    const double power = std::pow(10.0, std::floor(std::log10(most)));
    for (double m : {5.0, 2.0, 1.0})
        if (m * power <= most) return m * power;
    return power;
}

QString scaleBarLabel(double length, bool metric) {
    // The length in the pattern ####0.##, followed by the abbreviation of the chosen unit.
    return NumberFormat::trimmed(length, "####0.##") + QLatin1Char(' ') +
           QLatin1String(Units::lengthUnit(metric));
}

std::optional<Site::RectM> drawnExtent(const Site::Document& site,
                                       const std::vector<Site::Footprint>& footprints) {
    // The bounds start inverted at ±infinity, so the first point sets them.
    double left = std::numeric_limits<double>::infinity(), bottom = left;
    double right = -left, top = -left;
    const auto add = [&](Site::PointM p) {
        // Non-finite points are skipped, so one bad coordinate cannot stretch the extent.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        left = std::min(left, p.x), right = std::max(right, p.x);
        bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    };
    // The extent covers camera positions, their targets, the views of valid footprints and the
    // current floor's walls.
    for (const Site::Camera& c : site.cameras) {
        add({c.xM, c.yM});
        add(Site::targetOf(c));
    }
    for (const Site::Footprint& f : footprints)
        if (f.valid)
            for (const Site::PointM& p : f.view)
                add(p);
    for (const Site::Wall& wall : site.floor().walls)
        for (const Site::PointM& p : wall)
            add(p);
    // The bounds are still inverted when no point was added; then nothing is drawn and there is no
    // extent.
    if (!(left <= right)) return std::nullopt;
    // RectM takes left, bottom, right, top, in metres with y up.
    return Site::RectM{left, bottom, right, top};
}

void paintPlan(QPainter& painter, const Site::Document& site, const QImage& planImage,
               const std::vector<Site::Footprint>& footprints, const Site::Coverage& coverage,
               const QTransform& transform, const Options& options) {
    // The image's pixels go to metres through the inverse of metresToPlanPixels, then on through
    // transform, combined with the painter's own transform. So image pixel (i, j) lands where the
    // plan's calibration puts it.
    if (site.floor().plan && !planImage.isNull()) {
        painter.save();
        // Image pixels to metres, then on to the device.
        painter.setTransform(metresToPlanPixels(*site.floor().plan).inverted() * transform, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPointF(0, 0), planImage);
        painter.restore();
    }
    // The grid lies over the image and under the coverage.
    if (options.grid) paintGrid(painter, options.gridRectMetres, transform);
    paintCoverage(painter, coverage, site.levelSet, transform);
    paintBlindZones(painter, footprints, transform, options.viewOutlines);
    paintWalls(painter, site.floor().walls, transform);
    // Names stay on the drawing, never cut at its edge.
    std::optional<QRectF> bounds;
    // The image's rectangle on the device bounds the names; with no image there are no bounds.
    if (site.floor().plan && !planImage.isNull())
        bounds = (metresToPlanPixels(*site.floor().plan).inverted() * transform)
                     .mapRect(QRectF(QPointF(0, 0), QSizeF(planImage.size())));
    // Marks come from options when given, and otherwise from the device's resolution through
    // marksFor.
    paintCameras(painter, site.cameras, site.floor().walls, transform,
                 options.marks ? *options.marks : marksFor(painter), options.selected, bounds);
}

} // namespace PlanPainter
