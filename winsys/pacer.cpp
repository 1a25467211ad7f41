#include "winsys/pacer.h"

#include "winsys/application.h"

#include <QCoreApplication>

namespace {
constexpr int MaxBacklog = 16; // passes, about one refresh of the screen
}

EventLoopClock::EventLoopClock() {
    clock_.start();
    // The timer only wakes the event loop; a coarse one could come early or
    // late by several milliseconds.
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

PassClock::Duration EventLoopClock::now() const {
    return Duration(clock_.nsecsElapsed());
}

void EventLoopClock::yield() {
    Yield();
}

void EventLoopClock::sleepUntil(Duration deadline) {
    const Duration left = deadline - now();
    if (left <= Duration::zero()) return;
    // Rounded up: waking a little late keeps the pace (the next pass is due
    // from this one's due time), waking early would spin.
    wake_.start(std::chrono::ceil<std::chrono::milliseconds>(left));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wake_.stop();
}

void Pacer::awaitPass(const bool& held) {
    const PassClock::Duration now = clock_.now();
    if (!started_) {
        due_ = now;
        started_ = true;
    } else {
        // Due one interval after the last pass was due, so late wake-ups do
        // not slow the pace; a pass that ran long (a repaint) is made up by
        // the next few, but a long stall is not made up in a burst.
        due_ += interval_;
        if (due_ < now - MaxBacklog * interval_) due_ = now - MaxBacklog * interval_;
    }
    clock_.yield();
    while (held && clock_.now() < due_)
        clock_.sleepUntil(due_);
}
