// The main window's design and the window-system behaviours its handlers rely on.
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
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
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
#include <QWheelEvent>

// Each private slot is one Qt Test case. A slot ending in _data only supplies rows, and QTest runs
// the slot of the same name without the suffix once per row, reading the row with QFETCH.
class TestWindowLayer : public UiTest {
    Q_OBJECT

private slots:
    void designStateBeforeLoad();
    void clientAreaIsFixed();
    void everyControlAndMenuItemIsNamed();
    void captionsFitInEveryLanguage_data();
    void captionsFitInEveryLanguage();
    void tabOrderFollowsDesign();
    void warningIsClippedByPreviewFrame();
    void stretchedPictureFillsItsControl();
    void filePictureLetGoIsDrawnAgain();
    void optionChangedFromCodeRunsHandlerAtOnce();
    void scrollBarReportsChanges();
    void pauseWaitsAndKeepsEventsFlowing();
    void pauseCountOverflows();
    void disabledWindowTakesNoInput();
    void disabledWindowRefusesEachKindOfInput_data();
    void disabledWindowRefusesEachKindOfInput();
    void dialogOfDisabledWindowTakesInput();
    void closingDuringCaptureEndsAtOnce_data();
    void closingDuringCaptureEndsAtOnce();
    void untrappedErrorIsReportedByName();
    void untrappedErrorEndsTheProgram();
    void untrappedErrorChild();
};

// Builds FrmMain straight from a fresh LensState rather than through TestWindow, so every check
// sees the widgets exactly as the constructor leaves them.
void TestWindowLayer::designStateBeforeLoad() {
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
    QCOMPARE(main.findChild<QWidget*>("Opt50")->toolTip(), QString("Set the CCD size of the Camera"));
    QCOMPARE(main.findChild<QWidget*>("OptBuild")->toolTip(), QString("Select the Target object"));
    QCOMPARE(main.findChild<QWidget*>("CmdReset")->toolTip(), QString("Resets all parameters to default"));

    // Stacking in the preview, top first: advert line, banner, warning, target.
    auto* frame = main.findChild<QWidget*>("FraMon");
    // LblAd starts hidden, and childAt skips hidden widgets, so it must be shown before the point
    // test can find it.
    main.findChild<QWidget*>("LblAd")->show();
    QCOMPARE(frame->childAt(QPoint(100, 133))->objectName(), QString("LblAd"));
    QCOMPARE(frame->childAt(QPoint(100, 70))->objectName(), QString("ImgAd"));
    // Hiding the banner exposes whatever lies next below at the same point, which proves the
    // order: LblOOR under ImgAd, and ImgObject lower still at the other point.
    main.findChild<QWidget*>("ImgAd")->hide();
    QCOMPARE(frame->childAt(QPoint(100, 70))->objectName(), QString("LblOOR"));
    QCOMPARE(frame->childAt(QPoint(100, 10))->objectName(), QString("ImgObject"));
}
// Equal minimum and maximum sizes pin the window, and resize from code is clamped to them, so the
// 800 x 700 request leaves the central widget at 562 x 450.
void TestWindowLayer::clientAreaIsFixed() {
    TestWindow w;
    QCOMPARE(w.main->centralWidget()->size(), QSize(562, 450));
    QCOMPARE(w.main->minimumSize(), w.main->maximumSize());
    w.main->resize(800, 700);
    QCOMPARE(w.main->centralWidget()->size(), QSize(562, 450));
    // The walking figure starts above the client area and is cut off there.
    QCOMPARE(w.child<QWidget>("ImgTarget")->y(), -8);
    QCOMPARE(w.child<QWidget>("FraMon")->geometry(), QRect(184, 120, 213, 160));
}
void TestWindowLayer::everyControlAndMenuItemIsNamed() {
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
    // Timer1 is a QTimer and not a widget, so the widget search above would never find it.
    QVERIFY(w.main->findChild<QTimer*>("Timer1"));
    const char* items[] = {
        "MnuSettings", "MnuLanguage",    "MnuEnglish",        "MnuFrancais",    "MnuEspanol",
        "MnuItaliano", "MnuDeutsch",     "MnuPortuguese",     "MnuMetric",      "MnuImperial",
        "MnuPSDB",     "MnuHOSDB",       "MnuPresets",        "MnuMonitoring",  "MnuDetection",
        "MnuObserve",  "MnuRecognition", "MnuIdentification", "MnuPrintScreen", "MnuCopyToClipboard",
        "MnuPrinter",  "MnuHelp",        "MnuContents",       "MnuIndex",       "MnuAbout"};
    for (const char* name : items)
        QVERIFY2(w.main->findChild<QAction*>(QLatin1String(name)), name);
    for (const char* name : {"MnuTools", "MnuDensity"})
        QVERIFY2(w.main->findChild<QAction*>(QLatin1String(name)), name);
    // The five top-level menus, in order: Tools comes just before Help.
    QStringList top;
    // menuBar()->actions() lists the menus in the order they were added, and each menu action must
    // carry its menu's object name for the comparison to match.
    for (QAction* a : w.main->menuBar()->actions())
        top << a->objectName();
    QCOMPARE(top, QStringList({"MnuSettings", "MnuPresets", "MnuPrintScreen", "MnuTools", "MnuHelp"}));
}
// One row per Language value from 0 to LanguageCount - 1, named by LanguageName, plus a "design"
// row whose -1 tells the test to switch no language.
void TestWindowLayer::captionsFitInEveryLanguage_data() {
    QTest::addColumn<int>("language");
    for (int i = 0; i < LanguageCount; ++i)
        QTest::newRow(qPrintable(LanguageName(static_cast<Language>(i)))) << i;
    QTest::newRow("design") << -1;
}
void TestWindowLayer::captionsFitInEveryLanguage() {
    QFETCH(int, language);
    TestWindow w;
    if (language >= 0) w.main->MnuLanguage_Click(static_cast<Language>(language));
    // The warning is forced visible and the percentage gets three digits, so those captions are
    // measured as well, at that length.
    w.child<QWidget>("LblOOR")->show();
    w.child<QLabel>("LblPercent")->setText("120%");
    // findChildren searches recursively, so controls inside the frames are measured too, not only
    // direct children.
    for (auto* widget : w.main->centralWidget()->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.startsWith("Optx")) continue; // only their round buttons show, by design
        // The failure message names the widget and gives the pixels it needs against the pixels it
        // has, e.g. "TxtFl needs 70 px, has 64".
        const CaptionRoom fit = MeasureCaption(widget);
        QVERIFY2(fit.need <= fit.room,
                 qPrintable(QString("%1 needs %2 px, has %3").arg(name).arg(fit.need).arg(fit.room)));
    }
}
// Walks the circular focus chain from Opt25 until it comes back to Opt25. Only widgets that take
// Tab focus, are visible within the main window and lie inside it are kept. The ancestor test
// drops the main window itself, and the focus policy test drops labels and pictures.
void TestWindowLayer::tabOrderFollowsDesign() {
    TestWindow w;
    QStringList order;
    QWidget* start = w.child<QWidget>("Opt25");
    QWidget* next = start;
    do {
        // The & tests the TabFocus bit, so both TabFocus and StrongFocus policies pass.
        if (next->focusPolicy() & Qt::TabFocus && next->isVisibleTo(w.main.get()) &&
            w.main->isAncestorOf(next))
            order << next->objectName();
        next = next->nextInFocusChain();
    } while (next != start);
    QCOMPARE(order, QStringList({"Opt25", "Opt33", "Opt50", "HsbDistance", "TxtDistance", "TxtFl", "TxtObH",
                                 "OptMan", "OptCar", "OptBuild", "TxtObW", "CmdReset", "TxtHav", "TxtVav",
                                 "Optx1", "Optx2", "Optx5", "ChkXRange", "URLLabel1"}));
}
void TestWindowLayer::warningIsClippedByPreviewFrame() {
    TestWindow w;
    auto* warning = w.child<QWidget>("LblOOR");
    warning->show();
    // The label is 217 pixels wide against the frame's 213, so 4 pixels of it fall outside the
    // frame.
    QCOMPARE(warning->width(), 217);
    // Waits until the label has any visible region before its width is measured.
    QTRY_VERIFY(!warning->visibleRegion().isEmpty());
    // The label is wider than the frame; what shows of it ends at the frame's edge.
    QCOMPARE(warning->visibleRegion().boundingRect().width(), 213);
    // The warning lies over the target picture.
    auto* frame = w.child<QWidget>("FraMon");
    QCOMPARE(frame->childAt(QPoint(100, 70)), warning);
}
void TestWindowLayer::stretchedPictureFillsItsControl() {
    TestWindow w;
    auto* target = w.child<PictureBox>("ImgObject");
    auto* car = w.child<PictureBox>("ImgCar");
    target->setPicture(car->picture());
    // Each size is checked on its own grab, so the picture must be scaled again after every
    // resize. Both sides are converted to RGB32, so the comparison does not depend on the image
    // formats.
    for (const QSize size : {QSize(40, 30), QSize(120, 90)}) {
        target->resize(size);
        const QImage shown = target->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage expected = car->picture()
                                    .toImage()
                                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), size);
        QCOMPARE(shown, expected);
    }
}

void TestWindowLayer::filePictureLetGoIsDrawnAgain() {
    // A picture from a file that no other control shows is let go once drawn
    // at its size, and when hidden; each new size and each showing draws it
    // again from the file, exactly as before.
    QWidget window;
    auto* box = new PictureBox(&window, true);
    box->setPictureFile(QStringLiteral("car.jpg"));
    // A reference image loaded apart from the box, to compare each drawing against.
    const QImage whole = LoadPicture(QStringLiteral("car.jpg")).toImage();
    auto drawn = [&](QSize size) {
        const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
        return shown == whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
    };
    window.show();
    // 40 x 30 comes back at the end, so a size drawn earlier must be drawn correctly again after
    // another size came between.
    for (const QSize size : {QSize(40, 30), QSize(120, 90), QSize(40, 30)}) {
        box->resize(size);
        QVERIFY2(drawn(size), qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }
    box->hide();
    box->show();
    QVERIFY(drawn(QSize(40, 30)));
    // After the letting go, picture() still reports the file's full size.
    QCOMPARE(box->picture().size(), whole.size());
}

// Each expectation is checked right after setChecked, with no event processing in between, so the
// handlers must run inside the setChecked call.
void TestWindowLayer::optionChangedFromCodeRunsHandlerAtOnce() {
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
// Under TestWindow the bar starts at 400. The expected distances fit value / 10 with a single step
// of 3 and a page step of 10: 400 + 3 gives 40.3, and 403 - 10 gives 39.3.
void TestWindowLayer::scrollBarReportsChanges() {
    TestWindow w;
    auto* bar = w.child<QScrollBar>("HsbDistance");
    QCOMPARE(bar->value(), 400);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); // imperial: 0.3 m
    QCOMPARE(w.state.Distance, 40.3f);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(w.state.Distance, 39.3f);

    // A drag reports nothing until the thumb is released.
    bar->setSliderDown(true);
    // While the slider is held down the distance must not change. Releasing it at 700 gives 70.0.
    bar->setSliderPosition(700);
    QCOMPARE(w.state.Distance, 39.3f);
    bar->setSliderDown(false);
    QCOMPARE(w.state.Distance, 70.0f);

    // The same value from code reports nothing: the distance shown stays put
    // even though the state was changed behind the bar's back.
    w.state.Distance = 1.0f;
    // The bar already holds 700, and QAbstractSlider emits valueChanged only when the value really
    // changes, so no handler runs and the changed state is left alone.
    bar->setValue(700);
    QCOMPARE(w.state.Distance, 1.0f);
}
void TestWindowLayer::pauseWaitsAndKeepsEventsFlowing() {
    TestWindow w;
    bool served = false;
    // Due at 100 ms, well inside the pause, so it can run only if Pause keeps the event loop
    // turning.
    QTimer::singleShot(100, w.main.get(), [&] { served = true; });
    QElapsedTimer clock;
    clock.start();
    w.main->Pause(1);
    // Only a lower bound is checked, and the failure message shows the measured milliseconds.
    QVERIFY2(clock.elapsed() >= 790, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(served);
    // Timer1 must be inactive once Pause returns.
    QVERIFY(!w.main->findChild<QTimer*>("Timer1")->isActive());
}
void TestWindowLayer::pauseCountOverflows() {
    TestWindow w;
    // Pause(41) must throw LensError, and Timer1 must still end up inactive on that thrown path.
    QVERIFY_THROWS_EXCEPTION(LensError, w.main->Pause(41));
    QVERIFY(!w.main->findChild<QTimer*>("Timer1")->isActive());
}
void TestWindowLayer::disabledWindowTakesNoInput() {
    TestWindow w;
    auto* reset = w.child<QPushButton>("CmdReset");
    w.child<QRadioButton>("OptCar")->setChecked(true);
    // The button stays enabled, so the refusal below comes from the input gate and not from
    // disabled widgets.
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
    // close() returning false shows that the close request is refused as well.
    QVERIFY(!w.main->close());
    QVERIFY(w.child<QRadioButton>("OptCar")->isChecked());
    // TargetScreenHeight keeps the value OptCar gave it before input was shut, so neither Reset
    // nor OptBuild nor the preset reached their handlers.
    QCOMPARE(w.state.TargetScreenHeight, 900.0f);

    SetWindowInputEnabled(w.main.get(), true);
    // Once input is enabled again the same click does reset to OptMan, so the earlier refusals
    // mean something.
    QTest::mouseClick(reset, Qt::LeftButton);
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
}
void TestWindowLayer::disabledWindowRefusesEachKindOfInput_data() {
    QTest::addColumn<QString>("input");
    for (const char* input : {"wheel", "key", "press"})
        QTest::newRow(input) << input;
}
void TestWindowLayer::disabledWindowRefusesEachKindOfInput() {
    // Each kind of input that moves the distance scroll bar: refused while the
    // window is shut, and (so that the refusal means something) obeyed once
    // it is open again.
    QFETCH(QString, input);
    TestWindow w;
    auto* bar = w.child<QScrollBar>("HsbDistance");
    const auto send = [&] {
        // A point 4 pixels from the bar's right end, used as the wheel position and as the click
        // point, so a press there lands on the track and not on the thumb.
        const QPoint end(bar->width() - 4, bar->height() / 2);
        if (input == "wheel") {
            // One wheel notch of -120 on the vertical axis, without pixel delta, sent straight to
            // the bar.
            QWheelEvent wheel(end, bar->mapToGlobal(end), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
        } else if (input == "key") {
            QTest::keyClick(bar, Qt::Key_Right);
        } else {
            QTest::mouseClick(bar, Qt::LeftButton, {}, end);
        }
    };
    const int before = bar->value();
    SetWindowInputEnabled(w.main.get(), false);
    send();
    QCOMPARE(bar->value(), before);
    SetWindowInputEnabled(w.main.get(), true);
    send();
    // Any change counts. The test needs only to show that the same input moves the bar once the
    // gate is open.
    QVERIFY(bar->value() != before);
}
void TestWindowLayer::dialogOfDisabledWindowTakesInput() {
    // The print dialog is owned by the main window; the About box may have
    // disabled that window meanwhile.
    TestWindow w;
    // Input is shut before the dialog exists, so the dialog must take input even though its parent
    // was already disabled.
    SetWindowInputEnabled(w.main.get(), false);
    QDialog dialog(w.main.get());
    auto* button = new QPushButton(QStringLiteral("Go"), &dialog);
    QSignalSpy clicks(button, &QPushButton::clicked);
    dialog.show();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    // Escape rejects the dialog, and a rejected QDialog hides, so isVisible turns false.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    dialog.show();
    QVERIFY(dialog.close());
    // Its own controls stay deaf all the while.
    QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
    // Input is enabled again before the window goes out of scope.
    SetWindowInputEnabled(w.main.get(), true);
}
void TestWindowLayer::closingDuringCaptureEndsAtOnce_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("closeAtMs");
    QTest::addColumn<bool>("pictureTaken");
    // Columns: the menu action, when the window is closed in ms after the trigger, and whether a
    // picture should be on the clipboard by then. Closing at 400 ms comes before either command
    // has placed the picture.
    QTest::newRow("clipboard, first pause") << "MnuCopyToClipboard" << 400 << false;
    QTest::newRow("printer, first pause") << "MnuPrinter" << 400 << false;
    // At 2000 ms the printer command has already put the picture on the clipboard, but its dialog
    // must still never be shown.
    QTest::newRow("printer, second pause") << "MnuPrinter" << 2000 << true;
}
void TestWindowLayer::closingDuringCaptureEndsAtOnce() {
    QFETCH(QString, item);
    QFETCH(int, closeAtMs);
    QFETCH(bool, pictureTaken);
    TestWindow w;
    // Clearing the clipboard first means any image found at the end was put there by this run.
    QGuiApplication::clipboard()->clear();
    bool closed = false;
    // Any dialog shown at all, even one whose wait ends at once because the
    // program is quitting.
    struct DialogSpy : QObject {
        bool shown = false;
        bool eventFilter(QObject* target, QEvent* event) override {
            // Installed on the application, the filter sees the Show event of every object and
            // records whether any of them is a QDialog. Returning false lets every event through
            // unchanged.
            shown |= event->type() == QEvent::Show && qobject_cast<QDialog*>(target);
            return false;
        }
    } spy;
    qApp->installEventFilter(&spy);
    // trigger() runs the command synchronously with its nested waits, so this timer fires inside
    // them. closed records whether the close was accepted.
    QTimer::singleShot(closeAtMs, w.main.get(), [&] { closed = w.main->close(); });
    action(w, qPrintable(item))->trigger();
    // The filter is a stack object, so it is removed while it still exists.
    qApp->removeEventFilter(&spy);
    QVERIFY(closed);
    QVERIFY(!spy.shown);
    QCOMPARE(!QGuiApplication::clipboard()->image().isNull(), pictureTaken);
}
void TestWindowLayer::untrappedErrorIsReportedByName() {
    TestWindow w;
    QStringList reported;
    // Replaces the fatal handler, so the message is collected instead of ending the test process.
    Application::setFatalHandler([&](const QString& message) { reported << message; });
    // A state no input can produce: the target must fill nothing.
    w.state.TargetScreenHeight = 0.0f;
    QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
    // Exactly one report is expected: the error must reach the handler once and not be reported
    // again further up.
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].contains("Division by zero"), qPrintable(reported[0]));
}
void TestWindowLayer::untrappedErrorEndsTheProgram() {
    // The real handler ends the process, so it runs in a child copy of this test.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PELLORA_FATAL_CHILD", "1");
    child.setProcessEnvironment(env);
    // Starts this same test binary with only the untrappedErrorChild slot and the variable that
    // lets that slot run.
    child.start(QCoreApplication::applicationFilePath(), {"untrappedErrorChild"});
    QVERIFY(child.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(child.readAllStandardError());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // A normal exit with code 1 shows that the process ended itself after the error, rather than
    // crashing or finishing its tests.
    QCOMPARE(child.exitCode(), 1);
    // The line is printed by the child's closer timer, so it shows that a message box with this
    // text was up before the process ended.
    QVERIFY2(err.contains("message box: Run-time error: Division by zero"), qPrintable(err));
}
void TestWindowLayer::untrappedErrorChild() {
    // Without the variable the slot is skipped, so it does nothing in an ordinary test run.
    if (!qEnvironmentVariableIsSet("PELLORA_FATAL_CHILD"))
        QSKIP("runs as the child of untrappedErrorEndsTheProgram");
    TestWindow w;
    watchdog.expect(true);
    QTimer closer;
    // Every 50 ms, looks for a modal QMessageBox. When one is up, prints its text to standard
    // error for the parent to match, then closes the box so the error handling can go on.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            std::fprintf(stderr, "message box: %s\n", qPrintable(box->text()));
            box->close();
        }
    });
    closer.start(50);
    w.state.TargetScreenHeight = 0.0f;
    QTest::mouseClick(w.child<QRadioButton>("OptCar"), Qt::LeftButton);
    // Reached only if the click returned normally, which means the untrapped error did not end the
    // process.
    QFAIL("the program went on after an untrapped error");
}

PELLORA_UI_TEST_MAIN(TestWindowLayer)
#include "test_window.moc"
