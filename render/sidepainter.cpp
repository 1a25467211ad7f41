#include "render/sidepainter.h"

#include "core/numberformat.h"
#include "core/units.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

// A person of the reference height, standing at the target.
constexpr double PersonHeight = 1.7;
// Room past the farthest thing of interest, as a share of its distance.
constexpr double Overshoot = 0.15;
// The stretch of ground shown ends no farther than this many times the
// distance of the target or of the start of its stretch.
constexpr double ZoneCap = 3.0;
// Heights filling less of the picture than this at the true scale are stretched.
constexpr double FlatFill = 0.4;
constexpr double PolePx = 4.0;
constexpr double MinPersonPx = 9.0; // across the arms
constexpr double BandPx = 6.0;
constexpr double GroundPx = 8.0;
constexpr double Pad = 6.0;
constexpr double LeftRoom = 24.0; // the camera body sits left of the pole
constexpr int MaxTicks = 100;

const QColor Sky(0xff, 0xff, 0xff);
// Opaque: nothing but the sky lies under the wedge, and a solid fill is much cheaper to paint.
const QColor WedgeFill(0xff, 0xf0, 0xc9);
const QColor WedgeEdge(0xa8, 0x80, 0x20);
const QColor Plane(0x80, 0x80, 0x80);
const QColor Camera(0x20, 0x24, 0x2a);
const QColor Ink(0x20, 0x20, 0x20);

// A length in metres as text in the units shown: "12 m", "39 ft"; nothing
// for a figure that is not finite, never a bare unit.
QString lengthText(double metres, const char* pattern, bool metric) {
    const QString figure = NumberFormat::format(Units::fromMetres(metres, metric), pattern);
    if (figure.isEmpty()) return QString();
    return figure + QLatin1Char(' ') + QLatin1String(Units::lengthUnit(metric));
}

double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}

// A round step (1, 2 or 5 times a power of ten) that puts a handful of ticks over the span.
double tickStep(double span) {
    const double rough = span / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) return m * power;
    return 10.0 * power;
}

// The met stretch of ground the target stands in, the highest level's first,
// else the one nearest to it.
const Mounting::Zone* targetZone(const SideScene& s, double ground) {
    const Mounting::Zone* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (int i = int(s.zones.size()) - 1; i >= 0; --i) {
        const auto& z = s.zones[std::size_t(i)];
        if (!z.met || !(z.from <= z.to)) continue;
        const double gap = ground < z.from ? z.from - ground : ground > z.to ? ground - z.to : 0.0;
        if (gap < best) best = gap, nearest = &z;
    }
    return nearest;
}

// The legend across the top, wrapping when the names do not fit one line;
// returns its bottom. Draws only when given a painter.
double legend(QPainter* painter, const SideScene& s, const QRectF& area, const QFontMetricsF& fm) {
    double x = area.left() + Pad, y = area.top() + Pad;
    const double swatch = fm.height() * 0.8;
    for (int i = int(s.levelNames.size()) - 1; i >= 0; --i) {
        const double w = swatch + 4 + fm.horizontalAdvance(s.levelNames[std::size_t(i)]) + 12;
        if (x + w > area.right() - Pad && x > area.left() + Pad) {
            x = area.left() + Pad;
            y += fm.height() + 2;
        }
        if (painter) {
            painter->fillRect(QRectF(x, y + (fm.height() - swatch) / 2, swatch, swatch),
                              s.levelColors.at(std::size_t(i)));
            painter->setPen(Ink);
            painter->drawText(QPointF(x + swatch + 4, y + fm.ascent()), s.levelNames[std::size_t(i)]);
        }
        x += w;
    }
    return y + fm.height() + Pad;
}

QPainterPath personPath(const SideLayout& f, double x) {
    // Proportions of an adult: head, trunk, legs, arms hanging; never so
    // narrow that a long reach leaves a hairline.
    const double h = PersonHeight;
    const double across = std::max(f.scaleX, MinPersonPx / 0.56);
    QPainterPath p;
    const QPointF head = f.at(x, h - 0.115);
    p.addEllipse(head, 0.1 * across, 0.115 * f.scaleY);
    const auto box = [&](double x0, double y0, double x1, double y1) {
        p.addRect(QRectF(QPointF(f.at(x, 0).x() + x0 * across, f.at(0, y1).y()),
                         QPointF(f.at(x, 0).x() + x1 * across, f.at(0, y0).y())));
    };
    box(-0.2, 0.85, 0.2, 1.45);   // trunk
    box(-0.16, 0.0, -0.02, 0.85); // legs
    box(0.02, 0.0, 0.16, 0.85);
    box(-0.28, 0.8, -0.2, 1.42); // arms
    box(0.2, 0.8, 0.28, 1.42);
    p.setFillRule(Qt::WindingFill);
    return p;
}

// An arrow pointing right with its tip at `tip`.
void arrowRight(QPainter& painter, QPointF tip) {
    painter.drawLine(tip - QPointF(18, 0), tip);
    QPainterPath head(tip);
    head.lineTo(tip + QPointF(-7, -4));
    head.lineTo(tip + QPointF(-7, 4));
    head.closeSubpath();
    painter.fillPath(head, painter.pen().color());
}

bool sameZone(const Mounting::Zone& a, const Mounting::Zone& b) {
    return a.met == b.met && a.from == b.from && a.to == b.to && a.cutByFarEdge == b.cutByFarEdge;
}

} // namespace

SideScene SideSceneFor(const Mounting::Camera& camera, const Mounting::Mount& mount,
                       const LevelSets::LevelSet& set) {
    SideScene s;
    s.valid = true;
    s.cameraHeight = mount.cameraHeight;
    s.targetHeight = mount.targetHeight;
    s.view = Mounting::solve(camera, mount, LevelSets::densities(set));
    for (std::size_t i = 0; i < set.levels.size(); ++i) {
        s.zones.push_back(s.view.levels[i].zone);
        s.levelColors.push_back(QColor(QRgb(0xff000000u | set.levels[i].rgb)));
        s.levelNames.push_back(set.levels[i].name);
    }
    return s;
}

namespace SidePainter {

QColor poleColor() {
    return QColor(0x5a, 0x60, 0x6c);
}
QColor personColor() {
    return QColor(0x6a, 0x3d, 0x9a);
}
QColor groundColor() {
    return QColor(0x9c, 0x86, 0x62);
}
QColor cameraColor() {
    return Camera;
}
QColor wedgeColor() {
    return WedgeFill;
}

bool sameScene(const SideScene& a, const SideScene& b) {
    const auto& u = a.view;
    const auto& v = b.view;
    return a.valid == b.valid && a.cameraHeight == b.cameraHeight && a.targetHeight == b.targetHeight &&
           u.tilt == v.tilt && u.verticalAngle == v.verticalAngle && u.groundDistance == v.groundDistance &&
           u.view.inView == v.view.inView && u.view.nearEdge == v.view.nearEdge &&
           u.view.farEdge == v.view.farEdge &&
           std::equal(a.zones.begin(), a.zones.end(), b.zones.begin(), b.zones.end(), sameZone) &&
           a.levelNames == b.levelNames && a.levelColors == b.levelColors && a.blindZone == b.blindZone &&
           a.metric == b.metric && a.horizon == b.horizon && a.heightsStretched == b.heightsStretched;
}

SideLayout layout(const SideScene& s, const QRectF& area, const QFont& font) {
    const QFontMetricsF fm(font);
    SideLayout f;
    const double legendBottom = legend(nullptr, s, area, fm);
    const double scaleHeight = fm.height() + 10;
    f.groundY = area.bottom() - scaleHeight - GroundPx;
    f.plot = QRectF(area.left(), legendBottom, area.width(), std::max(1.0, f.groundY - legendBottom));
    f.originX = f.plot.left() + LeftRoom;
    if (!s.valid) return f;

    const auto& v = s.view;
    const double cameraHeight = std::max(0.0, finiteOr(s.cameraHeight, 0));
    const double targetHeight = std::max(0.0, finiteOr(s.targetHeight, 0));
    const double ground = std::max(0.0, finiteOr(v.groundDistance, 0));
    const double nearEdge = v.view.inView ? std::max(0.0, finiteOr(v.view.nearEdge, 0)) : 0.0;

    // The pole, the target and the stretch of ground it stands in; a far end
    // of that stretch far past the target is left out.
    double reach = std::max({ground, 1.0});
    if (const Mounting::Zone* z = targetZone(s, ground)) {
        const double from = finiteOr(z->from, 0);
        const double cap = ZoneCap * std::max({ground, from, cameraHeight, 1.0});
        reach = std::max(reach, std::min(finiteOr(z->to, cap), cap));
    }
    if (nearEdge <= ZoneCap * std::max(reach, cameraHeight)) reach = std::max(reach, nearEdge);
    const double span = reach * (1 + Overshoot);
    // Looking up, room above the camera for the wedge.
    const double top = std::max({cameraHeight, targetHeight, PersonHeight}) * (v.tilt < 0 ? 1.5 : 1.1);

    const double width = std::max(1.0, f.plot.width() - LeftRoom - Pad);
    const double height = std::max(1.0, f.plot.height() - Pad);
    f.scaleX = width / span;
    if (top * f.scaleX > height) {
        // Heights set the scale; the ground shown reaches farther.
        f.scaleX = height / top;
    } else if (top * f.scaleX < FlatFill * height) {
        // The largest round stretch that still fits.
        for (const int n :
             {2, 3, 4, 5, 10, 20, 30, 40, 50, 100, 200, 300, 400, 500, 1000, 2000, 5000, 10000}) {
            if (top * f.scaleX * n > height) break;
            f.stretch = n;
        }
    }
    f.scaleY = f.scaleX * f.stretch;

    // Distance scale in the chosen unit, from the pole.
    const double unit = s.metric ? 1.0 : Density::MetresPerFoot;
    const double visible = (f.plot.right() - Pad - f.originX) / f.scaleX / unit;
    const double step = visible > 0 && std::isfinite(visible) ? tickStep(visible) : 0.0;
    if (step > 0 && std::isfinite(step)) {
        const QString unitName = QLatin1String(Units::lengthUnit(s.metric));
        for (int k = 0; k < MaxTicks && k * step <= visible; ++k) {
            const double value = k * step;
            QString label = QString::number(value);
            if ((k + 1) * step > visible) label += QLatin1Char(' ') + unitName;
            f.ticks.push_back({value * unit, value, label});
        }
    }

    // What lies beyond the right edge: the far edge, or the horizon.
    if (v.view.inView) {
        if (!v.view.farEdge)
            f.edgeMark = s.horizon;
        else if (!(*v.view.farEdge <= visible * unit))
            f.edgeMark = lengthText(*v.view.farEdge, "###0", s.metric);
    }
    return f;
}

void paint(QPainter& painter, const SideScene& s, const QRectF& area, const QFont& font) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Sky);
    painter.setFont(font);
    const QFontMetricsF fm(font);
    const SideLayout f = layout(s, area, font);
    const QRectF& plot = f.plot;

    legend(&painter, s, area, fm);
    painter.fillRect(QRectF(area.left(), f.groundY, area.width(), GroundPx), groundColor());
    if (!s.valid) return;

    const auto& v = s.view;
    const double cameraHeight = std::max(0.0, finiteOr(s.cameraHeight, 0));
    const double targetHeight = std::max(0.0, finiteOr(s.targetHeight, 0));
    const double ground = std::max(0.0, finiteOr(v.groundDistance, 0));
    const double tilt = finiteOr(v.tilt, 0);
    const double half = finiteOr(v.verticalAngle, 0) / 2;
    // Pixels are clamped this far outside the plot: nothing beyond shows.
    const double left = plot.left() - plot.width(), right = plot.right() + plot.width();
    const auto xAt = [&](double metres) {
        return std::clamp(f.at(finiteOr(metres, 1e12), 0).x(), left, right);
    };

    painter.save();
    painter.setClipRect(QRectF(plot.left(), plot.top(), plot.width(), f.groundY - plot.top()));

    // The view's wedge: the edge rays from the lens, drawn at the stretch of
    // the heights so that they meet the plane where the true rays do.
    const QPointF lens = f.at(0, cameraHeight);
    const double farOff = 4 * (plot.width() + plot.height()); // always past the plot's edge
    const auto direction = [&](double degreesBelow) {
        const double a = degreesBelow * std::numbers::pi / 180.0;
        const QPointF d(std::cos(a), std::sin(a) * f.stretch);
        return d / std::hypot(d.x(), d.y());
    };
    const QPointF lower = direction(tilt - half), upper = direction(tilt + half);
    const QPointF axis = direction(tilt);
    QPainterPath wedge(lens);
    wedge.lineTo(lens + upper * farOff);
    wedge.lineTo(lens + axis * farOff);
    wedge.lineTo(lens + lower * farOff);
    wedge.closeSubpath();
    // The antialiased edge lines drawn next hide the fill's steps; without
    // antialiasing the fill costs a fraction.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(wedge, WedgeFill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(WedgeEdge, 1.2));
    painter.drawLine(lens, lens + upper * farOff);
    painter.drawLine(lens, lens + lower * farOff);
    painter.setPen(QPen(WedgeEdge, 1.0, Qt::DashLine));
    painter.drawLine(lens, lens + axis * farOff);

    // The plane where the density counts.
    const double planeY = f.at(0, targetHeight).y();
    painter.setPen(QPen(Plane, 1.0, Qt::DashLine));
    painter.drawLine(QPointF(f.originX, planeY), QPointF(plot.right(), planeY));

    // The person at the target.
    painter.fillPath(personPath(f, ground), personColor());

    if (v.view.inView) {
        // Blind zone: hatched along the plane from the pole to the near edge.
        const double nearX = xAt(v.view.nearEdge);
        if (nearX - f.originX > 1) {
            const QRectF blind(QPointF(f.originX + PolePx / 2, planeY - BandPx / 2),
                               QPointF(nearX, planeY + BandPx / 2));
            painter.fillRect(blind, QBrush(Ink, Qt::BDiagPattern));
            painter.setPen(Ink);
            // Its label clear of the pole: centred on the span where it fits
            // there, else starting beside the pole.
            const double w = fm.horizontalAdvance(s.blindZone);
            const double from = f.originX + PolePx / 2 + fm.averageCharWidth() / 2;
            const double to = std::min(nearX, plot.right() - Pad);
            const double x = w <= to - from ? (from + to - w) / 2 : from;
            if (x + w <= plot.right() - Pad) painter.drawText(QPointF(x, blind.top() - 3), s.blindZone);
        }

        // Level bands, the lowest first, so each point shows the highest level met there.
        for (std::size_t i = 0; i < s.zones.size(); ++i) {
            const auto& z = s.zones[i];
            const double from = xAt(z.from), to = xAt(z.to);
            if (!z.met || !(to > from)) continue;
            painter.fillRect(QRectF(QPointF(from, planeY - BandPx / 2), QPointF(to, planeY + BandPx / 2)),
                             s.levelColors.at(i));
        }
    }
    // The pole and camera over the plane, which may run through the lens.
    painter.fillRect(QRectF(f.originX - PolePx / 2, lens.y(), PolePx, f.groundY - lens.y()), poleColor());
    painter.save();
    painter.translate(lens);
    painter.rotate(std::atan2(axis.y(), axis.x()) * 180.0 / std::numbers::pi);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Camera);
    painter.drawRoundedRect(QRectF(-14, -5, 20, 10), 2, 2);
    painter.restore();

    painter.restore();

    painter.setPen(QPen(Ink, 1.0));
    if (!f.edgeMark.isEmpty()) {
        // The far edge or horizon past the right edge, on the plane.
        const QPointF tip(plot.right() - Pad, std::clamp(planeY, plot.top() + fm.height(), f.groundY - 2));
        arrowRight(painter, tip);
        const double w = fm.horizontalAdvance(f.edgeMark);
        double textY = tip.y() - BandPx / 2 - 3;
        // Below the arrow when above it would run into the stretch's label.
        if (textY - fm.ascent() < plot.top() + fm.height()) textY = tip.y() + BandPx / 2 + 3 + fm.ascent();
        painter.drawText(QPointF(tip.x() - w, textY), f.edgeMark);
    }
    if (f.stretch > 1) {
        const QString text = s.heightsStretched.arg(f.stretch);
        painter.drawText(QPointF(plot.right() - Pad - fm.horizontalAdvance(text), plot.top() + fm.ascent()),
                         text);
    }

    // Distance scale along the bottom.
    const double baseY = f.groundY + GroundPx + 3;
    painter.drawLine(QPointF(f.originX, baseY), QPointF(plot.right() - Pad, baseY));
    for (const SideTick& t : f.ticks) {
        const double x = f.at(t.metres, 0).x();
        painter.drawLine(QPointF(x, baseY), QPointF(x, baseY + 4));
        const double w = fm.horizontalAdvance(t.label);
        const double lx = std::min(x - w / 2, area.right() - Pad - w);
        painter.drawText(QPointF(std::max(lx, area.left() + 1), baseY + 4 + fm.ascent()), t.label);
    }
}

} // namespace SidePainter
