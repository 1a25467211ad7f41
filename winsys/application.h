// The application object. An error that no handler traps must not vanish
// inside the event loop: it is shown to the user by name and the program then
// ends with a failure status.
#pragma once

#include <exception>
#include <functional>
#include <QApplication>

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Replaces what happens to an untrapped error (tests record it instead).
    using FatalHandler = std::function<void(const QString& message)>;
    static void setFatalHandler(FatalHandler handler);
    static void reportFatal(const QString& message);
    static void reportFatal(const std::exception& error);
};

// Font substitutions and the default font that every window of the program
// expects; called once before the first window is made.
void InstallPlatformDefaults();

// Process every pending window event once, then return.
void Yield();

// Places a window in the middle of its screen.
void CentreOnScreen(QWidget* window);

// Gives a window the place and size saved with saveGeometry, then brings it
// whole onto the screen it lands on, shrunk to fit when need be: one saved
// on a larger screen, or at a smaller scale, would reach past its edges.
// `frame` is the window manager's frame around it, as near as it is known
// before the window shows. False when there is nothing to restore.
bool RestoreGeometryOnScreen(QWidget* window, const QByteArray& geometry, const QMargins& frame = {});
// The window manager's frame around a window shown, from its frame geometry.
QMargins FrameMargins(const QWidget* window);
