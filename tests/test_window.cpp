// The main window as a user meets it: its design, the window-system
// behaviours the handlers rely on, start-up and stored settings, languages,
// inputs, presets and modes, and the About box.
#include "uitestfixture.h"

#include "core/lenserror.h"
#include "output/frmabout.h"
#include "output/helpwindow.h"
#include "ui/captionfit.h"
#include "ui/inputgate.h"
#include "ui/maker.h"
#include "ui/osversion.h"
#include "ui/picturebox.h"
#include "ui/settings.h"
#include "ui/startup.h"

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

const QString Spaces30(30, QLatin1Char(' '));

QString settingsFile() {
    return SettingsFilePath(QStringLiteral("Pellora"));
}

void writeSettingsFile(const QByteArray& content) {
    QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
    QFile f(settingsFile());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

QString stored(const char* key) {
    return GetSetting(QStringLiteral("Pellora"), QStringLiteral("STARTUP"), QLatin1String(key),
                      QStringLiteral("<absent>"));
}

QString text(const TestWindow& w, const char* name) {
    return w.child<QLineEdit>(name)->text();
}

QAction* action(const TestWindow& w, const char* name) {
    return w.child<QAction>(name);
}

} // namespace

class TestWindow_ : public QObject {
    Q_OBJECT

    ModalWatchdog watchdog;

private slots:
    void init() {
        QFile::remove(settingsFile());
        Application::setFatalHandler(nullptr);
    }
    void cleanup() {
        const QString unexpected = watchdog.takeUnexpected();
        QVERIFY2(unexpected.isEmpty(), qPrintable("unexpected modal dialog: " + unexpected));
        if (auto* help = HelpWindow::existingInstance()) help->hide();
    }

    // Design and layout.
    void designStateBeforeLoad();
    void clientAreaIsFixed();
    void everyControlAndMenuItemIsNamed();
    void captionsFitInEveryLanguage_data();
    void captionsFitInEveryLanguage();
    void tabOrderFollowsDesign();
    void warningIsClippedByPreviewFrame();

    // Window-system behaviours the handlers rely on.
    void optionChangedFromCodeRunsHandlerAtOnce();
    void scrollBarReportsChanges();
    void pauseWaitsAndKeepsEventsFlowing();
    void pauseCountOverflows();
    void disabledWindowTakesNoInput();
    void untrappedErrorIsReportedByName();
    void untrappedErrorEndsTheProgram();
    void untrappedErrorChild();

    // Start-up, settings, shutdown.
    void firstStartDefaults();
    void storedChoicesRoundTrip();
    void storedValues_data();
    void storedValues();
    void unwritableStoreStillEnds();
    void resetRestoresDefaults();
    void resetAfterOutOfRange();
    void openingDisplayPhases();
    void kernelVersion_data();
    void kernelVersion();

    // Languages.
    void languageCaptions_data();
    void languageCaptions();
    void unmatchedLanguageNamesChangeNothing_data();
    void unmatchedLanguageNamesChangeNothing();
    void languageChangeKeepsResults();

    // Inputs.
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

    // Presets, modes, units.
    void presets_data();
    void presets();
    void presetKeepsHorizontalPosition();
    void switchingModeResetsInputs();
    void units();

    // Output menus.
    void helpMenuOpensFileOfLanguage_data();
    void helpMenuOpensFileOfLanguage();
    void aboutBox();
    void linksOpenTheMakersAddresses();
};

// Receives the addresses the program asks the desktop to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

void TestWindow_::designStateBeforeLoad() {
    LensState state;
    FrmMain main(state);
    auto radio = [&](const char* n) { return main.findChild<QRadioButton*>(QLatin1String(n)); };
    QVERIFY(radio("Opt33")->isChecked());
    QVERIFY(radio("OptMan")->isChecked());
    QVERIFY(!radio("Optx1")->isChecked() && !radio("Optx2")->isChecked() && !radio("Optx5")->isChecked());
    QCOMPARE(main.findChild<QScrollBar*>("HsbDistance")->value(), 20);
    QVERIFY(main.findChild<QAction*>("MnuMetric")->isChecked());
    for (const char* item : {"MnuImperial", "MnuPSDB", "MnuHOSDB", "MnuEnglish", "MnuFrancais", "MnuEspanol",
                             "MnuItaliano", "MnuDeutsch", "MnuPortuguese"})
        QVERIFY2(!main.findChild<QAction*>(QLatin1String(item))->isChecked(), item);
    QVERIFY(!main.findChild<QWidget*>("ImgAd")->isHidden());
    QVERIFY(!main.findChild<QWidget*>("LblOOR")->isHidden());
    QVERIFY(main.findChild<QWidget*>("LblAd")->isHidden());
    QCOMPARE(main.findChild<QLabel*>("LblAd")->text(), QString("en asociación con Maradex"));
    QCOMPARE(main.findChild<QLabel*>("LblMult")->text(), QString("x1       x5      x10"));
    QCOMPARE(main.findChild<QRadioButton*>("Opt25")->text(), QString("1/4\""));
    QCOMPARE(main.findChild<QLabel*>("LblDistance")->text(), QString("Object Distance "));
    QCOMPARE(main.findChild<QAction*>("MnuEspanol")->text(), QString("E&spañol "));
    QCOMPARE(main.findChild<QAction*>("MnuPrintScreen")->text(), QString("P&rint Screen"));
    QVERIFY(main.findChild<QLineEdit*>("TxtFl")->text().isEmpty());
    QVERIFY(main.findChild<QLineEdit*>("TxtFl")->isReadOnly());
}

void TestWindow_::clientAreaIsFixed() {
    TestWindow w;
    QCOMPARE(w.main->centralWidget()->size(), QSize(562, 450));
    QCOMPARE(w.main->minimumSize(), w.main->maximumSize());
    w.main->resize(800, 700);
    QCOMPARE(w.main->centralWidget()->size(), QSize(562, 450));
    // The walking figure starts above the client area and is cut off there.
    QCOMPARE(w.child<QWidget>("ImgTarget")->y(), -8);
    QCOMPARE(w.child<QWidget>("FraMon")->geometry(), QRect(184, 120, 213, 160));
}

void TestWindow_::everyControlAndMenuItemIsNamed() {
    TestWindow w(false);
    const char* controls[] = {"FraCCD",      "Opt25",       "Opt33",         "Opt50",       "FraObject",
                              "OptMan",      "OptCar",      "OptBuild",      "LblLenFocal", "FraLens",
                              "TxtFl",       "FraAOV",      "LblHorizontal", "TxtHav",      "LblVertical",
                              "TxtVav",      "CmdReset",    "ImgTarget",     "ImgCam",      "LblDistance",
                              "TxtDistance", "HsbDistance", "LblPreview",    "imgMonFrame", "FraMon",
                              "LblAd",       "ImgAd",       "LblOOR",        "ImgObject",   "ImgMan",
                              "ImgCar",      "ImgBuilding", "LblWidth",      "TxtObW",      "URLLabel1",
                              "ChkXRange",   "LblMult",     "Optx1",         "Optx2",       "Optx5",
                              "LblHeight",   "TxtObH",      "LblPercent",    "ImgUp",       "ImgLeft",
                              "ImgRight",    "ImgDown",     "ImgZoomOut",    "ImgZoomIn",   "LblZoom"};
    for (const char* name : controls)
        QVERIFY2(w.main->findChild<QWidget*>(QLatin1String(name)), name);
    QVERIFY(w.main->findChild<QTimer*>("Timer1"));
    const char* items[] = {
        "MnuSettings", "MnuLanguage",    "MnuEnglish",        "MnuFrancais",    "MnuEspanol",
        "MnuItaliano", "MnuDeutsch",     "MnuPortuguese",     "MnuMetric",      "MnuImperial",
        "MnuPSDB",     "MnuHOSDB",       "MnuPresets",        "MnuMonitoring",  "MnuDetection",
        "MnuObserve",  "MnuRecognition", "MnuIdentification", "MnuPrintScreen", "MnuCopyToClipboard",
        "MnuPrinter",  "MnuHelp",        "MnuContents",       "MnuIndex",       "MnuAbout"};
    for (const char* name : items)
        QVERIFY2(w.main->findChild<QAction*>(QLatin1String(name)), name);
    // The four top-level menus, in order.
    QStringList top;
    for (QAction* a : w.main->menuBar()->actions())
        top << a->objectName();
    QCOMPARE(top, QStringList({"MnuSettings", "MnuPresets", "MnuPrintScreen", "MnuHelp"}));
}

void TestWindow_::captionsFitInEveryLanguage_data() {
    QTest::addColumn<int>("language");
    for (int i = 0; i < LanguageCount; ++i)
        QTest::newRow(qPrintable(LanguageName(static_cast<Language>(i)))) << i;
    QTest::newRow("design") << -1;
}

void TestWindow_::captionsFitInEveryLanguage() {
    QFETCH(int, language);
    TestWindow w;
    if (language >= 0) w.main->MnuLanguage_Click(static_cast<Language>(language));
    w.child<QWidget>("LblOOR")->show();
    w.child<QLabel>("LblPercent")->setText("120%");
    for (auto* widget : w.main->centralWidget()->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.startsWith("Optx")) continue; // only their round buttons show, by design
        const CaptionRoom fit = MeasureCaption(widget);
        QVERIFY2(fit.need <= fit.room,
                 qPrintable(QString("%1 needs %2 px, has %3").arg(name).arg(fit.need).arg(fit.room)));
    }
}

void TestWindow_::tabOrderFollowsDesign() {
    TestWindow w;
    QStringList order;
    QWidget* start = w.child<QWidget>("Opt25");
    QWidget* next = start;
    do {
        if (next->focusPolicy() & Qt::TabFocus && next->isVisibleTo(w.main.get()) &&
            w.main->isAncestorOf(next))
            order << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start);
    QCOMPARE(order, QStringList({"Opt25", "Opt33", "Opt50", "HsbDistance", "TxtDistance", "TxtFl", "TxtObH",
                                 "OptMan", "OptCar", "OptBuild", "TxtObW", "CmdReset", "TxtHav", "TxtVav",
                                 "Optx1", "Optx2", "Optx5", "ChkXRange", "URLLabel1"}));
}

void TestWindow_::warningIsClippedByPreviewFrame() {
    TestWindow w;
    auto* warning = w.child<QWidget>("LblOOR");
    warning->show();
    QCOMPARE(warning->width(), 217);
    QTRY_VERIFY(!warning->visibleRegion().isEmpty());
    // The label is wider than the frame; what shows of it ends at the frame's edge.
    QCOMPARE(warning->visibleRegion().boundingRect().width(), 213);
    // The warning lies over the target picture.
    auto* frame = w.child<QWidget>("FraMon");
    QCOMPARE(frame->childAt(QPoint(100, 70)), warning);
}

void TestWindow_::optionChangedFromCodeRunsHandlerAtOnce() {
    TestWindow w;
    auto* opt25 = w.child<QRadioButton>("Opt25");
    opt25->setChecked(true);
    QCOMPARE(w.state.SensorHeight, 2.7f);
    QVERIFY(!w.child<QRadioButton>("Opt33")->isChecked());
    QCOMPARE(text(w, "TxtFl"), QString("64mm"));
    // Groups are separate: the multipliers keep their own selection.
    QVERIFY(w.child<QRadioButton>("Optx1")->isChecked());
    // ... and the loose multipliers do not reach into the frames.
    w.child<QRadioButton>("Optx2")->setChecked(true);
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
    QVERIFY(w.child<QRadioButton>("Opt25")->isChecked());
    QVERIFY(!w.child<QRadioButton>("Optx1")->isChecked());
    QCOMPARE(w.state.Distance, 200.0f);
    auto* check = w.child<QCheckBox>("ChkXRange");
    check->setChecked(true);
    QCOMPARE(w.state.Distance, 5000.0f);
}

void TestWindow_::scrollBarReportsChanges() {
    TestWindow w;
    auto* bar = w.child<QScrollBar>("HsbDistance");
    QCOMPARE(bar->value(), 400);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // imperial: 0.3 m
    QCOMPARE(w.state.Distance, 40.3f);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(w.state.Distance, 39.3f);

    // A drag reports nothing until the thumb is released.
    bar->setSliderDown(true);
    bar->setSliderPosition(700);
    QCOMPARE(w.state.Distance, 39.3f);
    bar->setSliderDown(false);
    QCOMPARE(w.state.Distance, 70.0f);

    // The same value from code reports nothing: the distance shown stays put
    // even though the state was changed behind the bar's back.
    w.state.Distance = 1.0f;
    bar->setValue(700);
    QCOMPARE(w.state.Distance, 1.0f);
}

void TestWindow_::pauseWaitsAndKeepsEventsFlowing() {
    TestWindow w;
    bool served = false;
    QTimer::singleShot(100, [&] { served = true; });
    QElapsedTimer clock;
    clock.start();
    w.main->Pause(1);
    QVERIFY2(clock.elapsed() >= 790, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(served);
    QVERIFY(!w.main->findChild<QTimer*>("Timer1")->isActive());
}

void TestWindow_::pauseCountOverflows() {
    TestWindow w;
    QVERIFY_THROWS_EXCEPTION(LensError, w.main->Pause(41));
    QVERIFY(!w.main->findChild<QTimer*>("Timer1")->isActive());
}

void TestWindow_::disabledWindowTakesNoInput() {
    TestWindow w;
    auto* reset = w.child<QPushButton>("CmdReset");
    w.child<QRadioButton>("OptCar")->setChecked(true);
    SetWindowInputEnabled(w.main.get(), false);
    // Still drawn as usual, but deaf to the mouse, the keyboard and its menus.
    QVERIFY(reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    reset->setFocus();
    QTest::keyClick(reset, Qt::Key_Space);
    QTest::mouseClick(w.child<QRadioButton>("OptBuild"), Qt::LeftButton);
    auto* presets = w.main->findChild<QMenu*>("MnuPresets");
    presets->popup(QPoint(0, 0));
    QTest::keyClick(presets, Qt::Key_Down);
    QTest::keyClick(presets, Qt::Key_Return);
    presets->hide();
    QVERIFY(!w.main->close());
    QVERIFY(w.child<QRadioButton>("OptCar")->isChecked());
    QCOMPARE(w.state.TargetScreenHeight, 900.0f);

    SetWindowInputEnabled(w.main.get(), true);
    QTest::mouseClick(reset, Qt::LeftButton);
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
}

void TestWindow_::untrappedErrorIsReportedByName() {
    TestWindow w;
    QStringList reported;
    Application::setFatalHandler([&](const QString& message) { reported << message; });
    // A state no input can produce: the target must fill nothing.
    w.state.TargetScreenHeight = 0.0f;
    QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].contains("Division by zero"), qPrintable(reported[0]));
}

void TestWindow_::untrappedErrorEndsTheProgram() {
    // The real handler ends the process, so it runs in a child copy of this test.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PELLORA_FATAL_CHILD", "1");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"untrappedErrorChild"});
    QVERIFY(child.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 1);
    QVERIFY2(err.contains("message box: Run-time error: Division by zero"), qPrintable(err));
}

void TestWindow_::untrappedErrorChild() {
    if (!qEnvironmentVariableIsSet("PELLORA_FATAL_CHILD"))
        QSKIP("runs as the child of untrappedErrorEndsTheProgram");
    TestWindow w;
    watchdog.expect(true);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "message box: %s\n", qPrintable(box->text()));
            box->close();
        }
    });
    closer.start(50);
    w.state.TargetScreenHeight = 0.0f;
    QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
    QFAIL("the program went on after an untrapped error");
}

void TestWindow_::firstStartDefaults() {
    TestWindow w;
    QVERIFY(!w.state.MetricUnits);
    QCOMPARE(w.state.CurrentLanguage, QString("Espanol"));
    QVERIFY(!w.state.PsdbMode);
    QCOMPARE(w.state.ModePersonUnits, std::int16_t(1530));
    QCOMPARE(w.state.RefHeightCm, std::int16_t(170));
    QCOMPARE(w.main->windowTitle(), "Corvanta Pellora" + Spaces30 + "[HOSDB Mode]");
    QVERIFY(action(w, "MnuImperial")->isChecked() && !action(w, "MnuMetric")->isChecked());
    QVERIFY(action(w, "MnuHOSDB")->isChecked() && !action(w, "MnuPSDB")->isChecked());
    QVERIFY(action(w, "MnuObserve")->isVisible());
    QVERIFY(action(w, "MnuEspanol")->isChecked());
    QCOMPARE(w.child<QGroupBox>("FraObject")->title(), QString("Objeto Designado"));
    QCOMPARE(text(w, "TxtFl"), QString("85mm"));
    QCOMPARE(text(w, "TxtVav"), QString("2.4"));
    QCOMPARE(text(w, "TxtHav"), QString("3.2"));
    QCOMPARE(text(w, "TxtObH"), QString("5.6ft"));
    QCOMPARE(text(w, "TxtObW"), QString("7.4ft"));
    QCOMPARE(text(w, "TxtDistance"), QString("131ft"));
    QCOMPARE(w.child<QLabel>("LblPercent")->text(), QString("100%"));
    QVERIFY(w.child<QWidget>("LblOOR")->isHidden());
    QVERIFY(w.state.WindowsNtOrLater); // any kernel this runs on is past version 4
}

void TestWindow_::storedChoicesRoundTrip() {
    {
        TestWindow w;
        w.main->MnuMetric_Click();
        w.main->MnuLanguage_Click(Language::Italiano);
        w.main->MnuPSDB_Click();
        w.main->close();
    }
    QCOMPARE(stored("Metric"), QString("True"));
    QCOMPARE(stored("Language"), QString("Italiano"));
    QCOMPARE(stored("PSDB"), QString("True"));

    TestWindow next;
    QVERIFY(next.state.MetricUnits && next.state.PsdbMode);
    QVERIFY(next.main->windowTitle().endsWith(Spaces30 + "[PSDB Mode]"));
    QVERIFY(!action(next, "MnuObserve")->isVisible());
    QCOMPARE(next.child<QLabel>("LblPreview")->text(), QString("Anteprima"));
    QCOMPARE(text(next, "TxtObH"), QString("1.6M"));
    QCOMPARE(text(next, "TxtDistance"), QString("40.0M"));
    QCOMPARE(next.state.HelpLanguage, std::int16_t(2));
}

void TestWindow_::storedValues_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("metric");
    QTest::addColumn<bool>("psdb");
    QTest::addColumn<QString>("language");
    auto ini = [](const char* metric, const char* language, const char* psdb) {
        return QByteArray("[STARTUP]\nMetric=") + metric + "\nLanguage=" + language + "\nPSDB=" + psdb + "\n";
    };
    QTest::newRow("words") << ini("True", "Deutsch", "False") << true << false << "Deutsch";
    QTest::newRow("unknown language") << ini("False", "Svenska", "False") << false << false << "Svenska";
    QTest::newRow("zero is false") << ini("0", "English", "0") << false << false << "English";
    QTest::newRow("minus one is true") << ini("-1", "English", "1") << true << true << "English";
    QTest::newRow("nonsense falls back") << ini("banana", "English", "maybe") << false << false << "English";
    QTest::newRow("empty file") << QByteArray() << false << false << "Espanol";
    QByteArray noise(512, '\0');
    for (auto& byte : noise)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    QTest::newRow("random bytes") << noise << false << false << "Espanol";
}

void TestWindow_::storedValues() {
    QFETCH(QByteArray, file);
    QFETCH(bool, metric);
    QFETCH(bool, psdb);
    QFETCH(QString, language);
    writeSettingsFile(file);
    {
        TestWindow w;
        QCOMPARE(w.state.MetricUnits, metric);
        QCOMPARE(w.state.PsdbMode, psdb);
        QCOMPARE(w.state.CurrentLanguage, language);
        if (language == "Svenska") {
            // Nothing matched: the design captions stay, no language is checked
            // and there is no help file to open.
            QCOMPARE(w.child<QGroupBox>("FraObject")->title(), QString("Target Object"));
            QCOMPARE(w.child<QLabel>("LblAd")->text(), QString("en asociación con Maradex"));
            for (const char* item :
                 {"MnuEnglish", "MnuFrancais", "MnuEspanol", "MnuItaliano", "MnuDeutsch", "MnuPortuguese"})
                QVERIFY(!action(w, item)->isChecked());
            QCOMPARE(w.state.HelpLanguage, std::int16_t(0));
        }
        w.main->close();
    }
    QCOMPARE(stored("Language"), language);
    QCOMPARE(stored("Metric"), metric ? QString("True") : QString("False"));
    QCOMPARE(stored("PSDB"), psdb ? QString("True") : QString("False"));
}

void TestWindow_::unwritableStoreStillEnds() {
    // A plain file where the settings folder should be: nothing can be written.
    const QString folder = QFileInfo(settingsFile()).absolutePath();
    QDir(folder).removeRecursively();
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    {
        TestWindow w;
        w.main->MnuMetric_Click();
        QVERIFY(w.main->close());
    }
    QFile::remove(folder);
    QCOMPARE(stored("Metric"), QString("<absent>"));
}

void TestWindow_::resetRestoresDefaults() {
    TestWindow w;
    w.child<QRadioButton>("OptCar")->setChecked(true);
    w.child<QRadioButton>("Opt50")->setChecked(true);
    w.child<QScrollBar>("HsbDistance")->setValue(700);
    w.child<QRadioButton>("Optx2")->setChecked(true);
    w.state.TargetScreenHeight = 1234.0f;
    w.state.TargetX = 20;
    w.state.TargetY = -300;
    QTest::mouseClick(w.child<QPushButton>("CmdReset"), Qt::LeftButton);
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
    QVERIFY(w.child<QRadioButton>("Opt33")->isChecked());
    QVERIFY(w.child<QRadioButton>("Optx1")->isChecked());
    QCOMPARE(w.child<QScrollBar>("HsbDistance")->value(), 400);
    QCOMPARE(w.state.Distance, 40.0f);
    QCOMPARE(w.state.TargetScreenHeight, 900.0f);
    QCOMPARE(w.state.TargetX, std::int16_t(1600));
    QCOMPARE(w.state.TargetY, std::int16_t(1100));
    QCOMPARE(w.state.TargetUnits, std::int16_t(1530));
    QCOMPARE(text(w, "TxtFl"), QString("85mm"));
    QCOMPARE(w.child<QWidget>("ImgObject")->geometry(), QRect(-13, -11, 240, 180));
}

void TestWindow_::resetAfterOutOfRange() {
    TestWindow w;
    w.child<QCheckBox>("ChkXRange")->setChecked(true); // 5000 m: far beyond 3000 mm
    QVERIFY(!w.child<QWidget>("LblOOR")->isHidden());
    QCOMPARE(text(w, "TxtFl"), QString("85mm")); // kept from before
    QTest::mouseClick(w.child<QPushButton>("CmdReset"), Qt::LeftButton);
    QVERIFY(w.child<QWidget>("LblOOR")->isHidden());
    QVERIFY(!w.child<QCheckBox>("ChkXRange")->isChecked());
    for (const char* option : {"Optx1", "Optx2", "Optx5"})
        QVERIFY(w.child<QWidget>(option)->isEnabled());
    QCOMPARE(text(w, "TxtDistance"), QString("131ft"));
}

void TestWindow_::openingDisplayPhases() {
    Program program;
    struct Seen {
        bool enabled, banner, advert;
    };
    QList<Seen> seen;
    auto look = [&] {
        auto* main = program.MainWindow.get();
        seen << Seen{IsWindowInputEnabled(main), main->findChild<QWidget*>("ImgAd")->isVisible(),
                     main->findChild<QWidget*>("LblAd")->isVisible()};
    };
    QTimer::singleShot(400, look);  // banner alone
    QTimer::singleShot(2000, look); // banner with the advert line
    Main(program);
    look(); // both gone, window live
    QCOMPARE(seen.size(), 3);
    QVERIFY(!seen[0].enabled && seen[0].banner && !seen[0].advert);
    QVERIFY(!seen[1].enabled && seen[1].banner && seen[1].advert);
    QVERIFY(seen[2].enabled && !seen[2].banner && !seen[2].advert);
    QCOMPARE(program.MainWindow->findChild<QLabel*>("LblAd")->text(), QString("en asociación con Maradex"));
    program.AboutWindow->unload();
}

void TestWindow_::kernelVersion_data() {
    QTest::addColumn<QString>("release");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("build");
    QTest::newRow("debian") << "6.1.0-18-amd64" << 6 << 1 << 0;
    QTest::newRow("short") << "4.19" << 4 << 19 << 0;
    QTest::newRow("garbage") << "unknown" << 0 << 0 << 0;
}

void TestWindow_::kernelVersion() {
    QFETCH(QString, release);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, build);
    OsVersionInfo info;
    ParseKernelRelease(release, info);
    QCOMPARE(info.major, major);
    QCOMPARE(info.minor, minor);
    QCOMPARE(info.build, build);
}

void TestWindow_::languageCaptions_data() {
    QTest::addColumn<int>("language");
    for (int i = 0; i < LanguageCount; ++i)
        QTest::newRow(qPrintable(LanguageName(static_cast<Language>(i)))) << i;
}

void TestWindow_::languageCaptions() {
    QFETCH(int, language);
    const auto lang = static_cast<Language>(language);
    TestWindow w;
    w.main->MnuLanguage_Click(lang);
    QCOMPARE(w.state.CurrentLanguage, LanguageName(lang));
    QCOMPARE(w.state.HelpLanguage, std::int16_t(lang == Language::Italiano ? 2 : 1));

    // Every caption of the table, read back from the control that shows it.
    auto shown = [&](Caption c) -> QString {
        const char* names[CaptionCount] = {
            "MnuSettings", "MnuPresets",         "MnuHelp",           "MnuPrintScreen",
            "MnuMetric",   "MnuImperial",        "MnuMonitoring",     "MnuDetection",
            "MnuObserve",  "MnuRecognition",     "MnuIdentification", "MnuContents",
            "MnuIndex",    "MnuAbout",           "FraObject",         "OptMan",
            "OptCar",      "OptBuild",           "LblLenFocal",       "FraLens",
            "LblDistance", "LblHeight",          "LblWidth",          "LblZoom",
            "FraAOV",      "CmdReset",           "ChkXRange",         "LblOOR",
            "LblPreview",  "MnuCopyToClipboard", "MnuPrinter",        "LblAd"};
        const QString name = QLatin1String(names[static_cast<int>(c)]);
        if (auto* a = w.main->findChild<QAction*>(name)) return a->text();
        if (auto* g = w.main->findChild<QGroupBox*>(name)) return g->title();
        if (auto* b = w.main->findChild<QAbstractButton*>(name)) return b->text();
        return w.main->findChild<QLabel*>(name)->text();
    };
    for (int c = 0; c < CaptionCount; ++c)
        QCOMPARE(shown(static_cast<Caption>(c)), CaptionText(static_cast<Caption>(c), lang));

    // A few cells checked by hand, blanks and accents included.
    const QMap<Language, QStringList> spot = {
        {Language::English, {"Settings", "PrintScreen", "", "Object Distance"}},
        {Language::Francais, {"Réglages", "Impression d'écran", "", "Distance à l'objet"}},
        {Language::Espanol, {"Menu", "Imprimir Pantalla", "", "Distancia al Objeto"}},
        {Language::Italiano, {"Impostazioni", "Stampa Schermo", "Anteprima", "Distanza Oggetto"}},
        {Language::Deutsch, {"Einstellungen", "Druckbildschirm", "", "Objekt-Entfernung"}},
        {Language::Portuguese, {"Menu", "Impressao de Monitor", "", "Distancia do Objecto"}},
    };
    QCOMPARE(shown(Caption::MnuSettings), spot[lang][0]);
    QCOMPARE(shown(Caption::MnuPrintScreen), spot[lang][1]);
    QCOMPARE(shown(Caption::LblPreview), spot[lang][2]);
    QCOMPARE(shown(Caption::LblDistance), spot[lang][3]);
    if (lang == Language::Portuguese)
        QCOMPARE(shown(Caption::MnuPrinter), QString("Enviar para a Impressora "));
    if (lang == Language::Deutsch) QCOMPARE(shown(Caption::MnuAbout), QString("über"));

    // Exactly one language checked; the items the table leaves alone keep their access keys.
    int checked = 0;
    for (const char* item :
         {"MnuEnglish", "MnuFrancais", "MnuEspanol", "MnuItaliano", "MnuDeutsch", "MnuPortuguese"})
        checked += action(w, item)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QCOMPARE(action(w, "MnuLanguage")->text(), QString("&Language"));
    QCOMPARE(action(w, "MnuPSDB")->text(), QString("&PSDB "));
    QCOMPARE(action(w, "MnuHOSDB")->text(), QString("&HOSDB"));
    QCOMPARE(w.child<QGroupBox>("FraCCD")->title(), QString("CCD Format"));
}

void TestWindow_::unmatchedLanguageNamesChangeNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("lower case") << "english";
    QTest::newRow("trailing blank") << "English ";
    QTest::newRow("accented") << "Français";
    QTest::newRow("empty") << "";
}

void TestWindow_::unmatchedLanguageNamesChangeNothing() {
    QFETCH(QString, name);
    TestWindow w;
    w.main->MnuLanguage_Click(Language::Deutsch);
    w.state.CurrentLanguage = name;
    w.state.HelpLanguage = 7;
    ApplyLanguage(w.state, *w.main);
    QCOMPARE(w.state.HelpLanguage, std::int16_t(7));
    QCOMPARE(w.child<QGroupBox>("FraObject")->title(), QString("Zielobjekt"));
    QVERIFY(action(w, "MnuDeutsch")->isChecked());
}

void TestWindow_::languageChangeKeepsResults() {
    TestWindow w;
    w.main->MnuMetric_Click();
    w.main->MnuRecognition_Click();
    const QString title = w.main->windowTitle();
    const QRect picture = w.child<QWidget>("ImgObject")->geometry();
    const QString focal = text(w, "TxtFl");
    w.main->MnuLanguage_Click(Language::Italiano);
    w.main->MnuLanguage_Click(Language::English);
    QCOMPARE(w.child<QLabel>("LblPreview")->text(), QString());
    QCOMPARE(w.child<QLabel>("LblLenFocal")->text(), QString());
    QCOMPARE(w.state.HelpLanguage, std::int16_t(1));
    QCOMPARE(w.main->windowTitle(), title);
    QCOMPARE(w.child<QWidget>("ImgObject")->geometry(), picture);
    QCOMPARE(text(w, "TxtFl"), focal);
}

void TestWindow_::metricSnapping_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("snapped");
    QTest::newRow("12 to 10") << 12 << 10;
    QTest::newRow("13 to 15") << 13 << 15;
    QTest::newRow("998 to 1000") << 998 << 1000;
    QTest::newRow("402 to 400") << 402 << 400;
}

void TestWindow_::metricSnapping() {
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

void TestWindow_::imperialIsNotSnapped_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<float>("distance");
    QTest::newRow("x1") << "Optx1" << 40.1f;
    QTest::newRow("x5") << "Optx2" << 200.5f;
    QTest::newRow("x10") << "Optx5" << 401.0f;
}

void TestWindow_::imperialIsNotSnapped() {
    QFETCH(QString, option);
    QFETCH(float, distance);
    TestWindow w;
    auto* bar = w.child<QScrollBar>("HsbDistance");
    bar->setValue(401);
    w.main->findChild<QRadioButton*>(option)->setChecked(true);
    QCOMPARE(bar->value(), 401);
    QCOMPARE(w.state.Distance, distance);
    QCOMPARE(bar->singleStep(), 3);
}

void TestWindow_::cameraMarkerIgnoresMultiplier_data() {
    QTest::addColumn<int>("bar");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("leftTwips");
    QTest::newRow("1 m") << 10 << "Optx1" << 3425;
    QTest::newRow("40 m") << 400 << "Optx1" << 4400;
    QTest::newRow("40 m x5") << 400 << "Optx2" << 4400;
    QTest::newRow("100 m x10") << 1000 << "Optx5" << 5900;
}

void TestWindow_::cameraMarkerIgnoresMultiplier() {
    QFETCH(int, bar);
    QFETCH(QString, option);
    QFETCH(int, leftTwips);
    TestWindow w;
    w.main->findChild<QRadioButton*>(option)->setChecked(true);
    w.child<QScrollBar>("HsbDistance")->setValue(bar);
    QCOMPARE(w.child<QWidget>("ImgCam")->x(), qRound(leftTwips / 15.0));
    QCOMPARE(w.child<QWidget>("ImgCam")->y(), 0);
}

void TestWindow_::extendedRange() {
    TestWindow w;
    w.main->MnuMetric_Click();
    w.child<QRadioButton>("Optx2")->setChecked(true);
    w.child<QCheckBox>("ChkXRange")->setChecked(true);
    QCOMPARE(w.child<QScrollBar>("HsbDistance")->value(), 250);
    QCOMPARE(w.state.Distance, 5000.0f);
    for (const char* option : {"Optx1", "Optx2", "Optx5"})
        QVERIFY(!w.child<QWidget>(option)->isEnabled());
    QVERIFY(w.child<QRadioButton>("Optx2")->isChecked()); // keeps its selection
    w.child<QScrollBar>("HsbDistance")->setValue(10);
    QCOMPARE(w.state.Distance, 200.0f);
    QCOMPARE(text(w, "TxtDistance"), QString("200M"));
    w.child<QScrollBar>("HsbDistance")->setValue(1000);
    QCOMPARE(w.state.Distance, 20000.0f);
}

void TestWindow_::clearingExtendedRangeRestoresDefaults() {
    TestWindow w;
    w.child<QRadioButton>("OptCar")->setChecked(true);
    w.child<QRadioButton>("Opt50")->setChecked(true);
    w.child<QCheckBox>("ChkXRange")->setChecked(true);
    w.child<QCheckBox>("ChkXRange")->setChecked(false);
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
    QSignalSpy applied(w.child<QCheckBox>("ChkXRange"), &QCheckBox::toggled);
    w.main->CmdReset_Click();
    QCOMPARE(applied.size(), 1);
    QVERIFY(!w.child<QCheckBox>("ChkXRange")->isChecked());
    QCOMPARE(w.state.Distance, 40.0f);
    QCOMPARE(text(w, "TxtDistance"), QString("131ft"));
}

void TestWindow_::targets_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("units");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<bool>("presets");
    QTest::addColumn<bool>("percent");
    QTest::newRow("car") << "OptCar" << 1280 << QColor(255, 255, 255) << "ImgCar" << false << false;
    QTest::newRow("building") << "OptBuild" << 7200 << QColor(0, 128, 0) << "ImgBuilding" << false << false;
    QTest::newRow("man") << "OptMan" << 1530 << QColor(0, 0, 0) << "ImgMan" << true << true;
}

void TestWindow_::targets() {
    QFETCH(QString, option);
    QFETCH(int, units);
    QFETCH(QColor, background);
    QFETCH(QString, holder);
    QFETCH(bool, presets);
    QFETCH(bool, percent);
    TestWindow w;
    w.main->MnuRecognition_Click();
    if (option == "OptMan") w.child<QRadioButton>("OptBuild")->setChecked(true);
    w.main->findChild<QRadioButton*>(option)->setChecked(true);
    QCOMPARE(w.state.TargetUnits, std::int16_t(units));
    QCOMPARE(w.state.TargetScreenHeight, 450.0f); // the share stays
    QCOMPARE(w.child<QWidget>("FraMon")->palette().color(QPalette::Window), background);
    auto picture = [&](const char* name) {
        return w.main->findChild<PictureBox*>(QLatin1String(name))->picture();
    };
    QCOMPARE(picture("ImgObject").cacheKey(), picture(qPrintable(holder)).cacheKey());
    QCOMPARE(action(w, "MnuPresets")->isEnabled(), presets);
    QCOMPARE(!w.child<QWidget>("LblPercent")->isHidden(), percent);
}

void TestWindow_::sensorFormats_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<float>("height");
    QTest::newRow("1/4") << "Opt25" << 2.7f;
    QTest::newRow("1/2") << "Opt50" << 4.8f;
    QTest::newRow("1/3") << "Opt33" << 3.6f;
}

void TestWindow_::sensorFormats() {
    QFETCH(QString, option);
    QFETCH(float, height);
    TestWindow w;
    if (option == "Opt33") w.child<QRadioButton>("Opt25")->setChecked(true);
    w.main->findChild<QRadioButton*>(option)->setChecked(true);
    QCOMPARE(w.state.SensorHeight, height);
}

void TestWindow_::presets_data() {
    QTest::addColumn<bool>("psdb");
    QTest::addColumn<QString>("item");
    QTest::addColumn<float>("height");
    QTest::addColumn<int>("targetY");
    QTest::addColumn<QString>("percent");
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

void TestWindow_::presets() {
    QFETCH(bool, psdb);
    QFETCH(QString, item);
    QFETCH(float, height);
    QFETCH(int, targetY);
    QFETCH(QString, percent);
    TestWindow w;
    w.main->MnuMetric_Click();
    if (psdb) w.main->MnuPSDB_Click();
    QCOMPARE(action(w, "MnuObserve")->isVisible(), !psdb);
    w.state.TargetY = 0;
    w.main->findChild<QAction*>(item)->trigger();
    QCOMPARE(w.state.TargetScreenHeight, height);
    QCOMPARE(w.state.TargetY, std::int16_t(targetY));
    QCOMPARE(w.child<QLabel>("LblPercent")->text(), percent);
    if (item == "MnuRecognition" && !psdb) {
        QCOMPARE(text(w, "TxtFl"), QString("42mm"));
        QCOMPARE(text(w, "TxtObH"), QString("3.4M"));
        QCOMPARE(text(w, "TxtObW"), QString("4.5M"));
    }
    if (item == "MnuIdentification" && psdb) QCOMPARE(text(w, "TxtFl"), QString("108mm"));
}

void TestWindow_::presetKeepsHorizontalPosition() {
    TestWindow w;
    w.state.TargetX = 900;
    w.state.TargetY = 200;
    w.main->MnuDetection_Click();
    QCOMPARE(w.state.TargetX, std::int16_t(900));
    QCOMPARE(w.state.TargetY, std::int16_t(1100));
}

void TestWindow_::switchingModeResetsInputs() {
    TestWindow w;
    w.main->MnuPSDB_Click();
    QCOMPARE(w.main->windowTitle(), "Corvanta Pellora" + Spaces30 + "[PSDB Mode]");
    QVERIFY(action(w, "MnuPSDB")->isChecked() && !action(w, "MnuHOSDB")->isChecked());
    QCOMPARE(w.state.TargetUnits, std::int16_t(1440));
    w.child<QRadioButton>("OptCar")->setChecked(true);
    w.child<QScrollBar>("HsbDistance")->setValue(700);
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

void TestWindow_::units() {
    TestWindow w;
    w.main->MnuMetric_Click();
    QVERIFY(action(w, "MnuMetric")->isChecked() && !action(w, "MnuImperial")->isChecked());
    QCOMPARE(text(w, "TxtObH"), QString("1.7M"));
    QCOMPARE(text(w, "TxtObW"), QString("2.3M"));
    QCOMPARE(text(w, "TxtDistance"), QString("40.0M"));
    // Choosing the same units again changes nothing.
    w.main->MnuMetric_Click();
    QCOMPARE(text(w, "TxtDistance"), QString("40.0M"));
    w.main->MnuImperial_Click();
    QVERIFY(!action(w, "MnuMetric")->isChecked() && action(w, "MnuImperial")->isChecked());
    QCOMPARE(text(w, "TxtObH"), QString("5.6ft"));
    QCOMPARE(text(w, "TxtDistance"), QString("131ft"));
    // The bar is not snapped until its next change.
    w.child<QScrollBar>("HsbDistance")->setValue(403);
    w.main->MnuMetric_Click();
    QCOMPARE(w.child<QScrollBar>("HsbDistance")->value(), 403);
    QCOMPARE(text(w, "TxtDistance"), QString("40.3M"));
}

void TestWindow_::helpMenuOpensFileOfLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("file");
    for (int i = 0; i < LanguageCount; ++i) {
        const auto lang = static_cast<Language>(i);
        QTest::newRow(qPrintable(LanguageName(lang)))
            << i << (lang == Language::Italiano ? "aiuto.chm" : "Help.chm");
    }
}

void TestWindow_::helpMenuOpensFileOfLanguage() {
    QFETCH(int, language);
    QFETCH(QString, file);
    TestWindow w;
    w.main->MnuLanguage_Click(static_cast<Language>(language));
    action(w, "MnuContents")->trigger();
    auto* help = HelpWindow::existingInstance();
    QVERIFY(help);
    QCOMPARE(help->filePath(), QDir(QCoreApplication::applicationDirPath()).filePath(file));
    QCOMPARE(help->currentPanel(), HelpWindow::Panel::Contents);
    QVERIFY2(help->message().isEmpty(), qPrintable(help->message()));
    QVERIFY(help->parentWidget() == nullptr);
    action(w, "MnuIndex")->trigger();
    QCOMPARE(help->filePath(), QDir(QCoreApplication::applicationDirPath()).filePath(file));
    QCOMPARE(help->currentPanel(), HelpWindow::Panel::Index);
}

void TestWindow_::aboutBox() {
    TestWindow w;
    w.main->MnuLanguage_Click(Language::Deutsch);
    for (int round = 0; round < 2; ++round) {
        action(w, "MnuAbout")->trigger();
        auto* about = w.about.get();
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QString("  About"));
        QCOMPARE(about->findChild<QLabel*>("Label1")->text(), QString("Pellora Version 1.4.0"));
        QVERIFY(!IsWindowInputEnabled(w.main.get()));
        QCOMPARE(about->focusWidget(), about->findChild<QWidget*>("OKButton"));
        // A click on the disabled main window does nothing.
        QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
        QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
        if (round == 0)
            QTest::keyClick(about->findChild<QWidget*>("OKButton"), Qt::Key_Space);
        else
            QTest::keyClick(about, Qt::Key_Escape); // any other way out gives the window back too
        QVERIFY(!about->isVisible());
        QVERIFY(IsWindowInputEnabled(w.main.get()));
    }
    QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
    QVERIFY(w.child<QRadioButton>("OptCar")->isChecked());
}

void TestWindow_::linksOpenTheMakersAddresses() {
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
    for (const char* scheme : {"https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(catcher.opened, QList<QUrl>({QUrl(Maker::WebSiteUrl), QUrl(Maker::WebSiteUrl),
                                          QUrl(QString("mailto:") + Maker::Email)}));
}

PELLORA_UI_TEST_MAIN(TestWindow_)
#include "test_window.moc"
