// Pixel density at the target: the calculation against worked cases, the
// reading of typed figures, and the tool window beside the main window (its
// menu, following the main window, bad input, languages, units and settings).
#include "uitestfixture.h"

#include "core/density.h"
#include "i18n/toolcaptions.h"
#include "output/chmfile.h"
#include "output/htmlhelp.h"
#include "tools/frmdensity.h"
#include "tools/toolformat.h"
#include "tools/viewside.h"
#include "ui/toolwindows.h"
#include "winsys/inputgate.h"
#include "winsys/picturebox.h"

#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QWindow>

using namespace Density;

namespace {

// Linear search of Resolutions by pixel width; the first entry with that width wins. An unknown
// width ends the whole test run through qFatal rather than returning a sentinel, so a mistyped
// width in a data row cannot slip through as index -1.
int resolutionIndex(int width) {
    for (std::size_t i = 0; i < Resolutions.size(); ++i)
        if (Resolutions[i].width == width) return static_cast<int>(i);
    qFatal("no resolution %d wide", width);
}

// Looks a format up by its exact name, inch mark included (for example "1/2.8\""), and stops the
// run with qFatal when no entry matches.
int formatIndex(const char* name) {
    for (std::size_t i = 0; i < Formats.size(); ++i)
        if (QLatin1String(Formats[i].name) == QLatin1String(name)) return static_cast<int>(i);
    qFatal("no format %s", name);
}

// Sensor width in millimetres of a format's diagonal split at the resolution's aspect:
// diagonal·aw/√(aw²+ah²). At 4:3 a 6 mm diagonal gives 6·4/5 = 4.8 mm, which is the 1/3" width the
// worked rows use.
double sensorWidthOf(int resolution, int format) {
    const auto& r = Resolutions[static_cast<std::size_t>(resolution)];
    return sensorWidthMm(Formats[static_cast<std::size_t>(format)].diagonalMm, r.aspectWidth, r.aspectHeight);
}

// The main window with the pixel-density window opened from its Tools menu.
struct DensityWindow : TestWindow {
    // The tool registry built on the main window. Its density() accessor stays null until the
    // Tools menu item has been triggered.
    ToolWindows* tools;
    // Null until openTool has run. Every tc, out, level, message and cell call dereferences it, so
    // they need an opened tool.
    FrmDensity* tool = nullptr;

    // Passing false leaves the tool unopened, for tests that inspect the menu or the settings file
    // before any tool window exists.
    explicit DensityWindow(bool open = true) : tools(new ToolWindows(*main)) {
        if (open) openTool();
    }
    // Opens the window the way a user does, through the menu action, and then fetches it from the
    // registry. A menu that produced no window stops the run at once instead of failing later on a
    // null tool.
    void openTool() {
        action(*this, "MnuDensity")->trigger();
        tool = tools->density();
        if (!tool) qFatal("the Tools menu opened no window");
    }
    // Looks a control up by object name anywhere under the tool window. A missing name is fatal,
    // so a renamed control shows up as a clear stop rather than a null dereference inside a
    // comparison.
    template <typename T> T* tc(const char* name) const {
        auto* found = tool->findChild<T*>(QLatin1String(name));
        if (!found) qFatal("no tool control named %s", name);
        return found;
    }
    QString out(const char* name) const { return tc<QLineEdit>(name)->text(); }
    QString level() const { return tc<QLabel>("LblLevel")->text(); }
    QString message() const { return tc<QLabel>("LblDensityMessage")->text(); }
    // Table rows are in Level order, so the level's integer value is its row. The column is one of
    // the Column values below. The item must exist, because its text is read without a null check.
    QString cell(Level level, int column) const {
        return tc<QTableWidget>("TblLevels")->item(static_cast<int>(level), column)->text();
    }
    bool following() const { return tc<QCheckBox>("ChkFollow")->isChecked(); }

    // As the user does it: every key goes to the box.
    void type(const char* box, const QString& text) const {
        // Selecting everything and pressing Delete empties the box with a real key event.
        // keyClicks then sends one key per character, so textChanged fires for each intermediate
        // text, such as "1" before "12", just as it does for a user.
        auto* edit = tc<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // setCurrentIndex alone does not emit activated, which Qt emits only on user interaction. The
    // signal is emitted by hand so the tool reacts as it would to a choice made with the mouse.
    void choose(const char* combo, int index) const {
        auto* box = tc<QComboBox>(combo);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void menu(const char* item) const { action(*this, item)->trigger(); }
};

// Table column indices in the order cell() expects: 0 is the level name, 1 its density, 2 the
// farthest distance, 3 the focal length needed, 4 the ground column.
enum Column { ColLevel, ColDensity, ColFarthest, ColFocal, ColGround };

// Holds a magnifier of the main window for the given number of passes.
void holdZoom(DensityWindow& w, int passes) {
    // Each lensCalculated from the main window counts one pass of the held magnifier. On the pass
    // numbered `passes`, a button release is posted to the magnifier, so the hold ends after a
    // fixed number of steps however fast they run.
    auto* zoomIn = w.child<PictureBox>("ImgZoomIn");
    int steps = 0;
    auto watch = QObject::connect(w.main.get(), &FrmMain::lensCalculated, zoomIn, [&] {
        if (++steps == passes)
            QCoreApplication::postEvent(zoomIn, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                                QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                                                                Qt::NoModifier));
    });
    // The checks after the press expect the hold to have run and ended inside this call: the
    // release has been handled and at least `passes` passes were seen. The connection is dropped
    // right away so later lens changes no longer count.
    QTest::mousePress(zoomIn, Qt::LeftButton, {}, QPoint(5, 5));
    QObject::disconnect(watch);
    QVERIFY(!w.state.ButtonHeld);
    QVERIFY(steps >= passes);
}

// Counts what a tool window does: its calculations, changes of the text in
// any of its boxes and paints of its side view.
struct WorkCounter : QObject {
    // Number of recalculated signals the tool emits while a counter exists.
    int calculations = 0;
    // Summed over every QLineEdit in the tool, so a single pass that rewrites three boxes adds
    // three.
    int textChanges = 0;
    int sidePaints = 0;
    // The tool's ViewSide, found by type. The constructor needs one to exist because it installs
    // the event filter on it.
    QWidget* side;
    // Build a counter only after the setup steps, so that their own calculations and repaints are
    // not counted.
    explicit WorkCounter(const DensityWindow& w) : side(w.tool->findChild<ViewSide*>()) {
        connect(w.tool, &FrmDensity::recalculated, this, [this] { ++calculations; });
        for (auto* box : w.tool->findChildren<QLineEdit*>())
            connect(box, &QLineEdit::textChanged, this, [this] { ++textChanges; });
        side->installEventFilter(this);
    }
    // Counts paint events of the side view only. Returning false lets every event, paints
    // included, still reach the view.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == side && event->type() == QEvent::Paint) ++sidePaints;
        return false;
    }
};

} // namespace

// Slots declared in each group run in declaration order. A name ending in _data supplies the rows
// for the test of the same name without the suffix.
class TestDensity : public UiTest {
    Q_OBJECT

private slots:
    // Sets the C locale for the run, so expected texts use '.' as the decimal point.
    // decimalSeparatorIsTheUsers switches to German locally and puts C back afterwards.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The calculation.
    void workedRows_data();
    void workedRows();
    void sensorWidths_data();
    void sensorWidths();
    void dataSheetAngleGivesTheFocal_data();
    void dataSheetAngleGivesTheFocal();
    void levelThresholds_data();
    void levelThresholds();
    void farthestDistanceMeetsItsLevel();
    void typedFigures_data();
    void typedFigures();
    void figuresThatAreNoNumberShowNothing();

    // The tool window.
    void toolsMenuOpensOneOwnedWindow();
    void workedRowsInTheWindow_data();
    void workedRowsInTheWindow();
    void badInputShowsMessageAndNoFigures_data();
    void badInputShowsMessageAndNoFigures();
    void aDataSheetAngleDrivesTheFigures_data();
    void aDataSheetAngleDrivesTheFigures();
    void followsTheMainWindow();
    void decimalSeparatorIsTheUsers();
    void editingStopsFollowing_data();
    void editingStopsFollowing();
    void heldZoomChangesTheDensity();
    void idleWhileHiddenOrNotFollowing_data();
    void idleWhileHiddenOrNotFollowing();
    void repaintsHeldToTheScreenRefresh();
    void unitsFollowTheMainWindow();
    void languageFollowsTheMainWindow_data();
    void languageFollowsTheMainWindow();
    void settingsRoundTrip();
    void badStoredValuesFallBack_data();
    void badStoredValuesFallBack();
    void neverOpenedStoresNothing();
    void blockedOnlyByTheAboutBox();
    void helpNamesWhatTheWindowShows_data();
    void helpNamesWhatTheWindowShows();
};

// ---------------------------------------------------------------- calculation

void TestDensity::workedRows_data() {
    // Each row is a camera and lens at a distance, with the rounded density, the highest level
    // met, and, for the Identify level, the farthest distance and the focal length needed, each to
    // a tenth.
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("focal");
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("density");
    QTest::addColumn<int>("level");
    QTest::addColumn<double>("identifyUpTo");
    QTest::addColumn<double>("identifyNeeds");
    // Worked with the 1/3" sensor width of 4.8 mm: 704·85/(4.8·40) = 311.7, which rounds to 312
    // px/m (Identify). At 250 px/m the lens reaches 704·85/(4.8·250) = 49.87 m. Holding 40 m needs
    // 250·4.8·40/704 = 68.18 mm.
    QTest::newRow("D1, main window's defaults")
        << 704 << "1/3\"" << 85.0 << 40.0 << 312 << int(Level::Identify) << 49.9 << 68.2;
    // 1/2.8" at 16:9 is 5.6304 mm across: 1920·2.8/(5.6304·10) = 95.5, so 95 px/m, which is at
    // least 62.5 (Observe) but below Recognise. Identify reaches 5376/(5.6304·250) = 3.82 m and
    // needs 250·5.6304·10/1920 = 7.33 mm.
    QTest::newRow("1080p wide angle")
        << 1920 << "1/2.8\"" << 2.8 << 10.0 << 95 << int(Level::Observe) << 3.8 << 7.3;
}

void TestDensity::workedRows() {
    QFETCH(int, width);
    QFETCH(QString, format);
    QFETCH(double, focal);
    QFETCH(double, distance);
    QFETCH(int, density);
    QFETCH(int, level);
    QFETCH(double, identifyUpTo);
    QFETCH(double, identifyNeeds);
    const int r = resolutionIndex(width);
    // The sensor width is derived from the named format and the resolution's aspect, exactly as
    // the tool window does, not typed in as a number.
    const Figures f = calculate(width, sensorWidthOf(r, formatIndex(qPrintable(format))), focal, distance);
    // Rounded half away from zero, the way the window shows whole px/m.
    QCOMPARE(std::lround(f.pxPerMetre), density);
    QVERIFY(f.level);
    QCOMPARE(int(*f.level), level);
    const auto& identify = f.levels[std::size_t(Level::Identify)];
    // Rounded to one decimal before the exact comparison, so 49.87 is compared as 49.9.
    QCOMPARE(std::round(identify.farthestM * 10) / 10, identifyUpTo);
    QCOMPARE(std::round(identify.focalNeededMm * 10) / 10, identifyNeeds);
}

void TestDensity::sensorWidths_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("sensorWidth");
    QTest::addColumn<double>("sensorHeight");
    QTest::addColumn<bool>("exact");
    // A 4:3 height names its format; the main window knows its three formats so.
    QTest::addColumn<bool>("knownByHeight");
    // At 4:3 the three formats of the main window give its widths exactly.
    QTest::newRow("1/4\" 4:3") << "1/4\"" << 2592 << 3.6 << 2.7 << true << true;
    QTest::newRow("1/3\" 4:3") << "1/3\"" << 2048 << 4.8 << 3.6 << true << true;
    QTest::newRow("1/2\" 4:3") << "1/2\"" << 4000 << 6.4 << 4.8 << true << true;
    // D1 is shown at 4:3 whatever its pixel count.
    QTest::newRow("1/3\" D1") << "1/3\"" << 704 << 4.8 << 3.6 << true << true;
    QTest::newRow("1/3.6\" 4:3") << "1/3.6\"" << 2592 << 4.0 << 3.0 << true << true;
    // At 16:9 the split goes through √337, so the widths are irrational. These rows set exact to
    // false and compare within 1e-4 mm. A 16 mm diagonal gives 16·16/√337 = 13.9452 mm.
    QTest::newRow("1/2.8\" 16:9") << "1/2.8\"" << 1920 << 5.6304 << 3.1671 << false << false;
    QTest::newRow("1\" 16:9") << "1\"" << 3840 << 13.9452 << 7.8442 << false << false;
    // 2688 x 1520 is a little narrower than 16:9.
    QTest::newRow("1/2.7\" 2688x1520") << "1/2.7\"" << 2688 << 5.8496 << 3.3078 << false << false;
}

void TestDensity::sensorWidths() {
    QFETCH(QString, format);
    QFETCH(int, width);
    QFETCH(double, sensorWidth);
    QFETCH(double, sensorHeight);
    QFETCH(bool, exact);
    QFETCH(bool, knownByHeight);
    const auto& r = Resolutions[std::size_t(resolutionIndex(width))];
    const double diagonal = Formats[std::size_t(formatIndex(qPrintable(format)))].diagonalMm;
    const double w = sensorWidthMm(diagonal, r.aspectWidth, r.aspectHeight);
    const double h = sensorHeightMm(diagonal, r.aspectWidth, r.aspectHeight);
    // Exact rows use QCOMPARE's fuzzy double comparison. The others use an absolute 1e-4 mm margin
    // and print the actual value to six places when they fail.
    if (exact) {
        QCOMPARE(w, sensorWidth);
        QCOMPARE(h, sensorHeight);
    } else {
        QVERIFY2(std::fabs(w - sensorWidth) < 1e-4, qPrintable(QString::number(w, 'f', 6)));
        QVERIFY2(std::fabs(h - sensorHeight) < 1e-4, qPrintable(QString::number(h, 'f', 6)));
    }
    // The main window's heights are 32-bit floats.
    const auto known = formatOfSensorHeight(float(sensorHeight));
    QCOMPARE(known.has_value(), knownByHeight);
    // When a height is recognised, it must map back to the very format the row started from.
    if (known) QCOMPARE(QString(Formats[std::size_t(*known)].name), format);
}

void TestDensity::dataSheetAngleGivesTheFocal_data() {
    QTest::addColumn<double>("sensorWidth");
    QTest::addColumn<double>("angle");
    // At 90° tan(45°) = 1, so the focal length is half the width: 5.630378/2 = 2.815189.
    QTest::addColumn<double>("focal"); // w / (2 tan(angle / 2)), worked by hand
    // 1/2.8" at 16:9: 6.46·16/√337 = 5.630378 mm across; at 90°, half that.
    QTest::newRow("1/2.8\" 16:9 at 90°") << 5.630377970 << 90.0 << 2.815188985;
    // 1/3" at 4:3 is 4.8 mm across: at 60°, 4.8·√3/2; at 1°, 2.4/tan(0.5°).
    QTest::newRow("1/3\" at 60°") << 4.8 << 60.0 << 4.156921938;
    QTest::newRow("1/3\" at 1°") << 4.8 << 1.0 << 275.012760310;
    // 1/2" at 4:3, 6.4 mm across, at 120°: 6.4/(2·√3).
    QTest::newRow("1/2\" at 120°") << 6.4 << 120.0 << 1.847520861;
}

void TestDensity::dataSheetAngleGivesTheFocal() {
    QFETCH(double, sensorWidth);
    QFETCH(double, angle);
    QFETCH(double, focal);
    const double f = focalForAngleMm(sensorWidth, angle);
    // Relative tolerance of 1e-8 of the expected focal length. This stays meaningful from 1.85 mm
    // up to 275 mm.
    QVERIFY2(std::fabs(f - focal) < 1e-8 * focal, qPrintable(QString::number(f, 'g', 12)));
    // The focal length the figures use: the angle's when given, else the lens's own.
    QCOMPARE(focalInUseMm(12.0, sensorWidth, angle), f);
    QCOMPARE(focalInUseMm(12.0, sensorWidth, std::nullopt), 12.0);
}

void TestDensity::levelThresholds_data() {
    QTest::addColumn<double>("density");
    // Each row's density is checked just below or at a boundary: 12.5 Monitor, 25 Detect, 62.5
    // Observe, 250 Identify, 1000 Inspect. Under 12.5 there is no level at all.
    QTest::addColumn<int>("level"); // -1: below Monitor
    QTest::newRow("nothing") << 0.0 << -1;
    QTest::newRow("just below Monitor") << 12.49 << -1;
    QTest::newRow("Monitor") << 12.5 << int(Level::Monitor);
    QTest::newRow("just below Detect") << 24.99 << int(Level::Monitor);
    QTest::newRow("Detect") << 25.0 << int(Level::Detect);
    QTest::newRow("Observe") << 62.5 << int(Level::Observe);
    QTest::newRow("Recognise") << 200.0 << int(Level::Recognise);
    QTest::newRow("Identify") << 250.0 << int(Level::Identify);
    QTest::newRow("just below Inspect") << 999.9 << int(Level::Identify);
    QTest::newRow("Inspect") << 1000.0 << int(Level::Inspect);
    QTest::newRow("far above Inspect") << 1e6 << int(Level::Inspect);
}

void TestDensity::levelThresholds() {
    QFETCH(double, density);
    QFETCH(int, level);
    // highestLevel returns an empty optional below Monitor, which is mapped to -1 to match the
    // data column.
    const auto met = highestLevel(density);
    QCOMPARE(met ? int(*met) : -1, level);
}

// Covers every resolution, every format and four lenses from 2.8 to 750 mm, checking each level in
// turn.
void TestDensity::farthestDistanceMeetsItsLevel() {
    // Where a level ends, its own density is still met and the lens it needs
    // there is the lens in use.
    for (const auto& r : Resolutions) {
        for (const auto& format : Formats) {
            const double width = sensorWidthMm(format.diagonalMm, r.aspectWidth, r.aspectHeight);
            for (double focal : {2.8, 12.0, 85.0, 750.0}) {
                for (int i = 0; i < LevelCount; ++i) {
                    const double needed = levelPxPerMetre(static_cast<Level>(i));
                    // The distance at which this camera gives exactly the level's own density.
                    const double farthest = farthestDistanceM(r.width, width, focal, needed);
                    const auto met = highestLevel(pxPerMetre(r.width, width, focal, farthest));
                    QVERIFY(met);
                    QCOMPARE(int(*met), i);
                    // A target only 0.1 % farther must drop to a lower level or to none. This
                    // shows that the returned distance is the boundary itself, not a point short
                    // of it.
                    QVERIFY(!highestLevel(pxPerMetre(r.width, width, focal, farthest * 1.001)) ||
                            int(*highestLevel(pxPerMetre(r.width, width, focal, farthest * 1.001))) < i);
                    // Inverting at that distance must give the lens back to within one part in
                    // 10^12, so focalNeededMm and farthestDistanceM are consistent inverses.
                    QVERIFY(std::fabs(focalNeededMm(r.width, width, farthest, needed) - focal) <
                            focal * 1e-12);
                }
            }
        }
    }
}

void TestDensity::typedFigures_data() {
    QTest::addColumn<QString>("what"); // focal, metres or feet
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("entry");
    QTest::addColumn<double>("value");
    // The expected value is checked only for Valid rows. Other rows carry 0.0, which is never
    // read.
    const int ok = int(Entry::Valid);
    QTest::newRow("focal") << "focal"
                           << "85" << ok << 85.0;
    QTest::newRow("focal with blanks") << "focal"
                                       << " 2.8 " << ok << 2.8;
    QTest::newRow("focal at the limit") << "focal"
                                        << "3000" << ok << 3000.0;
    QTest::newRow("focal empty") << "focal"
                                 << "" << int(Entry::Missing) << 0.0;
    QTest::newRow("focal blank") << "focal"
                                 << "   " << int(Entry::Missing) << 0.0;
    QTest::newRow("focal words") << "focal"
                                 << "abc" << int(Entry::Missing) << 0.0;
    QTest::newRow("focal with a unit") << "focal"
                                       << "85mm" << int(Entry::Missing) << 0.0;
    // Under the C locale set for the run, a thousands grouping mark makes the text unreadable
    // (Missing), not 1500.
    QTest::newRow("focal grouped") << "focal"
                                   << "1,500" << int(Entry::Missing) << 0.0;
    QTest::newRow("focal infinite") << "focal"
                                    << "1e400" << int(Entry::Missing) << 0.0;
    QTest::newRow("focal nan") << "focal"
                               << "nan" << int(Entry::Missing) << 0.0;
    QTest::newRow("focal zero") << "focal"
                                << "0" << int(Entry::NotPositive) << 0.0;
    QTest::newRow("focal negative") << "focal"
                                    << "-4" << int(Entry::NotPositive) << 0.0;
    QTest::newRow("focal below a tenth") << "focal"
                                         << "0.09" << int(Entry::TooSmall) << 0.0;
    // 1e-320 parses as a positive subnormal and is rejected as below the 0.1 mm floor, not as
    // zero.
    QTest::newRow("focal subnormal") << "focal"
                                     << "1e-320" << int(Entry::TooSmall) << 0.0;
    QTest::newRow("focal absurd") << "focal"
                                  << "3000.01" << int(Entry::TooLarge) << 0.0;
    QTest::newRow("metres") << "metres"
                            << "40" << ok << 40.0;
    QTest::newRow("metres at the limit") << "metres"
                                         << "100000" << ok << 100000.0;
    QTest::newRow("metres absurd") << "metres"
                                   << "100000.5" << int(Entry::TooLarge) << 0.0;
    QTest::newRow("metres zero") << "metres"
                                 << "0" << int(Entry::NotPositive) << 0.0;
    QTest::newRow("metres negative") << "metres"
                                     << "-1" << int(Entry::NotPositive) << 0.0;
    QTest::newRow("metres too near") << "metres"
                                     << "0.005" << int(Entry::TooSmall) << 0.0;
    QTest::newRow("metres words") << "metres"
                                  << "forty" << int(Entry::Missing) << 0.0;
    QTest::newRow("feet") << "feet"
                          << "100" << ok << 30.48;
    // Feet are converted to metres at 0.3048. 328083 ft is 99999.70 m, inside the 100000 m limit,
    // while 328084 ft is 100000.003 m and exceeds it.
    QTest::newRow("feet under 100 km") << "feet"
                                       << "328083" << ok << 328083 * 0.3048;
    QTest::newRow("feet over 100 km") << "feet"
                                      << "328084" << int(Entry::TooLarge) << 0.0;
}

void TestDensity::typedFigures() {
    QFETCH(QString, what);
    QFETCH(QString, text);
    QFETCH(int, entry);
    QFETCH(double, value);
    // The second argument of parseDistance is true when the text is in metres and false when it is
    // in feet. The parsed value is always in metres, as the feet rows show.
    const Parsed p = what == "focal" ? parseFocal(text) : parseDistance(text, what == "metres");
    QCOMPARE(int(p.entry), entry);
    // Compared exactly, so 100 ft must come out as the double 30.48 and not merely close to it.
    if (p.entry == Entry::Valid) QCOMPARE(p.value, value);
}

// Infinite and NaN values must produce an empty string in both unit systems, never a unit such as
// "m" with no number in front of it.
void TestDensity::figuresThatAreNoNumberShowNothing() {
    // Never a bare unit: what is not a number shows as nothing at all.
    for (const double v : {qInf(), -qInf(), qQNaN()}) {
        QCOMPARE(ToolFormat::lengthText(v, "##0.00", true), QString());
        QCOMPARE(ToolFormat::lengthText(v, "##0.00", false), QString());
        QCOMPARE(ToolFormat::densityText(v, "##0", true), QString());
    }
    // A finite value keeps its unit, with two decimals from the "##0.00" pattern.
    QCOMPARE(ToolFormat::lengthText(2.5, "##0.00", true), QString("2.50 m"));
}

// ---------------------------------------------------------------- window

void TestDensity::toolsMenuOpensOneOwnedWindow() {
    // Opened without the tool, so the menu bar and the absence of any window can be checked first.
    DensityWindow w(false);
    QStringList top;
    for (QAction* a : w.main->menuBar()->actions())
        top << a->objectName();
    // The exact order of the top-level menus. The Tools menu sits between Print Screen and Help.
    QCOMPARE(top, QStringList({"MnuSettings", "MnuPresets", "MnuPrintScreen", "MnuTools", "MnuHelp"}));
    w.menu("MnuEnglish");
    QCOMPARE(w.child<QMenu>("MnuTools")->title(), QString("&Tools"));
    QCOMPARE(action(w, "MnuDensity")->text(), QString("&Pixel density…"));
    // Merely building the registry must not create the window. It appears only through the menu
    // item.
    QVERIFY(!w.tools->density());

    // Always enabled, whatever the target.
    w.child<QRadioButton>("OptBuild")->setChecked(true);
    QVERIFY(!action(w, "MnuPresets")->isEnabled());
    QVERIFY(action(w, "MnuTools")->isEnabled() && action(w, "MnuDensity")->isEnabled());
    w.openTool();
    QVERIFY(w.tool->isVisible());
    QCOMPARE(w.tool->objectName(), QString("FrmDensity"));
    QCOMPARE(w.tc<QCheckBox>("ChkFollow")->text(), QString("Follow the main window"));
    // The tool is parented to the main window yet is a top-level window, not modal, with the main
    // window's native window as its transient parent.
    QCOMPARE(w.tool->parentWidget(), w.main.get());
    // Owned: the window system keeps it above the main window and with it.
    QVERIFY(w.tool->windowHandle());
    QCOMPARE(w.tool->windowHandle()->transientParent(), w.main->windowHandle());
    QVERIFY(w.tool->isWindow());
    QCOMPARE(w.tool->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    // Megapixels as a data sheet gives them, to a tenth.
    QCOMPARE(w.tc<QComboBox>("CboResolution")->itemText(DefaultResolution),
             QString("1920 × 1080  (2.1 MP, 16:9)"));

    // A second time raises the same window.
    w.tool->hide();
    w.openTool();
    QCOMPARE(w.tool, w.tools->density());
    QVERIFY(w.tool->isVisible());
    // Exactly one FrmDensity exists under the main window after two openings.
    QCOMPARE(w.main->findChildren<FrmDensity*>().size(), qsizetype(1));
}

void TestDensity::workedRowsInTheWindow_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("format"); // empty: follow the main window's defaults
    QTest::addColumn<QString>("focal");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("density");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("upTo");
    QTest::addColumn<QString>("needs");
    QTest::addColumn<QString>("fieldWidth");
    // An empty format means no choice and no typing, so only the resolution is chosen and the main
    // window's 1/3" camera, 85 mm lens and 40 m distance are used. The field width is 4.8·40/85 =
    // 2.26 m.
    QTest::newRow("D1 at the main window's defaults") << 704 << ""
                                                      << ""
                                                      << "" << true << "312 px/m"
                                                      << "Identify"
                                                      << "49.9 m"
                                                      << "68.2 mm"
                                                      << "2.26 m";
    // The field width is 5.6304·10/2.8 = 20.11 m.
    QTest::newRow("1080p wide angle") << 1920 << "1/2.8\""
                                      << "2.8"
                                      << "10" << true << "95 px/m"
                                      << "Observe"
                                      << "3.8 m"
                                      << "7.3 mm"
                                      << "20.11 m";
    // 32.808399 ft is 10 m, so this is the row above in feet: 95.5·0.3048 = 29 px/ft, 3.82 m =
    // 12.5 ft, and 20.11 m = 65.97 ft. The focal length stays in mm.
    QTest::newRow("1080p wide angle, imperial") << 1920 << "1/2.8\""
                                                << "2.8"
                                                << "32.808399" << false << "29 px/ft"
                                                << "Observe"
                                                << "12.5 ft"
                                                << "7.3 mm"
                                                << "65.97 ft";
    // 704·2.8/(4.8·100) = 4.1 px/m, which is below Monitor's 12.5. Identify reaches only 1.64 m,
    // and holding 100 m needs 250·4.8·100/704 = 170.5 mm.
    QTest::newRow("D1 wide angle far off") << 704 << "1/3\""
                                           << "2.8"
                                           << "100" << true << "4 px/m"
                                           << "below Monitor"
                                           << "1.6 m"
                                           << "170.5 mm"
                                           << "171.43 m";
}

void TestDensity::workedRowsInTheWindow() {
    QFETCH(int, width);
    QFETCH(QString, format);
    QFETCH(QString, focal);
    QFETCH(QString, distance);
    QFETCH(bool, metric);
    QFETCH(QString, density);
    QFETCH(QString, level);
    QFETCH(QString, upTo);
    QFETCH(QString, needs);
    QFETCH(QString, fieldWidth);
    DensityWindow w;
    w.menu("MnuEnglish");
    w.menu(metric ? "MnuMetric" : "MnuImperial");
    w.choose("CboResolution", resolutionIndex(width));
    // Choosing a resolution is checked to leave following on, unlike a format or a typed figure.
    QVERIFY(w.following()); // the main window has no camera: choosing one keeps the following
    // The format is chosen before the boxes are typed, so the later figures use that format's
    // width.
    if (!format.isEmpty()) {
        w.choose("CboFormat", formatIndex(qPrintable(format)));
        w.type("TxtDensityFocal", focal);
        w.type("TxtDensityDistance", distance);
    }
    QCOMPARE(w.out("TxtPixelDensity"), density);
    QCOMPARE(w.level(), level);
    QCOMPARE(w.out("TxtFovWidth"), fieldWidth);
    QCOMPARE(w.cell(Level::Identify, ColFarthest), upTo);
    QCOMPARE(w.cell(Level::Identify, ColFocal), needs);
    // The level thresholds themselves are converted too: 250·0.3048 = 76.2 px/ft and 12.5·0.3048 =
    // 3.8 px/ft.
    QCOMPARE(w.cell(Level::Identify, ColDensity), QString(metric ? "250 px/m" : "76.2 px/ft"));
    QCOMPARE(w.cell(Level::Monitor, ColDensity), QString(metric ? "12.5 px/m" : "3.8 px/ft"));
    QVERIFY(w.message().isEmpty());
}

void TestDensity::badInputShowsMessageAndNoFigures_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<QString>("message");
    QTest::newRow("focal empty") << "TxtDensityFocal"
                                 << "" << true << "Type the focal length in millimetres.";
    QTest::newRow("focal words") << "TxtDensityFocal"
                                 << "long" << true << "Type the focal length in millimetres.";
    QTest::newRow("focal zero") << "TxtDensityFocal"
                                << "0" << true << "The focal length must be above 0 mm.";
    QTest::newRow("focal negative") << "TxtDensityFocal"
                                    << "-8" << true << "The focal length must be above 0 mm.";
    QTest::newRow("focal absurd") << "TxtDensityFocal"
                                  << "3500" << true << "The focal length must be at most 3000 mm.";
    // Once these passed and the field width showed a 300-digit number or a bare unit.
    QTest::newRow("focal tiny") << "TxtDensityFocal"
                                << "1e-300" << true << "The focal length must be at least 0.1 mm.";
    QTest::newRow("focal subnormal") << "TxtDensityFocal"
                                     << "1e-320" << true << "The focal length must be at least 0.1 mm.";
    QTest::newRow("distance empty") << "TxtDensityDistance"
                                    << "" << true << "Type the distance to the target in m.";
    QTest::newRow("distance words, imperial") << "TxtDensityDistance"
                                              << "far" << false << "Type the distance to the target in ft.";
    QTest::newRow("distance zero") << "TxtDensityDistance"
                                   << "0" << true << "The distance must be at least 0.01 m.";
    QTest::newRow("distance negative, imperial") << "TxtDensityDistance"
                                                 << "-3" << false << "The distance must be at least 0.04 ft.";
    QTest::newRow("distance absurd") << "TxtDensityDistance"
                                     << "250000" << true << "The distance must be at most 100 km.";
    QTest::newRow("distance absurd, imperial")
        << "TxtDensityDistance"
        << "400000" << false << "The distance must be at most 328083 ft.";
}

void TestDensity::badInputShowsMessageAndNoFigures() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, metric);
    QFETCH(QString, message);
    DensityWindow w;
    w.menu("MnuEnglish");
    w.menu(metric ? "MnuMetric" : "MnuImperial");
    // Starts from figures that are valid and showing, so emptying them afterwards can only be
    // caused by the bad entry.
    QVERIFY(!w.out("TxtPixelDensity").isEmpty());
    // The box's valid text is kept so it can be typed back at the end.
    const QString good = w.tc<QLineEdit>(qPrintable(box))->text();
    const QString before = w.out("TxtPixelDensity");

    w.type(qPrintable(box), text);
    QCOMPARE(w.message(), message);
    QVERIFY(w.out("TxtPixelDensity").isEmpty());
    QVERIFY(w.out("TxtFovWidth").isEmpty());
    QVERIFY(w.level().isEmpty());
    for (int i = 0; i < LevelCount; ++i) {
        QVERIFY(w.cell(Level(i), ColFarthest).isEmpty());
        QVERIFY(w.cell(Level(i), ColFocal).isEmpty());
        QVERIFY(w.cell(Level(i), ColGround).isEmpty());
    }
    // Nor does the mounting keep figures of the camera it no longer has.
    for (const char* box : {"TxtVerticalAngle", "TxtGroundDistance", "TxtTilt"})
        QVERIFY2(w.out(box).isEmpty(), box);
    for (const char* label : {"LblBlindZone", "LblFarEdge", "LblTargetView", "LblDepth"})
        QVERIFY2(w.tc<QLabel>(label)->text().isEmpty(), label);
    QVERIFY(!w.tc<ViewSide>("ViewSide")->scene().valid);
    // A change elsewhere must not bring back figures from the bad entry.
    w.choose("CboResolution", resolutionIndex(3840));
    QVERIFY(w.out("TxtPixelDensity").isEmpty());

    // Put right, the figures are back, for the camera now chosen.
    w.choose("CboResolution", DefaultResolution);
    w.type(qPrintable(box), good);
    QVERIFY(w.message().isEmpty());
    QCOMPARE(w.out("TxtPixelDensity"), before);
}

void TestDensity::aDataSheetAngleDrivesTheFigures_data() {
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QString>("density"); // empty: no figures
    QTest::addColumn<QString>("fieldWidth");
    QTest::addColumn<QString>("focalInUse"); // the note under the box; empty: none shown
    QTest::addColumn<QString>("message");
    // 1920 × 1080 on 1/2.8" (5.630378 mm across) behind 4 mm, aimed 10 m
    // off: z = 10. A data sheet's A gives 1920/(2·10·tan(A/2)) px/m over
    // 2·10·tan(A/2) m, whatever the lens; none, 1920·4/(5.630378·10) =
    // 136.4 px/m over 14.08 m.
    QTest::newRow("90°") << "90"
                         << "96 px/m"
                         << "20.00 m"
                         << "; figures use 2.82 mm"
                         << "";
    QTest::newRow("60°") << "60"
                         << "166 px/m"
                         << "11.55 m"
                         << "; figures use 4.88 mm"
                         << "";
    QTest::newRow("none") << ""
                          << "136 px/m"
                          << "14.08 m"
                          << ""
                          << "";
    // The same message covers 0, 180 and text that is no number. An empty angle box is accepted
    // and means the lens figure is used.
    const char* outside = "The data-sheet angle must lie from 1° to 179°, or be left empty.";
    QTest::newRow("0°") << "0"
                        << ""
                        << ""
                        << "" << outside;
    QTest::newRow("180°") << "180"
                          << ""
                          << ""
                          << "" << outside;
    QTest::newRow("words") << "wide"
                           << ""
                           << ""
                           << "" << outside;
}

void TestDensity::aDataSheetAngleDrivesTheFigures() {
    QFETCH(QString, angle);
    QFETCH(QString, density);
    QFETCH(QString, fieldWidth);
    QFETCH(QString, focalInUse);
    QFETCH(QString, message);
    DensityWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    w.choose("CboResolution", resolutionIndex(1920));
    w.choose("CboFormat", formatIndex("1/2.8\""));
    w.type("TxtDensityFocal", "4");
    w.type("TxtDensityDistance", "10");
    // "45" goes in first so that the box always holds something before the row's text. That makes
    // the empty "none" row a real deletion by the user.
    w.type("TxtDataSheetHfov", "45");
    w.type("TxtDataSheetHfov", angle);
    QCOMPARE(w.message(), message);
    QCOMPARE(w.out("TxtPixelDensity"), density);
    QCOMPARE(w.out("TxtFovWidth"), fieldWidth);
    auto* note = w.tc<QLabel>("LblFocalInUse");
    // isVisibleTo(tool) checks the label's own visibility state, even if the tool window itself
    // were not on screen.
    QCOMPARE(note->isVisibleTo(w.tool), !focalInUse.isEmpty());
    QCOMPARE(note->text(), focalInUse);
    // The lens stays as typed, and a camera added to a site takes the angle.
    QCOMPARE(w.out("TxtDensityFocal"), QString("4"));
    // A camera for a site exists only while the entries are valid. It keeps the typed 4 mm and
    // carries the angle separately, and only when one was typed.
    const auto camera = w.tool->siteCamera();
    QCOMPARE(camera.has_value(), message.isEmpty());
    if (camera) {
        QCOMPARE(camera->focalMm, 4.0);
        QCOMPARE(camera->hfovDeg.has_value(), !angle.isEmpty());
        if (camera->hfovDeg) QCOMPARE(*camera->hfovDeg, angle.toDouble());
    }
    // Followed again, the main window's lens comes without the angle, which
    // was another lens's.
    QVERIFY(!w.following());
    w.tc<QCheckBox>("ChkFollow")->setChecked(true);
    QCOMPARE(w.out("TxtDensityFocal"), QString("85"));
    QCOMPARE(w.out("TxtDataSheetHfov"), QString());
    QVERIFY(w.message().isEmpty());
}

void TestDensity::followsTheMainWindow() {
    DensityWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    // A freshly opened tool follows by default and shows the main window's 1/3" sensor, 85 mm lens
    // and 40 m distance.
    QVERIFY(w.following());
    auto* format = w.tc<QComboBox>("CboFormat");
    QCOMPARE(format->currentIndex(), formatIndex("1/3\""));
    QCOMPARE(w.out("TxtDensityFocal"), QString("85"));
    QCOMPARE(w.out("TxtDensityDistance"), QString("40"));

    // Each of the main window's inputs reaches the tool at once.
    w.child<QRadioButton>("Opt50")->click();
    QCOMPARE(format->currentIndex(), formatIndex("1/2\""));
    // The 8 mm diagonal shared out at 16:9.
    QCOMPARE(w.tc<QLabel>("LblSensorSize")->text(), QString("6.97 × 3.92 mm, 16:9 on 1/2\""));
    QCOMPARE(w.out("TxtDensityFocal"), QString("113"));
    w.child<QRadioButton>("Opt25")->click();
    QCOMPARE(format->currentIndex(), formatIndex("1/4\""));
    QCOMPARE(w.out("TxtDensityFocal"), QString("64"));
    // The scrollbar counts tenths of a metre, so 100 is 10 m and 700 is 70 m.
    w.child<QScrollBar>("HsbDistance")->setValue(100); // 10 m
    QCOMPARE(w.out("TxtDensityDistance"), QString("10"));
    QCOMPARE(w.out("TxtDensityFocal"), QString("16")); // 15.88 mm, which the main window makes 16
    w.menu("MnuRecognition");
    QCOMPARE(w.out("TxtDensityFocal"), QString("7.94")); // below 10 mm it keeps its decimals

    // The figures are those of the main window's lens as it stands.
    const double width = sensorWidthOf(DefaultResolution, formatIndex("1/4\""));
    const double density = pxPerMetre(1920, width, w.state.FocalLength, 10.0);
    QCOMPARE(w.out("TxtPixelDensity"), QString::number(std::lround(density)) + " px/m");
}

void TestDensity::decimalSeparatorIsTheUsers() {
    // Under German conventions ',' is the decimal mark and '.' groups thousands. The guard puts
    // the C locale back even when a comparison returns early.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    DensityWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    w.menu("MnuRecognition");
    w.child<QRadioButton>("Opt25")->click();
    w.child<QScrollBar>("HsbDistance")->setValue(100);
    QCOMPARE(w.out("TxtDensityFocal"), QString("7,94"));
    // 1/4" at 16:9 is 4.5·16/√337 = 3.92 mm across. At 10 m with a 7.94 mm lens that is
    // 3.92·10/7.94 = 4.94 m, written with a comma.
    QCOMPARE(w.out("TxtFovWidth"), QString("4,94 m"));

    w.choose("CboFormat", formatIndex("1/2.8\""));
    // Same camera, lens and 10 m distance as the 1080p row of workedRows, so the density must
    // again be 95.
    w.type("TxtDensityFocal", "2,8");
    QCOMPARE(w.out("TxtPixelDensity"), QString("95 px/m"));
    QCOMPARE(w.cell(Level::Identify, ColFarthest), QString("3,8 m"));
    QCOMPARE(w.cell(Level::Monitor, ColDensity), QString("12,5 px/m"));
    // The point is this locale's thousands mark: "2.8" is no focal length here.
    w.type("TxtDensityFocal", "2.8");
    QCOMPARE(w.message(), QString("Type the focal length in millimetres."));
    QVERIFY(w.out("TxtPixelDensity").isEmpty());
}

void TestDensity::editingStopsFollowing_data() {
    QTest::addColumn<QString>("edit");
    QTest::newRow("focal") << "TxtDensityFocal";
    QTest::newRow("distance") << "TxtDensityDistance";
    QTest::newRow("format") << "CboFormat";
}

void TestDensity::editingStopsFollowing() {
    QFETCH(QString, edit);
    DensityWindow w;
    w.menu("MnuMetric");
    // The format combo is driven through choose, and both boxes through typing. Any one of these
    // edits must turn following off.
    if (edit == "CboFormat")
        w.choose("CboFormat", formatIndex("1/2.8\""));
    else
        w.type(qPrintable(edit), "12");
    QVERIFY(!w.following());
    const QString focal = w.out("TxtDensityFocal");
    const QString distance = w.out("TxtDensityDistance");
    const int format = w.tc<QComboBox>("CboFormat")->currentIndex();
    const QString density = w.out("TxtPixelDensity");

    // The main window goes on without it.
    w.child<QRadioButton>("Opt50")->click();
    // The main window moves to 1/2" and 70 m, which must change nothing in the tool while it is
    // not following.
    w.child<QScrollBar>("HsbDistance")->setValue(700);
    QCOMPARE(w.out("TxtDensityFocal"), focal);
    QCOMPARE(w.out("TxtDensityDistance"), distance);
    QCOMPARE(w.tc<QComboBox>("CboFormat")->currentIndex(), format);
    QCOMPARE(w.out("TxtPixelDensity"), density);

    // Ticked again, it takes up the main window's figures at once.
    w.tc<QCheckBox>("ChkFollow")->click();
    QVERIFY(w.following());
    QCOMPARE(w.tc<QComboBox>("CboFormat")->currentIndex(), formatIndex("1/2\""));
    QCOMPARE(w.out("TxtDensityDistance"), QString("70"));
    // A single tick of the box brings the main window's format, its 70 m distance and its
    // recomputed lens (198 mm) all at once.
    QCOMPARE(w.out("TxtDensityFocal"), QString("198"));
}

void TestDensity::heldZoomChangesTheDensity() {
    DensityWindow w;
    w.menu("MnuMetric");
    const QString start = w.out("TxtPixelDensity");
    auto* zoomIn = w.child<PictureBox>("ImgZoomIn");
    // Every step of the held button reaches the tool window before the next;
    // the release is posted after a number of steps, whatever their pace.
    int steps = 0;
    QStringList shown;
    bool consistent = true;
    auto watch = connect(w.main.get(), &FrmMain::lensCalculated, w.tool, [&] {
        ++steps;
        shown << w.out("TxtPixelDensity");
        const double width = sensorWidthOf(DefaultResolution, formatIndex("1/3\""));
        const long expected = std::lround(pxPerMetre(1920, width, w.state.FocalLength, w.state.Distance));
        consistent = consistent && shown.last() == QString::number(expected) + " px/m";
        // The release is posted from inside the 300th pass and handled afterwards, which is why
        // steps is only required to be at least 300.
        if (steps == 300) {
            QCoreApplication::postEvent(zoomIn, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5),
                                                                QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                                                                Qt::NoModifier));
        }
    });
    QTest::mousePress(zoomIn, Qt::LeftButton, {}, QPoint(5, 5));
    disconnect(watch);
    QVERIFY(!w.state.ButtonHeld);
    QVERIFY(steps >= 300);
    QVERIFY(consistent);
    // The first pass still shows the starting figure before any zoom step has taken effect.
    QCOMPARE(shown.first(), start);
    shown.removeDuplicates();
    // At least three distinct densities must appear, so the figure moves along the way instead of
    // jumping only at the end.
    QVERIFY2(shown.size() >= 3, qPrintable(shown.join(", "))); // several figures on the way
    // The leading number is compared as an integer: zooming in must leave a higher density than at
    // the start.
    QVERIFY(w.out("TxtPixelDensity").section(' ', 0, 0).toInt() > start.section(' ', 0, 0).toInt());
}

void TestDensity::idleWhileHiddenOrNotFollowing_data() {
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("follow");
    // Each row puts the tool out of sight, or stops it following, or both, before the main
    // window's lens changes.
    QTest::addColumn<bool>("unitsChange"); // to imperial while it is out of sight
    QTest::newRow("hidden, following") << true << true << false;
    QTest::newRow("hidden, following, units changed") << true << true << true;
    QTest::newRow("hidden, not following, units changed") << true << false << true;
    QTest::newRow("shown, not following") << false << false << false;
}

void TestDensity::idleWhileHiddenOrNotFollowing() {
    QFETCH(bool, hidden);
    QFETCH(bool, follow);
    QFETCH(bool, unitsChange);
    DensityWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    // Waits until the tool is on screen, so that hiding it later really takes a shown window out
    // of view.
    QVERIFY(QTest::qWaitForWindowExposed(w.tool));
    if (!follow) w.tc<QCheckBox>("ChkFollow")->click();
    QCOMPARE(w.following(), follow);
    // What it shows without following: its own camera, lens and distance.
    const double ownFocal = 85.0, ownDistance = 40.0;
    if (hidden) w.tool->hide();
    if (unitsChange) w.menu("MnuImperial");
    // Lets the hide and the unit change settle before counting begins, so their own work is not
    // counted.
    QCoreApplication::processEvents();

    const float startFocal = w.state.FocalLength;
    WorkCounter work(w);
    // 200 passes of the held magnifier must cause no calculation, no text change and no side-view
    // paint in the tool.
    holdZoom(w, 200);
    QVERIFY(w.state.FocalLength != startFocal); // the main window has moved on
    QCoreApplication::processEvents();
    QCOMPARE(work.calculations, 0);
    QCOMPARE(work.textChanges, 0);
    QCOMPARE(work.sidePaints, 0);

    // Seen again, it shows what it would have shown all along.
    if (hidden) w.menu("MnuDensity");
    QVERIFY(w.tool->isVisible());
    const bool metric = !unitsChange;
    const double focal = follow ? w.state.FocalLength : ownFocal;
    const double distance = follow ? w.state.Distance : ownDistance;
    const Figures f =
        calculate(1920, sensorWidthOf(DefaultResolution, formatIndex("1/3\"")), focal, distance);
    // Following, the boxes show the main window's current figures. Not following, they show 85 and
    // 40. The distance is in feet if the units changed while the tool was out of view.
    QCOMPARE(w.out("TxtDensityFocal"), ToolFormat::trimmed(focal, "##0.00"));
    QCOMPARE(w.out("TxtDensityDistance"),
             ToolFormat::trimmed(metric ? distance : distance / MetresPerFoot, "##0.00"));
    QCOMPARE(w.out("TxtPixelDensity"), ToolFormat::densityText(f.pxPerMetre, "##0", metric));
    QCOMPARE(w.out("TxtFovWidth"), ToolFormat::lengthText(f.fieldWidthM, "##0.00", metric));
    QVERIFY(w.tc<QLabel>("LblDensityDistance")->text().endsWith(metric ? "(m):" : "(ft):"));
    // The side view's scene must also carry the unit system in force, not the one from before
    // hiding.
    QCOMPARE(w.tool->findChild<ViewSide*>()->scene().metric, metric);
}

void TestDensity::repaintsHeldToTheScreenRefresh() {
    DensityWindow w;
    // A lens below 10 mm keeps its decimals: the side view changes with every pass.
    w.child<QRadioButton>("Opt25")->click();
    w.child<QScrollBar>("HsbDistance")->setValue(100);
    w.menu("MnuRecognition");
    QCOMPARE(w.out("TxtDensityFocal"), QString("7.94"));
    QVERIFY(QTest::qWaitForWindowExposed(w.tool));
    QCoreApplication::processEvents();
    WorkCounter work(w);
    QElapsedTimer held;
    held.start();
    holdZoom(w, 300);
    // Nanoseconds converted to milliseconds for the bound below.
    const double elapsedMs = held.nsecsElapsed() / 1e6;
    // The side view changes with every pass, but is painted at most once a
    // refresh, the first at once: however long the passes took.
    const QScreen* screen = w.tool->screen();
    // The screen's refresh rate sets the frame length, with 60 Hz (16.7 ms) assumed when none is
    // reported. For example, 300 passes lasting 500 ms at 60 Hz allow at most 500/16.7 + 1 = 31
    // paints.
    const double frameMs = 1000.0 / (screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0);
    QVERIFY(work.calculations >= 300);
    QVERIFY(work.sidePaints >= 1);
    QVERIFY2(work.sidePaints <= elapsedMs / frameMs + 1,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(work.sidePaints).arg(elapsedMs)));
}

void TestDensity::unitsFollowTheMainWindow() {
    DensityWindow w;
    w.menu("MnuEnglish");
    w.menu("MnuMetric");
    // D1 gives the 312 px/m of the worked row, which then turns into 95 px/ft.
    w.choose("CboResolution", resolutionIndex(704));
    QCOMPARE(w.tc<QLabel>("LblDensityDistance")->text(), QString("&Distance, line of sight (m):"));
    QCOMPARE(w.out("TxtPixelDensity"), QString("312 px/m"));

    w.menu("MnuImperial");
    QCOMPARE(w.tc<QLabel>("LblDensityDistance")->text(), QString("&Distance, line of sight (ft):"));
    // 40 m is 131.23 ft, 2.26 m is 7.41 ft, and the Identify range of 49.87 m is 163.6 ft. The
    // level stays Identify, because only the units change.
    QCOMPARE(w.out("TxtDensityDistance"), QString("131.23"));
    QCOMPARE(w.out("TxtPixelDensity"), QString("95 px/ft"));
    QCOMPARE(w.out("TxtFovWidth"), QString("7.41 ft"));
    QCOMPARE(w.cell(Level::Identify, ColFarthest), QString("163.6 ft"));
    QCOMPARE(w.level(), QString("Identify"));

    // A typed distance is converted, not reread in the new unit.
    w.type("TxtDensityDistance", "100");
    QVERIFY(!w.following());
    w.menu("MnuMetric");
    QCOMPARE(w.out("TxtDensityDistance"), QString("30.48"));
    w.menu("MnuImperial");
    QCOMPARE(w.out("TxtDensityDistance"), QString("100"));

    // Something that is not a distance stays as typed, with its message in the new unit.
    w.type("TxtDensityDistance", "x");
    w.menu("MnuMetric");
    QCOMPARE(w.out("TxtDensityDistance"), QString("x"));
    QCOMPARE(w.message(), QString("Type the distance to the target in m."));
}

void TestDensity::languageFollowsTheMainWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("identify");
    // One row per language. Its menu item is "Mnu" followed by the language's name, and it expects
    // that language's name for Identify.
    for (int i = 0; i < LanguageCount; ++i) {
        const auto language = static_cast<Language>(i);
        const QString item = "Mnu" + LanguageName(language);
        QTest::newRow(qPrintable(LanguageName(language)))
            << item << i << LevelName(Level::Identify, language);
    }
}

void TestDensity::languageFollowsTheMainWindow() {
    QFETCH(QString, item);
    QFETCH(int, language);
    QFETCH(QString, identify);
    DensityWindow w;
    w.menu("MnuMetric");
    w.choose("CboResolution", resolutionIndex(704));
    w.menu(qPrintable(item));
    const auto lang = static_cast<Language>(language);
    QCOMPARE(w.tool->windowTitle(), ToolCaptionText(ToolCaption::FrmDensity, lang));
    QCOMPARE(w.level(), identify);
    QCOMPARE(w.cell(Level::Inspect, ColLevel), LevelName(Level::Inspect, lang));
    QCOMPARE(w.child<QMenu>("MnuTools")->title(), ToolCaptionText(ToolCaption::MnuTools, lang));
    // The extra menu leaves room on the menu bar for every menu, Help included.
    QMenuBar* bar = w.main->menuBar();
    for (QAction* menu : bar->actions()) {
        const QRect place = bar->actionGeometry(menu);
        QVERIFY2(!place.isEmpty() && place.right() < bar->width(), qPrintable(menu->objectName()));
    }
    QCOMPARE(action(w, "MnuDensity")->text(), ToolCaptionText(ToolCaption::MnuDensity, lang));
    QCOMPARE(w.tc<QCheckBox>("ChkFollow")->text(), ToolCaptionText(ToolCaption::ChkFollow, lang));

    // Every control has a name for screen readers, in the language in force,
    // and a result says what its number is.
    const QString pixelDensity = AccessibleText(ToolCaptionText(ToolCaption::LblPixelDensity, lang));
    QCOMPARE(w.tc<QWidget>("TxtPixelDensity")->accessibleName(), pixelDensity);
    QVERIFY(!pixelDensity.contains('&') && !pixelDensity.endsWith(':'));
    for (const char* name :
         {"CboResolution", "CboFormat", "LblSensorSize", "TxtDensityFocal", "TxtDensityDistance", "ChkFollow",
          "TxtPixelDensity", "LblLevel", "TxtFovWidth", "TblLevels"})
        QVERIFY2(!w.tc<QWidget>(name)->accessibleName().isEmpty(), name);

    // In every language the window's least size fits a 1366 x 768 screen at
    // scale 1 and a 1920 x 1080 one at 1.5 (1280 x 720), with room for a
    // title bar and a panel.
    const QSize least = w.tool->minimumSizeHint().expandedTo(w.tool->minimumSize());
    QVERIFY2(least.width() <= 1280 - 20 && least.height() <= 720 - 60,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    // It can be made larger, and the side view takes the height it is given.
    QVERIFY(w.tool->maximumHeight() > least.height());
    const int viewBefore = w.tc<QWidget>("ViewSide")->height();
    w.tool->resize(w.tool->width(), w.tool->height() + 200);
    // qWait lets the resize and the layout run before the side view's height is read again.
    QTest::qWait(1);
    QVERIFY(w.tc<QWidget>("ViewSide")->height() > viewBefore);

    // Names no language of the table knows give English in the tool.
    w.state.CurrentLanguage = "Svenska";
    w.tool->applyLanguage();
    QCOMPARE(w.level(), QString("Identify"));
}

void TestDensity::settingsRoundTrip() {
    {
        // Choosing a format stops following, so following is stored as off.
        DensityWindow w;
        w.choose("CboResolution", resolutionIndex(2688));
        w.choose("CboFormat", formatIndex("1/1.8\""));
        QVERIFY(!w.following());
        // Closing the main window writes the settings. The settings file is read back only after
        // this window has gone out of scope.
        w.main->close();
    }
    QSettings file(SettingsFile(), QSettings::IniFormat);
    // The resolution is stored as width x height, and the format without its inch mark.
    QCOMPARE(file.value("DENSITY/Resolution").toString(), QString("2688x1520"));
    QCOMPARE(file.value("DENSITY/Format").toString(), QString("1/1.8"));
    QCOMPARE(file.value("DENSITY/Follow").toString(), QString("False"));
    // The main window's own keys are untouched by the new section.
    QCOMPARE(file.childGroups(), QStringList({"DENSITY", "STARTUP"}));
    QCOMPARE(file.value("STARTUP/Language").toString(), QString("Espanol"));

    // A new window reads the same file, so the choices made above must come back.
    DensityWindow again;
    QCOMPARE(again.tc<QComboBox>("CboResolution")->currentIndex(), resolutionIndex(2688));
    QCOMPARE(again.tc<QComboBox>("CboFormat")->currentIndex(), formatIndex("1/1.8\""));
    QVERIFY(!again.following());
    // Not following, it still starts from the main window's lens and distance.
    QCOMPARE(again.out("TxtDensityFocal"), QString("85"));
    QVERIFY(!again.out("TxtPixelDensity").isEmpty());
}

void TestDensity::badStoredValuesFallBack_data() {
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<bool>("follow");
    // Not following, the format shown is the one read from the file.
    QTest::newRow("words") << QByteArray("Resolution=big\nFormat=small\nFollow=False\n") << false;
    QTest::newRow("near misses") << QByteArray("Resolution=1920x1081\nFormat=1/2.85\nFollow=0\n") << false;
    QTest::newRow("with units") << QByteArray("Resolution=1280x720px\nFormat=1/2 in\nFollow=False\n")
                                << false;
    QTest::newRow("empty") << QByteArray("Resolution=\nFormat=\nFollow=\n") << true;
    QTest::newRow("lists") << QByteArray("Resolution=1920,1080\nFormat=1/3,1/2\nFollow=no,yes\n") << true;
    QTest::newRow("odd bytes") << QByteArray("Resolution=\xff\xfe\nFormat=\x01\nFollow=\x02\n") << true;
}

void TestDensity::badStoredValuesFallBack() {
    QFETCH(QByteArray, section);
    QFETCH(bool, follow);
    // The STARTUP keys fix metric units and English, so that only the DENSITY section varies
    // between rows.
    WriteSettingsFile("[STARTUP]\nMetric=True\nLanguage=English\n[DENSITY]\n" + section);
    DensityWindow w;
    // Switching the main window to 1/2" makes a followed format distinguishable from
    // DefaultFormat.
    w.child<QRadioButton>("Opt50")->click(); // so that a followed format differs from the default
    QCOMPARE(w.tc<QComboBox>("CboResolution")->currentIndex(), DefaultResolution);
    QCOMPARE(w.following(), follow);
    QCOMPARE(w.tc<QComboBox>("CboFormat")->currentIndex(), follow ? formatIndex("1/2\"") : DefaultFormat);
    // Unreadable stored values must never leave the window empty or showing a message.
    QVERIFY(!w.out("TxtPixelDensity").isEmpty());
    QVERIFY(w.message().isEmpty());
}

void TestDensity::neverOpenedStoresNothing() {
    WriteSettingsFile("[DENSITY]\nResolution=704x576\nFormat=1\nFollow=False\n");
    {
        // The tool is never opened before close, so the DENSITY keys written above must survive
        // unchanged.
        DensityWindow w(false);
        w.main->close();
    }
    QSettings file(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value("DENSITY/Resolution").toString(), QString("704x576"));
    QCOMPARE(file.value("DENSITY/Format").toString(), QString("1"));
    DensityWindow again;
    QCOMPARE(again.tc<QComboBox>("CboResolution")->currentIndex(), resolutionIndex(704));
    // "704x576" is read as D1, and "1" as the 1" format.
    QCOMPARE(again.tc<QComboBox>("CboFormat")->currentIndex(), formatIndex("1\""));
}

void TestDensity::blockedOnlyByTheAboutBox() {
    DensityWindow w;
    w.menu("MnuMetric");
    w.type("TxtDensityFocal", "50");
    QCOMPARE(w.out("TxtDensityFocal"), QString("50"));

    auto* follow = w.tc<QCheckBox>("ChkFollow");
    // Half the check indicator's width plus one pixel, at mid height: a click there falls on the
    // box itself.
    const QPoint box(follow->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1, follow->height() / 2);

    // While the About box is shown, neither typing nor a click on the box may change anything in
    // the tool.
    w.menu("MnuAbout");
    QVERIFY(w.about->isVisible());
    w.type("TxtDensityFocal", "60");
    QCOMPARE(w.out("TxtDensityFocal"), QString("50"));
    QTest::mouseClick(follow, Qt::LeftButton, {}, box);
    QVERIFY(!w.following());

    // Once the About box is closed, the same typing and click take effect: following back on
    // restores 85 mm.
    w.about->findChild<QPushButton*>("OKButton")->click();
    w.type("TxtDensityFocal", "60");
    QCOMPARE(w.out("TxtDensityFocal"), QString("60"));
    QTest::mouseClick(follow, Qt::LeftButton, {}, box);
    QVERIFY(w.following());
    QCOMPARE(w.out("TxtDensityFocal"), QString("85"));

    // The main window's own pauses (the clipboard copy) leave it free.
    bool typedDuringPause = false;
    QTimer::singleShot(100, w.tool, [&] {
        w.type("TxtDensityFocal", "70");
        typedDuringPause = w.out("TxtDensityFocal") == "70" && !w.following();
    });
    w.main->Pause(1);
    QVERIFY(typedDuringPause);
}

void TestDensity::helpNamesWhatTheWindowShows_data() {
    QTest::addColumn<qint16>("code");
    QTest::addColumn<int>("language");
    // Each help file code is paired with the language whose captions its topic must contain.
    QTest::newRow("english") << HelpLanguage::English << int(Language::English);
    QTest::newRow("italian") << HelpLanguage::Italian << int(Language::Italiano);
}

// A reader looks up the words the tool window shows: its topic in each help
// file names them as the window writes them in that language.
void TestDensity::helpNamesWhatTheWindowShows() {
    QFETCH(qint16, code);
    QFETCH(int, language);
    const auto lang = static_cast<Language>(language);
    // Opens the help file for the code and reads its density topic. Both the open and the read
    // must succeed before the text is examined.
    ChmFile file;
    QVERIFY(file.open(HelpFilePath(code)));
    const auto html = file.read(QStringLiteral("/density.htm"));
    QVERIFY(html);
    QTextDocument topic;
    topic.setHtml(DecodeHelpText(*html));
    // Whitespace is collapsed, so words split over lines in the HTML still match. The captions are
    // simplified the same way further on.
    const QString text = topic.toPlainText().simplified();
    QStringList words;
    // The camera, the figures at the target and the table of levels.
    for (ToolCaption caption :
         {ToolCaption::MnuTools,         ToolCaption::MnuDensity,      ToolCaption::FrmDensity,
          ToolCaption::FraCamera,        ToolCaption::LblResolution,   ToolCaption::LblFormat,
          ToolCaption::LblDensityFocal,  ToolCaption::ChkFollow,       ToolCaption::FraResults,
          ToolCaption::LblDataSheetHfov, ToolCaption::LblPixelDensity, ToolCaption::LblLevelCaption,
          ToolCaption::LblFovWidth,      ToolCaption::LblDepthCaption, ToolCaption::ColLevel,
          ToolCaption::ColLevel,         ToolCaption::ColDensity,      ToolCaption::ColFarthest,
          ToolCaption::ColFocalNeeded,   ToolCaption::ColZone,         ToolCaption::ZoneNever,
          ToolCaption::AnyDistance})
        words << AccessibleText(ToolCaptionText(caption, lang));
    // The mounting and the side view.
    for (ToolCaption caption :
         {ToolCaption::FraMounting, ToolCaption::ChkAim, ToolCaption::LblTilt, ToolCaption::LblVerticalAngle,
          ToolCaption::LblGroundDistance, ToolCaption::LblBlindZoneCaption, ToolCaption::LblFarEdgeCaption,
          ToolCaption::LblTargetViewCaption, ToolCaption::HorizonInView, ToolCaption::TargetInView,
          ToolCaption::TargetOutOfView, ToolCaption::PlaneOutOfView, ToolCaption::MsgTargetBehind,
          ToolCaption::FraSideView, ToolCaption::BlindZoneMark, ToolCaption::BtnCopySideView})
        words << AccessibleText(ToolCaptionText(caption, lang));
    // Captions with a figure in them, named with the figure left out or in metres; a
    // heading the window breaks over two lines reads as one.
    for (ToolCaption caption :
         {ToolCaption::LblDensityDistance, ToolCaption::LblCameraHeight, ToolCaption::LblTargetHeight})
        words << AccessibleText(ToolCaptionText(caption, lang).arg(QStringLiteral("m")));
    // These captions take a figure argument. Passing an empty one and trimming leaves the words
    // around the figure.
    for (ToolCaption caption : {ToolCaption::DepthFromSight, ToolCaption::ZoneUpTo,
                                ToolCaption::ZoneToFarEdge, ToolCaption::LblHeightsStretched})
        words << ToolCaptionText(caption, lang).arg(QString()).trimmed();
    // The sensor size of the worked example, written with the help's own decimal separator.
    const QString point = lang == Language::Italiano ? QStringLiteral(",") : QStringLiteral(".");
    words << ToolCaptionText(ToolCaption::LblSensorSize, lang)
                 .arg(QStringLiteral("5") + point + QStringLiteral("63"),
                      QStringLiteral("3") + point + QStringLiteral("17"), QStringLiteral("16:9"),
                      QStringLiteral("1/2.8\""));
    for (QString& word : words)
        word = word.simplified();
    // Every level name in the language must also appear in the topic.
    for (int i = 0; i < LevelCount; ++i)
        words << LevelName(Level(i), lang);
    for (const QString& word : words)
        QVERIFY2(text.contains(word), qPrintable(word));
    // The worked examples of the 1080p camera, with their figures: aimed, and
    // with a typed tilt where the depth along the axis, not the line of sight, sets the density.
    for (const char* figure : {"95 px/m", "29 px/ft", "12,5 ft", "12.5 ft", "7.52 m", "7,52 m", "127 px/m",
                               "119 px/m", "157.4 m", "157,4 m"}) {
        // Each figure is listed in both decimal styles. The one using the other language's
        // separator is skipped, so each language is checked only against its own style.
        if (QString(figure).contains(lang == Language::Italiano ? '.' : ',')) continue;
        QVERIFY2(text.contains(figure), figure);
    }
}

// The test class is declared with Q_OBJECT in this .cpp file, so its meta-object code comes from
// the .moc file included below.
PELLORA_UI_TEST_MAIN(TestDensity)
#include "test_density.moc"
