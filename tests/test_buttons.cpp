// The pace of the held picture buttons, on a simulated clock: how many passes
// a hold makes, that a release ends the wait at once, and that a short click
// still steps. Real pointer events go through the window, as a user's would.
#include "uitestfixture.h"

#include "winsys/pacer.h"
#include "winsys/picturebox.h"

#include <chrono>
#include <deque>
#include <functional>

using namespace std::chrono_literals;

namespace {

// The pace the buttons must keep: 1,000 passes a second.
constexpr PassClock::Duration Pass = 1ms;

// Time moves only when the loop sleeps; the events a test plans are delivered
// when their time comes, during a yield or a sleep, as the event loop would.
class SimulatedClock : public PassClock {
public:
    int yields = 0;

    Duration now() const override { return now_; }
    void yield() override {
        ++yields;
        deliverDue();
        Yield();
    }
    void sleepUntil(Duration deadline) override {
        if (!planned_.empty() && planned_.front().first < deadline) {
            now_ = std::max(now_, planned_.front().first);
            deliverDue();
        } else {
            now_ = deadline;
        }
    }
    void plan(Duration at, std::function<void()> act) { planned_.emplace_back(at, std::move(act)); }

private:
    void deliverDue() {
        while (!planned_.empty() && planned_.front().first <= now_) {
            auto act = std::move(planned_.front().second);
            planned_.pop_front();
            act();
        }
    }
    Duration now_{};
    std::deque<std::pair<Duration, std::function<void()>>> planned_;
};

// The pacer alone: every sleep wakes `late` after its deadline, and one pass
// (the stall) takes `stall` of work, as a slow repaint would.
class LateClock : public PassClock {
public:
    explicit LateClock(Duration late) : late_(late) {}
    Duration now() const override { return now_; }
    void yield() override {}
    void sleepUntil(Duration deadline) override { now_ = std::max(now_, deadline + late_); }
    void work(Duration d) { now_ += d; }

private:
    Duration late_;
    Duration now_{};
};

QPoint centreInWindow(const TestWindow& w, const char* name) {
    auto* button = w.child<QWidget>(name);
    return button->mapTo(w.main.get(), button->rect().center());
}

} // namespace

class TestButtons : public UiTest {
    Q_OBJECT

private slots:
    void passesFollowThePace_data();
    void passesFollowThePace();
    void zoomToTheLimitTakesAboutFiveSeconds();
    void lateAndLongPassesAreMadeUp_data();
    void lateAndLongPassesAreMadeUp();
    void releaseEndsTheRealWaitAtOnce();
};

void TestButtons::passesFollowThePace_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::MouseButton>("mouse");
    QTest::addColumn<qint64>("releaseUs");
    QTest::addColumn<int>("passes");
    // Passes are due every millisecond from the press; the pass in which the
    // release is handled makes its step too.
    QTest::newRow("click: release already waiting") << "ImgUp" << Qt::LeftButton << qint64(0) << 1;
    QTest::newRow("up held 250.5 ms") << "ImgUp" << Qt::LeftButton << qint64(250500) << 252;
    QTest::newRow("right arrow, right button, 1 s")
        << "ImgRight" << Qt::RightButton << qint64(1000300) << 1002;
    QTest::newRow("left, middle button, just before a pass")
        << "ImgLeft" << Qt::MiddleButton << qint64(6999) << 8;
    QTest::newRow("zoom out held 99.2 ms") << "ImgZoomOut" << Qt::LeftButton << qint64(99200) << 101;
}

void TestButtons::passesFollowThePace() {
    QFETCH(QString, button);
    QFETCH(Qt::MouseButton, mouse);
    QFETCH(qint64, releaseUs);
    QFETCH(int, passes);
    TestWindow w;
    SimulatedClock clock;
    w.main->setPassClock(&clock);
    QWindow* window = w.main->windowHandle();
    const QPoint at = centreInWindow(w, qPrintable(button));
    const PassClock::Duration release = std::chrono::microseconds(releaseUs);
    // Released over another control: the press has captured the mouse.
    clock.plan(release, [&] { QTest::mouseRelease(window, mouse, {}, centreInWindow(w, "imgMonFrame")); });
    const LensState before = w.state;

    QTest::mousePress(window, mouse, {}, at); // returns when the loop has ended

    QCOMPARE(clock.yields, passes);
    QCOMPARE(clock.now(), release); // the wait ended with the release, not at the next pass
    QVERIFY(!w.state.ButtonHeld);
    if (button == "ImgUp") QCOMPARE(w.state.TargetY, before.TargetY + passes);
    if (button == "ImgRight") QCOMPARE(w.state.TargetX, before.TargetX - passes);
    if (button == "ImgLeft") QCOMPARE(w.state.TargetX, before.TargetX + passes);
    if (button == "ImgZoomOut") {
        const double shrunk = std::log(before.TargetScreenHeight / w.state.TargetScreenHeight);
        QCOMPARE(qRound(shrunk / -std::log1p(-1.0 / 4500)), passes);
    }
}

void TestButtons::zoomToTheLimitTakesAboutFiveSeconds() {
    TestWindow w;
    SimulatedClock clock;
    w.main->setPassClock(&clock);
    QWindow* window = w.main->windowHandle();
    const QPoint at = centreInWindow(w, "ImgZoomIn");
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    QVERIFY(w.state.ButtonHeld); // stopped at the limit, still held
    QVERIFY(w.state.TargetScreenHeight > 3000.0f);
    QVERIFY2(clock.now() > 5350ms && clock.now() < 5450ms,
             qPrintable(QString::number(clock.now().count() / 1e6) + " ms"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    QVERIFY(!w.state.ButtonHeld);
}

void TestButtons::lateAndLongPassesAreMadeUp_data() {
    // Passes 1 ms apart for `span`: the schedule is kept from the first
    // pass, so late wake-ups and a long pass cost nothing, up to a backlog of
    // 16 passes; a longer stall is not made up in one burst.
    QTest::addColumn<qint64>("lateUs");
    QTest::addColumn<int>("stallAt"); // the pass that takes long
    QTest::addColumn<qint64>("stallUs");
    QTest::addColumn<qint64>("spanUs");
    QTest::addColumn<int>("passes");   // passes begun within the span
    QTest::addColumn<int>("maxBurst"); // most passes begun at one instant
    QTest::newRow("on time") << qint64(0) << 0 << qint64(0) << qint64(100000) << 100 << 1;
    QTest::newRow("every wake-up 0.3 ms late") << qint64(300) << 0 << qint64(0) << qint64(100000) << 100 << 1;
    QTest::newRow("every wake-up 0.9 ms late") << qint64(900) << 0 << qint64(0) << qint64(100000) << 100 << 1;
    QTest::newRow("one pass of 5 ms") << qint64(0) << 10 << qint64(5000) << qint64(100000) << 100 << 5;
    QTest::newRow("one pass of 16 ms") << qint64(0) << 10 << qint64(16000) << qint64(100000) << 100 << 16;
    QTest::newRow("a stall of 1 s: 16 made up")
        << qint64(0) << 10 << qint64(1000000) << qint64(1100000) << 11 + 17 + 89 << 17;
}

void TestButtons::lateAndLongPassesAreMadeUp() {
    QFETCH(qint64, lateUs);
    QFETCH(int, stallAt);
    QFETCH(qint64, stallUs);
    QFETCH(qint64, spanUs);
    QFETCH(int, passes);
    QFETCH(int, maxBurst);
    LateClock clock{std::chrono::microseconds(lateUs)};
    Pacer pacer(clock, Pass);
    const bool held = true;
    int begun = 0, burst = 0, longest = 0;
    PassClock::Duration last(-1);
    for (;;) {
        pacer.awaitPass(held);
        if (clock.now() >= std::chrono::microseconds(spanUs)) break;
        burst = clock.now() == last ? burst + 1 : 1;
        longest = std::max(longest, burst);
        last = clock.now();
        if (begun == stallAt) clock.work(std::chrono::microseconds(stallUs));
        ++begun;
    }
    QCOMPARE(begun, passes);
    QCOMPARE(longest, maxBurst);
}

void TestButtons::releaseEndsTheRealWaitAtOnce() {
    // The program's own clock, with passes a minute apart: a release posted
    // during the wait must end it long before the next pass.
    EventLoopClock clock;
    Pacer pacer(clock, 1min);
    bool held = true;
    pacer.awaitPass(held); // the first pass is due at once
    const PassClock::Duration start = clock.now();
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&] { held = false; }, Qt::QueuedConnection);
    pacer.awaitPass(held);
    QVERIFY(!held);
    QVERIFY(clock.now() - start < 30s);
}

PELLORA_UI_TEST_MAIN(TestButtons)
#include "test_buttons.moc"
