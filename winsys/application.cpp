#include "winsys/application.h"

#include "winsys/accessibility.h"

#include <cstdio>
#include <cstdlib>
#include <QFont>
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

Application::FatalHandler& fatalHandler() {
    static Application::FatalHandler handler = defaultFatal;
    return handler;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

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

void Yield() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
