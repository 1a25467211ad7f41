// The calculation against the worked cases: result texts, the out-of-range
// path, picture placement and the arithmetic faults.
#include "core/lenscalc.h"
#include "core/lenserror.h"
#include "core/numberformat.h"
#include "core/vbmath.h"

#include <cmath>
#include <QLocale>
#include <QMap>
#include <QTest>

namespace {

// Drives the lens calculation, picture placement, number patterns and the 16-bit helpers through
// FakeView, a LensView that records each text, visibility flag, caption and placement instead of
// drawing. Each test builds a LensState from defaults, changes a few fields, calls CalculateLens
// or PlaceTarget and reads back what the view was told. FakeView starts with outOfRange true, so a
// passing !outOfRange check proves the call cleared it. placements counts placement calls, which
// shows whether a calculation got as far as placing the picture. The data-driven tests pair a
// _data method that adds rows with a same-named method that fetches the columns by name and type.
struct FakeView : LensView {
    QMap<ResultBox, QString> texts;
    bool outOfRange = true;
    bool percentVisible = false;
    QString percent;
    bool extended = false;
    bool man = true;
    double left = 0, top = 0;
    int width = 0, height = 0;
    int placements = 0;

    void setResultText(ResultBox box, const QString& text) override { texts[box] = text; }
    void setOutOfRangeVisible(bool v) override { outOfRange = v; }
    void setPercentVisible(bool v) override { percentVisible = v; }
    void setPercentCaption(const QString& c) override { percent = c; }
    bool extendedRangeChecked() const override { return extended; }
    bool manSelected() const override { return man; }
    void placeTargetPicture(double l, double t, int w, int h) override {
        left = l, top = t, width = w, height = h;
        ++placements;
    }
};

// Gives the state behind the "default metric" row: 40 m with reference 170 cm and sensor 3.6 gives
// 40 / 1.7 * 3.6 = 84.7, shown as 85mm. Only the unit system varies between callers.
LensState defaults(bool metric) {
    LensState s;
    s.TargetUnits = Units::PersonHosdb;
    s.RefHeightCm = Units::RefHeightHosdbCm;
    s.TargetScreenHeight = 900.0f;
    s.Distance = 40.0f;
    s.SensorHeight = 3.6f;
    s.TargetX = 1600;
    s.TargetY = 1100;
    s.MetricUnits = metric;
    return s;
}

} // namespace

// QtTest runs initTestCase before the other private slots, so every test starts in the C locale.
class TestCore : public QObject {
    Q_OBJECT

private slots:
    // The expected texts use a dot as decimal separator, which holds only in this locale;
    // decimalSeparatorFollowsLocale switches away and back.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void calculate_data();
    void calculate();
    void outOfRangeKeepsEverythingThenRecovers();
    void sensorWidths_data();
    void sensorWidths();
    void placeTarget_data();
    void placeTarget();
    void arrowStepMovesWithoutResizing();
    void zoomLimitsGivePictureSize_data();
    void zoomLimitsGivePictureSize();
    void faultsRaiseTypedErrors();
    void sixteenBitEnd();
    void patterns_data();
    void patterns();
    void decimalSeparatorFollowsLocale();
};

void TestCore::calculate_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("targetUnits");
    QTest::addColumn<float>("screenHeight");
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("sensor");
    QTest::addColumn<int>("refCm");
    QTest::addColumn<bool>("man");
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QStringList>("expected"); // Fl, Vav, Hav, ObH, ObW, Distance, percent ("-" hidden)
    QTest::addColumn<float>("focal");

    // The rows show the stored FocalLength is the rounded value from ten millimetres up (85, 108,
    // 10, 12, 14) and the unrounded one below ten (7.941176, 9.972, 0.0225). The percentage
    // follows the screen height: 900 gives 100%, 1080 gives 120% and 45 gives 5%.
    QTest::newRow("default metric") << true << 1530 << 900.f << 40.f << 3.6f << 170 << true << false
                                    << QStringList{"85mm", "2.4", "3.2", "1.7M", "2.3M", "40.0M", "100%"}
                                    << 85.f;
    QTest::newRow("default imperial")
        << false << 1530 << 900.f << 40.f << 3.6f << 170 << true << false
        << QStringList{"85mm", "2.4", "3.2", "5.6ft", "7.4ft", "131ft", "100%"} << 85.f;
    QTest::newRow("PSDB identify") << true << 1440 << 1080.f << 40.f << 3.6f << 160 << true << false
                                   << QStringList{"108mm", "1.9", "2.5", "1.3M", "1.8M", "40.0M", "120%"}
                                   << 108.f;
    // With the extended range checked, metric distances lose their decimal: "40M" here against
    // "40.0M" in the first row.
    QTest::newRow("extended range whole metres")
        << true << 1530 << 900.f << 40.f << 3.6f << 170 << true << true
        << QStringList{"85mm", "2.4", "3.2", "1.7M", "2.3M", "40M", "100%"} << 85.f;
    // An empty expected text skips that box. Here 200 m gives 656ft with no decimal in either
    // case.
    QTest::newRow("imperial ignores extended range")
        << false << 1530 << 900.f << 200.f << 3.6f << 170 << true << true
        << QStringList{"424mm", "", "", "5.6ft", "7.4ft", "656ft", "100%"} << 424.f;
    // 28.5 m is 93.48 ft: a slightly larger feet-per-metre would round it up.
    QTest::newRow("feet just below a rounding step")
        << false << 1530 << 900.f << 28.5f << 3.6f << 170 << true << false
        << QStringList{"60mm", "", "", "5.6ft", "", "93ft", "100%"} << 60.f;
    // 5 m, 1/4 inch: 5 / 1.7 * 2.7 = 7.94 mm keeps its decimal.
    QTest::newRow("below ten keeps a decimal")
        << true << 1530 << 900.f << 5.f << 2.7f << 170 << true << false
        << QStringList{"7.9mm", "", "", "", "", "5.0M", "100%"} << 7.941176f;
    // Distance chosen so the focal length is 9.97 and 10.4 mm.
    QTest::newRow("9.97 rounds up in the pattern")
        << true << 900 << 900.f << 2.77f << 3.6f << 170 << true << false
        << QStringList{"10.0mm", "", "", "", "", "", ""} << 9.972f;
    // Unlike the 9.97 row above, a value at or above ten is stored and shown as a whole number.
    QTest::newRow("10.4 becomes 10") << true << 900 << 900.f << 2.8888888f << 3.6f << 170 << true << false
                                     << QStringList{"10mm", "", "", "", "", "", ""} << 10.f;
    // 12.5 mm rounds to the even 12 and the angles follow 12 mm:
    // 2 atan(3.6 / 24) = 17.06 deg, 2 atan(4.8 / 24) = 22.62 deg.
    QTest::newRow("12.5 becomes 12") << true << 900 << 900.f << 3.4722222f << 3.6f << 170 << true << false
                                     << QStringList{"12mm", "17.1", "22.6", "", "", "", ""} << 12.f;
    // 13.5 goes up while 12.5 goes down, so halves are not all rounded the same way.
    QTest::newRow("13.5 becomes 14") << true << 900 << 900.f << 3.75f << 3.6f << 170 << true << false
                                     << QStringList{"14mm", "", "", "", "", "", ""} << 14.f;
    // Building filling 5 % at 2.5 km: field of view 160 m wide, three digits before the point.
    QTest::newRow("wide field of view")
        << true << 7200 << 45.f << 2500.f << 4.8f << 170 << false << false
        << QStringList{"75mm", "3.7", "4.9", "160.0M", "212.8M", "2500.0M", "-"} << 75.f;
    // The "##.0" pattern drops the leading zero of angles below one, as the patterns rows also
    // show.
    QTest::newRow("tiny angles drop the zero")
        << true << 1280 << 900.f << 200.f << 2.7f << 170 << false << true
        << QStringList{"380mm", ".4", ".5", "1.4M", "1.9M", "200M", "-"} << 380.f;
    // 1 m, building filling 5 %: 0.0225 mm gives angles above 100 degrees.
    QTest::newRow("angles above 100")
        << true << 7200 << 45.f << 1.f << 3.6f << 170 << false << false
        << QStringList{"0.0mm", "178.5", "178.9", "160.0M", "212.8M", "1.0M", "-"} << 0.0225f;
    QTest::newRow("short lens wide angles")
        << true << 1530 << 45.f << 1.f << 3.6f << 170 << true << false
        << QStringList{"0.1mm", "173.2", "174.9", "34.0M", "45.2M", "1.0M", "5%"} << 0.10588235f;
    // With man false the percentage is hidden, which the "-" in the last column checks.
    QTest::newRow("car hides percent") << true << 1280 << 900.f << 40.f << 3.6f << 170 << false << false
                                       << QStringList{"101mm", "", "", "1.4M", "1.9M", "40.0M", "-"} << 101.f;
}

void TestCore::calculate() {
    QFETCH(bool, metric);
    QFETCH(int, targetUnits);
    QFETCH(float, screenHeight);
    QFETCH(float, distance);
    QFETCH(float, sensor);
    QFETCH(int, refCm);
    QFETCH(bool, man);
    QFETCH(bool, extended);
    QFETCH(QStringList, expected);
    QFETCH(float, focal);

    LensState s = defaults(metric);
    s.TargetUnits = static_cast<std::int16_t>(targetUnits);
    s.TargetScreenHeight = screenHeight;
    s.Distance = distance;
    s.SensorHeight = sensor;
    s.RefHeightCm = static_cast<std::int16_t>(refCm);
    FakeView v;
    v.man = man;
    v.extended = extended;
    CalculateLens(s, v);

    const ResultBox boxes[] = {ResultBox::TxtFl,  ResultBox::TxtVav, ResultBox::TxtHav,
                               ResultBox::TxtObH, ResultBox::TxtObW, ResultBox::TxtDistance};
    // The boxes array lines up with the first six expected entries; empty entries are not checked.
    for (int i = 0; i < 6; ++i)
        if (!expected[i].isEmpty()) QCOMPARE(v.texts.value(boxes[i]), expected[i]);
    // "-" requires the percentage to be hidden, while an empty entry leaves it unchecked.
    if (expected[6] == "-")
        QVERIFY(!v.percentVisible);
    else if (!expected[6].isEmpty()) {
        QVERIFY(v.percentVisible);
        QCOMPARE(v.percent, expected[6]);
    }
    if (focal > 0) QCOMPARE(s.FocalLength, focal);
    // Every row is in range, so each calculation must clear the flag and place the picture exactly
    // once.
    QVERIFY(!v.outOfRange);
    QCOMPARE(v.placements, 1);
}

// The first call fills the view with the default results. The out-of-range calls that follow must
// then leave texts, percentage and placements untouched, which shows that this path returns before
// any of those steps.
void TestCore::outOfRangeKeepsEverythingThenRecovers() {
    LensState s = defaults(true);
    FakeView v;
    CalculateLens(s, v);
    const auto texts = v.texts;
    const QString percent = v.percent;

    // 20 km at 100 %: 42353 mm.
    s.Distance = 20000.f;
    v.man = false; // would hide the percentage if the step were reached
    CalculateLens(s, v);
    QVERIFY(v.outOfRange);
    QCOMPARE(v.texts, texts);
    QVERIFY(v.percentVisible);
    QCOMPARE(v.percent, percent);
    QCOMPARE(v.placements, 1);

    // Exactly 3000 is already out of range.
    s.Distance = 1416.6667f;
    CalculateLens(s, v);
    QVERIFY(s.FocalLength >= 3000.f);
    QVERIFY(v.outOfRange);

    // 100 / 1.7 * 3.6 = 211.8 gives 212mm, back in range. placements reaching only 2 confirms the
    // two out-of-range calls placed nothing.
    s.Distance = 100.f;
    v.man = true;
    CalculateLens(s, v);
    QVERIFY(!v.outOfRange);
    QCOMPARE(v.texts.value(ResultBox::TxtFl), QString("212mm"));
    QCOMPARE(v.texts.value(ResultBox::TxtDistance), QString("100.0M"));
    QCOMPARE(v.placements, 2);
}

// Each width is the height times 4/3.
void TestCore::sensorWidths_data() {
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("width");
    QTest::newRow("1/4 inch") << 2.7f << 3.6f;
    QTest::newRow("1/3 inch") << 3.6f << 4.8f;
    QTest::newRow("1/2 inch") << 4.8f << 6.4f;
}

void TestCore::sensorWidths() {
    QFETCH(float, height);
    QFETCH(float, width);
    LensState s = defaults(true);
    s.SensorHeight = height;
    FakeView v;
    CalculateLens(s, v);
    QCOMPARE(s.SensorWidth, width);
}

// In every row the picture is four screen-height units wide and three high, and left is x minus
// half the width, for example 1600 - 3600 / 2 = -200.
void TestCore::placeTarget_data() {
    QTest::addColumn<float>("screenHeight");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::newRow("monitor preset") << 45.f << 1600 << 1100 << 180 << 135 << 1510.0 << 1037.0;
    QTest::newRow("default") << 900.f << 1600 << 1100 << 3600 << 2700 << -200.0 << -160.0;
    QTest::newRow("PSDB identify") << 1080.f << 1600 << 1500 << 4320 << 3240 << -560.0 << -12.0;
}

void TestCore::placeTarget() {
    QFETCH(float, screenHeight);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, left);
    QFETCH(double, top);
    LensState s = defaults(true);
    s.TargetScreenHeight = screenHeight;
    s.TargetX = static_cast<std::int16_t>(x);
    s.TargetY = static_cast<std::int16_t>(y);
    FakeView v;
    // PlaceTarget also writes the size into PreviewWidth and PreviewHeight, which are checked
    // alongside the view. Position is compared within a small tolerance because it is a double.
    PlaceTarget(s, v);
    QCOMPARE(v.width, w);
    QCOMPARE(v.height, h);
    QCOMPARE(s.PreviewWidth, w);
    QCOMPARE(s.PreviewHeight, h);
    QVERIFY(std::abs(v.left - left) < 1e-3);
    QVERIFY(std::abs(v.top - top) < 1e-3);
}

void TestCore::arrowStepMovesWithoutResizing() {
    LensState s = defaults(true);
    FakeView v;
    PlaceTarget(s, v);
    const double left = v.left;
    // addInt16 keeps the one-step move inside the 16-bit range. The move must shift the picture by
    // exactly one unit without resizing it.
    s.TargetX = VbMath::addInt16(s.TargetX, 1, "test");
    PlaceTarget(s, v);
    QCOMPARE(v.left, left + 1);
    QCOMPARE(v.width, 3600);
    QCOMPARE(v.height, 2700);
}

void TestCore::zoomLimitsGivePictureSize_data() {
    QTest::addColumn<float>("screenHeight");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // Each row lies just beyond a limit: 3000 * 4501 / 4500 gives 12002.67 wide, expected as
    // 12003, and 30 * 4499 / 4500 gives 119.97, expected as 120. The sizes are therefore rounded
    // rather than clamped to the limits.
    QTest::newRow("zoom-in limit") << 3000.0f * 4501.0f / 4500.0f << 12003 << 9002;
    QTest::newRow("zoom-out limit") << 30.0f * 4499.0f / 4500.0f << 120 << 90;
}

void TestCore::zoomLimitsGivePictureSize() {
    QFETCH(float, screenHeight);
    QFETCH(int, w);
    QFETCH(int, h);
    LensState s = defaults(true);
    s.TargetScreenHeight = screenHeight;
    FakeView v;
    CalculateLens(s, v);
    QCOMPARE(v.width, w);
    QCOMPARE(v.height, h);
}

void TestCore::faultsRaiseTypedErrors() {
    LensState s = defaults(true);
    FakeView v;
    // A zero screen height must fail as a division by zero before anything is placed, as the
    // placements check below shows.
    s.TargetScreenHeight = 0.f;
    try {
        CalculateLens(s, v);
        QFAIL("no error");
    } catch (const LensError& e) {
        QCOMPARE(e.kind(), LensError::Kind::DivisionByZero);
    }
    QCOMPARE(v.placements, 0);

    s = defaults(true);
    s.TargetScreenHeight = std::nanf("");
    // For NaN only the exception type is checked, not its kind.
    QVERIFY_THROWS_EXCEPTION(LensError, CalculateLens(s, v));

    // A field of view too large for a float.
    s = defaults(true);
    // 1e-40 is a subnormal float, and dividing by it exceeds the float range.
    s.TargetScreenHeight = 1e-40f;
    try {
        CalculateLens(s, v);
        QFAIL("no error");
    } catch (const LensError& e) {
        QCOMPARE(e.kind(), LensError::Kind::Overflow);
    }
}

void TestCore::sixteenBitEnd() {
    // Beyond about 8191 screen units the picture width no longer fits 16 bits.
    LensState s = defaults(true);
    FakeView v;
    // 8191 * 4 = 32764 still fits in 16 bits, while 8192 * 4 = 32768 does not.
    s.TargetScreenHeight = 8191.f;
    PlaceTarget(s, v);
    QCOMPARE(v.width, 32764);
    s.TargetScreenHeight = 8192.f;
    try {
        PlaceTarget(s, v);
        QFAIL("no error");
    } catch (const LensError& e) {
        QCOMPARE(e.kind(), LensError::Kind::Overflow);
    }
    // addInt16 must reject stepping past either end of the 16-bit range.
    QCOMPARE(VbMath::addInt16(32766, 1, "test"), std::int16_t(32767));
    QVERIFY_THROWS_EXCEPTION(LensError, VbMath::addInt16(32767, 1, "test"));
    QVERIFY_THROWS_EXCEPTION(LensError, VbMath::addInt16(-32768, -1, "test"));
    // toInt16 rounds before checking: 32767.5 becomes 32768 and throws, while -32768.5 lands on
    // -32768 and passes.
    QCOMPARE(VbMath::toInt16(32767.4, "test"), std::int16_t(32767));
    QVERIFY_THROWS_EXCEPTION(LensError, VbMath::toInt16(32767.5, "test"));
    QCOMPARE(VbMath::toInt16(-32768.5, "test"), std::int16_t(-32768));
}

// In the patterns a 0 forces a digit, so "##.0" drops the leading zero and "###" turns 0.4 into an
// empty text. Hashes do not cap the width, as "123457" and "212.8" show. Halves round away from
// zero, including -2.25 to -2.3. The double 0.15 sits just below a half in binary, yet it must
// still give 0.2.
void TestCore::patterns_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("asFloat");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::newRow("7.94 one decimal") << 7.94 << true << "##0.0"
                                      << "7.9";
    QTest::newRow("0.05 rounds up") << 0.05 << true << "##0.0"
                                    << "0.1";
    QTest::newRow("0.15 rounds up") << 0.15 << false << "##0.0"
                                    << "0.2";
    QTest::newRow("2.25 rounds up") << 2.25 << true << "##.0"
                                    << "2.3";
    QTest::newRow("131.2 whole") << 131.2 << false << "##0"
                                 << "131";
    QTest::newRow("0.4 whole keeps zero") << 0.4 << false << "##0"
                                          << "0";
    QTest::newRow("2.426") << 2.426 << false << "##.0"
                           << "2.4";
    QTest::newRow("no leading zero") << 0.9 << false << "##.0"
                                     << ".9";
    QTest::newRow("all integer digits") << 212.8 << true << "##.0"
                                        << "212.8";
    QTest::newRow("100 hashes") << 100.0 << true << "###"
                                << "100";
    QTest::newRow("0.4 hashes is empty") << 0.4 << true << "###"
                                         << "";
    QTest::newRow("0.5 hashes rounds away") << 0.5 << true << "###"
                                            << "1";
    QTest::newRow("40 one decimal") << 40.0 << true << "###.0"
                                    << "40.0";
    QTest::newRow("carry into new digit") << 99.96 << false << "##.0"
                                          << "100.0";
    QTest::newRow("large value") << 123456.7 << false << "##0"
                                 << "123457";
    QTest::newRow("zero one decimal") << 0.0 << false << "##.0"
                                      << ".0";
    QTest::newRow("tiny value") << 1e-7 << false << "##0.0"
                                << "0.0";
    QTest::newRow("negative") << -2.25 << false << "##.0"
                              << "-2.3";
}

void TestCore::patterns() {
    QFETCH(double, value);
    QFETCH(bool, asFloat);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    const std::string p = pattern.toStdString();
    // asFloat selects the float overload, so float and double inputs are both covered.
    QCOMPARE(asFloat ? NumberFormat::format(static_cast<float>(value), p) : NumberFormat::format(value, p),
             text);
}

void TestCore::decimalSeparatorFollowsLocale() {
    LensState s = defaults(true);
    FakeView v;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CalculateLens(s, v);
    // The locale is restored before the comparisons because a failing QCOMPARE returns at once and
    // would leave German in force for later tests.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(v.texts.value(ResultBox::TxtDistance), QString("40,0M"));
    QCOMPARE(v.texts.value(ResultBox::TxtVav), QString("2,4"));
    QCOMPARE(v.texts.value(ResultBox::TxtObH), QString("1,7M"));
}

// This runs the tests without a GUI application. The moc include after it is needed because
// TestCore declares Q_OBJECT inside this .cpp file.
QTEST_GUILESS_MAIN(TestCore)
#include "test_core.moc"
