// Camera height and tilt: the edges of the view on the target plane, the
// density at the target and the stretches where each density is met, against
// worked cases; and the figures held together for aimed and typed tilts.
#include "core/density.h"
#include "core/mounting.h"

#include <cmath>
#include <QTest>

namespace {

struct Optics {
    int pixels;
    int aspectW, aspectH;
    double diagonal;
    double focal;
};

Mounting::Camera camera(const Optics& o) {
    Mounting::Camera c;
    c.pixels = o.pixels;
    c.focalMm = o.focal;
    c.sensorWidthMm = Density::sensorWidthMm(o.diagonal, o.aspectW, o.aspectH);
    c.sensorHeightMm = Density::sensorHeightMm(o.diagonal, o.aspectW, o.aspectH);
    return c;
}

// 1920 x 1080 on 1/2.8" behind 2.8 mm; 704 x 576 (shown at 4:3) on 1/3" behind 85 mm.
const Optics wide{1920, 16, 9, 6.46, 2.8};
const Optics tele{704, 4, 3, 6.0, 85.0};

// Figures are compared as shown, to one decimal.
QString tenth(double v) {
    return QString::number(v, 'f', 1);
}

} // namespace

Q_DECLARE_METATYPE(Optics)

class TestMounting : public QObject {
    Q_OBJECT

private slots:
    void workedRows_data();
    void workedRows();
    void levelsAlongTheGround_data();
    void levelsAlongTheGround();
    void figuresAgree_data();
    void figuresAgree();
    void straightDownIsOneDensity();
    void problems_data();
    void problems();
};

namespace {

const std::vector<double> ladder = Density::levelDensities();
constexpr int Identify = static_cast<int>(Density::Level::Identify);

Mounting::Result solve(const Optics& o, const Mounting::Mount& m) {
    return Mounting::solve(camera(o), m, ladder);
}

QString zoneText(const Mounting::Zone& z) {
    return z.met ? tenth(z.from) + "-" + tenth(z.to) : QString();
}

} // namespace

void TestMounting::workedRows_data() {
    QTest::addColumn<Optics>("optics");
    QTest::addColumn<double>("cameraHeight");
    QTest::addColumn<double>("targetHeight");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("aim");
    QTest::addColumn<double>("typedTilt");
    // tilt, vertical angle, near edge ("" when the plane is out of view), far edge ("" = horizon)
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<bool>("inView");
    QTest::addColumn<QString>("density");  // at the target, "" where it lies behind the camera
    QTest::addColumn<QString>("identify"); // from-to, "" when never met

    QTest::newRow("wide, aimed") << wide << 3.0 << 1.6 << 10.0 << true << 45.0
                                 << QStringList{"8.0", "59.0", "1.8", ""} << true << "95.5"
                                 << "1.8-3.7";
    QTest::newRow("tele, aimed") << tele << 6.0 << 1.6 << 40.0 << true << 45.0
                                 << QStringList{"6.3", "2.4", "33.3", "49.3"} << true << "311.7"
                                 << "33.3-49.3";
    QTest::newRow("wide, typed tilt") << wide << 3.0 << 1.6 << 10.0 << false << 20.0
                                      << QStringList{"20.0", "59.0", "1.2", ""} << true << "97.6"
                                      << "1.2-3.6";
    // The depth along the axis, 7.52 m, not the 8 m line of sight, sets the density: Recognise, not Observe.
    QTest::newRow("typed tilt, depth not sight")
        << wide << 3.0 << 1.6 << 8.0 << false << 30.0 << QStringList{"30.0", "59.0", "0.8", "157.4"} << true
        << "126.9"
        << "0.8-3.6";
    // An entrance camera at face height: it sees the plane edge-on from its foot to the horizon.
    QTest::newRow("level with the plane, aimed") << wide << 1.6 << 1.6 << 10.0 << true << 0.0
                                                 << QStringList{"0.0", "59.0", "0.0", ""} << true << "95.5"
                                                 << "0.0-3.8";
    QTest::newRow("level with the plane, tilted past it")
        << wide << 1.6 << 1.6 << 10.0 << false << 40.0 << QStringList{"40.0", "59.0", "", ""} << false
        << "124.6"
        << "";
    // Below the plane, looking up at it: 1.1 / tan(6.3 + 29.5) in front of the pole.
    QTest::newRow("below the plane, aimed") << wide << 0.5 << 1.6 << 10.0 << true << 0.0
                                            << QStringList{"-6.3", "59.0", "1.5", ""} << true << "95.5"
                                            << "1.5-3.7";
    QTest::newRow("below the plane, looking down past it")
        << wide << 0.5 << 1.6 << 10.0 << false << 40.0 << QStringList{"40.0", "59.0", "", ""} << false
        << "138.2"
        << "";
    // Tilted up from above: the steepest ray, 19.5° down, meets the plane 1.4 / tan 19.5 out.
    QTest::newRow("tilted up") << wide << 3.0 << 1.6 << 10.0 << false << -10.0
                               << QStringList{"-10.0", "59.0", "4.0", ""} << true << "100.4"
                               << "4.0-4.1";
    // Straight down at a target under the camera: the depth is the height difference.
    QTest::newRow("straight down") << wide << 3.0 << 1.6 << 1.4 << false << 90.0
                                   << QStringList{"90.0", "59.0", "0.0", "0.8"} << true << "682.0"
                                   << "0.0-0.8";
    QTest::newRow("aimed straight down") << wide << 3.0 << 1.6 << 1.4 << true << 0.0
                                         << QStringList{"90.0", "59.0", "0.0", "0.8"} << true << "682.0"
                                         << "0.0-0.8";
    // Looking nearly straight up while the target stands below: it lies behind the camera.
    QTest::newRow("target behind the camera")
        << wide << 3.0 << 1.6 << 10.0 << false << -89.0 << QStringList{"-89.0", "59.0", "", ""} << false << ""
        << "";
    // The target inside the blind zone is out of view although its density is high.
    QTest::newRow("target in the blind zone") << wide << 6.0 << 1.6 << 6.0 << false << 5.0
                                              << QStringList{"5.0", "59.0", "6.4", ""} << false << "214.7"
                                              << "";
    // Just past half the vertical angle: a far edge thousands of metres out.
    QTest::newRow("far edge far out") << tele << 6.0 << 1.6 << 40.0 << false << 1.25
                                      << QStringList{"1.3", "2.4", "102.3", "6839.6"} << false << "312.9"
                                      << "";
}

void TestMounting::workedRows() {
    QFETCH(Optics, optics);
    QFETCH(double, cameraHeight);
    QFETCH(double, targetHeight);
    QFETCH(double, distance);
    QFETCH(bool, aim);
    QFETCH(double, typedTilt);
    QFETCH(QStringList, view);
    QFETCH(bool, inView);
    QFETCH(QString, density);
    QFETCH(QString, identify);

    const Mounting::Mount m{cameraHeight, targetHeight, distance, aim, typedTilt};
    QCOMPARE(Mounting::check(m), Mounting::Problem::None);
    const auto r = solve(optics, m);
    QCOMPARE(tenth(r.tilt), view[0]);
    QCOMPARE(tenth(r.verticalAngle), view[1]);
    QCOMPARE(r.view.inView, !view[2].isEmpty());
    if (r.view.inView) {
        QCOMPARE(tenth(r.view.nearEdge), view[2]);
        QCOMPARE(r.view.farEdge ? tenth(*r.view.farEdge) : QString(), view[3]);
    }
    QCOMPARE(r.targetInView, inView);
    QCOMPARE(r.pxPerMetre ? tenth(*r.pxPerMetre) : QString(), density);
    QCOMPARE(r.depth.has_value(), r.pxPerMetre.has_value());
    QCOMPARE(zoneText(r.levels[Identify].zone), identify);
}

void TestMounting::levelsAlongTheGround_data() {
    QTest::addColumn<Optics>("optics");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("cameraHeight");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("range"); // "" when never met
    QTest::addColumn<bool>("cut");

    QTest::newRow("wide recognise") << wide << 10.0 << 3.0 << 3 << "1.8-7.5" << false;
    QTest::newRow("wide observe") << wide << 10.0 << 3.0 << 2 << "1.8-15.2" << false;
    QTest::newRow("wide detect") << wide << 10.0 << 3.0 << 1 << "1.8-38.4" << false;
    QTest::newRow("wide monitor") << wide << 10.0 << 3.0 << 0 << "1.8-76.9" << false;
    QTest::newRow("wide inspect") << wide << 10.0 << 3.0 << 5 << "" << false;
    // The far edge at 49.3 m stops Identify short of the 49.7 m its density would reach.
    QTest::newRow("tele identify") << tele << 40.0 << 6.0 << 4 << "33.3-49.3" << true;
    QTest::newRow("tele inspect") << tele << 40.0 << 6.0 << 5 << "" << false;
}

void TestMounting::levelsAlongTheGround() {
    QFETCH(Optics, optics);
    QFETCH(double, distance);
    QFETCH(double, cameraHeight);
    QFETCH(int, level);
    QFETCH(QString, range);
    QFETCH(bool, cut);

    const auto c = camera(optics);
    const auto r = Mounting::solve(c, {cameraHeight, 1.6, distance, true, 0.0}, ladder);
    const auto& z = r.levels[std::size_t(level)].zone;
    QCOMPARE(zoneText(z), range);
    QCOMPARE(z.cutByFarEdge, cut);
    if (cut) {
        // Where the density itself runs out, past the far edge.
        double d = z.to;
        while (*Mounting::densityAt(c, cameraHeight - 1.6, r.tilt, d) >= ladder[std::size_t(level)])
            d += 0.01;
        QCOMPARE(tenth(d), QStringLiteral("49.7"));
    }
}

// Whatever the tilt, the figures agree with one another: the level at the top
// is the highest whose stretch holds the target, a target put at a level's
// "met up to" distance gets exactly that level's density, and the lens
// "needed here" gives it at the target.
void TestMounting::figuresAgree_data() {
    QTest::addColumn<Optics>("optics");
    QTest::addColumn<double>("cameraHeight");
    QTest::addColumn<double>("targetHeight");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("aim");
    QTest::addColumn<double>("tilt");

    QTest::newRow("aimed") << wide << 3.0 << 1.6 << 10.0 << true << 0.0;
    QTest::newRow("aimed, tele") << tele << 6.0 << 1.6 << 40.0 << true << 0.0;
    QTest::newRow("typed 30") << wide << 3.0 << 1.6 << 8.0 << false << 30.0;
    QTest::newRow("typed 20") << wide << 3.0 << 1.6 << 10.0 << false << 20.0;
    QTest::newRow("typed steep") << wide << 8.0 << 1.6 << 12.0 << false << 45.0;
    QTest::newRow("typed up") << wide << 3.0 << 1.6 << 10.0 << false << -10.0;
    QTest::newRow("typed, below the plane") << wide << 0.5 << 1.6 << 10.0 << false << -3.0;
    QTest::newRow("typed, level") << wide << 1.6 << 1.6 << 6.0 << false << 12.0;
    QTest::newRow("typed, tele shallow") << tele << 6.0 << 1.6 << 40.0 << false << 6.0;
}

void TestMounting::figuresAgree() {
    QFETCH(Optics, optics);
    QFETCH(double, cameraHeight);
    QFETCH(double, targetHeight);
    QFETCH(double, distance);
    QFETCH(bool, aim);
    QFETCH(double, tilt);

    const auto c = camera(optics);
    const Mounting::Mount m{cameraHeight, targetHeight, distance, aim, tilt};
    const auto r = Mounting::solve(c, m, ladder);
    QVERIFY(r.targetInView);
    QVERIFY(r.pxPerMetre);
    const double drop = cameraHeight - targetHeight;
    QCOMPARE(*r.pxPerMetre, *Mounting::densityAt(c, drop, r.tilt, r.groundDistance));

    std::optional<int> held;
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        const auto& reach = r.levels[i];
        const auto& z = reach.zone;
        if (z.met && r.groundDistance >= z.from && r.groundDistance <= z.to) held = int(i);
        // The target alone, moved to where the level runs out.
        if (reach.sightTo && std::isfinite(*reach.sightTo)) {
            const auto there =
                Mounting::solve(c, {cameraHeight, targetHeight, *reach.sightTo, aim, tilt}, ladder);
            QVERIFY(there.pxPerMetre);
            QVERIFY2(std::abs(*there.pxPerMetre / ladder[i] - 1) < 1e-6,
                     qPrintable(QStringLiteral("level %1: %2 px/m at %3 m")
                                    .arg(i)
                                    .arg(*there.pxPerMetre)
                                    .arg(*reach.sightTo)));
            // With the tilt held, that is also where the level's stretch of ground would end.
            if (!aim && z.met && !z.cutByFarEdge)
                QCOMPARE(tenth(std::hypot(z.to, drop)), tenth(*reach.sightTo));
        }
        QVERIFY(reach.focalNeededMm);
        auto lens = c;
        lens.focalMm = *reach.focalNeededMm;
        const auto needed = Mounting::solve(lens, m, ladder);
        QVERIFY(std::abs(*needed.pxPerMetre / ladder[i] - 1) < 1e-9);
    }
    QCOMPARE(r.level, held);
    QCOMPARE(r.level, Mounting::highestLevel(ladder, *r.pxPerMetre));
    // Aimed, the target lies on the axis: its depth is its line of sight.
    if (aim) QVERIFY(std::abs(*r.depth - distance) < 1e-9 * distance);
}

void TestMounting::straightDownIsOneDensity() {
    const auto c = camera(wide);
    const auto r = Mounting::solve(c, {3.0, 1.6, 1.4, false, 90.0}, ladder);
    // Every point of the plane lies 1.4 m deep: a level is met everywhere in view or nowhere.
    for (const double d : {0.0, 0.4, 0.79})
        QCOMPARE(tenth(*Mounting::densityAt(c, 1.4, 90.0, d)), tenth(*r.pxPerMetre));
    QVERIFY(r.levels[Identify].sightTo && std::isinf(*r.levels[Identify].sightTo));
    QVERIFY(!r.levels[Identify + 1].sightTo);
    QVERIFY(!r.levels[Identify + 1].zone.met);
}

void TestMounting::problems_data() {
    using P = Mounting::Problem;
    QTest::addColumn<double>("cameraHeight");
    QTest::addColumn<double>("targetHeight");
    QTest::addColumn<double>("distance");
    QTest::addColumn<bool>("aim");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<P>("problem");

    const double nan = std::nan("");
    QTest::newRow("fine") << 3.0 << 1.6 << 10.0 << true << 0.0 << P::None;
    QTest::newRow("plane on the ground") << 3.0 << 0.0 << 10.0 << false << 0.0 << P::None;
    QTest::newRow("camera not a number") << nan << 1.6 << 10.0 << true << 0.0 << P::CameraHeight;
    QTest::newRow("negative camera") << -3.0 << 1.6 << 10.0 << true << 0.0 << P::CameraHeight;
    QTest::newRow("negative target") << 3.0 << -0.1 << 10.0 << true << 0.0 << P::TargetHeight;
    QTest::newRow("target not a number") << 3.0 << nan << 10.0 << true << 0.0 << P::TargetHeight;
    QTest::newRow("camera above 1000") << 1000.5 << 1.6 << 2000.0 << true << 0.0 << P::HeightTooLarge;
    QTest::newRow("target above 1000") << 3.0 << 1001.0 << 10.0 << true << 0.0 << P::HeightTooLarge;
    QTest::newRow("1000 is allowed") << 1000.0 << 1.6 << 2000.0 << true << 0.0 << P::None;
    QTest::newRow("camera at the plane") << 1.6 << 1.6 << 10.0 << true << 0.0 << P::None;
    QTest::newRow("camera below the plane") << 1.0 << 1.6 << 10.0 << false << 10.0 << P::None;
    QTest::newRow("tilted up") << 3.0 << 1.6 << 10.0 << false << -30.0 << P::None;
    QTest::newRow("straight up") << 3.0 << 1.6 << 10.0 << false << -90.0 << P::None;
    QTest::newRow("straight down") << 3.0 << 1.6 << 10.0 << false << 90.0 << P::None;
    QTest::newRow("tilt past 90") << 3.0 << 1.6 << 10.0 << false << 90.05 << P::Tilt;
    QTest::newRow("tilt past -90") << 3.0 << 1.6 << 10.0 << false << -90.05 << P::Tilt;
    QTest::newRow("tilt not a number") << 3.0 << 1.6 << 10.0 << false << nan << P::Tilt;
    QTest::newRow("typed tilt ignored when aiming") << 3.0 << 1.6 << 10.0 << true << -500.0 << P::None;
    QTest::newRow("aim straight down at the drop") << 3.0 << 1.6 << 1.4 << true << 0.0 << P::None;
    QTest::newRow("aim inside the drop") << 3.0 << 1.6 << 1.0 << true << 0.0 << P::TargetTooClose;
    QTest::newRow("typed tilt, target inside the drop")
        << 3.0 << 1.6 << 1.0 << false << 30.0 << P::TargetTooClose;
    QTest::newRow("below, inside the rise") << 0.5 << 1.6 << 1.0 << true << 0.0 << P::TargetTooClose;
}

void TestMounting::problems() {
    QFETCH(double, cameraHeight);
    QFETCH(double, targetHeight);
    QFETCH(double, distance);
    QFETCH(bool, aim);
    QFETCH(double, tilt);
    QFETCH(Mounting::Problem, problem);
    QCOMPARE(Mounting::check({cameraHeight, targetHeight, distance, aim, tilt}), problem);
}

QTEST_GUILESS_MAIN(TestMounting)
#include "test_mounting.moc"
