// What needs a real X server: picture buttons held down with real mouse
// events, the clipboard read by another program, and printing through a CUPS
// spooler.
#include "uitestfixture.h"

#include "output/capture.h"
#include "ui/settings.h"
#include "winsys/inputgate.h"
#include "winsys/picturebox.h"

#include <functional>
#include <pwd.h>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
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

PELLORA_UI_TEST_MAIN(TestX11)
#include "test_x11.moc"
