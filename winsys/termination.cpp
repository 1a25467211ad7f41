/*
 * Turns SIGTERM into a Qt signal. The signal handler writes one byte into a non-blocking pipe, and
 * a socket notifier on the pipe's read end wakes the event loop. The loop empties the pipe and
 * emits terminationRequested, where ordinary code may run. Only one instance owns the process-wide
 * pipe.
 */
#include "winsys/termination.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <QSocketNotifier>
#include <unistd.h>

namespace {

int wakePipe[2] = {-1, -1};

void onTerminate(int) {
    // write may change errno under code the signal interrupted, so it is restored before
    // returning.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up: losing this byte loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationNotifier::TerminationNotifier(QObject* parent) : QObject(parent) {
    if (wakePipe[0] >= 0) {
        qWarning("TerminationNotifier: another one already watches SIGTERM");
        return;
    }
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("TerminationNotifier: no pipe, SIGTERM keeps its default");
        wakePipe[0] = wakePipe[1] = -1;
        return;
    }
    notifier_ = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char drain[64];
        // The read end is non-blocking, so the loop stops once the pipe is empty; several signals
        // since the last wake-up give one emission.
        while (::read(wakePipe[0], drain, sizeof drain) > 0) {
        }
        emit terminationRequested();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationNotifier::~TerminationNotifier() {
    if (!notifier_) return;
    // Default handling comes back before the pipe closes, so a later SIGTERM never writes to a
    // closed descriptor.
    std::signal(SIGTERM, SIG_DFL);
    delete notifier_;
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
}
