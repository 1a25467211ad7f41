// Shared by the start-up benchmarks: once a window of the given class has
// been painted and flushed for the first time, prints the milliseconds since
// the launch time the launcher put in the environment and the peak resident
// memory so far, then ends the process at once. For a whole run, the window
// is closed instead once it has been painted, and the peak over the run is
// printed as the process ends.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <sys/resource.h>

inline constexpr char LaunchVariable[] = "PELLORA_BENCH_LAUNCH_NS";

inline qint64 MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

inline double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(const char* windowClass) : windowClass_(windowClass) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window()->inherits(windowClass_)) {
            seen_ = true;
            // Queued: runs once this repaint has been painted and flushed.
            QTimer::singleShot(0, [] {
                const qint64 launched = qEnvironmentVariable(LaunchVariable).toLongLong();
                std::printf("%.3f %.2f\n", (MonotonicNs() - launched) / 1e6, PeakRssMb());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    const char* windowClass_;
    bool seen_ = false;
};

// Closes the window, as its user would, once it has been painted from now on.
class CloseAfterPaint : public QObject {
public:
    explicit CloseAfterPaint(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            seen_ = true;
            QTimer::singleShot(0, window_, &QWidget::close);
        }
        return false;
    }

private:
    QWidget* window_;
    bool seen_ = false;
};

// Printed by a whole run as it ends, for the launcher to read.
inline void PrintRunPeak() {
    const qint64 launched = qEnvironmentVariable(LaunchVariable).toLongLong();
    std::printf("%.3f %.2f\n", (MonotonicNs() - launched) / 1e6, PeakRssMb());
    std::fflush(stdout);
}
