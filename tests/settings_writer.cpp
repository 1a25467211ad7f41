// A child for the settings test: a main window that stores its choices again
// and again, two sets by turns, until it is killed. Its only argument is the
// settings folder.
#include "output/frmabout.h"
#include "ui/frmmain.h"
#include "winsys/application.h"

#include <cstdio>
#include <QSettings>

int main(int argc, char** argv) {
    Application app(argc, argv);
    if (argc < 2) return 2;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[1]));
    InstallPlatformDefaults();
    LensState state;
    FrmMain main(state);
    main.Form_Load();
    std::puts("ready");
    std::fflush(stdout);
    for (bool second = true;; second = !second) {
        state.MetricUnits = second;
        state.PsdbMode = second;
        state.CurrentLanguage = second ? QStringLiteral("Italiano") : QStringLiteral("English");
        main.SaveSettings();
    }
}
