/*
 * Turns the program's arguments into one CommandLine and runs every mode that shows no window: the
 * CSV export, the plan and report exports, the recording summary, the help, the version and usage
 * errors. ParseCommandLine registers Qt's own GUI options so that they pass through untouched, and
 * picks the first mode whose option is set. RunCommandLine then dispatches on that mode. Each
 * export and the summary first loads the site through SiteFile and stops with its message on
 * error. Messages come in the language the caller passes, normally StoredLanguage(), and every
 * failure returns CliExit::Failure.
 */
#include "cli/commandline.h"

#include "i18n/reportcaptions.h"
#include "i18n/sitecaptions.h"
#include "plan/planimage.h"
#include "render/planexport.h"
#include "render/recordingsummary.h"
#include "site/sitecsv.h"
#include "site/sitefile.h"
#include "winsys/maker.h"
#include "winsys/settings.h"

#include <cmath>
#include <cstdio>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <variant>

namespace {

// The program's own long options, shared by the parser's set-up and by isValueOption; each one is
// a flag, and the files come as positional arguments.
const QString ExportOption = QStringLiteral("export-csv");
const QString ExportPlanOption = QStringLiteral("export-plan");
const QString ExportReportOption = QStringLiteral("export-report");
const QString SummaryOption = QStringLiteral("summary");
const QString JsonOption = QStringLiteral("json");

// The options QGuiApplication, QApplication and the X11 platform take out
// of the arguments themselves; known here so that they are neither unknown
// options nor a site to open.
const char* const QtValueOptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "qwindowicon",
                                      "qwindowtitle",
                                      "session",
                                      "display",
                                      "geometry",
                                      "title",
                                      "icon",
                                      "name",
                                      "visual",
                                      "style",
                                      "stylesheet",
                                      "qmljsdebugger",
                                      "dialogs",
                                      "fontengine"};
// Qt options that take no value; they are registered as flags, so refused() reports an "=value" on
// one of them as unexpected.
const char* const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

// True only for a Qt option that takes a value; the program's own options are answered first, as
// flags.
bool isValueOption(const QString& name) {
    if (name == ExportOption || name == ExportPlanOption || name == ExportReportOption) return false;
    for (const char* option : QtValueOptions)
        if (name == QLatin1String(option)) return true;
    return false;
}

// The option an argument names, without its dashes and its "=value".
QString optionName(const QString& argument) {
    // "--platform=xcb" loses its two dashes to give "platform=xcb", then everything from the "="
    // on, leaving "platform"; with no "=", indexOf gives -1 and left(-1) keeps the whole name.
    QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    return name.left(name.indexOf(QLatin1Char('=')));
}

// Every field other than the mode keeps its default: no site, no output, no JSON.
CommandLine withMode(CommandLine::Mode mode) {
    CommandLine command;
    command.mode = mode;
    return command;
}

// The argument fills the message's "%1" when RunCommandLine finds one; it stays empty for messages
// that name nothing.
CommandLine usage(CliMessage error, const QString& argument = {}) {
    CommandLine command = withMode(CommandLine::Mode::Usage);
    command.error = error;
    command.errorArgument = argument;
    return command;
}

// Why QCommandLineParser refused the arguments, told in the program's words.
CommandLine refused(const QCommandLineParser& parser, const QStringList& arguments) {
    // Scans from the first argument after the program's name, stopping at a lone "--", since
    // everything after it is positional; a bare "-" and any argument without a dash are skipped.
    const QStringList unknown = parser.unknownOptionNames();
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('-')) || argument.size() == 1) continue;
        const QString name = optionName(argument);
        // The unknown option is reported as typed, "=value" included, so the user sees their own
        // text.
        if (unknown.contains(name)) return usage(CliMessage::UnknownOption, argument);
        const bool valued = isValueOption(name);
        // A value option with no "=" that is also the last argument has nothing left to take:
        // "pellora -style" gives MissingValue for "-style".
        if (valued && !argument.contains(QLatin1Char('=')) && i + 1 == arguments.size())
            return usage(CliMessage::MissingValue, argument);
        // Every other registered option is a flag, so "--summary=1" or "-sync=yes" is refused as
        // carrying a value.
        if (!valued && argument.contains(QLatin1Char('=')))
            return usage(CliMessage::UnexpectedValue, argument);
    }
    // When no single argument explains the refusal, the parser's own error text becomes the
    // argument of the UnknownOption message.
    return usage(CliMessage::UnknownOption, parser.errorText());
}

// Encoded for the locale and flushed at once, so each message is out before the next step or the
// exit.
void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// Writes the site's schedule as CSV, first refusing an output that is the site file itself.
int exportCsv(const CommandLine& command, Language language) {
    const SiteFile::ReadResult read = SiteFile::loadSite(command.site);
    if (const auto* error = std::get_if<SiteFile::Error>(&read)) {
        print(stderr, SiteFile::errorMessage(*error, language));
        return CliExit::Failure;
    }
    // Writing the schedule over the site would lose the site.
    const QFileInfo site(command.site);
    const QFileInfo output(command.output);
    // canonicalFilePath resolves links and relative paths, so "./a.pellora" and "a.pellora" match;
    // an output that does not exist yet is never compared.
    if (output.exists() && output.canonicalFilePath() == site.canonicalFilePath()) {
        print(stderr, CliMessageText(CliMessage::SameFile, language).arg(command.site));
        return CliExit::Failure;
    }
    // The error case has returned above, so the variant holds the document here.
    const QByteArray csv = SiteCsv::csvOf(std::get<Site::Document>(read));
    // QSaveFile writes to a temporary file and puts it in place only on commit, so a failed or
    // short write leaves any earlier output as it was.
    QSaveFile file(command.output);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        // The message of the site window's Export CSV.
        print(stderr, SiteCaptionText(SiteCaption::MsgCsvFailed, language)
                          .arg(QDir::toNativeSeparators(command.output), file.errorString()));
        return CliExit::Failure;
    }
    return CliExit::Success;
}

// The same file by its real name, whatever the path says; a file not there yet is none of them.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a), second(b);
    return first.exists() && second.exists() && first.canonicalFilePath() == second.canonicalFilePath();
}

bool isSvg(const QString& path) {
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// Only .png and .svg count, in either case; ParseCommandLine refuses any other plan output before
// a file is read.
bool isPlanPicture(const QString& path) {
    return isSvg(path) || path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
}

// Whether the report gives metric figures; there is no command-line option for it, so the stored
// setting decides.
bool storedMetric() {
    const QString stored =
        GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(SettingsKeys::Section),
                   QLatin1String(SettingsKeys::Metric), QString());
    // As the main window reads it: imperial unless stored otherwise.
    return SettingToBool(stored).value_or(false);
}

// The plan and the report: the site and its drawing read as the site window
// reads them, and refused with its messages.
int exportDrawing(const CommandLine& command, Language language) {
    const SiteFile::ReadResult read = SiteFile::loadSite(command.site);
    if (const auto* error = std::get_if<SiteFile::Error>(&read)) {
        print(stderr, SiteFile::errorMessage(*error, language));
        return CliExit::Failure;
    }
    const Site::Document& site = std::get<Site::Document>(read);
    QImage image;
    QString planPath;
    // A site without a plan is exported with a null image; only a plan that is named but will not
    // load stops the export.
    if (site.floor().plan) {
        // The plan's path is worked out from its record and the site file's own path, and kept for
        // the same-file check below.
        planPath = Site::planImagePath(*site.floor().plan, command.site);
        // The page and resolution stored with the plan record are handed to the loader along with
        // the path.
        const PlanImage::Loaded loaded =
            PlanImage::load(planPath, site.floor().plan->pdfPage, site.floor().plan->pdfDpi);
        if (loaded.image.isNull()) {
            print(stderr, PlanImage::faultMessage(loaded, planPath, language));
            return CliExit::Failure;
        }
        image = loaded.image;
    }
    // Neither input may be overwritten: an output that is the site or the plan picture is refused,
    // and an empty planPath (no plan) is skipped.
    for (const QString& source : {command.site, planPath}) {
        if (!source.isEmpty() && sameFile(command.output, source)) {
            print(stderr, CliMessageText(CliMessage::OutputReplaces, language).arg(source));
            return CliExit::Failure;
        }
    }
    QString reason;
    bool written = false;
    // The report is written as PDF whatever the output's suffix, and only it reads the unit
    // setting; the plan goes to SVG for a .svg name and to PNG otherwise.
    if (command.mode == CommandLine::Mode::ExportReport)
        written = PlanExport::exportReportPdf(site, image, command.site, language, storedMetric(),
                                              command.output, &reason);
    else if (isSvg(command.output))
        written = PlanExport::exportPlanSvg(site, image, command.output, &reason);
    else
        written = PlanExport::exportPlanPng(site, image, command.output, &reason);
    // The exporters fill reason with their cause, which goes into the site window's own failure
    // message.
    if (!written) {
        // The message of the site window's exports.
        print(stderr, ReportCaptionText(ReportCaption::MsgExportFailed, language)
                          .arg(QDir::toNativeSeparators(command.output), reason));
        return CliExit::Failure;
    }
    return CliExit::Success;
}

// To the thousandth of a megabit or a gigabyte, the millionth of a
// terabyte: finer than any estimate, and free of the binary's last digits.
double rounded(double value, int places) {
    // rounded(12.34567, 3): the scale is 1000, 12345.67 rounds to 12346, giving 12.346.
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

// A missing disk count becomes JSON null rather than leaving the key out, so a script always finds
// both keys.
QJsonValue disksJson(const std::optional<std::int64_t>& disks) {
    return disks ? QJsonValue(double(*disks)) : QJsonValue(QJsonValue::Null);
}

// The keys are fixed for scripts; counts go out as they are, rates and daily volumes to three
// places.
QJsonObject summaryJson(const Site::Document& site, const Recording::Totals& t) {
    // Decimal terabytes from gigabytes, to six places: 2500 GB gives 2.5; the TiB figure is that
    // times Recording::TibPerTb.
    const auto tb = [](double gb) { return rounded(gb / 1000, 6); };
    const auto tib = [](double gb) { return rounded(gb / 1000 * Recording::TibPerTb, 6); };
    return {
        {QStringLiteral("site"), site.name},
        {QStringLiteral("cameras"), t.cameras},
        {QStringLiteral("measured_cameras"), t.measured},
        {QStringLiteral("mbps_low"), rounded(t.mbps.low, 3)},
        {QStringLiteral("mbps_typical"), rounded(t.mbps.typical, 3)},
        {QStringLiteral("mbps_high"), rounded(t.mbps.high, 3)},
        {QStringLiteral("gb_per_day_low"), rounded(t.gbPerDay.low, 3)},
        {QStringLiteral("gb_per_day_typical"), rounded(t.gbPerDay.typical, 3)},
        {QStringLiteral("gb_per_day_high"), rounded(t.gbPerDay.high, 3)},
        {QStringLiteral("storage_tb_low"), tb(t.storageGb.low)},
        {QStringLiteral("storage_tb_typical"), tb(t.storageGb.typical)},
        {QStringLiteral("storage_tb_high"), tb(t.storageGb.high)},
        {QStringLiteral("storage_tib_low"), tib(t.storageGb.low)},
        {QStringLiteral("storage_tib_typical"), tib(t.storageGb.typical)},
        {QStringLiteral("storage_tib_high"), tib(t.storageGb.high)},
        {QStringLiteral("disks_typical"), disksJson(t.disksTypical)},
        {QStringLiteral("disks_high"), disksJson(t.disksHigh)},
        {QStringLiteral("recorder"),
         QJsonObject{{QStringLiteral("disk_tb"), site.recorder.diskTb},
                     {QStringLiteral("raid"), Recording::raidKey(site.recorder.raid)},
                     {QStringLiteral("max_fill_pct"), site.recorder.maxFillPercent}}},
    };
}

// The recording's totals, as the report's Recording page gives them: lines
// in the user's language, or one JSON object of plain numbers for a script.
int printSummary(const CommandLine& command, Language language) {
    // Both outputs rest on the same totals, computed once from the loaded site.
    const SiteFile::ReadResult read = SiteFile::loadSite(command.site);
    if (const auto* error = std::get_if<SiteFile::Error>(&read)) {
        print(stderr, SiteFile::errorMessage(*error, language));
        return CliExit::Failure;
    }
    const Site::Document& site = std::get<Site::Document>(read);
    const Recording::Totals totals = Site::recordingTotals(site);
    // The JSON bypasses print, so it is never put through the locale's encoding.
    if (command.json) {
        // UTF-8 whatever the locale, as JSON is.
        std::fputs(QJsonDocument(summaryJson(site, totals)).toJson(QJsonDocument::Indented).constData(),
                   stdout);
        std::fflush(stdout);
        return CliExit::Success;
    }
    // SummaryLine pairs a label with a value; the first line pairs the totals title with the
    // site's name, or the Untitled caption when the name is empty.
    const QString line = CliMessageText(CliMessage::SummaryLine, language);
    const QString name = site.name.isEmpty() ? SiteCaptionText(SiteCaption::Untitled, language) : site.name;
    QStringList lines{line.arg(ReportCaptionText(ReportCaption::RecTotalsTitle, language), name)};
    // One more line for each label and value RecordingSummary gives for these totals and the
    // recorder.
    for (const RecordingSummary::Line& l : RecordingSummary::totalsLines(totals, site.recorder, language))
        lines << line.arg(l.label, l.value);
    // All lines go out in one write, joined by newlines.
    print(stdout, lines.join(QLatin1Char('\n')));
    return CliExit::Success;
}

// Shown in the help and again after every usage error.
QString synopsis() {
    return QStringLiteral("  pellora [SITE.pellora]\n"
                          "  pellora --export-csv SITE.pellora OUT.csv\n"
                          "  pellora --export-plan SITE.pellora OUT.png|OUT.svg\n"
                          "  pellora --export-report SITE.pellora OUT.pdf\n"
                          "  pellora --summary [--json] SITE.pellora\n"
                          "  pellora --help | --version");
}

} // namespace

// Each argument is decoded from the locale's encoding, the program's name included, so the list
// matches what the application object sees.
QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Modes are tried in a fixed order: parse failure, help, version, CSV, plan, report, summary, then
// the window; so "--help --export-csv" is Help and "--export-csv --summary" is ExportCsv.
CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // "-platform" is one option, as Qt reads it, not the letters p, l, a…
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // "-h", "--help" and "-?" all ask for the help.
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption exportCsv(ExportOption);
    const QCommandLineOption exportPlan(ExportPlanOption);
    const QCommandLineOption exportReport(ExportReportOption);
    const QCommandLineOption summary(SummaryOption);
    const QCommandLineOption json(JsonOption);
    parser.addOptions({help, version, exportCsv, exportPlan, exportReport, summary, json});
    // Qt's options are registered only so that the parser accepts them; their values are never
    // read here, and the application object takes them later.
    for (const char* name : QtValueOptions)
        parser.addOption(QCommandLineOption(QLatin1String(name), {}, QStringLiteral("value")));
    for (const char* name : QtFlagOptions)
        parser.addOption(QCommandLineOption(QLatin1String(name)));

    // parse() returns false instead of printing and exiting, so the refusal is explained in the
    // program's own language.
    if (!parser.parse(arguments)) return refused(parser, arguments);
    if (parser.isSet(help)) return withMode(CommandLine::Mode::Help);
    if (parser.isSet(version)) return withMode(CommandLine::Mode::Version);
    const QStringList files = parser.positionalArguments();
    CommandLine command;
    if (parser.isSet(exportCsv)) {
        // Exactly two files, the site then the output: "--export-csv a.pellora" alone is a usage
        // error.
        if (files.size() != 2) return usage(CliMessage::ExportArguments);
        command.mode = CommandLine::Mode::ExportCsv;
        command.site = files[0];
        command.output = files[1];
        return command;
    }
    if (parser.isSet(exportPlan)) {
        if (files.size() != 2) return usage(CliMessage::ExportPlanArguments);
        // The refused output is named in the message.
        if (!isPlanPicture(files[1])) return usage(CliMessage::PlanSuffix, files[1]);
        command.mode = CommandLine::Mode::ExportPlan;
        command.site = files[0];
        command.output = files[1];
        return command;
    }
    if (parser.isSet(exportReport)) {
        if (files.size() != 2) return usage(CliMessage::ExportReportArguments);
        command.mode = CommandLine::Mode::ExportReport;
        command.site = files[0];
        command.output = files[1];
        return command;
    }
    if (parser.isSet(summary)) {
        if (files.size() != 1) return usage(CliMessage::SummaryArguments);
        command.mode = CommandLine::Mode::Summary;
        command.site = files[0];
        // --json counts only beside --summary; anywhere else it is refused below.
        command.json = parser.isSet(json);
        return command;
    }
    if (parser.isSet(json)) return usage(CliMessage::JsonWithoutSummary);
    // The window opens at most one site.
    if (files.size() > 1) return usage(CliMessage::OneSite);
    // Absolute, so that the site stays the same file whatever the program
    // does with its working folder, and is remembered by its full name.
    if (files.size() == 1) command.site = QFileInfo(files[0]).absoluteFilePath();
    // With no file the site stays empty, and the window opens with none.
    return command;
}

Language StoredLanguage() {
    const QString stored =
        GetSetting(QLatin1String(SettingsKeys::Application), QLatin1String(SettingsKeys::Section),
                   QLatin1String(SettingsKeys::Language), QString());
    // As the main window reads it: a name that is none of the six (or none
    // at all) is its first language, Spanish.
    return FindLanguage(stored).value_or(Language::Espanol);
}

// Only the plan and report exports paint; the CSV, summary, help and version do not.
bool PaintsOffscreen(const CommandLine& command) {
    return command.mode == CommandLine::Mode::ExportPlan || command.mode == CommandLine::Mode::ExportReport;
}

// Usage heading and synopsis, then the description, each option with its text indented beneath it,
// the note on Qt's options and the exit status.
QString HelpText(Language language) {
    const auto text = [language](CliMessage message) { return CliMessageText(message, language); };
    return text(CliMessage::Usage) + QLatin1Char('\n') + synopsis() + QStringLiteral("\n\n") +
           text(CliMessage::Description) + QStringLiteral("\n\n") + text(CliMessage::Options) +
           QStringLiteral("\n  --export-csv SITE.pellora OUT.csv\n      ") + text(CliMessage::OptionExport) +
           QStringLiteral("\n  --export-plan SITE.pellora OUT.png|OUT.svg\n      ") +
           text(CliMessage::OptionExportPlan) +
           QStringLiteral("\n  --export-report SITE.pellora OUT.pdf\n      ") +
           text(CliMessage::OptionExportReport) +
           QStringLiteral("\n  --summary [--json] SITE.pellora\n      ") + text(CliMessage::OptionSummary) +
           QStringLiteral("\n  -h, --help\n      ") + text(CliMessage::OptionHelp) +
           QStringLiteral("\n  -v, --version\n      ") + text(CliMessage::OptionVersion) +
           QStringLiteral("\n\n") + text(CliMessage::QtOptions) + QLatin1Char('\n') +
           text(CliMessage::ExitStatus);
}

// The program's name followed by AppVersion::Number.
QString VersionText() {
    return QStringLiteral("Pellora ") + QLatin1String(AppVersion::Number);
}

int RunCommandLine(const CommandLine& command, Language language) {
    // The modes that finish return from the switch; Usage breaks out to the error report below.
    switch (command.mode) {
    case CommandLine::Mode::Help:
        print(stdout, HelpText(language));
        return CliExit::Success;
    case CommandLine::Mode::Version:
        print(stdout, VersionText());
        return CliExit::Success;
    case CommandLine::Mode::ExportCsv:
        return exportCsv(command, language);
    case CommandLine::Mode::ExportPlan:
    case CommandLine::Mode::ExportReport:
        return exportDrawing(command, language);
    case CommandLine::Mode::Summary:
        return printSummary(command, language);
    case CommandLine::Mode::Usage:
    case CommandLine::Mode::Window:
        break;
    }
    QString message = CliMessageText(command.error, language);
    // Only a message with "%1" takes the argument, since arg() on text with no placeholder makes
    // Qt warn.
    if (message.contains(QLatin1String("%1"))) message = message.arg(command.errorArgument);
    // The error, the usage heading, the synopsis and the pointer to the help, all on stderr.
    print(stderr, message + QLatin1Char('\n') + CliMessageText(CliMessage::Usage, language) +
                      QLatin1Char('\n') + synopsis() + QLatin1Char('\n') +
                      CliMessageText(CliMessage::SeeHelp, language));
    return CliExit::Failure;
}
