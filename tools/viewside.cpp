#include "tools/viewside.h"

#include "tools/toolformat.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

namespace {

// A person of the reference height, standing at the target.
constexpr double PersonHeight = 1.7;
// Room past the farthest thing of interest, as a share of its distance.
constexpr double Overshoot = 0.15;
constexpr double PolePx = 4.0;
constexpr double BandPx = 6.0;
constexpr double GroundPx = 8.0;
constexpr double Pad = 6.0;

// Monitor, Detect, Observe, Recognise, Identify, Inspect: cool to hot as the
// demand on the picture rises, each far from the others and from the drawing's own colours.
constexpr QRgb LevelColors[SideLevelCount] = {0xff8fb8de, 0xff2f6fbf, 0xff2e9e4f,
                                              0xffe6be1e, 0xffee6a12, 0xffb3102a};

const QColor Sky(0xff, 0xff, 0xff);
// Opaque: nothing but the sky lies under the wedge, and a solid fill is much cheaper to paint.
const QColor WedgeFill(0xff, 0xf0, 0xc9);
const QColor WedgeEdge(0xa8, 0x80, 0x20);
const QColor Plane(0x80, 0x80, 0x80);
const QColor Camera(0x20, 0x24, 0x2a);
const QColor Ink(0x20, 0x20, 0x20);

// Where the world lands in the picture: x from the pole, y up from the ground.
struct Frame {
    double originX;
    double groundY;
    double scale; // pixels per metre
    QPointF at(double x, double y) const { return {originX + x * scale, groundY - y * scale}; }
};

// A round step (1, 2 or 5 times a power of ten) that puts a handful of ticks over the span.
double tickStep(double span) {
    const double rough = span / 6.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * power >= rough) return m * power;
    return 10.0 * power;
}

QPainterPath personPath(const Frame& f, double x) {
    // Proportions of an adult: head, trunk, legs, arms hanging.
    const double h = PersonHeight;
    QPainterPath p;
    const QPointF head = f.at(x, h - 0.115);
    p.addEllipse(head, 0.1 * f.scale, 0.115 * f.scale);
    const auto box = [&](double x0, double y0, double x1, double y1) {
        p.addRect(QRectF(f.at(x + x0, y1), f.at(x + x1, y0)));
    };
    box(-0.2, 0.85, 0.2, 1.45);   // trunk
    box(-0.16, 0.0, -0.02, 0.85); // legs
    box(0.02, 0.0, 0.16, 0.85);
    box(-0.28, 0.8, -0.2, 1.42); // arms
    box(0.2, 0.8, 0.28, 1.42);
    p.setFillRule(Qt::WindingFill);
    return p;
}

} // namespace

SideScene SideSceneFor(const Mounting::Camera& camera, const Mounting::Mount& mount,
                       const std::array<double, SideLevelCount>& levelDensities) {
    SideScene s;
    s.valid = true;
    s.cameraHeight = mount.cameraHeight;
    s.targetHeight = mount.targetHeight;
    s.view = Mounting::solve(camera, mount, {levelDensities.begin(), levelDensities.end()});
    for (int i = 0; i < SideLevelCount; ++i)
        s.zones[i] = s.view.levels[std::size_t(i)].zone;
    return s;
}

ViewSide::ViewSide(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ViewSide"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ViewSide::setScene(const SideScene& scene) {
    scene_ = scene;
    update();
}

QColor ViewSide::levelColor(int level) {
    return QColor::fromRgb(LevelColors[level]);
}
QColor ViewSide::poleColor() {
    return QColor(0x5a, 0x60, 0x6c);
}
QColor ViewSide::personColor() {
    return QColor(0x6a, 0x3d, 0x9a);
}
QColor ViewSide::groundColor() {
    return QColor(0x9c, 0x86, 0x62);
}

QSize ViewSide::sizeHint() const {
    return {520, 230};
}
QSize ViewSide::minimumSizeHint() const {
    return {320, 170};
}

QImage ViewSide::picture() const {
    const qreal ratio = devicePixelRatioF();
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size())));
    return image;
}

void ViewSide::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter, QRectF(rect()));
}

void ViewSide::draw(QPainter& painter, const QRectF& area) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(area, Sky);
    painter.setFont(font());
    const QFontMetricsF fm(font());
    const SideScene& s = scene_;

    // Legend across the top, wrapping when the names do not fit one line.
    double legendBottom = area.top() + Pad;
    {
        double x = area.left() + Pad, y = area.top() + Pad;
        const double swatch = fm.height() * 0.8;
        for (int i = SideLevelCount - 1; i >= 0; --i) {
            const double w = swatch + 4 + fm.horizontalAdvance(s.levelNames[i]) + 12;
            if (x + w > area.right() - Pad && x > area.left() + Pad) {
                x = area.left() + Pad;
                y += fm.height() + 2;
            }
            painter.fillRect(QRectF(x, y + (fm.height() - swatch) / 2, swatch, swatch), levelColor(i));
            painter.setPen(Ink);
            painter.drawText(QPointF(x + swatch + 4, y + fm.ascent()), s.levelNames[i]);
            x += w;
        }
        legendBottom = y + fm.height() + Pad;
    }

    // Distance scale along the bottom, the ground strip above it.
    const double scaleHeight = fm.height() + 10;
    const double groundY = area.bottom() - scaleHeight - GroundPx;
    const QRectF plot(area.left(), legendBottom, area.width(), groundY - legendBottom);

    const double leftRoom = 24.0; // the camera body sits left of the pole
    double reach = std::max({s.view.groundDistance, s.view.view.nearEdge, 1.0});
    if (s.view.view.farEdge) reach = std::max(reach, *s.view.view.farEdge);
    const double span = reach * (1 + Overshoot);
    const double top = std::max(s.cameraHeight, PersonHeight) * 1.1;
    const double scale =
        s.valid ? std::min((plot.width() - leftRoom - Pad) / span, (plot.height() - Pad) / top) : 1.0;
    const Frame f{plot.left() + leftRoom, groundY, scale};

    painter.fillRect(QRectF(area.left(), groundY, area.width(), GroundPx), groundColor());
    if (!s.valid) return;

    painter.save();
    painter.setClipRect(QRectF(plot.left(), plot.top(), plot.width(), groundY - plot.top()));

    // The view's wedge: the two edge rays from the lens, open when the upper one never comes down.
    const QPointF lens = f.at(0, s.cameraHeight);
    const double farOff = plot.width() + plot.height(); // from inside the plot, always past its edge
    const auto ray = [&](double degreesBelow) {
        const double a = degreesBelow * std::numbers::pi / 180.0;
        return lens + QPointF(std::cos(a), std::sin(a)) * farOff;
    };
    const double half = s.view.verticalAngle / 2;
    QPainterPath wedge(lens);
    wedge.lineTo(ray(s.view.tilt + half));
    wedge.lineTo(ray(s.view.tilt - half));
    wedge.closeSubpath();
    // The antialiased edge lines drawn next hide the fill's steps; without
    // antialiasing the fill costs a fraction.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(wedge, WedgeFill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(WedgeEdge, 1.2));
    painter.drawLine(lens, ray(s.view.tilt + half));
    painter.drawLine(lens, ray(s.view.tilt - half));
    painter.setPen(QPen(WedgeEdge, 1.0, Qt::DashLine));
    painter.drawLine(lens, ray(s.view.tilt));

    // The plane where the density counts.
    const double planeY = f.at(0, s.targetHeight).y();
    painter.setPen(QPen(Plane, 1.0, Qt::DashLine));
    painter.drawLine(QPointF(f.originX, planeY), QPointF(plot.right(), planeY));

    // The person at the target, then the pole and camera.
    painter.fillPath(personPath(f, s.view.groundDistance), personColor());
    painter.fillRect(QRectF(f.originX - PolePx / 2, lens.y(), PolePx, groundY - lens.y()), poleColor());
    painter.save();
    painter.translate(lens);
    painter.rotate(s.view.tilt);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Camera);
    painter.drawRoundedRect(QRectF(-14, -5, 20, 10), 2, 2);
    painter.restore();

    // Blind zone: hatched along the plane from the pole to the near edge.
    const double nearX = f.at(s.view.view.nearEdge, 0).x();
    if (nearX - f.originX > 1) {
        const QRectF blind(QPointF(f.originX + PolePx / 2, planeY - BandPx / 2),
                           QPointF(nearX, planeY + BandPx / 2));
        painter.fillRect(blind, QBrush(Ink, Qt::BDiagPattern));
        painter.setPen(Ink);
        const double w = fm.horizontalAdvance(s.blindZone);
        if (w < blind.width() + 2 * fm.averageCharWidth())
            painter.drawText(QPointF((f.originX + nearX - w) / 2, blind.top() - 3), s.blindZone);
    }

    // Level bands, the lowest first, so each point shows the highest level met there.
    for (int i = 0; i < SideLevelCount; ++i) {
        const auto& z = s.zones[i];
        if (!z.met) continue;
        const QRectF band(QPointF(f.at(z.from, 0).x(), planeY - BandPx / 2),
                          QPointF(f.at(z.to, 0).x(), planeY + BandPx / 2));
        painter.fillRect(band, levelColor(i));
    }
    painter.restore();

    // Distance scale in the chosen unit, from the pole.
    const double unit = s.metric ? 1.0 : Density::MetresPerFoot;
    const double visible = (plot.right() - f.originX) / f.scale / unit;
    const double step = tickStep(visible);
    const double baseY = groundY + GroundPx + 3;
    painter.setPen(QPen(Ink, 1.0));
    painter.drawLine(QPointF(f.originX, baseY), QPointF(plot.right() - Pad, baseY));
    const QString unitName = QLatin1String(s.metric ? ToolFormat::Metres : ToolFormat::Feet);
    for (int k = 0;; ++k) {
        const double x = f.originX + k * step * unit * f.scale;
        if (x > plot.right() - Pad) break;
        painter.drawLine(QPointF(x, baseY), QPointF(x, baseY + 4));
        QString label = QString::number(k * step);
        const double nextX = f.originX + (k + 1) * step * unit * f.scale;
        if (nextX > plot.right() - Pad) label += QLatin1Char(' ') + unitName;
        const double w = fm.horizontalAdvance(label);
        const double lx = std::min(x - w / 2, area.right() - Pad - w);
        painter.drawText(QPointF(std::max(lx, area.left() + 1), baseY + 4 + fm.ascent()), label);
    }
}
