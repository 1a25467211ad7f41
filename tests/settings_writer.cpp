// A child for the settings tests. Its first argument is the settings folder.
//  settings_writer FOLDER         a main window that stores its choices again
//                                 and again, two sets by turns, until killed;
//  settings_writer FOLDER --run   a main window holding choices not yet stored
//                                 (metric, Italiano, PSDB), ending with the session as
//                                 the program does, in its event loop until
//                                 SIGTERM;
//  settings_writer FOLDER --run-shut  the same with the window's input shut,
//                                 as during the opening display.
#include "output/frmabout.h"
#include "ui/frmmain.h"
#include "ui/startup.h"
#include "winsys/application.h"
#include "winsys/inputgate.h"

#include <cstdio>
#include <cstring>
#include <QSettings>

int main(int argc, char** argv) {
    Application app(argc, argv);
    if (argc < 2) return 2;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    InstallPlatformDefaults();
    LensState state;
    FrmMain main(state);
    main.Form_Load();
    if (argc > 2 && std::strncmp(argv[2], "--run", 5) == 0) {
        EndWithSession(main);
        if (std::strcmp(argv[2], "--run-shut") == 0) SetWindowInputEnabled(&main, false);
        // Held by the run and not yet stored, as the menus would store them at once.
        state.MetricUnits = true;
        state.CurrentLanguage = QStringLiteral("Italiano");
        state.PsdbMode = true;
        std::puts("ready");
        std::fflush(stdout);
        return app.exec();
    }
    std::puts("ready");
    std::fflush(stdout);
    for (bool second = true;; second = !second) {
        state.MetricUnits = second;
        state.PsdbMode = second;
        state.CurrentLanguage = second ? QStringLiteral("Italiano") : QStringLiteral("English");
        main.SaveSettings();
    }
}
