#include "ui/startup.h"

#include "output/frmabout.h"
#include "ui/frmmain.h"
#include "ui/toolwindows.h"
#include "winsys/application.h"

Program::Program() = default;
Program::~Program() = default;

void Main(Program& program) {
    program.MainWindow = std::make_unique<FrmMain>(program.state);
    program.AboutWindow = std::make_unique<FrmAbout>(program.MainWindow.get());
    program.MainWindow->setAboutWindow(program.AboutWindow.get());
    new ToolWindows(*program.MainWindow); // owned by the main window
    program.MainWindow->Form_Load();
    CentreOnScreen(program.MainWindow.get());
    program.MainWindow->RunOpeningDisplay();
}

int RunPellora(int argc, char** argv) {
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Pellora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellora"));
    InstallPlatformDefaults();
    Program program;
    try {
        Main(program);
    } catch (const std::exception& e) {
        Application::reportFatal(e);
        return 1;
    }
    return app.exec();
}
