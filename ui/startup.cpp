/*
 * Parses the command line first. Windowless modes run under a GUI application (offscreen) or a
 * core application alone. The window mode builds Program and has Main wire its windows in order:
 * the about window into the main window, the tool windows, Form_Load, the session hooks, centring
 * and the opening display. The hooks come before that display, whose pauses process events, so a
 * SIGTERM there already ends the run.
 */
#include "ui/startup.h"

#include "cli/commandline.h"
#include "output/frmabout.h"
#include "ui/frmmain.h"
#include "ui/toolwindows.h"
#include "winsys/application.h"
#include "winsys/termination.h"

#include <QGuiApplication>
#include <QSessionManager>

// These are defined here, where FrmMain and FrmAbout are complete, because Program's unique_ptrs
// need the full types to delete the windows.
Program::Program() = default;
Program::~Program() = default;

void Main(Program& program) {
    program.MainWindow = std::make_unique<FrmMain>(program.state);
    program.AboutWindow = std::make_unique<FrmAbout>(program.MainWindow.get());
    program.MainWindow->setAboutWindow(program.AboutWindow.get());
    auto* tools = new ToolWindows(*program.MainWindow); // owned by the main window
    program.MainWindow->Form_Load();
    EndWithSession(*program.MainWindow);
    CentreOnScreen(program.MainWindow.get());
    program.MainWindow->RunOpeningDisplay();
    // A run that ended during the opening display opens no site and offers no recovery.
    if (!program.MainWindow->isEnding()) tools->startSite(program.siteToOpen);
}

void EndWithSession(FrmMain& main) {
    // At logout the settings are stored and the run goes on. With main as the context object,
    // these lambdas run only while it exists.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &main,
                     [&main](QSessionManager&) { main.SaveSettings(); });
    auto* termination = new TerminationNotifier(&main);
    QObject::connect(termination, &TerminationNotifier::terminationRequested, &main,
                     [&main] { main.EndProgram(); });
}

int RunPellora(int argc, char** argv) {
    // Decided before any application object: a QApplication needs a display.
    const CommandLine command = ParseCommandLine(ArgumentsOf(argc, argv));
    if (PaintsOffscreen(command)) {
        // Text and pictures need a GUI application, not the widgets; offscreen,
        // it needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Pellora"));
        QCoreApplication::setOrganizationName(QStringLiteral("Pellora"));
        return RunCommandLine(command, StoredLanguage());
    }
    if (command.mode != CommandLine::Mode::Window) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("Pellora"));
        QCoreApplication::setOrganizationName(QStringLiteral("Pellora"));
        return RunCommandLine(command, StoredLanguage());
    }
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellora"));
    InstallPlatformDefaults();
    Program program;
    program.siteToOpen = command.site;
    // A std::exception thrown while the windows are made or loaded is reported, and the process
    // exits with 1.
    try {
        Main(program);
    } catch (const std::exception& e) {
        Application::reportFatal(e);
        return 1;
    }
    // Closed (by SIGTERM) during the opening display: already stored and done.
    if (program.MainWindow->isEnding()) return 0;
    // Otherwise the event loop runs the program until Form_Unload calls exit(0).
    return app.exec();
}
