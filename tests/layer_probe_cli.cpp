// Linked by scripts/layers.sh: the command line's library alone in a program,
// run as the exports run it, to show that nothing it links needs Qt Widgets.
#include "cli/commandline.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    const CommandLine command = ParseCommandLine(ArgumentsOf(argc, argv));
    QGuiApplication app(argc, argv);
    return RunCommandLine(command, StoredLanguage());
}
