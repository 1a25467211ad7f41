// Holds a press-and-hold loop to a steady pace of passes, whatever the
// machine's speed. Between passes it sleeps in the event loop, so the release,
// painting and other input are served at once and the processor stays idle.
#pragma once

#include <chrono>
#include <QElapsedTimer>
#include <QTimer>

// Time and waiting as a held loop sees them. The program uses the event loop
// and the monotonic clock; tests and stress runs put a simulated clock in.
class PassClock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~PassClock() = default;
    virtual Duration now() const = 0;
    // Processes every pending event once, then returns.
    virtual void yield() = 0;
    // Sleeps until events arrive or `deadline` comes, processes what came,
    // then returns; the caller decides whether to sleep again.
    virtual void sleepUntil(Duration deadline) = 0;
};

class EventLoopClock : public PassClock {
public:
    EventLoopClock();
    Duration now() const override;
    void yield() override;
    void sleepUntil(Duration deadline) override;

private:
    QElapsedTimer clock_;
    QTimer wake_;
};

class Pacer {
public:
    Pacer(PassClock& clock, PassClock::Duration interval) : clock_(clock), interval_(interval) {}

    // The wait before each pass: yields once, then sleeps until the pass is
    // due, ending at once when `held` turns false. The first pass is due at
    // once, so a press always makes its first step straight away.
    void awaitPass(const bool& held);

private:
    PassClock& clock_;
    PassClock::Duration interval_;
    PassClock::Duration due_{};
    bool started_ = false;
};
