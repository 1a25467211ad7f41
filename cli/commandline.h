// The program's arguments. They are read before any application object
// exists: what shows no window (the CSV export, the summary, the help, the
// version and a usage error) then runs under a QCoreApplication alone, so it needs no
// display at all, and only the window's start makes the GUI application. The
// plan and report exports draw text and pictures, so they run under a
// QGuiApplication on the offscreen platform, which needs no display either;
// nothing here links the widgets.
//
//   pellora [SITE.pellora]                            the window, opening the site
//   pellora --export-csv SITE.pellora OUT.csv         the schedule as CSV, no window
//   pellora --export-plan SITE.pellora OUT.png|.svg   the plan with the views, no window
//   pellora --export-report SITE.pellora OUT.pdf      the site report, no window
//   pellora --summary [--json] SITE.pellora           the recording's totals, as text or JSON
//   pellora --help | --version
//
// Qt's own GUI options (-platform, -style, -session…) are accepted with one
// dash or two, as Qt takes them, and left to the application object.
#pragma once

#include "i18n/climessages.h"
#include "i18n/languages.h"

#include <QString>
#include <QStringList>

namespace CliExit {
inline constexpr int Success = 0;
// Wrong arguments, a site or its plan that cannot be read, an output that
// cannot be written.
inline constexpr int Failure = 2;
} // namespace CliExit

struct CommandLine {
    enum class Mode { Window, ExportCsv, ExportPlan, ExportReport, Summary, Help, Version, Usage };
    Mode mode = Mode::Window;
    // Window: the site to open, made absolute (empty: none). The exports: the
    // site to read, as given.
    QString site;
    QString output;    // the exports: the file to write
    bool json = false; // Summary: one JSON object rather than lines of text
    // Usage: what is wrong, with the option or file it names.
    CliMessage error = CliMessage::UnknownOption;
    QString errorArgument;
};

// The arguments as QCoreApplication::arguments() gives them, the program's
// name first.
QStringList ArgumentsOf(int argc, char** argv);
CommandLine ParseCommandLine(const QStringList& arguments);

// The language the main window starts in, from the stored settings; the
// command line speaks it too.
Language StoredLanguage();

// Whether the mode paints (the plan and report exports): it then needs a
// QGuiApplication, on the offscreen platform.
bool PaintsOffscreen(const CommandLine& command);

QString HelpText(Language language);
QString VersionText();

// Runs every mode but Window, printing to stdout and stderr; a
// QCoreApplication must exist, a QGuiApplication for the modes that paint.
// Returns the exit status.
int RunCommandLine(const CommandLine& command, Language language);
