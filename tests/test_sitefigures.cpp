// The schedule's figures for one camera, each held against a value worked out
// by hand from the formulas (px/m = N·f/(s·z), angle = 2·atan(s/2f), focal
// needed = D·s·z/N), never against the functions that compute them. Every
// camera here is 4000 × 3000 on 1/3.6" (5 mm across the diagonal, so a
// 4 × 3 mm sensor) and the target's plane is 1.6 m up.
#include "site/sitefigures.h"

#include <cmath>
#include <limits>
#include <QTest>

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();

Site::Camera camera(double focalMm, double cameraHeightM, double targetGroundM, std::optional<int> required,
                    std::optional<Lenses::Range> lens) {
    Site::Camera c;
    c.name = QStringLiteral("Hand");
    c.resolution = 9; // 4000 x 3000
    c.format = 1;     // 1/3.6"
    c.focalMm = focalMm;
    c.cameraHeightM = cameraHeightM;
    c.targetHeightM = 1.6;
    c.aim = true;
    c.targetGroundM = targetGroundM;
    c.requiredLevel = required;
    c.lensRangeMm = lens;
    return c;
}

constexpr int Recognise = 3;
constexpr int Identify = 4;
constexpr int Inspect = 5;

// Empty where the expectation is None, else within a part in a million.
bool matches(std::optional<double> actual, double expected) {
    if (std::isnan(expected)) return !actual;
    return actual && std::fabs(*actual - expected) <= 1e-6 * std::max(1.0, std::fabs(expected));
}

} // namespace

Q_DECLARE_METATYPE(Site::Camera)

class TestSiteFigures : public QObject {
    Q_OBJECT

private slots:
    void figuresWorkedByHand_data();
    void figuresWorkedByHand();
    void aDataSheetAngleSetsTheFocal_data();
    void aDataSheetAngleSetsTheFocal();
};

void TestSiteFigures::figuresWorkedByHand_data() {
    QTest::addColumn<Site::Camera>("camera");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<double>("vfov");
    QTest::addColumn<double>("tilt");
    QTest::addColumn<double>("pxPerMetre");
    QTest::addColumn<int>("level");       // of the 2015 ladder
    QTest::addColumn<int>("requiredMet"); // -1: no level required
    QTest::addColumn<double>("focalNeeded");
    QTest::addColumn<double>("blindZone");
    QTest::addColumn<double>("farEdge"); // None: the horizon
    QTest::addColumn<double>("stockFixed");
    QTest::addColumn<double>("varifocalFrom");
    QTest::addColumn<double>("varifocalTo");
    QTest::addColumn<bool>("outsideRange");

    // Level with the plane, 10 m away: z = 10. Across 2·atan(4/(2·2)) =
    // 2·atan(1) = 90°, up 2·atan(3/4) = 73.74°; 4000·2/(4·10) = 200 px/m,
    // Recognise. Identify needs 250·4·10/4000 = 2.5 mm: stock 2.8 mm, and
    // no varifocal starts as low. 2 mm lies below the 2.8-12 fitted.
    QTest::newRow("level with the plane, a quarter turn across")
        << camera(2, 1.6, 10, Identify, Lenses::Range{2.8, 12}) << 90.0 << 73.739795292 << 0.0 << 200.0
        << Recognise << 0 << 2.5 << 0.0 << None << 2.8 << None << None << true;
    // 3 m above the plane, 4 m out: a line of sight of 5 m, aimed, so
    // z = 5 and the tilt atan(3/4) = 36.87°. Across 2·atan(4/8) = 53.13°, up
    // 2·atan(3/8) = 41.11°; 4000·4/(4·5) = 800 px/m, Identify. The view's
    // edges: tan(36.87° ± 20.56°) = (3/4 ± 3/8)/(1 ∓ 9/32) = 36/23 and 12/41,
    // so the ground is seen from 3·23/36 = 1.9167 m to 3·41/12 = 10.25 m.
    // Inspect needs 1000·4·5/4000 = 5 mm: stock 6 mm, or the 2.8-12 the
    // camera has, 4 mm lying inside it.
    QTest::newRow("3 m above the plane, 5 m along the sight")
        << camera(4, 4.6, 4, Inspect, Lenses::Range{2.8, 12}) << 53.130102354 << 41.112090439 << 36.869897646
        << 800.0 << Identify << 0 << 5.0 << 69.0 / 36 << 10.25 << 6.0 << 2.8 << 12.0 << false;
    // 4000·2.5/(4·10) = 250 px/m: Identify exactly, which is met. Across
    // 2·atan(4/5) = 77.32°, up 2·atan(3/5) = 61.93°. 2.5 mm is where the
    // fitted 2.5-10 starts: inside it.
    QTest::newRow("exactly the level required, at the range's start")
        << camera(2.5, 1.6, 10, Identify, Lenses::Range{2.5, 10}) << 77.319616508 << 61.927513064 << 0.0
        << 250.0 << Identify << 1 << 2.5 << 0.0 << None << 2.8 << None << None << false;
    // z = 8: 4000·4/(4·8) = 500 px/m, Identify. Inspect needs
    // 1000·4·8/4000 = 8 mm: the 8 mm stock lens is exactly long enough.
    QTest::newRow("a stock lens exactly long enough")
        << camera(4, 1.6, 8, Inspect, std::nullopt) << 53.130102354 << 41.112090439 << 0.0 << 500.0
        << Identify << 0 << 8.0 << 0.0 << None << 8.0 << 2.8 << 12.0 << false;
    // z = 2.8: 4000·4/(4·2.8) = 1428.57 px/m, past Inspect, which needs
    // 1000·4·2.8/4000 = 2.8 mm: the shortest stock lens, and the start of
    // the first varifocal.
    QTest::newRow("needing the shortest lens there is")
        << camera(4, 1.6, 2.8, Inspect, std::nullopt) << 53.130102354 << 41.112090439 << 0.0 << 1428.5714286
        << Inspect << 1 << 2.8 << 0.0 << None << 2.8 << 2.8 << 12.0 << false;
    // 1000·4·20/4000 = 20 mm for Inspect at z = 20: stock 25 mm, and 5-50,
    // the first range that reaches it; 4000·4/(4·20) = 200 px/m.
    QTest::newRow("needing 20 mm") << camera(4, 1.6, 20, Inspect, std::nullopt) << 53.130102354
                                   << 41.112090439 << 0.0 << 200.0 << Recognise << 0 << 20.0 << 0.0 << None
                                   << 25.0 << 5.0 << 50.0 << false;
    // Nothing required, nothing suggested.
    QTest::newRow("no level required")
        << camera(4, 1.6, 20, std::nullopt, std::nullopt) << 53.130102354 << 41.112090439 << 0.0 << 200.0
        << Recognise << -1 << None << 0.0 << None << None << None << None << false;
    // 13 mm in a fitted 2.8-12: past its end. Across 2·atan(4/26) = 17.49°,
    // up 2·atan(3/26) = 13.16°; 4000·13/(4·10) = 1300 px/m, Inspect.
    QTest::newRow("a focal past the fitted range")
        << camera(13, 1.6, 10, std::nullopt, Lenses::Range{2.8, 12}) << 17.492324525 << 13.163889310 << 0.0
        << 1300.0 << Inspect << -1 << None << 0.0 << None << None << None << None << true;
}

void TestSiteFigures::figuresWorkedByHand() {
    QFETCH(Site::Camera, camera);
    QFETCH(double, hfov);
    QFETCH(double, vfov);
    QFETCH(double, tilt);
    QFETCH(double, pxPerMetre);
    QFETCH(int, level);
    QFETCH(int, requiredMet);
    QFETCH(double, focalNeeded);
    QFETCH(double, blindZone);
    QFETCH(double, farEdge);
    QFETCH(double, stockFixed);
    QFETCH(double, varifocalFrom);
    QFETCH(double, varifocalTo);
    QFETCH(bool, outsideRange);

    const Site::Figures f = Site::figuresOf(camera, LevelSets::en2015());
    QCOMPARE(f.problem, Mounting::Problem::None);
    const auto says = [](const char* what, std::optional<double> v) {
        return (QByteArray(what) + ' ' + (v ? QByteArray::number(*v, 'g', 12) : QByteArray("none")));
    };
    QVERIFY2(matches(f.hfovDeg, hfov), says("horizontal angle", f.hfovDeg).constData());
    QVERIFY2(matches(f.vfovDeg, vfov), says("vertical angle", f.vfovDeg).constData());
    QVERIFY2(std::fabs(f.tiltDeg - tilt) <= 1e-6, says("tilt", f.tiltDeg).constData());
    QVERIFY2(matches(f.pxPerMetre, pxPerMetre), says("px/m", f.pxPerMetre).constData());
    QCOMPARE(f.level, std::optional<int>(level));
    QCOMPARE(f.requiredMet, requiredMet < 0 ? std::nullopt : std::optional<bool>(requiredMet == 1));
    QVERIFY2(matches(f.focalNeededMm, focalNeeded), says("focal needed", f.focalNeededMm).constData());
    QVERIFY(f.planeInView);
    QVERIFY2(matches(f.blindZoneM, blindZone), says("blind zone", f.blindZoneM).constData());
    QVERIFY2(matches(f.farEdgeM, farEdge), says("far edge", f.farEdgeM).constData());
    QVERIFY2(matches(f.stockFixedMm, stockFixed), says("stock fixed lens", f.stockFixedMm).constData());
    QVERIFY2(
        matches(f.stockVarifocalMm ? std::optional(f.stockVarifocalMm->fromMm) : std::nullopt, varifocalFrom),
        "stock varifocal");
    QVERIFY2(
        matches(f.stockVarifocalMm ? std::optional(f.stockVarifocalMm->toMm) : std::nullopt, varifocalTo),
        "stock varifocal");
    QCOMPARE(f.focalOutsideRange, outsideRange);
}

// A 1920 × 1080 camera on 1/2.8": 6.46 mm across the diagonal shared out at
// 16:9, so w = 6.46·16/√337 = 5.630378 mm and h = 6.46·9/√337 = 3.167088 mm,
// level with the plane (z is the sight). A data sheet's angle A makes the
// focal length w/(2·tan(A/2)), so N·f/(w·z) = N/(2·z·tan(A/2)) px/m and the
// view 2·z·tan(A/2) wide, whatever the sensor; up, 2·atan((9/16)·tan(A/2)).
void TestSiteFigures::aDataSheetAngleSetsTheFocal_data() {
    QTest::addColumn<double>("focal");
    QTest::addColumn<double>("angle"); // None: not given
    QTest::addColumn<double>("sight");
    QTest::addColumn<double>("focalUsed");
    QTest::addColumn<double>("hfov");
    QTest::addColumn<double>("vfov");
    QTest::addColumn<double>("pxPerMetre");
    QTest::addColumn<double>("width");
    // 90°: f = w/2 = 2.815189 mm; 1920/(2·10) = 96 px/m, 20 m wide;
    // up 2·atan(9/16) = 58.715507°.
    QTest::newRow("a 4 mm lens its data sheet gives 90°")
        << 4.0 << 90.0 << 10.0 << 2.815188985 << 90.0 << 58.715507086 << 96.0 << 20.0;
    // The lens alone: 1920·4/(5.630378·10) = 136.40 px/m, 10·5.630378/4 =
    // 14.08 m wide, across 2·atan(5.630378/8) = 70.28°, up 2·atan(3.167088/8) = 43.20°.
    QTest::newRow("the same lens with no data sheet's angle")
        << 4.0 << None << 10.0 << 4.0 << 70.275554867 << 43.195833585 << 136.402920748 << 14.075944925;
    // 60°: f = w·√3/2 = 4.876050 mm; 1920·√3/(2·20) = 83.14 px/m,
    // 2·20/√3 = 23.09 m wide; up 2·atan(9/(16·√3)) = 35.98°.
    QTest::newRow("a data sheet's 60° at 20 m")
        << 4.0 << 60.0 << 20.0 << 4.876050355 << 60.0 << 35.983397771 << 83.138438763 << 23.094010768;
    // 120°: f = w/(2·√3) = 1.625350 mm; 1920/(2·5·√3) = 110.85 px/m,
    // 2·5·√3 = 17.32 m wide; up 2·atan(9·√3/16) = 88.51°.
    QTest::newRow("a data sheet's 120° at 5 m")
        << 2.8 << 120.0 << 5.0 << 1.625350118 << 120.0 << 88.507155480 << 110.851251684 << 17.320508076;
}

void TestSiteFigures::aDataSheetAngleSetsTheFocal() {
    QFETCH(double, focal);
    QFETCH(double, angle);
    QFETCH(double, sight);
    QFETCH(double, focalUsed);
    QFETCH(double, hfov);
    QFETCH(double, vfov);
    QFETCH(double, pxPerMetre);
    QFETCH(double, width);
    Site::Camera c = camera(focal, 1.6, sight, std::nullopt, std::nullopt);
    c.resolution = 3; // 1920 x 1080
    c.format = 5;     // 1/2.8"
    if (!std::isnan(angle)) c.hfovDeg = angle;
    const Site::Figures f = Site::figuresOf(c, LevelSets::en2015());
    QCOMPARE(f.problem, Mounting::Problem::None);
    // Within a part in a billion of the hand-worked figures, given to ten digits.
    const auto near = [](double actual, double expected) {
        return std::fabs(actual - expected) <= 1e-8 * std::max(1.0, std::fabs(expected));
    };
    QVERIFY2(near(f.focalUsedMm, focalUsed), qPrintable(QString::number(f.focalUsedMm, 'g', 12)));
    QVERIFY2(near(f.hfovDeg, hfov), qPrintable(QString::number(f.hfovDeg, 'g', 12)));
    QVERIFY2(near(f.vfovDeg, vfov), qPrintable(QString::number(f.vfovDeg, 'g', 12)));
    QVERIFY(f.pxPerMetre && f.fieldWidthM);
    QVERIFY2(near(*f.pxPerMetre, pxPerMetre), qPrintable(QString::number(*f.pxPerMetre, 'g', 12)));
    QVERIFY2(near(*f.fieldWidthM, width), qPrintable(QString::number(*f.fieldWidthM, 'g', 12)));
}

QTEST_GUILESS_MAIN(TestSiteFigures)
#include "test_sitefigures.moc"
