// The side view as pixels, for a table of mountings: the picture's scale read
// from the pole, the ground and the person; the wedge's edges and the camera's
// body at the tilt and vertical angle the geometry gives; every level's band
// where it shows along the plane and none where nothing is met; the distance
// scale's ticks where their figures say; the level met at the target in the
// colour the help gives it. Also: any scene, however wrong, paints and
// returns; the view repaints only when its scene changes.
#include "tools/viewside.h"

#include "core/density.h"

#include <cmath>
#include <numbers>
#include <QApplication>
#include <QPainter>
#include <QTest>

namespace {

struct Optics {
    int pixels, aspectW, aspectH;
    double diagonal, focal;
};
// 1920 x 1080 on 1/2.8" behind 2.8 mm; 704 x 576 (shown at 4:3) on 1/3" behind 85 mm.
constexpr Optics Wide{1920, 16, 9, 6.46, 2.8};
constexpr Optics Tele{704, 4, 3, 6.0, 85.0};

struct Row {
    Optics optics;
    double cameraHeight, targetHeight, distance;
    bool aim;
    double tilt; // typed, when not aiming
    bool metric;
    QSize size;
};

constexpr double PersonHeight = 1.7; // the figure the view draws
constexpr int GroundPx = 8;          // the ground strip above the scale

SideScene sceneFor(const Row& r) {
    Mounting::Camera c;
    c.pixels = r.optics.pixels;
    c.focalMm = r.optics.focal;
    c.sensorWidthMm = Density::sensorWidthMm(r.optics.diagonal, r.optics.aspectW, r.optics.aspectH);
    c.sensorHeightMm = Density::sensorHeightMm(r.optics.diagonal, r.optics.aspectW, r.optics.aspectH);
    SideScene s =
        SideSceneFor(c, {r.cameraHeight, r.targetHeight, r.distance, r.aim, r.tilt}, LevelSets::en2015());
    s.levelNames = {"Monitor", "Detect", "Observe", "Recognise", "Identify", "Inspect"};
    s.blindZone = "Blind zone";
    s.metric = r.metric;
    return s;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

struct Extent {
    int count = 0;
    double sumX = 0, sumY = 0;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    std::vector<QPoint> points;
};

Extent extent(const QImage& image, QColor color, int fromY = 0) {
    Extent e;
    for (int y = fromY; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color.rgb()) {
                ++e.count;
                e.sumX += x, e.sumY += y;
                e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
                e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
                e.points.push_back({x, y});
            }
    return e;
}

// Direction in the picture (radians, y down) of a ray `degreesBelow` the
// horizontal, with heights drawn `stretch` times their scale.
double pictureAngle(double degreesBelow, int stretch) {
    return std::atan2(stretch * std::sin(radians(degreesBelow)), std::cos(radians(degreesBelow)));
}

// Of the points inside the plot just inside and just outside a wedge edge,
// the shares that are the wedge's fill.
struct EdgeSamples {
    int inside = 0, insideFill = 0, outside = 0, outsideFill = 0;
};

EdgeSamples sampleEdge(const QImage& image, const QRectF& plot, double groundY, QPointF lens, double edge,
                       double inward, double delta) {
    EdgeSamples e;
    const QRgb fill = SidePainter::wedgeColor().rgb();
    const auto inPlot = [&](QPointF p) {
        return p.x() > plot.left() + 1 && p.x() < plot.right() - 1 && p.y() > plot.top() + 1 &&
               p.y() < groundY - 1;
    };
    // Far enough out that the samples clear the antialiased edge line by 2 px.
    for (double r = std::max(20.0, 2.5 / std::sin(delta)); r < 4000; r += 3) {
        const QPointF in =
            lens + r * QPointF(std::cos(edge + inward * delta), std::sin(edge + inward * delta));
        const QPointF out =
            lens + r * QPointF(std::cos(edge - inward * delta), std::sin(edge - inward * delta));
        if (inPlot(in)) ++e.inside, e.insideFill += image.pixel(in.toPoint()) == fill;
        if (inPlot(out)) ++e.outside, e.outsideFill += image.pixel(out.toPoint()) == fill;
    }
    return e;
}

} // namespace

Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(SideScene)

class TestSideView : public QObject {
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void levelAtTheTargetInItsColour_data();
    void levelAtTheTargetInItsColour();
    void blindZoneLabelClearsThePole_data();
    void blindZoneLabelClearsThePole();
    void anySceneEnds_data();
    void anySceneEnds();
    void repaintsOnlyOnChange();
};

void TestSideView::picture_data() {
    QTest::addColumn<Row>("row");
    const QSize usual(600, 240);
    // clang-format off
    QTest::newRow("wide, aimed at 10 m")         << Row{Wide, 3.0, 1.6, 10.0, true, 0.0, true, usual};
    QTest::newRow("wide, aimed, tall picture")   << Row{Wide, 3.0, 1.6, 10.0, true, 0.0, true, QSize(400, 400)};
    QTest::newRow("wide, target at 50 m, ft")    << Row{Wide, 3.0, 1.6, 50.0, true, 0.0, false, usual};
    QTest::newRow("wide, typed tilt 40")         << Row{Wide, 3.0, 1.6, 10.0, false, 40.0, true, usual};
    QTest::newRow("level with the plane")        << Row{Wide, 1.6, 1.6, 10.0, true, 0.0, true, usual};
    QTest::newRow("below the plane, aimed up")   << Row{Wide, 0.5, 3.0, 8.0, true, 0.0, true, usual};
    QTest::newRow("tilted up, plane below")      << Row{Wide, 3.0, 1.6, 10.0, false, -10.0, true, usual};
    QTest::newRow("tilted up, plane out of view")<< Row{Wide, 3.0, 1.6, 10.0, false, -40.0, true, usual};
    QTest::newRow("straight down")               << Row{Wide, 3.0, 1.6, 10.0, false, 90.0, true, usual};
    QTest::newRow("straight up, target behind")  << Row{Wide, 3.0, 1.6, 10.0, false, -90.0, true, usual};
    QTest::newRow("long lens at 40 m, 3 m pole") << Row{Tele, 3.0, 1.6, 40.0, true, 0.0, true, usual};
    QTest::newRow("long lens at 40 m, 6 m, ft")  << Row{Tele, 6.0, 1.6, 40.0, true, 0.0, false, usual};
    QTest::newRow("far edge far out")            << Row{Tele, 6.0, 1.6, 40.0, false, 1.25, true, usual};
    // clang-format on
}

void TestSideView::blindZoneLabelClearsThePole_data() {
    QTest::addColumn<Row>("row");
    const QSize usual(600, 240);
    // clang-format off
    // The span about as wide as the label, far narrower, and wider.
    QTest::newRow("wide, aimed at 10 m")        << Row{Wide, 3.0, 1.6, 10.0, true, 0.0, true, usual};
    QTest::newRow("wide, typed tilt 50")        << Row{Wide, 3.0, 1.6, 10.0, false, 50.0, true, usual};
    QTest::newRow("wide, 6 m pole, tilt 20")    << Row{Wide, 6.0, 1.6, 10.0, false, 20.0, true, usual};
    QTest::newRow("long lens at 40 m, 6 m, ft") << Row{Tele, 6.0, 1.6, 40.0, true, 0.0, false, usual};
    // clang-format on
}

// The label is what painting it adds; it lies clear of the pole, on the
// blind zone's span where it fits there, beside the pole where not.
void TestSideView::blindZoneLabelClearsThePole() {
    QFETCH(Row, row);
    SideScene scene = sceneFor(row);
    QVERIFY(scene.view.view.inView && scene.view.view.nearEdge > 0);
    ViewSide view;
    view.resize(row.size);
    view.setScene(scene);
    const QImage with = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    scene.blindZone.clear();
    view.setScene(scene);
    const QImage without = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    int left = INT_MAX, right = INT_MIN;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) left = std::min(left, x), right = std::max(right, x);
    const SideLayout f = view.layout();
    const double nearX = f.at(scene.view.view.nearEdge, 0).x();
    QVERIFY2(left <= right, "the label is drawn");
    QVERIFY2(left > f.originX + 2,
             qPrintable(QStringLiteral("label from %1, pole to %2").arg(left).arg(f.originX + 2)));
    const double width = QFontMetricsF(view.font()).horizontalAdvance(QStringLiteral("Blind zone"));
    if (width + 4 < nearX - f.originX) {
        QVERIFY2(right < nearX, "on the span");
        const double middle = (left + right) / 2.0, spanMiddle = (f.originX + nearX) / 2;
        QVERIFY2(std::abs(middle - spanMiddle) <= QFontMetricsF(view.font()).averageCharWidth(), "centred");
    }
}

void TestSideView::picture() {
    QFETCH(Row, row);
    const SideScene scene = sceneFor(row);
    const Mounting::Result& r = scene.view;
    ViewSide view;
    view.resize(row.size);
    view.setScene(scene);
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), row.size);
    const SideLayout f = view.layout();
    const int plotTop = int(std::ceil(f.plot.top()));

    // The picture's scale, read from the pole, the ground and the person at the target.
    const Extent pole = extent(image, SidePainter::poleColor(), plotTop);
    QVERIFY(pole.count > 0);
    QVERIFY2(std::abs(pole.sumX / pole.count - f.originX) <= 1.5, "pole");
    const Extent soil = extent(image, SidePainter::groundColor());
    QVERIFY2(soil.count > 0 && std::abs(soil.minY - f.groundY) <= 1, "ground");
    const double personX = f.at(r.groundDistance, 0).x();
    QVERIFY2(personX > f.originX - 1 && personX < f.plot.right() - 6, "the target lies in the picture");
    {
        const Extent person = extent(image, SidePainter::personColor(), plotTop);
        QVERIFY(person.count > 0);
        QVERIFY2(std::abs((person.minX + person.maxX) / 2.0 - personX) <= 2, "person's place");
    }

    // Heights fill enough of the picture, stretched only when they would not.
    const double plotHeight = f.groundY - f.plot.top();
    const double top = std::max({row.cameraHeight, row.targetHeight, PersonHeight});
    QVERIFY2(top * f.scaleY <= plotHeight && top * f.scaleY >= 0.35 * plotHeight,
             qPrintable(QStringLiteral("heights fill %1 of %2").arg(top * f.scaleY).arg(plotHeight)));
    QVERIFY(f.stretch >= 1);
    if (f.stretch > 1) QVERIFY(top * 1.1 * f.scaleX < 0.4 * plotHeight);
    QCOMPARE(f.scaleY, f.scaleX * f.stretch);

    // The wedge's edges at the tilt less and plus half the vertical angle.
    const QPointF lens = f.at(0, row.cameraHeight);
    const double lower = pictureAngle(r.tilt - r.verticalAngle / 2, f.stretch);
    const double upper = pictureAngle(r.tilt + r.verticalAngle / 2, f.stretch);
    const double delta = std::min(radians(4.0), (upper - lower) / 4);
    int sampled = 0;
    for (const auto& [edge, inward] : {std::pair{lower, 1.0}, std::pair{upper, -1.0}}) {
        const EdgeSamples e = sampleEdge(image, f.plot, f.groundY, lens, edge, inward, delta);
        const QString counts = QStringLiteral("edge at %1°: %2/%3 inside, %4/%5 outside are the wedge")
                                   .arg(edge * 180 / std::numbers::pi)
                                   .arg(e.insideFill)
                                   .arg(e.inside)
                                   .arg(e.outsideFill)
                                   .arg(e.outside);
        if (e.inside >= 5) {
            QVERIFY2(e.insideFill >= 0.6 * e.inside, qPrintable(counts));
            ++sampled;
        }
        if (e.outside >= 5) {
            QVERIFY2(e.outsideFill <= 0.1 * e.outside, qPrintable(counts));
            ++sampled;
        }
    }
    QVERIFY2(sampled >= 2, "too little of the wedge's edges in the picture");

    // The camera's body lies along the axis: the long axis of its pixels.
    const Extent body = extent(image, SidePainter::cameraColor(), plotTop);
    QVERIFY(body.count > 50);
    double sxx = 0, syy = 0, sxy = 0;
    for (const QPoint& p : body.points) {
        const double dx = p.x() - body.sumX / body.count, dy = p.y() - body.sumY / body.count;
        sxx += dx * dx, syy += dy * dy, sxy += dx * dy;
    }
    const double bodyAngle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double axis = pictureAngle(r.tilt, f.stretch);
    QVERIFY2(std::abs(std::remainder(bodyAngle - axis, std::numbers::pi)) < radians(5),
             qPrintable(QStringLiteral("camera body at %1°").arg(bodyAngle * 180 / std::numbers::pi)));
    // The lens, at the camera's height, is at the body's front: 4 px ahead of its middle.
    const QPointF front =
        QPointF(body.sumX / body.count, body.sumY / body.count) + 4 * QPointF(std::cos(axis), std::sin(axis));
    QVERIFY2(QLineF(front, lens).length() < 1.5,
             qPrintable(QStringLiteral("lens at %1,%2").arg(front.x()).arg(front.y())));

    // Each level met shows its colour along the plane where no higher level
    // covers it; a level met nowhere shows nowhere.
    const double planeY = f.at(0, row.targetHeight).y();
    const double shown = (f.plot.right() - 30 - f.originX) / f.scaleX; // clear of the edge's arrow
    for (int i = 0; i < int(scene.levelColors.size()); ++i) {
        const QColor colour = scene.levelColors[std::size_t(i)];
        const Mounting::Zone& z = r.levels[std::size_t(i)].zone;
        if (!z.met) {
            QVERIFY2(extent(image, colour, plotTop).count == 0, qPrintable(scene.levelNames[i]));
            continue;
        }
        double from = z.from;
        for (int j = i + 1; j < int(scene.levelColors.size()); ++j)
            if (r.levels[std::size_t(j)].zone.met) from = std::max(from, r.levels[std::size_t(j)].zone.to);
        const double to = std::min(z.to, shown);
        if ((to - from) * f.scaleX < 4) continue;
        const int x = int(std::lround(f.at((from + to) / 2, 0).x()));
        int hits = 0;
        for (int y = int(planeY) - 4; y <= int(planeY) + 4; ++y)
            hits += y >= 0 && y < image.height() && image.pixel(x, y) == colour.rgb();
        QVERIFY2(hits >= 3, qPrintable(QStringLiteral("%1 band at x %2").arg(scene.levelNames[i]).arg(x)));
    }

    // A far edge beyond the picture, or the horizon, is marked with its figure.
    if (r.view.inView && !r.view.farEdge) QCOMPARE(f.edgeMark, scene.horizon);
    if (r.view.inView && r.view.farEdge && *r.view.farEdge > shown)
        QVERIFY2(f.edgeMark.endsWith(row.metric ? " m" : " ft") &&
                     std::abs(f.edgeMark.section(' ', 0, 0).remove(',').toDouble() -
                              *r.view.farEdge / (row.metric ? 1 : Density::MetresPerFoot)) < 1,
                 qPrintable(f.edgeMark));

    // The scale: figures rising from the pole in the unit shown, each tick
    // drawn where its figure lies.
    QVERIFY(f.ticks.size() >= 3);
    const double unit = row.metric ? 1.0 : Density::MetresPerFoot;
    QVERIFY(f.ticks.back().label.endsWith(row.metric ? " m" : " ft"));
    for (std::size_t k = 0; k < f.ticks.size(); ++k) {
        const SideTick& t = f.ticks[k];
        QCOMPARE(t.label.section(' ', 0, 0).toDouble(), t.value);
        QVERIFY(std::abs(t.metres - t.value * unit) < 1e-9 * (1 + t.metres));
        if (k > 0) QVERIFY(t.value > f.ticks[k - 1].value);
        const int x = int(std::lround(f.at(t.metres, 0).x() - 0.5));
        int dark = 0;
        for (int y = int(f.groundY) + GroundPx + 4; y <= int(f.groundY) + GroundPx + 7; ++y)
            for (int dx = 0; dx <= 1; ++dx)
                dark += qGray(image.pixel(std::min(x + dx, image.width() - 1), y)) < 160;
        QVERIFY2(dark >= 2, qPrintable(QStringLiteral("tick %1 at x %2").arg(t.label).arg(x)));
    }
    // Each figure under its tick: the strip of figures matches the figures
    // drawn alone, centred under their ticks and kept inside the picture.
    const double figuresTop = f.groundY + GroundPx + 7;
    QImage figures(image.size(), QImage::Format_RGB32);
    figures.fill(Qt::white);
    {
        QPainter painter(&figures);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(view.font());
        painter.setPen(Qt::black);
        const QFontMetricsF fm(view.font());
        for (const SideTick& t : f.ticks) {
            const double w = fm.horizontalAdvance(t.label);
            const double x = std::max(std::min(f.at(t.metres, 0).x() - w / 2, image.width() - 6 - w), 1.0);
            painter.drawText(QPointF(x, figuresTop + fm.ascent()), t.label);
        }
    }
    int inked = 0, mismatched = 0;
    for (int y = int(figuresTop) + 1; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool expected = qGray(figures.pixel(x, y)) < 128, seen = qGray(image.pixel(x, y)) < 128;
            inked += expected;
            mismatched += expected != seen;
        }
    QVERIFY(inked > 0);
    QVERIFY2(mismatched <= inked / 10,
             qPrintable(QStringLiteral("figures: %1 of %2 pixels differ").arg(mismatched).arg(inked)));
}

void TestSideView::levelAtTheTargetInItsColour_data() {
    QTest::addColumn<double>("cameraHeight");
    QTest::addColumn<double>("distance");
    QTest::addColumn<QRgb>("colour");
    // The wide camera aimed at a target 1.6 m up: 1920 px behind 2.8 mm on a
    // sensor 5.63 mm wide give 955 px/m at 1 m from the lens, so 955 px/m
    // over the slant distance. Each distance lies well inside its level's
    // stretch; the colours are the 2015 ladder's as the help lists them.
    // clang-format off
    QTest::newRow("Monitor, 55 m: 17 px/m")     << 3.0 << 55.0 << QRgb(0x8fb8de);
    QTest::newRow("Detect, 25 m: 38 px/m")      << 3.0 << 25.0 << QRgb(0x2f6fbf);
    QTest::newRow("Observe, 11 m: 86 px/m")     << 3.0 << 11.0 << QRgb(0x2e9e4f);
    QTest::newRow("Recognise, 5.5 m: 168 px/m") << 3.0 << 5.5  << QRgb(0xe6be1e);
    QTest::newRow("Identify, 2.5 m: 333 px/m")  << 3.0 << 2.5  << QRgb(0xee6a12);
    QTest::newRow("Inspect, 0.6 m from 1.8 m: 1511 px/m") << 1.8 << 0.6 << QRgb(0xb3102a);
    // clang-format on
}

// On the plane at the target, the band of the highest level met there.
void TestSideView::levelAtTheTargetInItsColour() {
    QFETCH(double, cameraHeight);
    QFETCH(double, distance);
    QFETCH(QRgb, colour);
    ViewSide view;
    view.resize(600, 240);
    view.setScene(sceneFor({Wide, cameraHeight, 1.6, distance, true, 0.0, true, QSize()}));
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const SideLayout f = view.layout();
    const QPointF target = f.at(distance, 1.6);
    int hits = 0;
    for (int dy = -4; dy <= 4; ++dy)
        hits += (image.pixel(target.toPoint() + QPoint(0, dy)) & 0xffffffu) == colour;
    QVERIFY2(hits >= 3,
             qPrintable(QStringLiteral("at %1, %2: #%3")
                            .arg(target.x())
                            .arg(target.y())
                            .arg(image.pixel(target.toPoint()) & 0xffffffu, 6, 16, QLatin1Char('0'))));
}

void TestSideView::anySceneEnds_data() {
    QTest::addColumn<SideScene>("scene");
    QTest::addColumn<QSize>("size");
    SideScene base = sceneFor({Wide, 3.0, 1.6, 10.0, true, 0.0, true, QSize()});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("empty") << SideScene{} << QSize(600, 240);
    QTest::newRow("tiny") << base << QSize(2, 2);
    SideScene s = base;
    s.cameraHeight = nan, s.targetHeight = inf;
    QTest::newRow("heights not numbers") << s << QSize(600, 240);
    s = base;
    s.view.groundDistance = inf, s.view.tilt = nan, s.view.verticalAngle = inf;
    QTest::newRow("geometry not numbers") << s << QSize(600, 240);
    s = base;
    s.view.groundDistance = 1e300, s.cameraHeight = 1e-300;
    s.view.view.farEdge = 1e308;
    QTest::newRow("far beyond") << s << QSize(600, 240);
    s = base;
    for (auto& z : s.zones)
        z = {true, nan, inf, false};
    s.zones[0] = {true, 5, -5, false};
    QTest::newRow("zones not numbers") << s << QSize(600, 240);
    s = base;
    s.view.groundDistance = 0, s.cameraHeight = 0, s.targetHeight = 0, s.view.verticalAngle = 0;
    for (auto& z : s.zones)
        z = {true, 0, 0, false};
    QTest::newRow("all zero") << s << QSize(600, 240);
}

void TestSideView::anySceneEnds() {
    QFETCH(SideScene, scene);
    QFETCH(QSize, size);
    ViewSide view;
    view.resize(size);
    view.setScene(scene);
    const SideLayout f = view.layout();
    QVERIFY(f.ticks.size() <= 100);
    QCOMPARE(view.grab().size(), size);
}

void TestSideView::repaintsOnlyOnChange() {
    struct Counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    ViewSide view;
    view.resize(600, 240);
    SideScene scene = sceneFor({Wide, 3.0, 1.6, 10.0, true, 0.0, true, QSize()});
    view.setScene(scene);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.installEventFilter(&counter);
    view.setScene(sceneFor({Wide, 3.0, 1.6, 10.0, true, 0.0, true, QSize()}));
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
    scene.metric = false;
    view.setScene(scene);
    view.setScene(scene);
    QTRY_COMPARE(counter.paints, 1);
}

QTEST_MAIN(TestSideView)
#include "test_sideview.moc"
