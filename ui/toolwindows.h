// The tool windows beside the main window. Each is made the first time the
// Tools menu asks for it, owned by the main window, and fed by the main
// window's notifications: it follows the main window without the main window
// knowing it. A tool window that was never opened stores nothing.
//
// A held picture button recalculates the main window a thousand times a
// second. A tool window that nobody sees, or that keeps its own figures, is
// left alone meanwhile and brought up to date when it is shown again; units
// reach a visible window at once, following or not.
#pragma once

#include <QObject>
#include <QPointer>

class FrmMain;
class FrmDensity;
class FrmSite;
class QWidget;

class ToolWindows : public QObject {
    Q_OBJECT

public:
    explicit ToolWindows(FrmMain& main);

    // The pixel-density window, or null until it is first opened.
    FrmDensity* density() const;
    // Makes the window if need be, then shows and raises it.
    FrmDensity* openDensity();

    // The site window, or null until it is first opened.
    FrmSite* site() const;
    FrmSite* openSite();
    // At the start: offers back a site a crash left unsaved, then opens the
    // site file given on the command line, if any.
    void startSite(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mainCalculated();
    void densityFollow();
    // Settings > Level sets… of either tool window: the editor, modal over it.
    void editLevelSets(QWidget* over);
    // Says which stored level sets were left out as broken, once a run.
    void tellSkippedLevelSets(QWidget* over);

    FrmMain& main_;
    QPointer<FrmDensity> density_;
    QPointer<FrmSite> site_;
    bool levelSetsTold_ = false;
    bool densityBehind_ = false; // the main window calculated while it was hidden
    bool densityMetric_ = true;  // the units it was last given
};
