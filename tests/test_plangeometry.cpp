// The plan's geometry: each camera's view on the target plane, against the
// density window's own figures; what walls hide; and the site's coverage,
// each level drawn once however many cameras see it.
#include "site/plangeometry.h"
#include "site/sitefigures.h"

#include <cmath>
#include <numbers>
#include <QRandomGenerator>
#include <QTest>

namespace {

using Walls = std::vector<Site::Wall>;

// 1920 x 1080 on 1/2.8" behind 2.8 mm, or 704 x 576 on 1/3" behind 85 mm.
Site::Camera wide(double height, double target, double ground, bool aim, double tilt) {
    Site::Camera c;
    c.name = QStringLiteral("Wide");
    c.resolution = 3;
    c.format = 5;
    c.focalMm = 2.8;
    c.cameraHeightM = height;
    c.targetHeightM = target;
    c.targetGroundM = ground;
    c.aim = aim;
    c.tiltDeg = tilt;
    return c;
}

Site::Camera tele(double height, double target, double ground, bool aim, double tilt) {
    Site::Camera c = wide(height, target, ground, aim, tilt);
    c.name = QStringLiteral("Tele");
    c.resolution = 0;
    c.format = 3;
    c.focalMm = 85;
    return c;
}

Site::Camera placed(Site::Camera c, double x, double y, double pan) {
    c.xM = x;
    c.yM = y;
    c.panDeg = pan;
    return c;
}

const LevelSets::LevelSet& ladder() {
    return LevelSets::en2015();
}

// The point `a` along the camera's pan and `b` to its left.
Site::PointM at(const Site::Camera& c, double a, double b) {
    const double p = c.panDeg * std::numbers::pi / 180;
    return {c.xM + a * std::cos(p) - b * std::sin(p), c.yM + a * std::sin(p) + b * std::cos(p)};
}

// Half the view's width `a` along the ground, from the figures' horizontal
// angle and the depth the mounting gives there.
double halfWidth(const Site::Camera& c, double a) {
    const Site::Figures f = Site::figuresOf(c, ladder());
    const double depth = Mounting::depthAt(c.cameraHeightM - c.targetHeightM, f.tiltDeg, a);
    return depth * std::tan(f.hfovDeg / 2 * std::numbers::pi / 180);
}

std::optional<int> drawnLevel(const Site::Footprint& fp, Site::PointM p) {
    std::optional<int> found;
    for (std::size_t i = 0; i < fp.levels.size(); ++i)
        if (Site::covers(fp.levels[i], p)) {
            if (found) return -1; // two levels at one point: never right
            found = int(i);
        }
    return found;
}

// The mounting's own stretches of ground, per level.
Mounting::Result mounting(const Site::Camera& c) {
    return Mounting::solve(Site::mountingCamera(c), Site::mountOf(c), LevelSets::densities(ladder()));
}

} // namespace

Q_DECLARE_METATYPE(Site::Camera)
Q_DECLARE_METATYPE(Site::PointM)
Q_DECLARE_METATYPE(Walls)

class TestPlanGeometry : public QObject {
    Q_OBJECT

private slots:
    void edgesOfTheView_data();
    void edgesOfTheView();
    void levelsAlongTheAxis_data();
    void levelsAlongTheAxis();
    void horizonStopsWithTheLowestLevel();
    void wallsHide_data();
    void wallsHide();
    void wallsPastTheBoxStillHide_data();
    void wallsPastTheBoxStillHide();
    void coverageIsTheHighestLevelMet_data();
    void coverageIsTheHighestLevelMet();
    void coverageAreas_data();
    void coverageAreas();
    void overlappingLevelsCountedOnce_data();
    void overlappingLevelsCountedOnce();
    void cacheFollowsChanges();
    void anyCameraAnyWalls();
};

// A point just inside and just outside each edge of the view, the camera
// turned and moved so that the pan's sense counts too. Points inside are
// also drawn: in the view's outline and in the region of their level.
void TestPlanGeometry::edgesOfTheView_data() {
    QTest::addColumn<Site::Camera>("camera");
    QTest::addColumn<QString>("edge");  // near, far, left, right
    QTest::addColumn<double>("inside"); // metres inside that edge; negative: outside
    QTest::addColumn<bool>("inView");
    QTest::addColumn<bool>("inBlindZone");

    const double d = 1e-6;
    const Site::Camera aimed = placed(wide(3.0, 1.6, 10.0, true, 0), 12, -7, 30);
    const Site::Camera typed = placed(wide(3.0, 1.6, 8.0, false, 30), -4, 2, 200);
    const Site::Camera far = placed(tele(6.0, 1.6, 40.0, true, 0), 100, 50, -90);
    const Site::Camera below = placed(wide(0.5, 1.6, 10.0, true, 0), 0, 0, 135);
    const Site::Camera up = placed(wide(3.0, 1.6, 10.0, false, -10), 3, 3, 10);
    for (const auto& [name, c] :
         {std::pair{"aimed", aimed}, std::pair{"typed tilt", typed}, std::pair{"finite far edge", far},
          std::pair{"looking up from below", below}, std::pair{"tilted up", up}}) {
        QTest::addRow("%s, near, inside", name) << c << "near" << d << true << false;
        QTest::addRow("%s, near, outside", name) << c << "near" << -d << false << true;
        QTest::addRow("%s, left, inside", name) << c << "left" << d << true << false;
        QTest::addRow("%s, left, outside", name) << c << "left" << -d << false << false;
        QTest::addRow("%s, right, inside", name) << c << "right" << d << true << false;
        QTest::addRow("%s, right, outside", name) << c << "right" << -d << false << false;
    }
    for (const auto& [name, c] : {std::pair{"typed tilt", typed}, std::pair{"finite far edge", far}}) {
        QTest::addRow("%s, far, inside", name) << c << "far" << d << true << false;
        QTest::addRow("%s, far, outside", name) << c << "far" << -d << false << false;
    }
    // Tilted up from above, the wedge starts out past the pole: nothing before it is blind.
    QTest::addRow("tilted up, before the wedge") << up << "pole" << 0.0 << false << false;
    QTest::addRow("aimed, at the pole") << aimed << "pole" << 0.0 << false << true;
}

void TestPlanGeometry::edgesOfTheView() {
    QFETCH(Site::Camera, camera);
    QFETCH(QString, edge);
    QFETCH(double, inside);
    QFETCH(bool, inView);
    QFETCH(bool, inBlindZone);

    QVERIFY(!Site::invalidField(camera, ladder()));
    const Site::Figures f = Site::figuresOf(camera, ladder());
    QVERIFY(f.blindZoneM);
    double a = camera.targetGroundM;
    double b = 0;
    if (edge == "near") a = *f.blindZoneM + inside;
    if (edge == "far") a = *f.farEdgeM - inside;
    if (edge == "left") b = halfWidth(camera, a) - inside;
    if (edge == "right") b = inside - halfWidth(camera, a);
    if (edge == "pole") a = 0.01;
    const Site::PointM p = at(camera, a, b);

    const Site::PointSight sight = Site::sightAt(camera, ladder(), p);
    QCOMPARE(sight.inView, inView);
    QCOMPARE(sight.inBlindZone, inBlindZone);
    QCOMPARE(sight.pxPerMetre.has_value(), inView);

    const Site::Footprint fp = Site::footprintOf(camera, ladder(), {});
    QVERIFY(fp.valid);
    QCOMPARE(fp.toHorizon, !f.farEdgeM);
    // The outlines hold what is in view, and what is blind, and not the rest;
    // a point on the line between them is on both.
    if (std::fabs(inside) > 0) {
        QCOMPARE(Site::covers({{fp.view, {}}}, p), inView);
        QCOMPARE(Site::covers({{fp.blindZone, {}}}, p), inBlindZone);
    }
    QCOMPARE(drawnLevel(fp, p), inView ? sight.level : std::nullopt);
}

// Along the axis, the density and the stretch of each level are the density
// window's: at the target the figures' density, and each level ending where
// the mounting's stretch for it ends.
void TestPlanGeometry::levelsAlongTheAxis_data() {
    QTest::addColumn<Site::Camera>("camera");
    QTest::newRow("aimed") << placed(wide(3.0, 1.6, 10.0, true, 0), 5, 5, 45);
    QTest::newRow("typed tilt") << placed(wide(3.0, 1.6, 8.0, false, 30), 0, 0, 90);
    QTest::newRow("tele, cut by the far edge") << placed(tele(6.0, 1.6, 40.0, true, 0), -20, 10, 180);
    QTest::newRow("typed steep") << placed(wide(8.0, 1.6, 12.0, false, 45), 0, 0, -60);
    QTest::newRow("tilted up") << placed(wide(3.0, 1.6, 10.0, false, -10), 0, 0, 0);
    QTest::newRow("below the plane") << placed(wide(0.5, 1.6, 10.0, false, -3), 1, 2, 300);
    QTest::newRow("level with the plane") << placed(wide(1.6, 1.6, 6.0, false, 12), 0, 0, 0);
    QTest::newRow("straight down") << placed(wide(3.0, 1.6, 0.0, false, 90), 0, 0, 0);
}

void TestPlanGeometry::levelsAlongTheAxis() {
    QFETCH(Site::Camera, camera);

    const Site::Figures f = Site::figuresOf(camera, ladder());
    const Site::PointSight target = Site::sightAt(camera, ladder(), at(camera, camera.targetGroundM, 0));
    QVERIFY(f.pxPerMetre);
    QVERIFY(target.pxPerMetre);
    QVERIFY(std::fabs(*target.pxPerMetre / *f.pxPerMetre - 1) < 1e-9);
    QCOMPARE(target.level, f.level);

    const Mounting::Result r = mounting(camera);
    const Site::Footprint fp = Site::footprintOf(camera, ladder(), {});
    int zones = 0;
    for (std::size_t i = 0; i < r.levels.size(); ++i) {
        const Mounting::Zone& z = r.levels[i].zone;
        if (!z.met) continue;
        ++zones;
        const double step = 1e-6 * std::max(1.0, z.to);
        // Just short of the stretch's end the level is met, just past it not.
        const Site::PointM in = at(camera, z.to - step, 0);
        const Site::PointM out = at(camera, z.to + step, 0);
        const Site::PointSight s = Site::sightAt(camera, ladder(), in);
        QVERIFY(s.level && *s.level >= int(i));
        const Site::PointSight past = Site::sightAt(camera, ladder(), out);
        QVERIFY(!past.level || *past.level < int(i));
        QCOMPARE(past.inView, !z.cutByFarEdge);
        QCOMPARE(drawnLevel(fp, in), s.level);
        QCOMPARE(drawnLevel(fp, out), past.level);
    }
    QVERIFY(zones > 0);
}

// Open to the horizon, the outline stops where the lowest level ends.
void TestPlanGeometry::horizonStopsWithTheLowestLevel() {
    const Site::Camera c = placed(wide(3.0, 1.6, 10.0, true, 0), 0, 0, 0);
    const Site::Footprint fp = Site::footprintOf(c, ladder(), {});
    QVERIFY(fp.valid && fp.toHorizon);
    const double end = mounting(c).levels.front().zone.to;
    QVERIFY(std::isfinite(end) && end > 10);
    QVERIFY(Site::covers({{fp.view, {}}}, at(c, end * (1 - 1e-6), 0)));
    QVERIFY(!Site::covers({{fp.view, {}}}, at(c, end * (1 + 1e-6), 0)));
    // Still in view beyond, at no level.
    const Site::PointSight beyond = Site::sightAt(c, ladder(), at(c, end * 10, 0));
    QVERIFY(beyond.inView);
    QVERIFY(!beyond.level);
}

// What walls hide from a camera level with the plane at the origin, looking
// along +x: it sees every point ahead within 45° of the axis, out to 76 m.
void TestPlanGeometry::wallsHide_data() {
    QTest::addColumn<Walls>("walls");
    QTest::addColumn<Site::PointM>("point");
    QTest::addColumn<bool>("seen");
    // The point lies on the edge of a shadow: exact in the visibility polygon,
    // within the overlay's rounding (some micrometres) once cut into levels.
    QTest::addColumn<bool>("onEdge");

    QTest::newRow("no walls") << Walls{} << Site::PointM{8, 0} << true << false;
    const Walls across{{{5, -1}, {5, 1}}};
    QTest::newRow("behind a wall") << across << Site::PointM{8, 0} << false << false;
    QTest::newRow("in front of a wall") << across << Site::PointM{4, 0} << true << false;
    QTest::newRow("beside its shadow") << across << Site::PointM{8, 2} << true << false;
    QTest::newRow("at the edge of its shadow, inside") << across << Site::PointM{10, 1.99} << false << false;
    QTest::newRow("at the edge of its shadow, outside") << across << Site::PointM{10, 2.01} << true << false;
    const Walls gap{{{5, -3}, {5, -0.5}}, {{5, 0.5}, {5, 3}}};
    QTest::newRow("through a gap") << gap << Site::PointM{8, 0} << true << false;
    QTest::newRow("through a gap, slanting") << gap << Site::PointM{12, 1.1} << true << false;
    QTest::newRow("beside a gap") << gap << Site::PointM{8, 2} << false << false;
    // Two walls meeting at a point leave no gap between them.
    const Walls meeting{{{5, -3}, {5, 0}}, {{5, 0}, {5, 3}}};
    QTest::newRow("where two walls meet") << meeting << Site::PointM{8, 0} << false << false;
    QTest::newRow("a corner pointing at the camera")
        << Walls{{{6, -2}, {5, 0}, {6, 2}}} << Site::PointM{8, 0} << false << false;
    // The line of sight touches the wall's end only: it passes.
    const Walls end{{{5, 0}, {5, 3}}};
    QTest::newRow("along a wall's end") << end << Site::PointM{10, 0} << true << true;
    QTest::newRow("past a wall's end") << end << Site::PointM{10, -0.01} << true << false;
    QTest::newRow("behind a wall's end") << end << Site::PointM{10, 0.01} << false << false;
    // Seen edge-on, a wall along the line of sight hides nothing beside it.
    const Walls along{{{3, 0}, {6, 0}}};
    QTest::newRow("beyond a wall along the sight") << along << Site::PointM{8, 0} << true << false;
    QTest::newRow("beside a wall along the sight") << along << Site::PointM{8, 0.5} << true << false;
    // Crossing walls hide all behind the crossing.
    const Walls crossing{{{4, -2}, {8, 2}}, {{4, 2}, {8, -2}}};
    QTest::newRow("behind crossing walls") << crossing << Site::PointM{10, 0} << false << false;
    QTest::newRow("in front of crossing walls") << crossing << Site::PointM{4.5, 0} << true << false;
    QTest::newRow("between crossing walls") << crossing << Site::PointM{7.5, 0} << false << false;
    QTest::newRow("up to where walls cross") << crossing << Site::PointM{5.5, 0} << true << false;
    // A camera on a wall's line sees past it on both sides.
    QTest::newRow("camera on a wall") << Walls{{{0, -2}, {0, 2}}} << Site::PointM{8, 1} << true << false;
    QTest::newRow("camera on a wall, within rounding")
        << Walls{{{1e-9, -2}, {1e-9, 2}}} << Site::PointM{8, 1} << true << false;
    QTest::newRow("camera on a slanting wall")
        << Walls{{{-1.3, -0.7}, {2.6, 1.4}}} << Site::PointM{8, 1} << true << false;
    QTest::newRow("camera on a wall along the pan")
        << Walls{{{-1, 0}, {10, 0}}} << Site::PointM{8, 1} << true << false;
    QTest::newRow("wall of no length") << Walls{{{5, 0}, {5, 0}}} << Site::PointM{8, 0} << true << false;
    QTest::newRow("wall of one corner") << Walls{{{5, 0}}} << Site::PointM{8, 0} << true << false;
    // A room around the camera with a door ahead: the doorway lets a strip out.
    const Walls room{{{2, 0.5}, {2, 3}, {-2, 3}, {-2, -3}, {2, -3}, {2, -0.5}}};
    QTest::newRow("out of a door") << room << Site::PointM{20, 0} << true << false;
    QTest::newRow("through a room's wall") << room << Site::PointM{20, 10} << false << false;
    QTest::newRow("inside the room") << room << Site::PointM{1.9, 1.5} << true << false;
    // Walls running far past the view: cut to its box, they still hide what is behind them.
    QTest::newRow("behind a wall longer than the view")
        << Walls{{{5, -200}, {5, 200}}} << Site::PointM{8, 0} << false << false;
    const Walls reaching{{{5, -1}, {500, -1}}};
    QTest::newRow("beyond a wall reaching past the view")
        << reaching << Site::PointM{25, -2} << false << false; // the sight crosses y = -1 at x = 12.5
    QTest::newRow("on the open side of a wall reaching past the view")
        << reaching << Site::PointM{25, 2} << true << false;
    QTest::newRow("beyond the same wall drawn the other way")
        << Walls{{{500, -1}, {5, -1}}} << Site::PointM{25, -2} << false << false;
    const Walls spanning{{{-200, 3}, {200, 3}}};
    QTest::newRow("beyond a wall across the whole view") << spanning << Site::PointM{20, 5} << false << false;
    QTest::newRow("short of a wall across the whole view")
        << spanning << Site::PointM{20, 2} << true << false;
}

void TestPlanGeometry::wallsHide() {
    QFETCH(Walls, walls);
    QFETCH(Site::PointM, point);
    QFETCH(bool, seen);
    QFETCH(bool, onEdge);

    const Site::Camera c = wide(1.6, 1.6, 10.0, true, 0);
    const Site::PointSight sight = Site::sightAt(c, ladder(), point);
    QVERIFY(sight.inView && sight.level); // walls aside, it would be seen
    const Site::Footprint fp = Site::footprintOf(c, ladder(), walls);
    QVERIFY(fp.valid);
    const Site::PointM probe = onEdge ? Site::PointM{point.x, point.y - 1e-4} : point;
    const std::optional<int> level = drawnLevel(fp, probe);
    QCOMPARE(level.has_value(), seen);
    if (seen) QCOMPARE(level, sight.level);
    // The visibility polygon by itself agrees.
    const Site::Ring visible = Site::visibilityPolygon({0, 0}, walls, {-30, -30, 30, 30});
    QCOMPARE(Site::covers({{visible, {}}}, point), seen);
}

// A wall that runs out of the box the visibility is worked out in is cut at
// the box's edge, and what lies behind the part inside stays hidden. The box
// and the camera are off centre, so that no edge lies where another would.
// Each probe's sight line crosses the wall's line inside the wall, worked out
// by hand, or passes it.
void TestPlanGeometry::wallsPastTheBoxStillHide_data() {
    QTest::addColumn<Walls>("walls");
    QTest::addColumn<Site::PointM>("point");
    QTest::addColumn<bool>("seen");
    const auto both = [](const char* name, Site::PointM a, Site::PointM b, Site::PointM point, bool seen) {
        QTest::addRow("%s", name) << Walls{{a, b}} << point << seen;
        QTest::addRow("%s, drawn the other way", name) << Walls{{b, a}} << point << seen;
    };
    // The camera at (1, 2), the box from (-8, -3) to (30, 12).
    // From (1, 2) to (-5, 8): y = 4 at x = -1, within -20 to 0.
    both("out of the left edge, behind", {-20, 4}, {0, 4}, {-5, 8}, false);
    both("out of the left edge, in front", {-20, 4}, {0, 4}, {-5, 1}, true);
    // From (1, 2) to (20, 10): y = 6 at x = 10.5, within 10 to 40.
    both("out of the right edge, behind", {10, 6}, {40, 6}, {20, 10}, false);
    both("out of the right edge, in front", {10, 6}, {40, 6}, {20, 5}, true);
    // From (1, 2) to (8, 10): x = 5 at y = 6.57, within 5 to 20.
    both("out of the top edge, behind", {5, 5}, {5, 20}, {8, 10}, false);
    // From (1, 2) to (8, 3): x = 5 at y = 2.57, below the wall.
    both("out of the top edge, passed below", {5, 5}, {5, 20}, {8, 3}, true);
    // From (1, 2) to (-6, -2): x = -3 at y = -0.29, within -10 to 0.
    both("out of the bottom edge, behind", {-3, -10}, {-3, 0}, {-6, -2}, false);
    // From (1, 2) to (-6, 1): x = -3 at y = 1.43, above the wall.
    both("out of the bottom edge, passed above", {-3, -10}, {-3, 0}, {-6, 1}, true);
    both("out of both sides, behind", {-50, 7}, {60, 7}, {25, 11}, false);
    both("out of both sides, in front", {-50, 7}, {60, 7}, {25, 6}, true);
    both("out of the top and the bottom, behind", {15, -40}, {15, 40}, {25, -2}, false);
    both("out of the top and the bottom, in front", {15, -40}, {15, 40}, {10, -2}, true);
}

void TestPlanGeometry::wallsPastTheBoxStillHide() {
    QFETCH(Walls, walls);
    QFETCH(Site::PointM, point);
    QFETCH(bool, seen);
    const Site::Ring visible = Site::visibilityPolygon({1, 2}, walls, {-8, -3, 30, 12});
    QVERIFY(visible.size() >= 3);
    QCOMPARE(Site::covers({{visible, {}}}, point), seen);
}

// Overlapping cameras: at every point of a grid the coverage shows the
// highest level any camera meets there, once.
void TestPlanGeometry::coverageIsTheHighestLevelMet_data() {
    QTest::addColumn<std::vector<Site::Camera>>("cameras");
    QTest::newRow("two overlapping") << std::vector{placed(wide(3.0, 1.6, 10.0, true, 0), 0, 0, 0),
                                                    placed(wide(4.0, 1.6, 8.0, true, 0), 6, -8, 70)};
    QTest::newRow("facing each other") << std::vector{placed(wide(3.0, 1.6, 10.0, true, 0), 0, 0, 0),
                                                      placed(tele(3.0, 1.6, 20.0, true, 0), 40, 1, 180),
                                                      placed(wide(5.0, 1.6, 6.0, false, 20), 20, 20, -90)};
    QTest::newRow("the same camera twice") << std::vector{placed(wide(3.0, 1.6, 10.0, true, 0), 0, 0, 0),
                                                          placed(wide(3.0, 1.6, 10.0, true, 0), 0, 0, 0)};
}

void TestPlanGeometry::coverageIsTheHighestLevelMet() {
    QFETCH(std::vector<Site::Camera>, cameras);

    std::vector<Site::Footprint> fps;
    for (const Site::Camera& c : cameras)
        fps.push_back(Site::footprintOf(c, ladder(), {}));
    const Site::RectM extent{-10, -30, 40, 30};
    const Site::Coverage cov = Site::coverageOf(fps, ladder().levels.size(), extent);
    QCOMPARE(cov.levels.size(), ladder().levels.size());

    // A grid over the extent, offset so that no point falls on an edge by design.
    const double step = 0.2;
    int covered = 0;
    for (double x = extent.left + 0.0123; x < extent.right; x += step)
        for (double y = extent.bottom + 0.0071; y < extent.top; y += step) {
            std::optional<int> expected;
            for (const Site::Camera& c : cameras) {
                const auto level = Site::sightAt(c, ladder(), {x, y}).level;
                if (level && (!expected || *level > *expected)) expected = level;
            }
            std::optional<int> drawn;
            for (std::size_t i = 0; i < cov.levels.size(); ++i)
                if (Site::covers(cov.levels[i], {x, y})) {
                    QVERIFY2(!drawn, qPrintable(QStringLiteral("two levels at %1, %2").arg(x).arg(y)));
                    drawn = int(i);
                }
            QVERIFY2(drawn == expected, qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
            if (drawn) ++covered;
        }
    // The areas add up to the union, each point counted once: the grid's count, not the sum.
    double total = 0;
    for (const double a : cov.areaM2)
        total += a;
    QVERIFY2(std::fabs(total - covered * step * step) < 0.01 * total,
             qPrintable(QStringLiteral("%1 m2 against %2 m2 counted").arg(total).arg(covered * step * step)));
}

// Against the trapezoids worked out by hand from the mounting's stretches:
// a level's area from where the next level up ends to where it ends.
void TestPlanGeometry::coverageAreas_data() {
    QTest::addColumn<Site::Camera>("camera");
    QTest::addColumn<double>("cutAt"); // the extent ends this far along +x; 0: no extent
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("drawn"); // levels with some area
    const Site::Camera c = placed(wide(3.0, 1.6, 10.0, false, 20), 2, 3, 0);
    QTest::newRow("one camera") << c << 0.0 << 1 << 5;
    QTest::newRow("one camera, twice") << c << 0.0 << 2 << 5;
    QTest::newRow("cut by the plan") << c << 8.0 << 1 << 2;
    // Only Identify: the far edge cuts every lower level's stretch at the same place.
    QTest::newRow("tele, cut by the far edge")
        << placed(tele(6.0, 1.6, 40.0, true, 0), 0, 0, 0) << 0.0 << 1 << 1;
}

void TestPlanGeometry::coverageAreas() {
    QFETCH(Site::Camera, camera);
    QFETCH(double, cutAt);
    QFETCH(int, copies);
    QFETCH(int, drawn);

    const Mounting::Result r = mounting(camera);
    const Site::Figures f = Site::figuresOf(camera, ladder());
    const double drop = camera.cameraHeightM - camera.targetHeightM;
    const double slope = std::tan(f.hfovDeg / 2 * std::numbers::pi / 180);
    // The area of the view between two distances along the ground, up to the cut.
    auto area = [&](double from, double to) {
        if (cutAt > 0) to = std::min(to, cutAt - camera.xM);
        if (to <= from) return 0.0;
        const double w0 = 2 * slope * Mounting::depthAt(drop, r.tilt, from);
        const double w1 = 2 * slope * Mounting::depthAt(drop, r.tilt, to);
        return (to - from) * (w0 + w1) / 2;
    };
    std::optional<Site::RectM> extent;
    if (cutAt > 0) extent = Site::RectM{-100, -100, cutAt, 100};
    const std::vector<Site::Footprint> fps(std::size_t(copies), Site::footprintOf(camera, ladder(), {}));
    const Site::Coverage cov = Site::coverageOf(fps, ladder().levels.size(), extent);
    int met = 0;
    for (std::size_t i = 0; i < r.levels.size(); ++i) {
        const Mounting::Zone& z = r.levels[i].zone;
        const double from =
            i + 1 < r.levels.size() && r.levels[i + 1].zone.met ? r.levels[i + 1].zone.to : z.from;
        const double expected = z.met ? area(from, z.to) : 0.0;
        if (expected > 0) ++met;
        QVERIFY2(std::fabs(cov.areaM2[i] - expected) < 1e-6 * std::max(1.0, expected),
                 qPrintable(
                     QStringLiteral("level %1: %2 m2, %3 expected").arg(i).arg(cov.areaM2[i]).arg(expected)));
    }
    QCOMPARE(met, drawn);
}

// Each level's area counts only where no camera meets a higher one, with
// no drawing as within one. Views here are squares placed by hand, each
// camera's at one level, so the areas are worked out on the back of an
// envelope.
void TestPlanGeometry::overlappingLevelsCountedOnce_data() {
    QTest::addColumn<QList<QList<double>>>("views"); // {level, left, bottom, right, top}, a camera each
    QTest::addColumn<QList<double>>("extent");       // {left, bottom, right, top}; empty: no drawing
    QTest::addColumn<QList<double>>("areas");        // square metres, lowest level first
    QTest::newRow("apart") << QList<QList<double>>{{0, 0, 0, 10, 10}, {1, 20, 0, 30, 10}} << QList<double>{}
                           << QList<double>{100, 100, 0};
    // Level 1 keeps its 10 x 10; level 0 the 5 x 10 left of it.
    const QList<QList<double>> overlap{{0, 0, 0, 10, 10}, {1, 5, 0, 15, 10}};
    QTest::newRow("a higher level over a lower") << overlap << QList<double>{} << QList<double>{50, 100, 0};
    QTest::newRow("a lower level over a higher") << QList<QList<double>>{{1, 0, 0, 10, 10}, {0, 5, 0, 15, 10}}
                                                 << QList<double>{} << QList<double>{50, 100, 0};
    // Within x <= 12: level 1 from 5 to 12, 7 x 10.
    QTest::newRow("a higher level over a lower, on a drawing")
        << overlap << QList<double>{0, 0, 12, 10} << QList<double>{50, 70, 0};
    // 20 x 10 under 10 x 10 under 5 x 10: 200 - 100, 100 - 50, 50.
    QTest::newRow("three levels nested")
        << QList<QList<double>>{{0, 0, 0, 20, 10}, {1, 0, 0, 10, 10}, {2, 0, 0, 5, 10}} << QList<double>{}
        << QList<double>{100, 50, 50};
    // One level twice: their union, 15 x 10.
    QTest::newRow("one level, overlapping") << QList<QList<double>>{{1, 0, 0, 10, 10}, {1, 5, 0, 15, 10}}
                                            << QList<double>{} << QList<double>{0, 150, 0};
}

void TestPlanGeometry::overlappingLevelsCountedOnce() {
    QFETCH(QList<QList<double>>, views);
    QFETCH(QList<double>, extent);
    QFETCH(QList<double>, areas);
    const std::size_t levels = std::size_t(areas.size());
    std::vector<Site::Footprint> fps;
    for (const QList<double>& v : views) {
        Site::Footprint fp;
        fp.valid = true;
        fp.levels.resize(levels);
        const Site::Ring square{{v[1], v[2]}, {v[3], v[2]}, {v[3], v[4]}, {v[1], v[4]}};
        fp.levels[std::size_t(v[0])] = {Site::Area{square, {}}};
        fps.push_back(fp);
    }
    std::optional<Site::RectM> drawing;
    if (!extent.isEmpty()) drawing = Site::RectM{extent[0], extent[1], extent[2], extent[3]};
    const Site::Coverage cov = Site::coverageOf(fps, levels, drawing);
    for (std::size_t l = 0; l < levels; ++l)
        QVERIFY2(std::fabs(cov.areaM2[l] - areas[qsizetype(l)]) < 1e-9,
                 qPrintable(QStringLiteral("level %1: %2 m2, %3 expected")
                                .arg(l)
                                .arg(cov.areaM2[l])
                                .arg(areas[qsizetype(l)])));
}

// The kept coverage, after a camera moves, one is taken out and one added,
// is what the whole site worked out afresh gives.
void TestPlanGeometry::cacheFollowsChanges() {
    const Walls walls{{{5, -3}, {5, -0.5}}, {{5, 0.5}, {5, 3}}};
    std::vector<Site::Camera> cameras{placed(wide(3.0, 1.6, 10.0, true, 0), 0, 0, 0),
                                      placed(wide(4.0, 1.6, 8.0, true, 0), 6, -8, 70),
                                      placed(tele(3.0, 1.6, 20.0, true, 0), 30, 1, 180)};
    auto footprints = [&] {
        std::vector<Site::Footprint> fps;
        for (const Site::Camera& c : cameras)
            fps.push_back(Site::footprintOf(c, ladder(), walls));
        return fps;
    };
    const std::size_t levels = ladder().levels.size();
    Site::CoverageCache cache(levels, std::nullopt);
    cache.reset(footprints());
    const std::vector<double> first = cache.coverage().areaM2;

    auto same = [&](const char* step) {
        const Site::Coverage fresh = Site::coverageOf(footprints(), levels, std::nullopt);
        const Site::Coverage& kept = cache.coverage();
        QCOMPARE(kept.levels.size(), levels);
        for (std::size_t l = 0; l < levels; ++l)
            QVERIFY2(std::fabs(kept.areaM2[l] - fresh.areaM2[l]) <= 1e-6 * std::max(1.0, fresh.areaM2[l]),
                     qPrintable(QStringLiteral("%1, level %2: %3 kept, %4 afresh")
                                    .arg(step)
                                    .arg(l)
                                    .arg(kept.areaM2[l])
                                    .arg(fresh.areaM2[l])));
    };
    cameras[1].xM += 3;
    cameras[1].panDeg = 10;
    cache.update(1, Site::footprintOf(cameras[1], ladder(), walls));
    same("moved");
    QVERIFY(cache.coverage().areaM2 != first);
    cameras.erase(cameras.begin() + 2);
    cache.resize(2);
    same("taken out");
    cameras.push_back(placed(wide(6.0, 1.6, 12.0, false, 30), -10, -10, 45));
    cache.update(2, Site::footprintOf(cameras[2], ladder(), walls));
    QCOMPARE(cache.size(), std::size_t(3));
    same("added");
}

// Random cameras, the site may hold them or not, among random walls with
// every degenerate shape: nothing throws or hangs, a refused camera has no
// view, and walls only ever take away.
void TestPlanGeometry::anyCameraAnyWalls() {
    QRandomGenerator rng(7);
    auto draw = [&rng](double low, double high) { return low + (high - low) * rng.generateDouble(); };
    Walls walls;
    for (int i = 0; i < 150; ++i) {
        const Site::PointM p{std::round(draw(-40, 40)), std::round(draw(-40, 40))};
        switch (i % 6) {
        case 0:
            walls.push_back({p, {p.x + draw(-10, 10), p.y + draw(-10, 10)}});
            break;
        case 1:
            walls.push_back({p, p});
            break; // no length
        case 2:
            walls.push_back({p, {p.x + 5, p.y}, {p.x + 10, p.y}});
            break; // collinear
        case 3:
            walls.push_back({p, {p.x, p.y + 4}, {p.x + 4, p.y + 4}, p});
            break; // closed
        case 4:
            walls.push_back({{0, 0}, p});
            break; // through a camera
        case 5:
            walls.push_back(walls[std::size_t(i) - 5]);
            break; // twice
        }
    }
    std::vector<Site::Footprint> fps;
    double largest = 0;
    double sum = 0;
    for (int i = 0; i < 120; ++i) {
        Site::Camera c =
            placed(i % 2 ? wide(draw(0, 12), draw(0, 2), draw(0.5, 60), i % 3, draw(-90, 90))
                         : tele(draw(0, 12), draw(0, 2), draw(0.5, 60), i % 3, draw(-90, 90)),
                   std::round(draw(-30, 30)), std::round(draw(-30, 30)), std::round(draw(-360, 360)));
        if (i % 10 == 0) {
            c.xM = 0;
            c.yM = 0;
        }
        if (i % 17 == 0) c.focalMm = i % 2 ? std::nan("") : -1;
        if (i % 19 == 0) c.targetGroundM = 0; // inside the drop: refused
        const bool holdable = !Site::invalidField(c, ladder());
        const Site::Footprint open = Site::footprintOf(c, ladder(), {});
        const Site::Footprint walled = Site::footprintOf(c, ladder(), walls);
        if (!holdable) QVERIFY(!open.valid && !walled.valid);
        QCOMPARE(walled.valid, open.valid);
        QCOMPARE(walled.levels.size(), ladder().levels.size());
        double all = 0;
        for (std::size_t l = 0; l < walled.levels.size(); ++l) {
            const double a = Site::areaOf(walled.levels[l]);
            QVERIFY(a <= Site::areaOf(open.levels[l]) * (1 + 1e-9) + 1e-9);
            all += a;
        }
        largest = std::max(largest, all);
        sum += all;
        fps.push_back(walled);
    }
    const Site::Coverage cov = Site::coverageOf(fps, ladder().levels.size(), Site::RectM{-50, -50, 50, 50});
    double total = 0;
    for (const double a : cov.areaM2)
        total += a;
    QVERIFY(largest > 0);
    QVERIFY(total <= sum * (1 + 1e-9));
    QVERIFY(total <= 100.0 * 100.0 * (1 + 1e-9));
}

QTEST_GUILESS_MAIN(TestPlanGeometry)
#include "test_plangeometry.moc"
