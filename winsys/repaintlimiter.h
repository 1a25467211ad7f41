// Holds a window's repaints to the screen's own refresh rate. A held picture
// button changes the preview a thousand times a second; painting each change
// would cost far more than the step itself and show nothing more, since the
// screen shows one picture per refresh. Changes between two repaints are
// painted together by the next, so a new place and size appear at once.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class RepaintLimiter : public QObject {
public:
    explicit RepaintLimiter(QWidget* window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QElapsedTimer sincePaint_;
    QTimer later_;
};
