// Camera height and tilt: the edges of the view on the target plane and the
// stretches where each density is met, against worked cases.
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
    void aimedDensityAtTargetIsTheLineOfSightDensity_data();
    void aimedDensityAtTargetIsTheLineOfSightDensity();
    void steepViewHasNoBlindZone();
    void problems_data();
    void problems();
};

void TestMounting::workedRows_data() {
    QTest::addColumn<Optics>("optics");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("cameraHeight");
    QTest::addColumn<double>("targetHeight");
    QTest::addColumn<bool>("aim");
    QTest::addColumn<double>("typedTilt");
    QTest::addColumn<QStringList>("expected"); // tilt, vertical angle, near, far ("" = horizon)
    QTest::addColumn<QString>("identify");     // from-to

    QTest::newRow("wide, aimed") << wide << 10.0 << 3.0 << 1.6 << true << 45.0
                                 << QStringList{"8.0", "59.0", "1.8", ""} << "1.8-3.7";
    QTest::newRow("tele, aimed") << tele << 40.0 << 6.0 << 1.6 << true << 45.0
                                 << QStringList{"6.3", "2.4", "33.3", "49.3"} << "33.3-49.3";
    QTest::newRow("wide, typed tilt")
        << wide << 10.0 << 3.0 << 1.6 << false << 20.0 << QStringList{"20.0", "59.0", "1.2", ""} << "1.2-3.6";
}

void TestMounting::workedRows() {
    QFETCH(Optics, optics);
    QFETCH(double, distance);
    QFETCH(double, cameraHeight);
    QFETCH(double, targetHeight);
    QFETCH(bool, aim);
    QFETCH(double, typedTilt);
    QFETCH(QStringList, expected);
    QFETCH(QString, identify);

    const Mounting::Mount m{cameraHeight, targetHeight, distance, aim, typedTilt};
    QCOMPARE(Mounting::check(m), Mounting::Problem::None);
    const auto c = camera(optics);
    const auto r = Mounting::solve(c, m);
    QCOMPARE(tenth(r.tilt), expected[0]);
    QCOMPARE(tenth(r.verticalAngle), expected[1]);
    QCOMPARE(tenth(r.nearEdge), expected[2]);
    QCOMPARE(r.farEdge ? tenth(*r.farEdge) : QString(), expected[3]);
    QVERIFY(r.targetInView);

    const auto z = Mounting::zone(c, cameraHeight - targetHeight, r.tilt, r.verticalAngle, 250.0);
    QVERIFY(z.met);
    QCOMPARE(tenth(z.from) + "-" + tenth(z.to), identify);
}

void TestMounting::levelsAlongTheGround_data() {
    QTest::addColumn<Optics>("optics");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("cameraHeight");
    QTest::addColumn<double>("density");
    QTest::addColumn<QString>("range"); // "" when never met
    QTest::addColumn<bool>("cut");

    QTest::newRow("wide recognise") << wide << 10.0 << 3.0 << 125.0 << "1.8-7.5" << false;
    QTest::newRow("wide observe") << wide << 10.0 << 3.0 << 62.5 << "1.8-15.2" << false;
    QTest::newRow("wide detect") << wide << 10.0 << 3.0 << 25.0 << "1.8-38.4" << false;
    QTest::newRow("wide inspect") << wide << 10.0 << 3.0 << 1000.0 << "" << false;
    // The far edge at 49.3 m stops Identify short of the 49.7 m its density would reach.
    QTest::newRow("tele identify") << tele << 40.0 << 6.0 << 250.0 << "33.3-49.3" << true;
    QTest::newRow("tele inspect") << tele << 40.0 << 6.0 << 1000.0 << "" << false;
}

void TestMounting::levelsAlongTheGround() {
    QFETCH(Optics, optics);
    QFETCH(double, distance);
    QFETCH(double, cameraHeight);
    QFETCH(double, density);
    QFETCH(QString, range);
    QFETCH(bool, cut);

    const auto c = camera(optics);
    const Mounting::Mount m{cameraHeight, 1.6, distance, true, 0.0};
    const auto r = Mounting::solve(c, m);
    const auto z = Mounting::zone(c, cameraHeight - 1.6, r.tilt, r.verticalAngle, density);
    QCOMPARE(z.met, !range.isEmpty());
    if (z.met) QCOMPARE(tenth(z.from) + "-" + tenth(z.to), range);
    QCOMPARE(z.cutByFarEdge, cut);
    if (cut) {
        // Where the density itself runs out, past the far edge.
        double d = z.to;
        while (Mounting::densityAt(c, cameraHeight - 1.6, r.tilt, d) >= density)
            d += 0.01;
        QCOMPARE(tenth(d), QStringLiteral("49.7"));
    }
}

void TestMounting::aimedDensityAtTargetIsTheLineOfSightDensity_data() {
    QTest::addColumn<Optics>("optics");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("cameraHeight");
    QTest::addColumn<double>("targetHeight");

    QTest::newRow("wide") << wide << 10.0 << 3.0 << 1.6;
    QTest::newRow("tele") << tele << 40.0 << 6.0 << 1.6;
    QTest::newRow("steep") << wide << 5.0 << 4.5 << 0.5;
    QTest::newRow("high pole") << tele << 300.0 << 120.0 << 0.0;
}

void TestMounting::aimedDensityAtTargetIsTheLineOfSightDensity() {
    QFETCH(Optics, optics);
    QFETCH(double, distance);
    QFETCH(double, cameraHeight);
    QFETCH(double, targetHeight);

    const auto c = camera(optics);
    const Mounting::Mount m{cameraHeight, targetHeight, distance, true, 0.0};
    const auto r = Mounting::solve(c, m);
    const double lineOfSight = Density::pxPerMetre(c.pixels, c.sensorWidthMm, c.focalMm, distance);
    const double onPlane = Mounting::densityAt(c, cameraHeight - targetHeight, r.tilt, r.groundDistance);
    QVERIFY2(std::abs(onPlane - lineOfSight) < 1e-9 * lineOfSight,
             qPrintable(QStringLiteral("%1 vs %2").arg(onPlane).arg(lineOfSight)));
    QVERIFY(r.targetInView);
}

void TestMounting::steepViewHasNoBlindZone() {
    const auto c = camera(wide);
    // 70 + 59.0 / 2 passes the vertical: the lower edge ray looks back under the camera.
    const auto r = Mounting::solve(c, {3.0, 1.6, 10.0, false, 70.0});
    QCOMPARE(r.nearEdge, 0.0);
    QVERIFY(r.farEdge);
    // 1.4 / tan(70 - 29.5)
    QCOMPARE(tenth(*r.farEdge), QStringLiteral("1.6"));
    // The target at 9.9 m lies past the far edge.
    QVERIFY(!r.targetInView);
    const auto z = Mounting::zone(c, 1.4, r.tilt, r.verticalAngle, 25.0);
    QVERIFY(z.met && z.cutByFarEdge);
    QCOMPARE(z.from, 0.0);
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
    QTest::newRow("camera at the plane") << 1.6 << 1.6 << 10.0 << true << 0.0 << P::CameraNotAboveTarget;
    QTest::newRow("camera below the plane") << 1.0 << 1.6 << 10.0 << false << 10.0 << P::CameraNotAboveTarget;
    QTest::newRow("negative tilt") << 3.0 << 1.6 << 10.0 << false << -0.1 << P::Tilt;
    QTest::newRow("tilt past 89.9") << 3.0 << 1.6 << 10.0 << false << 89.95 << P::Tilt;
    QTest::newRow("tilt 89.9") << 3.0 << 1.6 << 10.0 << false << 89.9 << P::None;
    QTest::newRow("tilt not a number") << 3.0 << 1.6 << 10.0 << false << nan << P::Tilt;
    QTest::newRow("typed tilt ignored when aiming") << 3.0 << 1.6 << 10.0 << true << -5.0 << P::None;
    QTest::newRow("aim at the drop") << 3.0 << 1.6 << 1.4 << true << 0.0 << P::TargetTooClose;
    QTest::newRow("aim inside the drop") << 3.0 << 1.6 << 1.0 << true << 0.0 << P::TargetTooClose;
    QTest::newRow("aim nearly straight down") << 3.0 << 1.6 << 1.400001 << true << 0.0 << P::TargetTooClose;
    QTest::newRow("typed tilt, target inside the drop")
        << 3.0 << 1.6 << 1.0 << false << 30.0 << P::TargetTooClose;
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
