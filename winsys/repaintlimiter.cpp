#include "winsys/repaintlimiter.h"

#include <cmath>
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

RepaintLimiter::RepaintLimiter(QWidget* window) : QObject(window), window_(window) {
    later_.setSingleShot(true);
    later_.setTimerType(Qt::PreciseTimer);
    connect(&later_, &QTimer::timeout, this, [this] {
        QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    });
    window->installEventFilter(this);
}

bool RepaintLimiter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::UpdateRequest) return false;
    const QScreen* screen = window_->screen();
    const double rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
    const qint64 frameNs = static_cast<qint64>(1e9 / rate);
    const qint64 since = sincePaint_.isValid() ? sincePaint_.nsecsElapsed() : frameNs;
    if (since >= frameNs) {
        later_.stop();
        sincePaint_.start();
        return false; // painted now
    }
    // Too soon after the last repaint: this one waits for the next refresh,
    // and whatever else changes meanwhile is painted with it.
    if (!later_.isActive()) later_.start(static_cast<int>(std::ceil((frameNs - since) / 1e6)));
    return true;
}
