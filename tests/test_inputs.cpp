// The inputs (distance, multipliers, Extended Range, sensor, target), the
// presets, guideline modes and units, and the Help and About menu items.
#include "uitestfixture.h"

#include "core/lenserror.h"
#include "output/frmabout.h"
#include "output/helpwindow.h"
#include "ui/osversion.h"
#include "ui/startup.h"
#include "winsys/captionfit.h"
#include "winsys/inputgate.h"
#include "winsys/maker.h"
#include "winsys/picturebox.h"
#include "winsys/settings.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>

namespace {

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Urls in the order the desktop was asked to open them; the links test compares the whole
    // list, so both order and repeats count.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name "open" given to setUrlHandler, so renaming it
    // breaks the link test.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

namespace {
// Thirty spaces that sit between the program name and the bracketed mode tag in the main window
// title.
const QString Spaces30(30, QLatin1Char(' '));
} // namespace

// Each test builds its own TestWindow, so no state passes from one test to the next.
class TestInputs : public UiTest {
    Q_OBJECT

private slots:
    void metricSnapping_data();
    void metricSnapping();
    void imperialIsNotSnapped_data();
    void imperialIsNotSnapped();
    void cameraMarkerIgnoresMultiplier_data();
    void cameraMarkerIgnoresMultiplier();
    void extendedRange();
    void clearingExtendedRangeRestoresDefaults();
    void targets_data();
    void targets();
    void sensorFormats_data();
    void sensorFormats();
    void presets_data();
    void presets();
    void presetKeepsHorizontalPosition();
    void switchingModeResetsInputs();
    void units();
    void helpMenuOpensFileOfLanguage_data();
    void helpMenuOpensFileOfLanguage();
    void aboutBox();
    void linksOpenTheMakersAddresses();
};

void TestInputs::metricSnapping_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("snapped");
    // The bar moves in tenths of a metre and snaps to the nearest multiple of 5. For example, 13
    // becomes 15, the stored distance is 15 / 10 = 1.5 m, and 998 rounds up to 1000.
    QTest::newRow("12 to 10") << 12 << 10;
    QTest::newRow("13 to 15") << 13 << 15;
    QTest::newRow("998 to 1000") << 998 << 1000;
    QTest::newRow("402 to 400") << 402 << 400;
}
void TestInputs::metricSnapping() {
    QFETCH(int, value);
    QFETCH(int, snapped);
    TestWindow w;
    w.main->MnuMetric_Click();
    auto* bar = w.child<QScrollBar>("HsbDistance");
    bar->setValue(value);
    QCOMPARE(bar->value(), snapped);
    QCOMPARE(w.state.Distance, float(snapped / 10.0));
    QCOMPARE(bar->singleStep(), 5);
    QCOMPARE(bar->pageStep(), 10);
}
void TestInputs::imperialIsNotSnapped_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<float>("distance");
    // The bar stays at 401 and only the multiplier changes the distance: 401 / 10 × 1 = 40.1, × 5
    // = 200.5, × 10 = 401. The row labels pair Optx2 with x5 and Optx5 with x10.
    QTest::newRow("x1") << "Optx1" << 40.1f;
    QTest::newRow("x5") << "Optx2" << 200.5f;
    QTest::newRow("x10") << "Optx5" << 401.0f;
}
void TestInputs::imperialIsNotSnapped() {
    QFETCH(QString, option);
    QFETCH(float, distance);
    TestWindow w;
    auto* bar = w.child<QScrollBar>("HsbDistance");
    bar->setValue(401);
    w.main->findChild<QRadioButton*>(option)->setChecked(true);
    // The value 401 is not a multiple of 5, so this shows the imperial bar is left unsnapped.
    QCOMPARE(bar->value(), 401);
    QCOMPARE(w.state.Distance, distance);
    QCOMPARE(bar->singleStep(), 3);
}
void TestInputs::cameraMarkerIgnoresMultiplier_data() {
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("leftTwips");
    // These rows fit left = 3400 + 2.5 × bar twips. For example, bar 10 gives 3425 twips, and 400
    // gives 4400 whether the multiplier is x1 or x5. So the marker follows the bar alone.
    QTest::newRow("1 m") << 10 << "Optx1" << 3425;
    QTest::newRow("40 m") << 400 << "Optx1" << 4400;
    QTest::newRow("40 m x5") << 400 << "Optx2" << 4400;
    QTest::newRow("100 m x10") << 1000 << "Optx5" << 5900;
}
void TestInputs::cameraMarkerIgnoresMultiplier() {
    QFETCH(int, bar);
    QFETCH(QString, option);
    QFETCH(int, leftTwips);
    TestWindow w;
    w.main->findChild<QRadioButton*>(option)->setChecked(true);
    w.child<QScrollBar>("HsbDistance")->setValue(bar);
    // Twips are compared as pixels at 15 twips each, so 3425 becomes qRound(228.3) = 228.
    QCOMPARE(w.child<QWidget>("ImgCam")->x(), qRound(leftTwips / 15.0));
    QCOMPARE(w.child<QWidget>("ImgCam")->y(), 0);
}
void TestInputs::extendedRange() {
    TestWindow w;
    w.main->MnuMetric_Click();
    w.child<QRadioButton>("Optx2")->setChecked(true);
    w.child<QCheckBox>("ChkXRange")->setChecked(true);
    // Turning on Extended Range moves the bar to 250, and each bar step is then worth 20 m, so 250
    // × 20 = 5000 m.
    QCOMPARE(w.child<QScrollBar>("HsbDistance")->value(), 250);
    QCOMPARE(w.state.Distance, 5000.0f);
    for (const char* option : {"Optx1", "Optx2", "Optx5"})
        QVERIFY(!w.child<QWidget>(option)->isEnabled());
    // The multipliers are greyed out, but the chosen one stays selected.
    QVERIFY(w.child<QRadioButton>("Optx2")->isChecked()); // keeps its selection
    w.child<QScrollBar>("HsbDistance")->setValue(10);
    // Bar 10 × 20 = 200 m. The text shows no decimal in this range, unlike the normal "40.0M".
    QCOMPARE(w.state.Distance, 200.0f);
    QCOMPARE(text(w, "TxtDistance"), QString("200M"));
    w.child<QScrollBar>("HsbDistance")->setValue(1000);
    QCOMPARE(w.state.Distance, 20000.0f);
}
void TestInputs::clearingExtendedRangeRestoresDefaults() {
    TestWindow w;
    w.child<QRadioButton>("OptCar")->setChecked(true);
    w.child<QRadioButton>("Opt50")->setChecked(true);
    w.child<QCheckBox>("ChkXRange")->setChecked(true);
    w.child<QCheckBox>("ChkXRange")->setChecked(false);
    // Clearing the box puts the target, the sensor, the multiplier and the 40 m distance back to
    // their defaults, even after other choices were made before it was checked.
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
    QVERIFY(w.child<QRadioButton>("Opt33")->isChecked());
    QVERIFY(w.child<QRadioButton>("Optx1")->isChecked());
    for (const char* option : {"Optx1", "Optx2", "Optx5"})
        QVERIFY(w.child<QWidget>(option)->isEnabled());
    QCOMPARE(w.child<QScrollBar>("HsbDistance")->value(), 400);
    QCOMPARE(w.state.Distance, 40.0f);
    QCOMPARE(text(w, "TxtFl"), QString("85mm"));

    // Reset while the box is checked runs the defaults twice, the inner run nested.
    w.child<QCheckBox>("ChkXRange")->setChecked(true);
    // The spy is made after the box is checked, so it counts only the toggles that Reset causes.
    // One toggle means the nested default run does not toggle the box a second time.
    QSignalSpy applied(w.child<QCheckBox>("ChkXRange"), &QCheckBox::toggled);
    w.main->CmdReset_Click();
    QCOMPARE(applied.size(), 1);
    QVERIFY(!w.child<QCheckBox>("ChkXRange")->isChecked());
    QCOMPARE(w.state.Distance, 40.0f);
    // Reset brings back imperial units, so the 40 m default shows as 131ft.
    QCOMPARE(text(w, "TxtDistance"), QString("131ft"));
}
void TestInputs::targets_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("units");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("presets");
    QTest::addColumn<bool>("percent");
    // For each target: its TargetUnits, the monitor background, the picture holder copied into
    // ImgObject, and whether presets and the percent label are available. Only the man row has
    // them.
    QTest::newRow("car") << "OptCar" << 1280 << QColor(255, 255, 255) << "ImgCar" << false << false;
    QTest::newRow("building") << "OptBuild" << 7200 << QColor(0, 128, 0) << "ImgBuilding" << false << false;
    QTest::newRow("man") << "OptMan" << 1530 << QColor(0, 0, 0) << "ImgMan" << true << true;
}
void TestInputs::targets() {
    QFETCH(QString, option);
    QFETCH(int, units);
    QFETCH(QColor, background);
    QFETCH(QString, holder);
    QFETCH(bool, presets);
    QFETCH(bool, percent);
    TestWindow w;
    w.main->MnuRecognition_Click();
    // Man is already checked at start, and checking it again would emit nothing, so another target
    // is picked first to make the toggle fire.
    if (option == "OptMan") w.child<QRadioButton>("OptBuild")->setChecked(true);
    w.main->findChild<QRadioButton*>(option)->setChecked(true);
    QCOMPARE(w.state.TargetUnits, std::int16_t(units));
    // The Recognition preset set 450 before the target changed, and changing the target keeps that
    // value.
    QCOMPARE(w.state.TargetScreenHeight, 450.0f); // the share stays
    QCOMPARE(w.child<QWidget>("FraMon")->palette().color(QPalette::Window), background);
    auto picture = [&](const char* name) {
        return w.main->findChild<PictureBox*>(QLatin1String(name))->picture();
    };
    // Matching cache keys show that ImgObject was given the holder's own picture.
    QCOMPARE(picture("ImgObject").cacheKey(), picture(qPrintable(holder)).cacheKey());
    QCOMPARE(action(w, "MnuPresets")->isEnabled(), presets);
    QCOMPARE(!w.child<QWidget>("LblPercent")->isHidden(), percent);
}
void TestInputs::sensorFormats_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<float>("height");
    // For example, 40 / 1.7 × 3.6 = 84.7, which rounds to 85mm. In the same way 2.7 gives 63.5, so
    // 64mm, and 4.8 gives 112.9, so 113mm.
    QTest::addColumn<QString>("focal"); // 40 m, person filling the screen: 40 / 1.7 x height
    QTest::newRow("1/4") << "Opt25" << 2.7f << "64mm";
    QTest::newRow("1/2") << "Opt50" << 4.8f << "113mm";
    QTest::newRow("1/3") << "Opt33" << 3.6f << "85mm";
}
void TestInputs::sensorFormats() {
    QFETCH(QString, option);
    QFETCH(float, height);
    QFETCH(QString, focal);
    TestWindow w;
    // Opt33 is the default sensor, so another one is chosen first to make its toggle run.
    if (option == "Opt33") w.child<QRadioButton>("Opt25")->setChecked(true);
    w.main->findChild<QRadioButton*>(option)->setChecked(true);
    QCOMPARE(w.state.SensorHeight, height);
    QCOMPARE(text(w, "TxtFl"), focal); // shown at once, not left from the last format
}
void TestInputs::presets_data() {
    QTest::addColumn<bool>("psdb");
    QTest::addColumn<QString>("item");
    QTest::addColumn<float>("height");
    QTest::addColumn<int>("targetY");
    QTest::addColumn<QString>("percent");
    // Each preset sets a screen height in the same units where 900 is 100%. In PSDB mode,
    // Identification instead gives 1080 (120%) and a target Y of 1500. The PSDB rows leave out
    // Observe, which is hidden in that mode.
    QTest::newRow("HOSDB monitor") << false << "MnuMonitoring" << 45.f << 1100 << "5%";
    QTest::newRow("HOSDB detect") << false << "MnuDetection" << 90.f << 1100 << "10%";
    QTest::newRow("HOSDB observe") << false << "MnuObserve" << 225.f << 1100 << "25%";
    QTest::newRow("HOSDB recognise") << false << "MnuRecognition" << 450.f << 1100 << "50%";
    QTest::newRow("HOSDB identify") << false << "MnuIdentification" << 900.f << 1100 << "100%";
    QTest::newRow("PSDB monitor") << true << "MnuMonitoring" << 45.f << 1100 << "5%";
    QTest::newRow("PSDB detect") << true << "MnuDetection" << 90.f << 1100 << "10%";
    QTest::newRow("PSDB recognise") << true << "MnuRecognition" << 450.f << 1100 << "50%";
    QTest::newRow("PSDB identify") << true << "MnuIdentification" << 1080.f << 1500 << "120%";
}
void TestInputs::presets() {
    QFETCH(bool, psdb);
    QFETCH(QString, item);
    QFETCH(float, height);
    QFETCH(int, targetY);
    QFETCH(QString, percent);
    TestWindow w;
    w.main->MnuMetric_Click();
    if (psdb) w.main->MnuPSDB_Click();
    QCOMPARE(action(w, "MnuObserve")->isVisible(), !psdb);
    // TargetY is cleared first so that the comparison proves the preset itself set it.
    w.state.TargetY = 0;
    w.main->findChild<QAction*>(item)->trigger();
    QCOMPARE(w.state.TargetScreenHeight, height);
    QCOMPARE(w.state.TargetY, std::int16_t(targetY));
    QCOMPARE(w.child<QLabel>("LblPercent")->text(), percent);
    if (item == "MnuRecognition" && !psdb) {
        // At 450, half the screen, the visible scene is twice the person's height: 3.4M high and
        // 4.5M wide. Compare the 1.7M and 2.3M shown at full screen in the units test.
        QCOMPARE(text(w, "TxtFl"), QString("42mm"));
        QCOMPARE(text(w, "TxtObH"), QString("3.4M"));
        QCOMPARE(text(w, "TxtObW"), QString("4.5M"));
    }
    if (item == "MnuIdentification" && psdb) QCOMPARE(text(w, "TxtFl"), QString("108mm"));
}
void TestInputs::presetKeepsHorizontalPosition() {
    TestWindow w;
    w.state.TargetX = 900;
    w.state.TargetY = 200;
    w.main->MnuDetection_Click();
    // A preset changes only the vertical position. X stays as it was, and Y is set to 1100.
    QCOMPARE(w.state.TargetX, std::int16_t(900));
    QCOMPARE(w.state.TargetY, std::int16_t(1100));
}
void TestInputs::switchingModeResetsInputs() {
    TestWindow w;
    w.main->MnuPSDB_Click();
    // The mode appears in the title after the thirty spaces.
    QCOMPARE(w.main->windowTitle(), "Corvanta Pellora" + Spaces30 + "[PSDB Mode]");
    QVERIFY(action(w, "MnuPSDB")->isChecked() && !action(w, "MnuHOSDB")->isChecked());
    // PSDB mode uses 1440 target units, where HOSDB uses 1530.
    QCOMPARE(w.state.TargetUnits, std::int16_t(1440));
    w.child<QRadioButton>("OptCar")->setChecked(true);
    w.child<QScrollBar>("HsbDistance")->setValue(700);
    // Switching back must undo the earlier target and distance changes as well as the mode's own
    // settings.
    w.main->MnuHOSDB_Click();
    QCOMPARE(w.main->windowTitle(), "Corvanta Pellora" + Spaces30 + "[HOSDB Mode]");
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
    QCOMPARE(w.state.TargetUnits, std::int16_t(1530));
    QCOMPARE(w.state.RefHeightCm, std::int16_t(170));
    QCOMPARE(w.child<QScrollBar>("HsbDistance")->value(), 400);
    QCOMPARE(w.state.TargetScreenHeight, 900.0f);
    QVERIFY(action(w, "MnuObserve")->isVisible());
    QVERIFY(action(w, "MnuPresets")->isEnabled());
}
void TestInputs::units() {
    TestWindow w;
    w.main->MnuMetric_Click();
    QVERIFY(action(w, "MnuMetric")->isChecked() && !action(w, "MnuImperial")->isChecked());
    // The defaults show a 1.7M tall person on a 2.3M wide view at 40.0M.
    QCOMPARE(text(w, "TxtObH"), QString("1.7M"));
    QCOMPARE(text(w, "TxtObW"), QString("2.3M"));
    QCOMPARE(text(w, "TxtDistance"), QString("40.0M"));
    // Choosing the same units again changes nothing.
    w.main->MnuMetric_Click();
    // Choosing the units already in use must not recompute or reformat the distance.
    QCOMPARE(text(w, "TxtDistance"), QString("40.0M"));
    w.main->MnuImperial_Click();
    QVERIFY(!action(w, "MnuMetric")->isChecked() && action(w, "MnuImperial")->isChecked());
    QCOMPARE(text(w, "TxtObH"), QString("5.6ft"));
    QCOMPARE(text(w, "TxtDistance"), QString("131ft"));
    // The bar is not snapped until its next change.
    w.child<QScrollBar>("HsbDistance")->setValue(403);
    w.main->MnuMetric_Click();
    // A value of 403 set under imperial stays at 403 after the switch to metric. It is not snapped
    // to 405 until the bar moves again.
    QCOMPARE(w.child<QScrollBar>("HsbDistance")->value(), 403);
    QCOMPARE(text(w, "TxtDistance"), QString("40.3M"));
}
void TestInputs::helpMenuOpensFileOfLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    for (int i = 0; i < LanguageCount; ++i) {
        const auto lang = static_cast<Language>(i);
        // Italiano is the only language mapped to "aiuto.chm"; every other language gets
        // "Help.chm".
        QTest::newRow(qPrintable(LanguageName(lang)))
            << i << (lang == Language::Italiano ? "aiuto.chm" : "Help.chm");
    }
}
void TestInputs::helpMenuOpensFileOfLanguage() {
    QFETCH(int, language);
    QFETCH(QString, file);
    TestWindow w;
    w.main->MnuLanguage_Click(static_cast<Language>(language));
    action(w, "MnuContents")->trigger();
    auto* help = HelpWindow::existingInstance();
    QVERIFY(help);
    // The help file is looked for next to the executable, not in the current directory.
    QCOMPARE(help->filePath(), QDir(QCoreApplication::applicationDirPath()).filePath(file));
    QCOMPARE(help->currentPanel(), HelpWindow::Panel::Contents);
    // The window's own message is shown if this check fails. An empty message means the file
    // opened without error.
    QVERIFY2(help->message().isEmpty(), qPrintable(help->message()));
    // The help window is a top-level window with no parent widget.
    QVERIFY(help->parentWidget() == nullptr);
    action(w, "MnuIndex")->trigger();
    // The same pointer is checked again, so the Index item must reuse this window and only change
    // its panel.
    QCOMPARE(help->filePath(), QDir(QCoreApplication::applicationDirPath()).filePath(file));
    QCOMPARE(help->currentPanel(), HelpWindow::Panel::Index);
}
void TestInputs::aboutBox() {
    TestWindow w;
    w.main->MnuLanguage_Click(Language::Deutsch);
    // The box is opened twice so that each way of closing it, Space on OK and then Escape, is
    // checked to give input back to the main window.
    for (int round = 0; round < 2; ++round) {
        action(w, "MnuAbout")->trigger();
        auto* about = w.about.get();
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QString("  About"));
        // The expected text is the same even though Deutsch was chosen above.
        QCOMPARE(about->findChild<QLabel*>("Label1")->text(), QString("Pellora Version 1.4.0"));
        // The main window stays disabled for as long as the About box is open.
        QVERIFY(!IsWindowInputEnabled(w.main.get()));
        QCOMPARE(about->focusWidget(), about->findChild<QWidget*>("OKButton"));
        // A click on the disabled main window does nothing.
        QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
        // The default target, man, is still checked, which shows the click never reached the main
        // window.
        QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
        if (round == 0)
            QTest::keyClick(about->findChild<QWidget*>("OKButton"), Qt::Key_Space);
        else
            QTest::keyClick(about, Qt::Key_Escape); // any other way out gives the window back too
        QVERIFY(!about->isVisible());
        QVERIFY(IsWindowInputEnabled(w.main.get()));
    }
    // After both rounds the same click works, proving the main window is usable again.
    QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
    QVERIFY(w.child<QRadioButton>("OptCar")->isChecked());
}
void TestInputs::linksOpenTheMakersAddresses() {
    UrlCatcher catcher;
    for (const char* scheme : {"https", "mailto"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    TestWindow w;
    auto* logo = w.child<QLabel>("URLLabel1");
    QCOMPARE(logo->cursor().shape(), Qt::BitmapCursor); // our own pointing hand
    QVERIFY(!logo->pixmap().isNull());
    QTest::mouseClick(logo, Qt::LeftButton);
    w.main->MnuAbout_Click();
    QTest::mouseClick(w.about->findChild<QLabel*>("URLWebsite"), Qt::LeftButton);
    QTest::mouseClick(w.about->findChild<QLabel*>("URLLblFeedback"), Qt::LeftButton);
    w.about->OKButton_Click();
    // The handlers are removed before the comparison. A failing QCOMPARE returns at once, and that
    // would otherwise leave them pointing at the catcher after it is destroyed.
    for (const char* scheme : {"https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
    // This is the expected order: the logo and the About website label both open the website, then
    // the feedback label opens a mailto address.
    QCOMPARE(catcher.opened, QList<QUrl>({QUrl(Maker::WebSiteUrl), QUrl(Maker::WebSiteUrl),
                                          QUrl(QString("mailto:") + Maker::Email)}));
}

// Q_OBJECT classes are declared in this .cpp file, so the moc include that follows is required for
// them to build.
PELLORA_UI_TEST_MAIN(TestInputs)
#include "test_inputs.moc"
