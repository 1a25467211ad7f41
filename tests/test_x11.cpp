// What needs a real X server: picture buttons held down with real mouse
// events, the clipboard read by another program, printing through a CUPS
// spooler, and windows that meet (About box, print dialog, help viewer) used
// with a real mouse and keyboard through the window manager.
#include "uitestfixture.h"

#include "output/capture.h"
#include "output/helpwindow.h"
#include "tools/frmdensity.h"
#include "ui/toolwindows.h"
#include "winsys/inputgate.h"
#include "winsys/picturebox.h"
#include "winsys/settings.h"

#include <functional>
#include <pwd.h>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTransform>
#include <unistd.h>

namespace {

// Runs a command without blocking this program's event loop, which may have
// to answer the command (the clipboard is served from here).
QByteArray runAsync(const QString& program, const QStringList& args, int timeoutMs = 10000) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(3000)) return {};
    QElapsedTimer clock;
    clock.start();
    while (p.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs)
        QTest::qWait(20);
    if (p.state() != QProcess::NotRunning) p.kill();
    return p.readAllStandardOutput();
}

QString pdfFolder() {
    return QDir::homePath() + "/PDF";
}

QStringList pdfFiles() {
    return QDir(pdfFolder()).entryList({"*.pdf"}, QDir::Files, QDir::Name);
}

QStringList newFiles(const QStringList& before) {
    QStringList added;
    for (const QString& file : pdfFiles())
        if (!before.contains(file)) added << file;
    return added;
}

// Acts on the print dialog as soon as it is up (after the capture's pauses).
void WhenPrintDialogOpens(QObject* context, std::function<void(QPrintDialog*)> act) {
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, act] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            act(dialog);
        }
    });
    poll->start(50);
}

QString printerName() {
    return qEnvironmentVariable("PELLORA_TEST_PRINTER");
}

// A user's hand: clicks and keys from another program, through the window
// manager. Started detached, as this program must keep serving its windows.
void Xdo(const QStringList& args) {
    QProcess::startDetached("xdotool", args);
}
QStringList ClickAt(QPoint p) {
    return {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"};
}
QPoint Centre(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}
QPoint MenuTitle(QMainWindow* main, const char* menu) {
    QMenuBar* bar = main->menuBar();
    return bar->mapToGlobal(bar->actionGeometry(main->findChild<QMenu*>(menu)->menuAction()).center());
}
QPoint MenuItem(QMainWindow* main, const char* menu, const char* item) {
    auto* m = main->findChild<QMenu*>(menu);
    return m->mapToGlobal(m->actionGeometry(main->findChild<QAction*>(item)).center());
}

// Steps run from a timer, each when the windows show that the last one took
// effect, because the menu command they start runs nested (in the capture's
// pauses and the print dialog) under whatever the test itself is doing.
struct Script : QObject {
    QList<std::pair<std::function<bool()>, std::function<void()>>> steps;
    std::function<void()> rescue; // frees whatever is stuck when time runs out
    int next = 0;
    bool timedOut = false;
    QTimer timer;
    QElapsedTimer clock;

    void when(std::function<bool()> ready, std::function<void()> act) { steps.append({ready, act}); }
    void start(int limitMs) {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, this, [this, limitMs] {
            if (next >= steps.size()) return timer.stop();
            if (clock.elapsed() > limitMs) {
                timedOut = true;
                timer.stop();
                if (rescue) rescue();
                return;
            }
            if (steps[next].first()) steps[next++].second();
        });
        timer.start(50);
    }
    bool finished() const { return next >= steps.size() || timedOut; }
};

} // namespace

class TestX11 : public UiTest {
    Q_OBJECT

private slots:
    void shortClickMovesAtLeastOneStep();
    void releaseOffTheButtonEndsTheLoop();
    void anyMouseButtonWorks_data();
    void anyMouseButtonWorks();
    void zoomStopsJustPastItsLimits_data();
    void zoomStopsJustPastItsLimits();
    void arrowAtTheEndOfTheRange();
    void clipboardHoldsTheWindowForOtherPrograms();
    void printingGivesOneJobPerCopy();
    void cancelledPrintLeavesPictureOnClipboard();
    void printingWithoutSpoolerEndsSilently();
    void printedInPrintableAreaCorner();
    void helpViewerAnswersAfterAbout();
    void turningToDisabledMainRaisesAbout_data();
    void turningToDisabledMainRaisesAbout();
    void aboutDuringPrintPause_data();
    void aboutDuringPrintPause();
    void densityWindowBesideTheMainAndWhereItWasLeft();
};

// A main window mapped on the X server, ready for pointer events.
struct Shown : TestWindow {
    Shown() {
        QCursor::setPos(0, 0);
        main->move(100, 100);
        if (!QTest::qWaitForWindowExposed(main.get())) qWarning("the main window was not exposed");
        QTest::qWait(200); // let the window manager settle the frame
    }
    template <typename T = PictureBox> T* picture(const char* name) const { return child<T>(name); }
};

// One press and release of a real mouse button on a picture button, made by
// another program as a user's hand would: press on the button, hold, move
// elsewhere if asked, release. The loop runs inside the press handler, so the
// test learns what happened from the button's own reports.
struct RealPress {
    bool pressed = false;
    bool released = false;
    bool heldWhenLoopEnded = false;
    float screenHeightWhenLoopEnded = 0;
    QPoint pointerAtRelease;

    RealPress(Shown& w, PictureBox* button, int mouseButton, int holdMs, QWidget* releaseOver = nullptr) {
        QObject::connect(button, &PictureBox::pressed, button, [&, this] {
            // Connected after the window's handler: runs once its loop has ended.
            pressed = true;
            heldWhenLoopEnded = w.state.ButtonHeld;
            screenHeightWhenLoopEnded = w.state.TargetScreenHeight;
        });
        QObject::connect(button, &PictureBox::released, button, [this] {
            released = true;
            pointerAtRelease = QCursor::pos();
        });
        const QPoint at = button->mapToGlobal(button->rect().center());
        const QPoint away = releaseOver ? releaseOver->mapToGlobal(releaseOver->rect().center()) : at;
        const QString b = QString::number(mouseButton);
        QProcess xdotool;
        xdotool.start("xdotool",
                      {"mousemove", QString::number(at.x()), QString::number(at.y()), "mousedown", b, "sleep",
                       QString::number(holdMs / 1000.0), "mousemove", QString::number(away.x()),
                       QString::number(away.y()), "mouseup", b, "mousemove", "0", "0"});
        xdotool.waitForStarted();
        QElapsedTimer clock;
        clock.start();
        while ((xdotool.state() != QProcess::NotRunning || !released) && clock.elapsed() < 20000)
            QTest::qWait(20);
    }
};

void TestX11::shortClickMovesAtLeastOneStep() {
    Shown w;
    const std::int16_t before = w.state.TargetY;
    const QSize size = w.picture("ImgObject")->size();
    RealPress click(w, w.picture("ImgUp"), 1, 0);
    QVERIFY(click.pressed && click.released);
    QVERIFY(!w.state.ButtonHeld);
    QVERIFY(w.state.TargetY >= before + 1);
    QCOMPARE(w.state.TargetX, std::int16_t(1600));
    QCOMPARE(w.picture("ImgObject")->size(), size);
}

void TestX11::releaseOffTheButtonEndsTheLoop() {
    Shown w;
    auto* left = w.picture("ImgLeft");
    const std::int16_t before = w.state.TargetX;
    RealPress hold(w, left, 1, 300, w.child<QWidget>("imgMonFrame"));
    QVERIFY(hold.pressed && hold.released);
    QVERIFY(!left->rect().contains(left->mapFromGlobal(hold.pointerAtRelease)));
    QVERIFY(!w.state.ButtonHeld);
    const std::int16_t after = w.state.TargetX;
    QVERIFY2(after > before + 1, qPrintable(QString::number(after)));
    QTest::qWait(100);
    QCOMPARE(w.state.TargetX, after); // the loop has stopped
}

void TestX11::anyMouseButtonWorks_data() {
    QTest::addColumn<int>("button");
    QTest::newRow("right") << 3;
    QTest::newRow("middle") << 2;
}

void TestX11::anyMouseButtonWorks() {
    QFETCH(int, button);
    Shown w;
    const std::int16_t before = w.state.TargetY;
    RealPress hold(w, w.picture("ImgDown"), button, 100);
    QVERIFY(hold.pressed && hold.released);
    QVERIFY(!w.state.ButtonHeld);
    QVERIFY(w.state.TargetY <= before - 1);
}

void TestX11::zoomStopsJustPastItsLimits_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    QTest::newRow("already past the top") << "ImgZoomIn" << 3000.5f << 3000.5f << 3000.5f;
    QTest::newRow("one pass over the top") << "ImgZoomIn" << 2999.9f << 3000.56f << 3000.58f;
    QTest::newRow("in to the top") << "ImgZoomIn" << 2990.0f << 3000.0f << 3000.67f;
    QTest::newRow("out to the bottom") << "ImgZoomOut" << 30.5f << 29.993f << 30.0f;
}

void TestX11::zoomStopsJustPastItsLimits() {
    QFETCH(QString, button);
    QFETCH(float, start);
    QFETCH(float, low);
    QFETCH(float, high);
    Shown w;
    w.state.TargetScreenHeight = start;
    // Held long after the limit is reached: the loop must stop by itself, and
    // the button still counts as held until its release.
    RealPress hold(w, w.picture(qPrintable(button)), 1, 1000);
    QVERIFY(hold.pressed && hold.released);
    QVERIFY(hold.heldWhenLoopEnded);
    const float reached = hold.screenHeightWhenLoopEnded;
    QVERIFY2(reached >= low && reached <= high, qPrintable(QString::number(reached, 'f', 4)));
    QCOMPARE(w.state.TargetScreenHeight, reached);
    QVERIFY(!w.state.ButtonHeld);
}

void TestX11::arrowAtTheEndOfTheRange() {
    Shown w;
    w.state.TargetY = 32767;
    const QRect picture = w.picture("ImgObject")->geometry();
    RealPress hold(w, w.picture("ImgUp"), 1, 300);
    QVERIFY(hold.pressed && hold.released);
    QVERIFY(hold.heldWhenLoopEnded); // the loop ended on the error, not on the release
    QCOMPARE(w.state.TargetY, std::int16_t(32667));
    QCOMPARE(w.picture("ImgObject")->geometry(), picture); // not moved on the error path
    // A later press works again.
    RealPress again(w, w.picture("ImgUp"), 1, 0);
    QVERIFY(w.state.TargetY > 32667);
}

void TestX11::clipboardHoldsTheWindowForOtherPrograms() {
    Shown w;
    w.main->MnuMetric_Click();
    w.main->MnuLanguage_Click(Language::English);
    QElapsedTimer clock;
    clock.start();
    w.main->findChild<QAction*>("MnuCopyToClipboard")->trigger();
    QVERIFY(clock.elapsed() >= 2300); // both pauses were served

    const QStringList targets =
        QString::fromLatin1(runAsync("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"}))
            .split('\n');
    QVERIFY2(targets.contains("image/png") && targets.contains("image/bmp"), qPrintable(targets.join(' ')));
    const QByteArray png = runAsync("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    QImage pasted;
    QVERIFY(pasted.loadFromData(png, "PNG"));

    const QImage expected = RenderWindowPicture(w.main.get()).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32), expected);
    // Title bar above the menu bar and the client area, both drawn in.
    const QImage client = w.main->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(pasted.height() > client.height() + 10);
    const int titleHeight = pasted.height() - client.height() - 4;
    QCOMPARE(
        pasted.copy(4, titleHeight, client.width(), client.height()).convertToFormat(QImage::Format_RGB32),
        client);
    // The title text leaves more than one colour in the title bar.
    QSet<QRgb> colours;
    for (int x = 0; x < pasted.width(); ++x)
        colours.insert(pasted.pixel(x, titleHeight / 2));
    QVERIFY(colours.size() > 3);
}

void TestX11::printingGivesOneJobPerCopy() {
    if (printerName().isEmpty()) QSKIP("no test printer: run through scripts/test.sh");
    Shown w;
    const QStringList before = pdfFiles();
    watchdog.expect(true);
    bool printerFound = false;
    WhenPrintDialogOpens(w.main.get(), [&](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        const int index = printers ? printers->findText(printerName()) : -1;
        printerFound = index >= 0;
        if (!printerFound) return dialog->reject();
        printers->setCurrentIndex(index);
        dialog->findChild<QSpinBox*>("copies")->setValue(3);
        dialog->accept();
    });
    w.main->findChild<QAction*>("MnuPrinter")->trigger();
    watchdog.expect(false);
    QVERIFY(printerFound);

    QTRY_VERIFY_WITH_TIMEOUT(newFiles(before).size() >= 3, 30000);
    QTest::qWait(1500); // no fourth job follows
    const QStringList added = newFiles(before);
    QCOMPARE(added.size(), 3);
    const QImage picture = QGuiApplication::clipboard()->image();
    QSet<QString> images;
    for (const QString& file : added) {
        const QString info = QString::fromLatin1(runAsync("pdfinfo", {pdfFolder() + "/" + file}));
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        const QStringList list =
            QString::fromLatin1(runAsync("pdfimages", {"-list", pdfFolder() + "/" + file})).split('\n');
        QVERIFY(list.size() > 2);
        const QStringList row = list[2].simplified().split(' ');
        QCOMPARE(row[3].toInt(), picture.width());
        QCOMPARE(row[4].toInt(), picture.height());
        QCOMPARE(row[12].toInt(), 96); // printed at its size on screen
        images.insert(row.mid(3, 2).join('x'));
    }
    QCOMPARE(images.size(), 1);
}

void TestX11::cancelledPrintLeavesPictureOnClipboard() {
    Shown w;
    QGuiApplication::clipboard()->clear();
    const QStringList before = pdfFiles();
    watchdog.expect(true);
    bool dialogSeen = false;
    WhenPrintDialogOpens(w.main.get(), [&](QPrintDialog* dialog) {
        dialogSeen = true;
        dialog->reject();
    });
    w.main->findChild<QAction*>("MnuPrinter")->trigger();
    watchdog.expect(false);
    QVERIFY(dialogSeen);
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
             RenderWindowPicture(w.main.get()).convertToFormat(QImage::Format_RGB32));
    QTest::qWait(1500);
    QCOMPARE(pdfFiles(), before);
}

void TestX11::printingWithoutSpoolerEndsSilently() {
    // Run on its own with CUPS_SERVER pointing where no spooler listens.
    if (!qEnvironmentVariableIsSet("PELLORA_NO_SPOOLER")) QSKIP("needs a process without a print spooler");
    Shown w;
    watchdog.expect(true);
    WhenPrintDialogOpens(w.main.get(), [](QPrintDialog* dialog) { dialog->accept(); });
    w.main->findChild<QAction*>("MnuPrinter")->trigger();
    watchdog.expect(false);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!QGuiApplication::clipboard()->image().isNull());
    QVERIFY(IsWindowInputEnabled(w.main.get()));
}

void TestX11::aboutDuringPrintPause_data() {
    QTest::addColumn<bool>("dialogByEscape"); // else its Cancel button
    QTest::addColumn<bool>("aboutByEscape");  // else its OK button
    QTest::newRow("Escape, then OK") << true << false;
    QTest::newRow("Cancel, then Escape") << false << true;
}
void TestX11::aboutDuringPrintPause() {
    // "To Printer", then the About box while the capture pauses: the print
    // dialog comes up with the About box open, and both must still answer.
    QFETCH(bool, dialogByEscape);
    QFETCH(bool, aboutByEscape);
    Shown w;
    FrmMain* main = w.main.get();
    FrmAbout* about = w.about.get();
    auto* pause = main->findChild<QTimer*>("Timer1");
    watchdog.expect(true);
    bool aboutInPause = false;
    bool dialogUp = false;
    QPointer<QPrintDialog> dialog;
    Script s;
    s.when([] { return true; }, [&] { Xdo(ClickAt(MenuTitle(main, "MnuPrintScreen"))); });
    s.when([&] { return QApplication::activePopupWidget() == main->findChild<QMenu*>("MnuPrintScreen"); },
           [&] { Xdo(ClickAt(MenuItem(main, "MnuPrintScreen", "MnuPrinter"))); });
    s.when([&] { return pause->isActive() && !QApplication::activePopupWidget(); },
           [&] { Xdo(ClickAt(MenuTitle(main, "MnuHelp"))); });
    s.when([&] { return QApplication::activePopupWidget() == main->findChild<QMenu*>("MnuHelp"); },
           [&] { Xdo(ClickAt(MenuItem(main, "MnuHelp", "MnuAbout"))); });
    s.when([&] { return about->isVisible(); }, [&] { aboutInPause = pause->isActive(); });
    s.when(
        [&] {
            dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            return dialog && QApplication::activeWindow() == dialog;
        },
        [&] {
            dialogUp = true;
            auto* box = dialog->findChild<QDialogButtonBox*>();
            QPushButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
            if (dialogByEscape || !cancel)
                Xdo({"key", "Escape"});
            else
                Xdo(ClickAt(Centre(cancel)));
        });
    s.when([&] { return !QApplication::activeModalWidget() && QApplication::activeWindow() == about; },
           [&] {
               if (aboutByEscape)
                   Xdo({"key", "Escape"});
               else
                   Xdo(ClickAt(Centre(about->findChild<QWidget*>("OKButton"))));
           });
    // Back to the main window, which takes input again, and closed through
    // the window manager.
    s.when([&] { return !about->isVisible(); },
           [&] {
               Xdo(ClickAt(Centre(main->findChild<QWidget*>("LblPreview"))) +
                   QStringList{"sleep", "0.5", "key", "alt+F4"});
           });
    s.when([&] { return !main->isVisible(); }, [] {});
    s.rescue = [&] {
        SetWindowInputEnabled(main, true);
        if (dialog) dialog->reject();
        about->unload();
    };
    s.start(40000);
    QTRY_VERIFY_WITH_TIMEOUT(s.finished(), 60000);
    watchdog.expect(false);
    QVERIFY2(!s.timedOut, qPrintable(QString("stuck before step %1").arg(s.next)));
    QVERIFY(aboutInPause);
    QVERIFY(dialogUp);
    // Closed the normal way: the settings were stored on the way out.
    QCOMPARE(Stored("Metric"), QString("False"));
    // The close asked the application to quit, which would end every later
    // dialog's wait at once: let its loop run out so the next row starts afresh.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}
void TestX11::helpViewerAnswersAfterAbout() {
    Shown w;
    w.main->MnuContents_Click();
    HelpWindow* help = HelpWindow::existingInstance();
    QVERIFY(help);
    help->move(700, 100);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    w.main->MnuAbout_Click();
    QTRY_COMPARE(QApplication::activeWindow(), w.about.get());
    Xdo(ClickAt(Centre(w.about->findChild<QWidget*>("OKButton"))));
    QTRY_VERIFY(!w.about->isVisible());
    // A click on the viewer's Index tab goes through.
    auto* tabs = help->findChild<QTabWidget*>();
    QVERIFY(tabs);
    QCOMPARE(tabs->currentIndex(), 0);
    Xdo(ClickAt(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(1).center())));
    QTRY_COMPARE(tabs->currentIndex(), 1);
}
void TestX11::turningToDisabledMainRaisesAbout_data() {
    QTest::addColumn<bool>("byClick"); // else activated by the window manager
    QTest::newRow("click on a control") << true;
    QTest::newRow("window activated") << false;
}
void TestX11::turningToDisabledMainRaisesAbout() {
    QFETCH(bool, byClick);
    Shown w;
    FrmMain* main = w.main.get();
    bool mainActivated = false;
    struct Watch : QObject {
        QWidget* window;
        bool* seen;
        bool eventFilter(QObject* target, QEvent* event) override {
            if (target == window && event->type() == QEvent::WindowActivate) *seen = true;
            return false;
        }
    } watch;
    watch.window = main;
    watch.seen = &mainActivated;
    main->installEventFilter(&watch);
    main->MnuAbout_Click();
    QTRY_COMPARE(QApplication::activeWindow(), w.about.get());
    // Put the box out of the way so that the click lands on the main window.
    w.about->move(main->frameGeometry().right() + 20, main->y());
    QTest::qWait(200);
    if (byClick)
        Xdo(ClickAt(Centre(w.child<QWidget>("OptCar"))));
    else
        Xdo({"windowactivate", QString::number(main->winId())});
    QTRY_VERIFY(mainActivated);
    QTRY_COMPARE(QApplication::activeWindow(), w.about.get());
    QVERIFY(w.child<QRadioButton>("OptMan")->isChecked());
    main->removeEventFilter(&watch);
    w.about->OKButton_Click();
}
void TestX11::printedInPrintableAreaCorner() {
    const QString printer = qEnvironmentVariable("PELLORA_TEST_MARGIN_PRINTER");
    if (printer.isEmpty()) QSKIP("no printer with page margins: run through scripts/test.sh");
    Shown w;
    const QStringList before = pdfFiles();
    watchdog.expect(true);
    bool printerFound = false;
    WhenPrintDialogOpens(w.main.get(), [&](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        const int index = printers ? printers->findText(printer) : -1;
        printerFound = index >= 0;
        if (!printerFound) return dialog->reject();
        printers->setCurrentIndex(index);
        dialog->accept();
    });
    w.main->findChild<QAction*>("MnuPrinter")->trigger();
    watchdog.expect(false);
    QVERIFY(printerFound);
    QTRY_VERIFY_WITH_TIMEOUT(newFiles(before).size() >= 1, 30000);
    QTest::qWait(500); // the spooler finishes writing the file

    // The page as pixels at the screen's 96 per inch.
    QTemporaryDir dir;
    const QString base = dir.filePath("page");
    runAsync("pdftoppm",
             {"-r", "96", "-png", "-singlefile", pdfFolder() + "/" + newFiles(before).first(), base});
    QImage page = QImage(base + ".png").convertToFormat(QImage::Format_RGB32);
    QVERIFY(!page.isNull());
    // The spooler hands the landscape page back turned onto portrait paper,
    // its top-left corner at the paper's bottom-left: turn it back.
    if (page.height() > page.width()) page = page.transformed(QTransform().rotate(90));
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 230) ink |= QRect(x, y, 1, 1);
    // The page's half-inch margins are 48 pixels; the picture starts there,
    // at its size on screen.
    const QImage picture = QGuiApplication::clipboard()->image();
    QVERIFY2(qAbs(ink.left() - 48) <= 1 && qAbs(ink.top() - 48) <= 1,
             qPrintable(QString("picture at %1,%2").arg(ink.left()).arg(ink.top())));
    QVERIFY2(qAbs(ink.width() - picture.width()) <= 2 && qAbs(ink.height() - picture.height()) <= 2,
             qPrintable(QString("picture %1x%2").arg(ink.width()).arg(ink.height())));
}

void TestX11::densityWindowBesideTheMainAndWhereItWasLeft() {
    QRect left;
    {
        Shown w;
        new ToolWindows(*w.main);
        action(w, "MnuDensity")->trigger();
        auto* tool = w.main->findChild<FrmDensity*>();
        QVERIFY(tool && QTest::qWaitForWindowExposed(tool));
        QTest::qWait(300); // the frame settles
        // Beside the main window, frames included, and on the screen.
        const QRect main = w.main->frameGeometry();
        QVERIFY2(!tool->frameGeometry().intersects(main),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(tool->x()).arg(tool->y()).arg(tool->width()).arg(tool->height())));
        QVERIFY(tool->screen()->availableGeometry().contains(tool->geometry()));
        // Made larger and moved by the user, it comes back so next time.
        tool->setGeometry(tool->x() + 20, tool->y() + 30, tool->width() + 40, tool->height() + 50);
        QTest::qWait(300);
        left = tool->geometry();
        w.main->close();
    }
    Shown again;
    new ToolWindows(*again.main);
    action(again, "MnuDensity")->trigger();
    auto* tool = again.main->findChild<FrmDensity*>();
    QVERIFY(tool && QTest::qWaitForWindowExposed(tool));
    QTest::qWait(300);
    QCOMPARE(tool->geometry(), left);
}

PELLORA_UI_TEST_MAIN(TestX11)
#include "test_x11.moc"
