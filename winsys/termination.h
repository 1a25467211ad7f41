// SIGTERM (a logout, a shutdown, `kill`) as an ordinary event. The signal
// handler only writes a byte to a pipe; a socket notifier reads it on the
// event loop, where the program can store its settings and end as on a
// normal close. Nothing else may run inside a signal handler.
#pragma once

#include <QObject>

class QSocketNotifier;

// One at a time: it owns the process's SIGTERM disposition while it lives and
// gives it back to the default when destroyed.
class TerminationNotifier : public QObject {
    Q_OBJECT

public:
    explicit TerminationNotifier(QObject* parent = nullptr);
    ~TerminationNotifier() override;

signals:
    void terminationRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};
