// The mounting part of the pixel-density window: worked cases typed as a user
// types them, in metres and in feet, bad input, agreement with the density
// shown above it, the held zoom, languages, units, stored values and the
// side view's copy.
#include "uitestfixture.h"

#include "core/density.h"
#include "i18n/toolcaptions.h"
#include "tools/frmdensity.h"
#include "tools/toolformat.h"
#include "tools/viewside.h"
#include "ui/toolwindows.h"
#include "winsys/picturebox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

using namespace Density;

namespace {

// Searches Resolutions in order and returns the index of the first entry with this width. An
// unknown width calls qFatal, which ends the whole run rather than failing one row, so a typo in a
// data table cannot slip through as an unrelated failure.
int resolutionIndex(int width) {
    for (std::size_t i = 0; i < Resolutions.size(); ++i)
        if (Resolutions[i].width == width) return static_cast<int>(i);
    qFatal("no resolution %d wide", width);
}

// Matches the sensor format by its exact, case-sensitive name, such as "1/2.8\"", against the
// Formats table. As with resolutions, a name that is not found stops the run through qFatal.
int formatIndex(const QString& name) {
    for (std::size_t i = 0; i < Formats.size(); ++i)
        if (QLatin1String(Formats[i].name) == name) return static_cast<int>(i);
    qFatal("no format %s", qPrintable(name));
}

// The columns of the one table of levels.
enum ZoneColumn { ZoneLevel, ZoneDensity, ZoneSightTo, ZoneFocal, ZoneRange };

// The main window with the pixel-density window open beside it.
struct ToolWindow : TestWindow {
    // Built from the main window before the menu action fires, because the constructor body asks
    // it for the density window afterwards.
    ToolWindows* tools;
    FrmDensity* tool = nullptr;

    // Opens the window the way a user does, through the MnuDensity action, then fetches it from
    // tools. If no window results, the run stops, since every helper below dereferences tool.
    ToolWindow() : tools(new ToolWindows(*main)) {
        action(*this, "MnuDensity")->trigger();
        tool = tools->density();
        if (!tool) qFatal("the Tools menu opened no window");
    }
    // Looks a control up by object name anywhere beneath the density window (findChild searches
    // recursively). A renamed or missing control stops the run with its name, instead of crashing
    // on a null pointer.
    template <typename T> T* tc(const char* name) const {
        auto* found = tool->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no tool control named %s", name);
        return found;
    }
    // Returns the text exactly as displayed, units included (for example "9.9 m" or "119 px/m").
    // Callers take section(' ', 0, 0) when they need the number.
    QString out(const char* name) const { return tc<QLineEdit>(name)->text(); }
    QString label(const char* name) const { return tc<QLabel>(name)->text(); }
    QString message() const { return label("LblMountingMessage"); }
    // The row is the level's enum value and the column defaults to the ground-range column. This
    // assumes the table lists levels in Level order, starting at row 0.
    QString zone(Level level, int column = ZoneRange) const {
        return tc<QTableWidget>("TblLevels")->item(static_cast<int>(level), column)->text();
    }
    // Collects the range column for all LevelCount levels, from Monitor to Inspect, so that one
    // QCOMPARE checks the whole table against a worked row.
    QStringList zones() const {
        QStringList all;
        for (int i = 0; i < LevelCount; ++i)
            all << zone(static_cast<Level>(i));
        return all;
    }
    bool aimed() const { return tc<QCheckBox>("ChkAim")->isChecked(); }
    ViewSide* view() const { return tc<ViewSide>("ViewSide"); }

    // Clears the box with select-all and Delete, then sends the text one key at a time, so the
    // window sees each partial text as it would from a user. Passing an empty string leaves the
    // box blank, which several tests use to force invalid input.
    void type(const char* box, const QString& text) const {
        auto* edit = tc<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
    // choices. The signal is emitted by hand so that handlers connected to it run as they would
    // after a real pick.
    void choose(const char* combo, int index) const {
        auto* box = tc<QComboBox>(combo);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void menu(const char* item) const { action(*this, item)->trigger(); }

    // A camera, lens and distance of the density window, typed in the units in force.
    void camera(int width, const QString& format, const QString& focal, const QString& distance) const {
        // Resolution and format are picked before the focal length and distance are typed, so the
        // lens figures typed next apply to the chosen sensor.
        choose("CboResolution", resolutionIndex(width));
        choose("CboFormat", formatIndex(format));
        type("TxtDensityFocal", focal);
        type("TxtDensityDistance", distance);
    }
};

} // namespace

// Each slot is one test; a slot ending in _data supplies the rows that the slot of the same name
// runs once per row.
class TestMountingWindow : public UiTest {
    Q_OBJECT

private slots:
    // The C locale gives a point as the decimal separator, whatever the machine's settings, so the
    // strings typed here and the strings compared match.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void workedRows_data();
    void workedRows();
    void badInputShowsMessageAndNoFigures_data();
    void badInputShowsMessageAndNoFigures();
    void aimedTargetMeetsTheDensityShownAbove();
    void figuresAgree_data();
    void figuresAgree();
    void tiltTypedOrAimed();
    void staleStateDoesNotComeBack();
    void heldZoomMovesTheZones();
    void unitsConvertTheHeights();
    void languageSwitch_data();
    void languageSwitch();
    void settingsRoundTrip();
    void badStoredValuesFallBack_data();
    void badStoredValuesFallBack();
    void copiesTheSideView();
    void followsTheLevelSet();
};

// One row per case: the units, the camera (by resolution width and format name), the focal length
// as typed, and the mounting as typed. The expected texts follow.
void TestMountingWindow::workedRows_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("focal");
    QTest::addColumn<QStringList>("typed"); // distance, camera height, target height, tilt ("" = aimed)
    QTest::addColumn<QStringList>("shown"); // tilt, vertical angle, ground distance, blind zone, far edge
    QTest::addColumn<QStringList>("zones"); // Monitor to Inspect

    // This is the English range text for a level that no stretch of ground meets; it appears here
    // for Inspect in every row.
    const QString never = "never met";
    // The aimed tilt is asin(1.4 / 10) = 8.05°, shown as "8.0". The ground distance is sqrt(10² −
    // 1.4²) = 9.90 m, where 1.4 m is the 3 m camera height less the 1.6 m target height.
    QTest::newRow("wide, aimed, metres")
        << true << 1920 << "1/2.8\""
        << "2.8" << QStringList{"10", "3", "1.6", ""}
        << QStringList{"8.0", "59.0°", "9.9 m", "1.8 m", "horizon in view"}
        << QStringList{"up to 76.9 m", "up to 38.4 m", "up to 15.2 m", "up to 7.5 m", "up to 3.7 m", never};
    // With the long lens, every level that is met runs until the view itself ends at 49.3 m, so
    // each range is marked as cut by the far edge.
    const QString cut = "up to 49.3 m (far edge)";
    QTest::newRow("long lens, aimed, metres") << true << 704 << "1/3\""
                                              << "85" << QStringList{"40", "6", "1.6", ""}
                                              << QStringList{"6.3", "2.4°", "39.8 m", "33.3 m", "49.3 m"}
                                              << QStringList{cut, cut, cut, cut, cut, never};
    // The tilt box keeps the text the user typed, "20", while an aimed tilt is written by the
    // window to one decimal, "8.0".
    QTest::newRow("wide, typed tilt, metres")
        << true << 1920 << "1/2.8\""
        << "2.8" << QStringList{"10", "3", "1.6", "20"}
        << QStringList{"20", "59.0°", "9.9 m", "1.2 m", "horizon in view"}
        << QStringList{"up to 80.8 m", "up to 40.1 m", "up to 15.7 m", "up to 7.6 m", "up to 3.6 m", never};

    // The same rows typed in feet (10 m = 32.8084 ft, 3 m = 9.84252 ft, 1.6 m = 5.24934 ft).
    QTest::newRow("wide, aimed, feet") << false << 1920 << "1/2.8\""
                                       << "2.8" << QStringList{"32.8084", "9.84252", "5.24934", ""}
                                       << QStringList{"8.0", "59.0°", "32.5 ft", "6.0 ft", "horizon in view"}
                                       << QStringList{"up to 252.5 ft", "up to 125.9 ft", "up to 50.0 ft",
                                                      "up to 24.7 ft",  "up to 12.0 ft",  never};
    // The far edge is 49.3 m / 0.3048 = 161.7 ft.
    const QString cutFeet = "up to 161.7 ft (far edge)";
    // In feet, 131.2336 ft is 40 m and 19.68504 ft is 6 m, which is the metric long-lens row
    // again.
    QTest::newRow("long lens, aimed, feet")
        << false << 704 << "1/3\""
        << "85" << QStringList{"131.2336", "19.68504", "5.24934", ""}
        << QStringList{"6.3", "2.4°", "130.4 ft", "109.2 ft", "161.7 ft"}
        << QStringList{cutFeet, cutFeet, cutFeet, cutFeet, cutFeet, never};
    // Here the blind zone of 3.9 ft is the 1.2 m of the metric typed-tilt row.
    QTest::newRow("wide, typed tilt, feet")
        << false << 1920 << "1/2.8\""
        << "2.8" << QStringList{"32.8084", "9.84252", "5.24934", "20"}
        << QStringList{"20", "59.0°", "32.5 ft", "3.9 ft", "horizon in view"}
        << QStringList{"up to 265.0 ft", "up to 131.7 ft", "up to 51.7 ft",
                       "up to 25.0 ft",  "up to 11.7 ft",  never};
}

// Language and units are set before anything is typed, because they decide the units that typed
// values are read in and the wording of every shown text.
void TestMountingWindow::workedRows() {
    QFETCH(bool, metric);
    QFETCH(int, width);
    QFETCH(QString, format);
    QFETCH(QString, focal);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, zones);

    ToolWindow w;
    w.menu("MnuEnglish");
    w.menu(metric ? "MnuMetric" : "MnuImperial");
    w.camera(width, format, focal, typed[0]);
    w.type("TxtCameraHeight", typed[1]);
    w.type("TxtTargetHeight", typed[2]);
    // An aimed row leaves the tilt box untouched. Typing a tilt must untick Aim, which the next
    // comparison asserts.
    if (!typed[3].isEmpty()) w.type("TxtTilt", typed[3]);
    QCOMPARE(w.aimed(), typed[3].isEmpty());

    // An empty message means every input was accepted and the figures are filled in.
    QCOMPARE(w.message(), QString());
    QCOMPARE(w.out("TxtTilt"), shown[0]);
    QCOMPARE(w.out("TxtVerticalAngle"), shown[1]);
    QCOMPARE(w.out("TxtGroundDistance"), shown[2]);
    QCOMPARE(w.label("LblBlindZone"), shown[3]);
    QCOMPARE(w.label("LblFarEdge"), shown[4]);
    QCOMPARE(w.label("LblTargetView"), QString("in view"));
    QCOMPARE(w.zones(), zones);
    // The Identify threshold, 250 px/m, is shown in feet as 250 × 0.3048 = 76.2 px/ft.
    QCOMPARE(w.zone(Level::Identify, ZoneDensity), metric ? QString("250 px/m") : QString("76.2 px/ft"));

    // The picture shows the same scene.
    const SideScene& scene = w.view()->scene();
    // The scene holds its near edge in metres. Dividing by MetresPerFoot and formatting to one
    // decimal has to reproduce the blind-zone label, so the picture and the text share one figure.
    QVERIFY(scene.valid);
    QCOMPARE(scene.metric, metric);
    QCOMPARE(QString::number(scene.view.view.nearEdge / (metric ? 1 : MetresPerFoot), 'f', 1) +
                 (metric ? " m" : " ft"),
             shown[3]);
}

// The column order differs from workedRows: here the distance comes last.
void TestMountingWindow::badInputShowsMessageAndNoFigures_data() {
    QTest::addColumn<QStringList>("typed"); // camera height, target height, tilt ("" = aimed), distance
    QTest::addColumn<QString>("message");

    // Messages are compared word for word in English, with metric units, as the test slot sets
    // both.
    const QString camera = "Type the camera height in m, from 0 to 1000 m.";
    const QString target = "Type the target height in m, from 0 to 1000 m.";
    const QString tilt = "Type a tilt from -90 to 90° (downwards is positive).";
    QTest::newRow("camera empty") << QStringList{"", "1.6", "", "10"} << camera;
    QTest::newRow("camera not a number") << QStringList{"three", "1.6", "", "10"} << camera;
    QTest::newRow("camera negative") << QStringList{"-3", "1.6", "", "10"} << camera;
    QTest::newRow("camera above 1000 m") << QStringList{"1000.5", "1.6", "", "2000"} << camera;
    QTest::newRow("target empty") << QStringList{"3", "", "", "10"} << target;
    QTest::newRow("target negative") << QStringList{"3", "-0.2", "", "10"} << target;
    QTest::newRow("target above 1000 m") << QStringList{"3", "1200", "", "10"} << target;
    QTest::newRow("tilt past -90") << QStringList{"3", "1.6", "-91", "10"} << tilt;
    QTest::newRow("tilt past 90") << QStringList{"3", "1.6", "90.5", "10"} << tilt;
    QTest::newRow("tilt not a number") << QStringList{"3", "1.6", "down", "10"} << tilt;
    // A distance of 1.3 m is shorter than the 1.4 m height difference, so no line of sight of that
    // length can reach the target plane.
    QTest::newRow("aimed inside the drop")
        << QStringList{"3", "1.6", "", "1.3"}
        << "The distance must be at least the height between the camera and the target.";
}

// The test starts from a valid setup and confirms that figures are present, so that blank figures
// afterwards can only come from the bad input.
void TestMountingWindow::badInputShowsMessageAndNoFigures() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);

    ToolWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    w.camera(1920, "1/2.8\"", "2.8", "10");
    QVERIFY(!w.out("TxtVerticalAngle").isEmpty());
    QVERIFY(w.view()->scene().valid);

    // The distance is typed first. The "camera above 1000 m" row pairs it with 2000 m, so that the
    // distance rule cannot be the one that fires.
    w.type("TxtDensityDistance", typed[3]);
    w.type("TxtCameraHeight", typed[0]);
    w.type("TxtTargetHeight", typed[1]);
    if (!typed[2].isEmpty()) w.type("TxtTilt", typed[2]);
    QCOMPARE(w.message(), message);
    // Only what depends on the mounting goes: the vertical angle is the lens's alone.
    QCOMPARE(w.out("TxtVerticalAngle"), QString("59.0°"));
    QVERIFY(w.out("TxtGroundDistance").isEmpty());
    for (const char* label : {"LblBlindZone", "LblFarEdge", "LblTargetView"})
        QVERIFY2(w.label(label).isEmpty(), label);
    // For each level, the ground range must go blank, while the density and sight-to columns must
    // keep their text.
    for (int i = 0; i < LevelCount; ++i) {
        QVERIFY(w.zone(static_cast<Level>(i)).isEmpty());
        QVERIFY(!w.zone(static_cast<Level>(i), ZoneDensity).isEmpty());
        QVERIFY(!w.zone(static_cast<Level>(i), ZoneSightTo).isEmpty());
    }
    QVERIFY(!w.view()->scene().valid);
    // The density falls back to the line of sight, and says so.
    QVERIFY(w.label("LblDepth").endsWith("(line of sight)"));
    // The density part above is not affected by the mounting.
    QVERIFY(!w.out("TxtPixelDensity").isEmpty());

    // Good input brings every figure back.
    w.type("TxtDensityDistance", "10");
    w.type("TxtCameraHeight", "3");
    w.type("TxtTargetHeight", "1.6");
    // Rows that typed a tilt have left Aim off. Ticking it returns to the aimed state, whose blind
    // zone, 1.8 m, matches the aimed worked row.
    w.tc<QCheckBox>("ChkAim")->setChecked(true);
    QCOMPARE(w.message(), QString());
    QCOMPARE(w.label("LblBlindZone"), QString("1.8 m"));
    QVERIFY(w.view()->scene().valid);
}

// The distances are 3 × 1.17ⁿ below 400 m, which is 32 distances per camera. Each is checked
// against every level outside the rounding band, so the count easily passes 100 unless levels are
// skipped wholesale.
void TestMountingWindow::aimedTargetMeetsTheDensityShownAbove() {
    // Aimed, the target sees the density the window shows for its distance: a
    // level is met at the target's ground distance exactly when that density
    // reaches it. Distances sweep through every level of both cameras.
    ToolWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    int checked = 0;
    // Each camera is set with a distance of 10 before the heights are typed, so the heights are
    // entered into a valid setup.
    for (const auto& [width, format, focal] :
         {std::tuple{1920, "1/2.8\"", "2.8"}, std::tuple{704, "1/3\"", "85"}}) {
        w.camera(width, format, focal, "10");
        w.type("TxtCameraHeight", "4.5");
        w.type("TxtTargetHeight", "1.6");
        for (double d = 3.0; d < 400.0; d *= 1.17) {
            // Two decimals keep the typed distance close to d without long strings of typed
            // digits.
            w.type("TxtDensityDistance", QString::number(d, 'f', 2));
            QVERIFY(w.aimed());
            const double density = w.out("TxtPixelDensity").section(' ', 0, 0).toDouble();
            const double ground = w.out("TxtGroundDistance").section(' ', 0, 0).toDouble();
            for (int i = 0; i < LevelCount; ++i) {
                const double need = levelPxPerMetre(static_cast<Level>(i));
                // Figures are shown rounded: leave out levels the rounding could put either side.
                if (std::abs(density - need) < 0.02 * need + 1) continue;
                const QString range = w.zone(static_cast<Level>(i));
                bool atTarget = false;
                if (range != "never met") {
                    // Every stretch starts at the near edge, shown once as the blind zone.
                    const double from = w.label("LblBlindZone").section(' ', 0, 0).toDouble();
                    // Takes the third word of a range such as "up to 76.9 m", which is "76.9". A
                    // trailing "(far edge)" does not change it.
                    const double to = range.section(' ', 2, 2).toDouble();
                    // The 0.05 m allowance covers figures shown to one decimal.
                    atTarget = ground >= from - 0.05 && ground <= to + 0.05;
                }
                QVERIFY2(atTarget == (density >= need),
                         qPrintable(QStringLiteral("%1 m: %2 px/m, level %3 over %4 at %5")
                                        .arg(d)
                                        .arg(density)
                                        .arg(need)
                                        .arg(range)
                                        .arg(ground)));
                ++checked;
            }
        }
    }
    // This guards against the sweep silently checking nothing, for example if every level fell
    // inside the rounding band.
    QVERIFY(checked > 100);
}

// Every figure of the window from one model, for aimed and typed tilts alike:
// the level at the top is the highlighted row and the row whose stretch of
// ground holds the target; the density at the top is the one on the plane;
// typing a level's "met up to" as the distance gives that level's density.
void TestMountingWindow::figuresAgree_data() {
    // The expected density is the text at the top, and the level is its row index in the table.
    QTest::addColumn<QStringList>("typed"); // distance, camera height, target height, tilt ("" = aimed)
    QTest::addColumn<QString>("density");
    QTest::addColumn<int>("level");

    // Along the line of sight this would be 119 px/m, Observe.
    QTest::newRow("typed 30") << QStringList{"8", "3", "1.6", "30"} << "127 px/m" << 3;
    // Aimed at 8 m, the target is on the axis, so the density is the line-of-sight 119 px/m, one
    // level below the typed 30° row.
    QTest::newRow("aimed") << QStringList{"8", "3", "1.6", ""} << "119 px/m" << 2;
    QTest::newRow("typed 20") << QStringList{"10", "3", "1.6", "20"} << "98 px/m" << 2;
    QTest::newRow("typed up") << QStringList{"10", "3", "1.6", "-10"} << "100 px/m" << 2;
    QTest::newRow("level with the plane") << QStringList{"6", "1.6", "1.6", ""} << "159 px/m" << 3;
    QTest::newRow("below the plane") << QStringList{"5", "0.5", "1.6", "-5"} << "193 px/m" << 3;
}

// The window's forms of the checks in the core test: the highlighted row, the bold rows, the
// ground stretches and the sight-to reach must all agree on one level.
void TestMountingWindow::figuresAgree() {
    QFETCH(QStringList, typed);
    QFETCH(QString, density);
    QFETCH(int, level);

    ToolWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    w.camera(1920, "1/2.8\"", "2.8", typed[0]);
    w.type("TxtCameraHeight", typed[1]);
    w.type("TxtTargetHeight", typed[2]);
    if (!typed[3].isEmpty()) w.type("TxtTilt", typed[3]);
    QCOMPARE(w.message(), QString());
    QCOMPARE(w.label("LblTargetView"), QString("in view"));
    QCOMPARE(w.out("TxtPixelDensity"), density);
    QCOMPARE(w.label("LblLevel"), LevelName(static_cast<Level>(level), Language::English));

    auto* table = w.tc<QTableWidget>("TblLevels");
    const double ground = w.out("TxtGroundDistance").section(' ', 0, 0).toDouble();
    const double near = w.label("LblBlindZone").section(' ', 0, 0).toDouble();
    for (int i = 0; i < LevelCount; ++i) {
        // A row counts as highlighted when its density cell has any background brush. Exactly one
        // row, the one for the level met, may have one.
        const bool highlighted = table->item(i, ZoneDensity)->background().style() != Qt::NoBrush;
        QCOMPARE(highlighted, i == level);
        // Every level up to and including the one met at the target is bold; higher levels are
        // not.
        QCOMPARE(table->item(i, ZoneLevel)->font().bold(), i <= level);
        const QString range = w.zone(static_cast<Level>(i));
        // Each stretch starts at the near edge, shown once as the blind zone, so only its end is
        // read from the range text.
        const bool holds =
            range != "never met" && ground >= near && ground <= range.section(' ', 2, 2).toDouble();
        QCOMPARE(holds, i <= level);
    }
    // The target moved to where its level runs out still just meets it.
    const QString reach = w.zone(static_cast<Level>(level), ZoneSightTo);
    // The level's sight-to figure is typed as the new distance. For a typed tilt the tilt stays,
    // and for an aimed row the window aims again.
    w.type("TxtDensityDistance", reach.section(' ', 0, 0));
    const double there = w.out("TxtPixelDensity").section(' ', 0, 0).toDouble();
    // One px/m is allowed because the sight-to figure, and the density, are typed and read back
    // rounded.
    QVERIFY2(std::abs(there - levelPxPerMetre(static_cast<Level>(level))) <= 1.0, qPrintable(reach));
}

void TestMountingWindow::staleStateDoesNotComeBack() {
    ToolWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    w.camera(1920, "1/2.8\"", "2.8", "10");
    QCOMPARE(w.out("TxtTilt"), QString("8.0"));
    // With the figures blank, unticking Aim does not bring back the tilt aimed at 10 m.
    w.type("TxtDensityDistance", "");
    QVERIFY(w.out("TxtTilt").isEmpty());
    // click() is used, not setChecked, so the change arrives as a user's click would.
    w.tc<QCheckBox>("ChkAim")->click();
    QVERIFY(!w.aimed());
    QVERIFY(w.out("TxtTilt").isEmpty());
    // A typed tilt that is no tilt at exit keeps the typed mode.
    w.type("TxtDensityDistance", "10");
    // "steep" is no tilt, so the stored settings must keep the typed mode without storing a tilt.
    w.type("TxtTilt", "steep");
    w.main->close();
    // The file is read only after main->close(), which is expected to have written the settings.
    QSettings file(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value("DENSITY/Aim").toString(), QString("False"));
    QVERIFY(!file.contains("DENSITY/Tilt"));
    ToolWindow again;
    QVERIFY(!again.aimed());
}

void TestMountingWindow::tiltTypedOrAimed() {
    ToolWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    w.camera(1920, "1/2.8\"", "2.8", "10");
    QVERIFY(w.aimed());
    QCOMPARE(w.out("TxtTilt"), QString("8.0"));

    // Turned off, the camera keeps its aimed tilt while the distance moves on.
    w.tc<QCheckBox>("ChkAim")->click();
    QVERIFY(!w.aimed());
    w.type("TxtDensityDistance", "5");
    QCOMPARE(w.out("TxtTilt"), QString("8.0"));
    QCOMPARE(w.label("LblBlindZone"), QString("1.8 m"));
    QCOMPARE(w.label("LblTargetView"), QString("in view"));

    // Back on, it aims at the new distance: asin(1.4 / 5) = 16.3.
    w.tc<QCheckBox>("ChkAim")->click();
    // The height difference is still 1.4 m, and 1.4 / 5 = 0.28, whose arcsine is 16.26°.
    QCOMPARE(w.out("TxtTilt"), QString("16.3"));

    // A steep typed tilt leaves the target above the view.
    w.type("TxtTilt", "80");
    QVERIFY(!w.aimed());
    // The vertical angle is 59°, so the upper ray points 80 − 29.5 = 50.5° down and meets the
    // plane at 1.4 / tan 50.5° ≈ 1.2 m. The lower ray, at 109.5°, passes the vertical, so the view
    // starts at the camera's foot. The target at 5 m lies beyond 1.2 m.
    QCOMPARE(w.label("LblBlindZone"), QString("0.0 m"));
    QCOMPARE(w.label("LblFarEdge"), QString("1.2 m"));
    QCOMPARE(w.label("LblTargetView"), QString("out of view"));
    // The scene takes the typed tilt exactly, not the one-decimal text.
    QCOMPARE(w.view()->scene().view.tilt, 80.0);
}

void TestMountingWindow::heldZoomMovesTheZones() {
    ToolWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    // The test relies on Follow being ticked by default, so that the mounting figures track the
    // lens while zooming.
    QVERIFY(w.tc<QCheckBox>("ChkFollow")->isChecked());
    const QString start = w.zone(Level::Identify);
    auto* zoomIn = w.child<PictureBox>("ImgZoomIn");
    int steps = 0;
    QStringList shown;
    QList<double> angles;
    // Each lens step records the Identify range and the wedge angle. After 200 steps it posts a
    // release, so that the press held on the zoom button ends. The lambda captures locals by
    // reference, so it is disconnected before they go out of scope.
    auto watch = connect(w.main.get(), &FrmMain::lensCalculated, w.tool, [&] {
        ++steps;
        shown << w.zone(Level::Identify);
        angles << w.view()->scene().view.verticalAngle;
        if (steps == 200)
            QCoreApplication::postEvent(zoomIn, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                                QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                                                                Qt::NoModifier));
    });
    // The checks below assume the press returns only once the posted release has ended the hold.
    QTest::mousePress(zoomIn, Qt::LeftButton, {}, QPoint(5, 5));
    disconnect(watch);
    QVERIFY(steps >= 200);
    QCOMPARE(shown.first(), start);
    // At least three different Identify ranges must remain after duplicates are removed, so the
    // zones really moved during the zoom.
    shown.removeDuplicates();
    QVERIFY2(shown.size() >= 3, qPrintable(shown.join(", ")));
    // A longer lens narrows the picture's wedge as it goes.
    QVERIFY(angles.last() < angles.first());
}

void TestMountingWindow::unitsConvertTheHeights() {
    ToolWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    QCOMPARE(w.out("TxtCameraHeight"), QString("3"));
    QCOMPARE(w.out("TxtTargetHeight"), QString("1.6"));
    QCOMPARE(w.label("LblCameraHeight"), QString("&Camera height (m):"));

    w.menu("MnuImperial");
    QCOMPARE(w.label("LblCameraHeight"), QString("&Camera height (ft):"));
    // 3 m is 3 / 0.3048 = 9.8425 ft, shown as "9.84", and 1.6 m is 5.249 ft, shown as "5.25".
    QCOMPARE(w.out("TxtCameraHeight"), QString("9.84"));
    QCOMPARE(w.out("TxtTargetHeight"), QString("5.25"));
    QCOMPARE(w.view()->scene().metric, false);
    // The heights keep their exact value through the round trip.
    w.menu("MnuMetric");
    // Converting "9.84" back would give 2.999 m. Showing "3" means the value is kept in full, not
    // taken from the rounded text.
    QCOMPARE(w.out("TxtCameraHeight"), QString("3"));

    // A height typed in feet converts to metres; something that is no height stays.
    w.menu("MnuImperial");
    w.type("TxtCameraHeight", "10");
    w.type("TxtTargetHeight", "x");
    w.menu("MnuMetric");
    // 10 ft × 0.3048 = 3.048 m, shown as "3.05". The "x" cannot be converted, so it stays and
    // still raises the target-height message.
    QCOMPARE(w.out("TxtCameraHeight"), QString("3.05"));
    QCOMPARE(w.out("TxtTargetHeight"), QString("x"));
    QCOMPARE(w.message(), QString("Type the target height in m, from 0 to 1000 m."));
}

void TestMountingWindow::languageSwitch_data() {
    QTest::addColumn<int>("language");
    // One row per language, named by its own LanguageName.
    for (int i = 0; i < LanguageCount; ++i)
        QTest::newRow(qPrintable(LanguageName(static_cast<Language>(i)))) << i;
}

void TestMountingWindow::languageSwitch() {
    QFETCH(int, language);
    const auto lang = static_cast<Language>(language);
    ToolWindow w;
    w.menu("MnuMetric");
    // The camera is set before the language switch, so the test checks that existing texts are
    // rewritten, not only texts built afterwards.
    w.camera(1920, "1/2.8\"", "2.8", "10");
    w.menu(qPrintable("Mnu" + LanguageName(lang)));

    const auto text = [&](ToolCaption c) { return ToolCaptionText(c, lang); };
    QCOMPARE(w.tc<QCheckBox>("ChkAim")->text(), text(ToolCaption::ChkAim));
    QCOMPARE(w.label("LblCameraHeight"), text(ToolCaption::LblCameraHeight).arg("m"));
    QCOMPARE(w.label("LblFarEdge"), text(ToolCaption::HorizonInView));
    QCOMPARE(w.label("LblTargetView"), text(ToolCaption::TargetInView));
    QCOMPARE(w.zone(Level::Inspect), text(ToolCaption::ZoneNever));
    QCOMPARE(w.zone(Level::Identify, ZoneLevel), LevelName(Level::Identify, lang));
    QCOMPARE(w.tc<QPushButton>("BtnCopySideView")->text(), text(ToolCaption::BtnCopySideView));
    QCOMPARE(w.view()->scene().levelNames[4], LevelName(Level::Identify, lang));
    QCOMPARE(w.view()->scene().blindZone, text(ToolCaption::BlindZoneMark));
    QCOMPARE(w.view()->scene().horizon, text(ToolCaption::HorizonInView));
    QCOMPARE(w.view()->scene().heightsStretched, text(ToolCaption::LblHeightsStretched));

    // A message comes in the language in force too.
    w.type("TxtTilt", "95");
    // 95° is past 90°, so the tilt message appears, with its range filled in as "-90" and "90".
    QCOMPARE(w.message(), text(ToolCaption::MsgTilt).arg("-90", "90"));

    for (const char* name : {"TxtCameraHeight", "TxtTargetHeight", "ChkAim", "TxtTilt", "TxtVerticalAngle",
                             "TxtGroundDistance", "LblBlindZone", "LblFarEdge", "LblTargetView", "TblLevels",
                             "ViewSide", "BtnCopySideView", "LblDepth"}) {
        const QString name_ = w.tc<QWidget>(name)->accessibleName();
        // Each named control needs an accessible name with no '&' shortcut marker and no trailing
        // colon.
        QVERIFY2(!name_.isEmpty() && !name_.contains('&') && !name_.endsWith(':'), name);
    }
}

void TestMountingWindow::settingsRoundTrip() {
    {
        ToolWindow w;
        // Imperial is set before typing, so 15 and 4 are read as feet.
        w.menu("MnuImperial");
        w.type("TxtCameraHeight", "15");
        w.type("TxtTargetHeight", "4");
        w.type("TxtTilt", "12.5");
        QVERIFY(!w.aimed());
        w.main->close();
    }
    QSettings file(SettingsFile(), QSettings::IniFormat);
    // Stored in metres whatever the units shown: 15 ft and 4 ft.
    QCOMPARE(file.value("DENSITY/CameraHeight").toDouble(), 4.572);
    QCOMPARE(file.value("DENSITY/TargetHeight").toDouble(), 1.2192);
    QCOMPARE(file.value("DENSITY/Aim").toString(), QString("False"));
    QCOMPARE(file.value("DENSITY/Tilt").toDouble(), 12.5);

    {
        ToolWindow again;
        // The units were stored too, so the reopened window shows the heights in feet again, in
        // their typed form.
        QCOMPARE(again.out("TxtCameraHeight"), QString("15"));
        QCOMPARE(again.out("TxtTargetHeight"), QString("4"));
        QVERIFY(!again.aimed());
        QCOMPARE(again.out("TxtTilt"), QString("12.5"));
        again.menu("MnuMetric");
        QCOMPARE(again.out("TxtCameraHeight"), QString("4.57"));
        // Aiming again is stored as such.
        again.tc<QCheckBox>("ChkAim")->click();
        again.main->close();
    }
    QSettings after(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(after.value("DENSITY/Aim").toString(), QString("True"));
    ToolWindow third;
    QVERIFY(third.aimed());
    // The third window opens in metric, the last units in force, showing 4.572 m as "4.57".
    QCOMPARE(third.out("TxtCameraHeight"), QString("4.57"));
}

void TestMountingWindow::followsTheLevelSet() {
    {
        ToolWindow w;
        w.menu("MnuEnglish");
        w.menu("MnuMetric");
        w.camera(1920, "1/2.8\"", "2.8", "10");
        auto* sets = w.tc<QComboBox>("CboLevelSet");
        QCOMPARE(sets->currentText(), QString(LevelSets::En2015Name));
        // 95 px/m at the target: Observe on the 2015 ladder, Discern on the 2025 one.
        QCOMPARE(w.label("LblLevel"), QString("Observe"));
        w.choose("CboLevelSet", sets->findText(LevelSets::Iec2025Name));
        const LevelSets::LevelSet& set = LevelSets::iec2025();
        QCOMPARE(w.out("TxtPixelDensity"), QString("95 px/m"));
        QCOMPARE(w.label("LblLevel"), QString("Discern"));
        auto* table = w.tc<QTableWidget>("TblLevels");
        // The table is rebuilt with one row per level in the chosen set, not a fixed count.
        QCOMPARE(table->rowCount(), int(set.levels.size()));
        const SideScene& scene = w.view()->scene();
        QCOMPARE(scene.levelNames.size(), set.levels.size());
        for (int i = 0; i < table->rowCount(); ++i) {
            const auto& level = set.levels[std::size_t(i)];
            QCOMPARE(table->item(i, 0)->text(), level.name);
            // Column 1 holds each level's threshold, written through the same formatter with the
            // "##0.0" pattern.
            QCOMPARE(table->item(i, 1)->text(), ToolFormat::densityText(level.pxPerMetre, "##0.0", true));
            QCOMPARE(scene.levelNames[std::size_t(i)], level.name);
            // QColor::rgb() carries an opaque alpha byte. Masking with 0xffffff compares only the
            // colour against the set's RGB value.
            QCOMPARE(scene.levelColors[std::size_t(i)].rgb() & 0xffffffu, level.rgb);
            // Each row's stretch of ground is the side view's band for that level.
            const Mounting::Zone& zone = scene.zones[std::size_t(i)];
            // Column 4 is the ground range. A range that is never met matches a zone flagged as
            // not met in the side view.
            QCOMPARE(table->item(i, 4)->text().startsWith(QString("never")), !zone.met);
        }
        // The levels met at the target are bold, up to the one it meets.
        QVERIFY(table->item(2, 0)->font().bold());
        QVERIFY(!table->item(3, 0)->font().bold());
        w.main->close();
    }
    // Remembered by name, and the window opens on it again.
    QSettings file(SettingsFile(), QSettings::IniFormat);
    // The set is stored by its name, not its index, so the reopened window finds it by text.
    QCOMPARE(file.value("DENSITY/LevelSet").toString(), QString(LevelSets::Iec2025Name));
    ToolWindow again;
    QCOMPARE(again.tc<QComboBox>("CboLevelSet")->currentText(), QString(LevelSets::Iec2025Name));
    // The 2025 set has seven levels, one more than LevelCount.
    QCOMPARE(again.tc<QTableWidget>("TblLevels")->rowCount(), 7);
}

void TestMountingWindow::badStoredValuesFallBack_data() {
    // This is the body of the [DENSITY] section, written as raw INI lines.
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QStringList>(
        "shown"); // camera height, target height, tilt ("" = aimed, "-" = typed but empty)

    // The fallback is 3 m, 1.6 m and Aim on, with nothing typed in the tilt box.
    const QStringList defaults{"3", "1.6", ""};
    QTest::newRow("words") << QByteArray("CameraHeight=high\nTargetHeight=low\nAim=maybe\nTilt=steep\n")
                           << defaults;
    QTest::newRow("negative") << QByteArray("CameraHeight=-3\nTargetHeight=-1\n") << defaults;
    QTest::newRow("above 1000") << QByteArray("CameraHeight=1500\nTargetHeight=1.6\n") << defaults;
    // A camera below the target is a valid mounting, so these stored values are kept.
    QTest::newRow("camera below target kept")
        << QByteArray("CameraHeight=1\nTargetHeight=2\n") << QStringList{"1", "2", ""};
    // A unit suffix or a decimal comma is not read as a number, so both heights fall back to the
    // defaults.
    QTest::newRow("with units") << QByteArray("CameraHeight=5 m\nTargetHeight=1.6m\n") << defaults;
    QTest::newRow("comma") << QByteArray("CameraHeight=4,5\nTargetHeight=1,2\n") << defaults;
    // A typed tilt that was no tilt keeps the typed mode, with the box left to fill.
    QTest::newRow("tilt out of range") << QByteArray("Aim=False\nTilt=91\n") << QStringList{"3", "1.6", "-"};
    QTest::newRow("upward tilt kept")
        << QByteArray("Aim=False\nTilt=-12\n") << QStringList{"3", "1.6", "-12.0"};
    // While Aim is stored as True, a stored tilt is ignored and the window aims.
    QTest::newRow("tilt without aim off") << QByteArray("Aim=True\nTilt=30\n") << defaults;
    QTest::newRow("good ones kept") << QByteArray("CameraHeight=5\nTargetHeight=0\nAim=False\nTilt=30\n")
                                    << QStringList{"5", "0", "30.0"};
}

void TestMountingWindow::badStoredValuesFallBack() {
    QFETCH(QByteArray, section);
    QFETCH(QStringList, shown);
    // The STARTUP section fixes metric units and English, so the texts and values compared are the
    // same on every machine.
    WriteSettingsFile("[STARTUP]\nMetric=True\nLanguage=English\n[DENSITY]\n" + section);
    ToolWindow w;
    QCOMPARE(w.out("TxtCameraHeight"), shown[0]);
    QCOMPARE(w.out("TxtTargetHeight"), shown[1]);
    QCOMPARE(w.aimed(), shown[2].isEmpty());
    // A typed tilt that was invalid leaves the box empty with a message showing, and the figures
    // that need the tilt are not checked.
    if (shown[2] == "-") {
        QCOMPARE(w.out("TxtTilt"), QString());
        QVERIFY(!w.message().isEmpty());
        return;
    }
    if (!shown[2].isEmpty()) QCOMPARE(w.out("TxtTilt"), shown[2]);
    QCOMPARE(w.message(), QString());
    QVERIFY(!w.label("LblBlindZone").isEmpty());
}

void TestMountingWindow::copiesTheSideView() {
    ToolWindow w;
    w.menu("MnuMetric");
    w.camera(1920, "1/2.8\"", "2.8", "10");
    // The clipboard is cleared first, so any image found afterwards can only come from the button.
    QGuiApplication::clipboard()->clear();
    w.tc<QPushButton>("BtnCopySideView")->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    // The copy is compared in device pixels: the widget size times its pixel ratio.
    QCOMPARE(copied.size(), w.view()->size() * w.view()->devicePixelRatio());
    // The copy is the picture: the Identify band is in it.
    const QRgb identify = w.view()->scene().levelColors[static_cast<std::size_t>(Level::Identify)].rgb();
    int found = 0;
    // RGB32 pixels carry an opaque alpha, as QColor::rgb() does, so a plain equality test finds
    // the Identify colour.
    const QImage rgb = copied.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            found += rgb.pixel(x, y) == identify;
    // At least 50 pixels of the Identify colour show that the band was drawn, not only the outline
    // of the picture.
    QVERIFY(found > 50);
}

PELLORA_UI_TEST_MAIN(TestMountingWindow)
#include "test_mountingwindow.moc"
