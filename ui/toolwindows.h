// The tool windows beside the main window. Each is made the first time the
// Tools menu asks for it, owned by the main window, and fed by the main
// window's notifications: it follows the main window without the main window
// knowing it. A tool window that was never opened stores nothing.
#pragma once

#include <QObject>
#include <QPointer>

class FrmMain;
class FrmDensity;

class ToolWindows : public QObject {
    Q_OBJECT

public:
    explicit ToolWindows(FrmMain& main);

    // The pixel-density window, or null until it is first opened.
    FrmDensity* density() const;
    // Makes the window if need be, then shows and raises it.
    FrmDensity* openDensity();

private:
    FrmMain& main_;
    QPointer<FrmDensity> density_;
};
