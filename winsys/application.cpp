/*
 * Routes every exception that escapes an event handler to one replaceable fatal handler, which by
 * default prints the message, shows it in a message box and ends the process. Beside it sit
 * helpers that set the program's default fonts, place windows on screen and pump pending events.
 */
#include "winsys/application.h"

#include "winsys/accessibility.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace {

void defaultFatal(const QString& message) {
    std::fprintf(stderr, "pellora: %s\n", qPrintable(message));
    std::fflush(stderr);
    QMessageBox::critical(nullptr, QStringLiteral("Pellora"), message);
    // State may be half-updated: end now, without running more handlers or
    // storing settings taken from that state.
    std::_Exit(EXIT_FAILURE);
}

// Being a function-local static, the handler exists on first use, and setFatalHandler and
// reportFatal share this one object.
Application::FatalHandler& fatalHandler() {
    static Application::FatalHandler handler = defaultFatal;
    return handler;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

// Every event Qt delivers passes through notify, so a throw from any handler lands here; the final
// false is reached only when the fatal handler returns instead of ending the process.
bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportFatal(e);
    } catch (...) {
        reportFatal(QStringLiteral("Run-time error: unknown error"));
    }
    return false;
}

void Application::setFatalHandler(FatalHandler handler) {
    // An empty function puts the default back, so reportFatal always has something to call.
    fatalHandler() = handler ? std::move(handler) : defaultFatal;
}

void Application::reportFatal(const std::exception& error) {
    reportFatal(QStringLiteral("Run-time error: %1").arg(QString::fromLocal8Bit(error.what())));
}

void Application::reportFatal(const QString& message) {
    fatalHandler()(message);
}

void InstallPlatformDefaults() {
    // Metric-compatible stand-ins for the fonts the layout was measured in.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);
    InstallAccessibleRoles();
}

void CentreOnScreen(QWidget* window) {
    window->adjustSize();
    if (const QScreen* screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

bool RestoreGeometryOnScreen(QWidget* window, const QByteArray& geometry, const QMargins& frame) {
    if (geometry.isEmpty() || !window->restoreGeometry(geometry)) return false;
    // A maximised or full-screen window is left exactly as restored.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return true;
    const QRect outer = window->geometry().marginsAdded(frame);
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    if (!screen) screen = window->screen();
    if (!screen) return true;
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    // Never below the window's own minimum, which a screen too small for it cannot help.
    const int width = std::max(std::min(window->width(), room.width()), window->minimumWidth());
    const int height = std::max(std::min(window->height(), room.height()), window->minimumHeight());
    // The right edge is kept within room first, then the left edge. Example: room 0..1279, width
    // 800, x 700 gives min(700, 480) = 480. A window held wider than room by its minimum ends up
    // at room.left().
    const int x = std::max(std::min(window->x(), room.right() + 1 - width), room.left());
    const int y = std::max(std::min(window->y(), room.bottom() + 1 - height), room.top());
    window->setGeometry(x, y, width, height);
    return true;
}

QMargins FrameMargins(const QWidget* window) {
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void Yield() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
