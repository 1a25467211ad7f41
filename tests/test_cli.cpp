// The command line as users run it: the built program, started with no
// display at all (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), exports a
// site, sums up its recording, refuses a bad site, an unwritable output and wrong arguments in the
// language the main window stores, and prints its help and version; and the
// window's start still takes Qt's own options and a site to open.
#include "programrun.h"
#include "recordingsite.h"

#include "cli/commandline.h"
#include "i18n/climessages.h"
#include "i18n/reportcaptions.h"
#include "i18n/sitecaptions.h"
#include "site/sitecsv.h"
#include "site/sitefile.h"
#include "winsys/maker.h"

#include <map>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <variant>

namespace {

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// reads the same as an empty one. Where the two must be told apart, a test checks QFile::exists
// separately.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's whole content. If the open fails or the write is short, QVERIFY or QCOMPARE
// records the failure and returns from this helper only; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Builds a camera with only a name, a focal length in mm and a target ground distance in m set;
// every other field keeps the Site::Camera default.
Site::Camera camera(const QString& name, double focalMm, double groundM) {
    Site::Camera c;
    c.name = name;
    c.focalMm = focalMm;
    c.targetGroundM = groundM;
    return c;
}

// A site with what CSV must quote: a comma and a quote in a name.
Site::Document twoCameras() {
    Site::Document site;
    site.name = QStringLiteral("Depot");
    site.cameras.push_back(camera(QStringLiteral("Gate, north"), 6.0, 12.0));
    Site::Camera yard = camera(QStringLiteral("Yard \"B\""), 12.0, 25.0);
    // Only the second camera sets a required level and a 5 to 50 mm lens range, so the file and
    // the CSV also carry these fields.
    yard.requiredLevel = int(Density::Level::Recognise);
    yard.lensRangeMm = Lenses::Range{5.0, 50.0};
    site.cameras.push_back(yard);
    return site;
}

// The site's JSON with one number of its second camera replaced by a word:
// a fault that names a camera, whatever the keys are called.
QByteArray wrongTypeInCamera() {
    // Finds the first top-level array with exactly two entries, which is taken as the camera list
    // of the two-camera site. In its second entry, the first numeric field in key order is
    // replaced by the word "twelve" and the whole document is serialised again, whatever the keys
    // are named.
    QJsonObject root = QJsonDocument::fromJson(SiteFile::siteJson(twoCameras())).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isArray() || it.value().toArray().size() != 2) continue;
        QJsonArray cameras = it.value().toArray();
        QJsonObject second = cameras[1].toObject();
        for (auto field = second.begin(); field != second.end(); ++field) {
            if (!field.value().isDouble()) continue;
            field.value() = QStringLiteral("twelve");
            // QJsonObject and QJsonArray hold values, not references. The changed object must go
            // back into the array, and the array back into the root, or the change is lost.
            cameras[1] = second;
            it.value() = cameras;
            return QJsonDocument(root).toJson();
        }
    }
    // Reached only when no two-entry array holds a number. The empty result then acts as an empty
    // file, and the "a camera at fault" row fails its camera check.
    return {};
}

// The recording site's file with its first camera's frame rate out of bounds.
QByteArray recordingFault() {
    // Sets fps to 0 in the first camera's recording object and keeps everything else. Each changed
    // level is written back into its parent, innermost first.
    QJsonObject root = QJsonDocument::fromJson(SiteFile::siteJson(recordingSite())).object();
    QJsonArray cameras = root.value(QStringLiteral("cameras")).toArray();
    QJsonObject first = cameras[0].toObject();
    QJsonObject recording = first.value(QStringLiteral("recording")).toObject();
    recording.insert(QStringLiteral("fps"), 0);
    first.insert(QStringLiteral("recording"), recording);
    cameras[0] = first;
    root.insert(QStringLiteral("cameras"), cameras);
    return QJsonDocument(root).toJson();
}

// The CSV's header and the rows keyed by it, a row's cell by column name.
std::map<QString, std::map<QString, QString>> csvRowsByName(const QByteArray& csv) {
    // A plain split on newlines and commas, with no CSV unquoting, which works only because the
    // fixture's cells hold neither. Each line is trimmed, which also drops a trailing carriage
    // return. Extra cells beyond the header are ignored. A later row with the same name replaces
    // an earlier one. For example, the header "name,fps" with the row "Gate,25.00" gives
    // rows["Gate"]["fps"] == "25.00".
    const QList<QByteArray> lines = csv.trimmed().split('\n');
    const QStringList header = QString::fromUtf8(lines.first()).trimmed().split(QLatin1Char(','));
    std::map<QString, std::map<QString, QString>> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The fixture's cells hold no comma nor quote.
        const QStringList cells = QString::fromUtf8(lines[i]).trimmed().split(QLatin1Char(','));
        std::map<QString, QString> row;
        for (qsizetype c = 0; c < header.size() && c < cells.size(); ++c)
            row[header[c]] = cells[c];
        rows[row[QStringLiteral("name")]] = row;
    }
    return rows;
}

} // namespace

// Runs the built program through RunProgram and reads its status, standard output and standard
// error. The expected texts come from the same caption tables and site library the program uses. A
// test chooses the language a run sees by writing the settings file just before the run.
class TestCli : public UiTest {
    Q_OBJECT

private:
    // One temporary folder serves the whole class. Tests reuse file names in it, so each test
    // removes or overwrites any file it is about to read.
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString goodSite() {
        const QString site = path(QStringLiteral("depot.pellora"));
        writeFile(site, SiteFile::siteJson(twoCameras()));
        return site;
    }
    Run run(const QStringList& arguments) { return RunProgram(arguments); }
    // An empty name deletes the settings file, so the run finds no stored language at all. Any
    // other name is written as the Language key of the STARTUP section, even a name the program
    // does not know.
    void storeLanguage(const QString& name) {
        if (name.isEmpty())
            QFile::remove(SettingsFile());
        else
            WriteSettingsFile("[STARTUP]\nLanguage=" + name.toUtf8() + "\n");
    }

private slots:
    // Every path the tests use lies inside this folder, so a failed folder stops the run before
    // any test.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void exportWritesTheSchedule();
    void badSiteGivesTheWindowsMessage_data();
    void badSiteGivesTheWindowsMessage();
    void messageInTheStoredLanguage_data();
    void messageInTheStoredLanguage();
    void unwritableOutput_data();
    void unwritableOutput();
    void outputOverTheSiteIsRefused();
    void wrongArguments_data();
    void wrongArguments();
    void helpAndVersion_data();
    void helpAndVersion();
    void windowArguments_data();
    void windowArguments();
    void summaryText_data();
    void summaryText();
    void summaryJson();
    void summaryRefusesABadSite_data();
    void summaryRefusesABadSite();
    void exportCsvCarriesRecording_data();
    void exportCsvCarriesRecording();
};

// On success both streams stay empty and the status is 0. The file must equal SiteCsv::csvOf
// applied to what SiteFile::loadSite reads back from the same site file. The export is then
// repeated over a 100 000-byte file, and an equal result shows that no old bytes remain.
void TestCli::exportWritesTheSchedule() {
    const QString site = goodSite();
    const QString out = path(QStringLiteral("schedule.csv"));
    // Removed first, so a file left by an earlier test cannot pass for this run's output.
    QFile::remove(out);
    const Run r = run({QStringLiteral("--export-csv"), site, out});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.out, QString());
    QCOMPARE(r.status, 0);
    const QByteArray csv = readAll(out);
    // The header row of the schedule, then what the library makes of the file.
    const QByteArray header = SiteCsv::csvOf(Site::Document{}).split('\n').first();
    QVERIFY(!header.trimmed().isEmpty());
    QVERIFY2(csv.startsWith(header), csv.left(200).constData());
    QVERIFY(header.startsWith("name,resolution,format,focal_mm,")); // docs/site-file.md
    const auto loaded = SiteFile::loadSite(site);
    QVERIFY(std::holds_alternative<Site::Document>(loaded));
    QCOMPARE(csv, SiteCsv::csvOf(std::get<Site::Document>(loaded)));
    // The comma in "Gate, north" makes the exporter quote that cell.
    QVERIFY(csv.contains("\"Gate, north\""));

    // An existing CSV is replaced whole, not appended to.
    writeFile(out, QByteArray(100000, 'x'));
    QCOMPARE(run({QStringLiteral("--export-csv"), site, out}).status, 0);
    QCOMPARE(readAll(out), csv);
}

// `namesCamera` is whether the loader's error points at a particular camera. Among these rows,
// only the wrongly typed camera does.
void TestCli::badSiteGivesTheWindowsMessage_data() {
    QTest::addColumn<QByteArray>("content"); // empty with absent: no file at all
    QTest::addColumn<bool>("absent");
    QTest::addColumn<bool>("namesCamera");
    QTest::newRow("no such file") << QByteArray() << true << false;
    QTest::newRow("empty file") << QByteArray() << false << false;
    // A valid start of JSON that never closes.
    QTest::newRow("not JSON") << QByteArray("{\"format\": \"pellora-site\", ") << false << false;
    QTest::newRow("JSON, not a site")
        << QByteArray("{\"format\": \"spreadsheet\", \"version\": 1}") << false << false;
    QTest::newRow("a camera at fault") << wrongTypeInCamera() << false << true;
}

// With Italian stored, the program must print exactly the loader's Italian message plus a newline,
// exit with status 2, write nothing to standard output and create no output file.
void TestCli::badSiteGivesTheWindowsMessage() {
    QFETCH(QByteArray, content);
    QFETCH(bool, absent);
    QFETCH(bool, namesCamera);
    storeLanguage(QStringLiteral("Italiano"));
    const QString site = path(QStringLiteral("bad.pellora"));
    // Both files are removed first, so that a file from an earlier row neither hides the "no such
    // file" case nor looks like output from this run.
    QFile::remove(site);
    if (!absent) writeFile(site, content);
    const QString out = path(QStringLiteral("bad.csv"));
    QFile::remove(out);

    // Loaded in this process first. This confirms that the row really fails, with a camera named
    // or not as the row says, and it yields the exact text the program must print.
    const auto read = SiteFile::loadSite(site);
    QVERIFY(std::holds_alternative<SiteFile::Error>(read));
    QCOMPARE(std::get<SiteFile::Error>(read).camera.has_value(), namesCamera);
    const QString expected = SiteFile::errorMessage(std::get<SiteFile::Error>(read), Language::Italiano);
    const Run r = run({QStringLiteral("--export-csv"), site, out});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, expected + QLatin1Char('\n'));
    QCOMPARE(r.out, QString());
    QVERIFY(!QFile::exists(out));
}

void TestCli::messageInTheStoredLanguage_data() {
    QTest::addColumn<QString>("stored"); // empty: no settings file
    QTest::newRow("German") << "Deutsch";
    QTest::newRow("Portuguese") << "Portuguese";
    QTest::newRow("English") << "English";
    QTest::newRow("nothing stored") << "";
    QTest::newRow("an unknown name") << "Klingon";
}

// The expected language is not given in the row; a window started with the same settings supplies
// it. The command line must therefore resolve a missing or unknown stored name exactly as the
// window does.
void TestCli::messageInTheStoredLanguage() {
    QFETCH(QString, stored);
    storeLanguage(stored);
    // The language the main window starts in with these settings.
    const Language language = [] {
        TestWindow window(false);
        // std::optional::value throws when FindLanguage finds nothing, so the window's current
        // language must be one FindLanguage knows.
        return FindLanguage(window.state.CurrentLanguage).value();
    }();
    const QString site = path(QStringLiteral("not-json.pellora"));
    writeFile(site, "not json");
    const Run r = run({QStringLiteral("--export-csv"), site, path(QStringLiteral("x.csv"))});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, SiteFile::errorMessage(std::get<SiteFile::Error>(SiteFile::loadSite(site)), language) +
                        QLatin1Char('\n'));

    // The usage message follows it too.
    const Run usage = run({QStringLiteral("--export-csv")});
    QCOMPARE(usage.status, 2);
    // Only the start is compared, because the usage message goes on after its first part.
    QVERIFY2(usage.err.startsWith(CliMessageText(CliMessage::ExportArguments, language)),
             qPrintable(usage.err));
}

// Three output paths that cannot be opened for writing: a file inside a missing folder, an
// existing folder, and a path through a plain file.
void TestCli::unwritableOutput_data() {
    QTest::addColumn<QString>("output");
    QTest::newRow("in a missing folder") << "missing/out.csv";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("under a plain file") << "plain.txt/out.csv";
}

// Creates both obstacles before opening the probe, so the system's reason for each failure is the
// one the program will also meet.
void TestCli::unwritableOutput() {
    QFETCH(QString, output);
    storeLanguage(QStringLiteral("Francais"));
    QDir(dir_.path()).mkpath(QStringLiteral("folder"));
    writeFile(path(QStringLiteral("plain.txt")), "plain");
    const QString site = goodSite();
    const QString out = path(output);
    // The reason the system gives, as the program gets it.
    QSaveFile probe(out);
    QVERIFY(!probe.open(QIODevice::WriteOnly));
    QVERIFY(!probe.errorString().isEmpty());

    const Run r = run({QStringLiteral("--export-csv"), site, out});
    QCOMPARE(r.status, 2);
    // What the site window's Export CSV says.
    QCOMPARE(r.err,
             SiteCaptionText(SiteCaption::MsgCsvFailed, Language::Francais).arg(out, probe.errorString()) +
                 QLatin1Char('\n'));
    // The path appears as it was given on the command line.
    QVERIFY(r.err.contains(out));
    // The failed export touches neither the plain file in the way nor the folder at the output
    // path.
    QCOMPARE(readAll(path(QStringLiteral("plain.txt"))), QByteArray("plain"));
    QVERIFY(QFileInfo(path(QStringLiteral("folder"))).isDir());
}

// "/./" spells the site's own path differently, so the program must recognise the same file rather
// than compare the text. The message names the site as typed, and the site keeps every byte it
// had.
void TestCli::outputOverTheSiteIsRefused() {
    storeLanguage(QStringLiteral("English"));
    const QString site = goodSite();
    const QByteArray before = readAll(site);
    // The same file under another name.
    const QString other = dir_.path() + QStringLiteral("/./depot.pellora");
    const Run r = run({QStringLiteral("--export-csv"), site, other});
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err, CliMessageText(CliMessage::SameFile, Language::English).arg(site) + QLatin1Char('\n'));
    QCOMPARE(readAll(site), before);
}

// `message` is the CliMessage as an int. `named` is the text that fills the message's %1, and it
// is empty for messages that take none.
void TestCli::wrongArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("named");
    const int exportArguments = int(CliMessage::ExportArguments);
    QTest::newRow("export, no files") << QStringList{"--export-csv"} << exportArguments << "";
    QTest::newRow("export, no output") << QStringList{"--export-csv", "a.pellora"} << exportArguments << "";
    QTest::newRow("export, three files")
        << QStringList{"--export-csv", "a.pellora", "b.csv", "c.csv"} << exportArguments << "";
    QTest::newRow("plan, no output") << QStringList{"--export-plan", "a.pellora"}
                                     << int(CliMessage::ExportPlanArguments) << "";
    QTest::newRow("plan, neither PNG nor SVG")
        << QStringList{"--export-plan", "a.pellora", "b.jpg"} << int(CliMessage::PlanSuffix) << "b.jpg";
    QTest::newRow("report, three files") << QStringList{"--export-report", "a.pellora", "b.pdf", "c.pdf"}
                                         << int(CliMessage::ExportReportArguments) << "";
    QTest::newRow("summary, no site") << QStringList{"--summary"} << int(CliMessage::SummaryArguments) << "";
    QTest::newRow("summary, two sites") << QStringList{"--summary", "--json", "a.pellora", "b.pellora"}
                                        << int(CliMessage::SummaryArguments) << "";
    QTest::newRow("JSON without a summary")
        << QStringList{"--json", "a.pellora"} << int(CliMessage::JsonWithoutSummary) << "";
    QTest::newRow("unknown long option")
        << QStringList{"--frobnicate", "a.pellora"} << int(CliMessage::UnknownOption) << "--frobnicate";
    QTest::newRow("unknown short option") << QStringList{"-x"} << int(CliMessage::UnknownOption) << "-x";
    QTest::newRow("two sites") << QStringList{"a.pellora", "b.pellora"} << int(CliMessage::OneSite) << "";
    QTest::newRow("Qt option without its value")
        << QStringList{"a.pellora", "-platform"} << int(CliMessage::MissingValue) << "-platform";
    QTest::newRow("flag with a value")
        << QStringList{"--version=2"} << int(CliMessage::UnexpectedValue) << "--version=2";
    // Refused before any window: Qt's options do not make it a window run.
    QTest::newRow("with Qt's options") << QStringList{"-platform", "offscreen", "--frobnicate"}
                                       << int(CliMessage::UnknownOption) << "--frobnicate";
}

// The first line of standard error must be the English message. The usage follows it, checked here
// through its export-csv synopsis. Standard output stays empty and the status is 2.
void TestCli::wrongArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(int, message);
    QFETCH(QString, named);
    storeLanguage(QStringLiteral("English"));
    const Run r = run(arguments);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.out, QString());
    const QStringList lines = r.err.split(QLatin1Char('\n'));
    QString expected = CliMessageText(static_cast<CliMessage>(message), Language::English);
    if (!named.isEmpty()) expected = expected.arg(named);
    QCOMPARE(lines.first(), expected);
    QVERIFY2(r.err.contains(QLatin1String("pellora --export-csv SITE.pellora OUT.csv")), qPrintable(r.err));
}

void TestCli::helpAndVersion_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("help");
    QTest::newRow("--help") << QStringList{"--help"} << "English" << true;
    QTest::newRow("-h in Italian") << QStringList{"-h"} << "Italiano" << true;
    QTest::newRow("--help beats a wrong export")
        << QStringList{"--export-csv", "--help"} << "Deutsch" << true;
    QTest::newRow("--version") << QStringList{"--version"} << "English" << false;
    QTest::newRow("-v") << QStringList{"-v"} << "Espanol" << false;
}

void TestCli::helpAndVersion() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, stored);
    QFETCH(bool, help);
    storeLanguage(stored);
    // std::optional::value throws for a name FindLanguage does not know, so each row must store a
    // known language.
    const Language language = FindLanguage(stored).value();
    const Run r = run(arguments);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    // Help is compared whole with HelpText. Each command's synopsis and its description in that
    // language are then also looked for, so a help text that dropped one of them would fail twice.
    if (help) {
        QCOMPARE(r.out, HelpText(language) + QLatin1Char('\n'));
        QVERIFY(r.out.contains(QLatin1String("--export-csv SITE.pellora OUT.csv")));
        QVERIFY(r.out.contains(CliMessageText(CliMessage::OptionExport, language)));
        QVERIFY(r.out.contains(QLatin1String("--export-plan SITE.pellora OUT.png|OUT.svg")));
        QVERIFY(r.out.contains(CliMessageText(CliMessage::OptionExportPlan, language)));
        QVERIFY(r.out.contains(QLatin1String("--export-report SITE.pellora OUT.pdf")));
        QVERIFY(r.out.contains(CliMessageText(CliMessage::OptionExportReport, language)));
        QVERIFY(r.out.contains(QLatin1String("--summary [--json] SITE.pellora")));
        QVERIFY(r.out.contains(CliMessageText(CliMessage::OptionSummary, language)));
    } else {
        // The version line is the program name, a space, AppVersion::Number and a newline, the
        // same in any language.
        QCOMPARE(r.out, QStringLiteral("Pellora %1\n").arg(QLatin1String(AppVersion::Number)));
    }
}

// Qt options that take a value (-platform, --platform, -session, -display, -geometry, -title) use
// up the next argument, while -style=fusion and -reverse stand alone. After "--", "-plan.pellora"
// counts as a site, not an option.
void TestCli::windowArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("site"); // relative to the working folder; empty: none
    QTest::newRow("nothing") << QStringList{} << "";
    QTest::newRow("a site") << QStringList{"plan.pellora"} << "plan.pellora";
    QTest::newRow("-platform and a site")
        << QStringList{"-platform", "offscreen", "plan.pellora"} << "plan.pellora";
    QTest::newRow("a site, then Qt's options")
        << QStringList{"plan.pellora", "--platform", "xcb", "-style=fusion", "-reverse"} << "plan.pellora";
    QTest::newRow("session restart") << QStringList{"-session", "1234_5678"} << "";
    QTest::newRow("X11 options") << QStringList{"-display", ":1", "-geometry", "800x600",
                                                "-title",   "T",  "a.pellora"}
                                 << "a.pellora";
    QTest::newRow("a site named like an option") << QStringList{"--", "-plan.pellora"} << "-plan.pellora";
}

// Parses in this process without starting the program. The program name is prepended as the first
// argument, and any site must come back made absolute against the current working folder.
void TestCli::windowArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, site);
    arguments.prepend(QStringLiteral("pellora"));
    const CommandLine command = ParseCommandLine(arguments);
    QCOMPARE(int(command.mode), int(CommandLine::Mode::Window));
    QCOMPARE(command.site, site.isEmpty() ? QString() : QDir::current().absoluteFilePath(site));
}

void TestCli::summaryText_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("English") << "English";
    QTest::newRow("French") << "Francais";
    QTest::newRow("Italian") << "Italiano";
}

// The recording's totals as lines of text in the stored language, the
// figures those worked out by hand in recordingsite.h.
void TestCli::summaryText() {
    // The figures are typed as the program formats them, two decimals for Mbps and TB and one for
    // GB a day. The storage lines pair TB with TiB; for example, 1821.69 GB divided by 2^40 bytes
    // gives the 1.66.
    QFETCH(QString, stored);
    storeLanguage(stored);
    const Language language = *FindLanguage(stored);
    const QString site = path(QStringLiteral("recording.pellora"));
    writeFile(site, SiteFile::siteJson(recordingSite()));
    const Run r = run({QStringLiteral("--summary"), site});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);

    const auto text = [language](ReportCaption c) { return ReportCaptionText(c, language); };
    const QString line = CliMessageText(CliMessage::SummaryLine, language);
    const QString mbps = text(ReportCaption::UnitMbps), tb = text(ReportCaption::UnitTbTib);
    const QStringList expected{
        line.arg(text(ReportCaption::RecTotalsTitle), QStringLiteral("Depot")),
        line.arg(text(ReportCaption::RecCameras), text(ReportCaption::RecCamerasMeasured).arg(3).arg(1)),
        line.arg(text(ReportCaption::RecLoadTypical), mbps.arg("9.10")),
        line.arg(text(ReportCaption::RecLoadPeak), mbps.arg("14.20")),
        line.arg(text(ReportCaption::RecWrittenDay), text(ReportCaption::UnitGb).arg("81.3")),
        line.arg(text(ReportCaption::RecStorageLow), tb.arg("1.82", "1.66")),
        line.arg(text(ReportCaption::RecStorageTypical), tb.arg("2.35", "2.13")),
        line.arg(text(ReportCaption::RecStorageHigh), tb.arg("3.40", "3.09")),
        line.arg(
            text(ReportCaption::RecRecorder),
            text(ReportCaption::RecRecorderValue).arg("1", text(ReportCaption::RaidLevel).arg("6"), "90")),
        line.arg(text(ReportCaption::RecDisksTypical), "5"),
        line.arg(text(ReportCaption::RecDisksHigh), "6"),
    };
    // Joined in this order with a final newline, so both the order of the lines and their count
    // must match.
    QCOMPARE(r.out, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// One JSON object of plain numbers, whatever the language.
void TestCli::summaryJson() {
    // German is stored, yet the keys and numbers must not depend on it. The 1e-9 tolerance shows
    // the values are unrounded; 6.55 is not the 6.5 that two-decimal rounding would print.
    storeLanguage(QStringLiteral("Deutsch"));
    const QString site = path(QStringLiteral("recording.pellora"));
    writeFile(site, SiteFile::siteJson(recordingSite()));
    const Run r = run({QStringLiteral("--summary"), QStringLiteral("--json"), site});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError && json.isObject(), qPrintable(r.out));
    const QJsonObject o = json.object();
    QCOMPARE(o.value("site").toString(), QStringLiteral("Depot"));
    // Whole numbers, and the sums of recordingsite.h to their last digit.
    const std::pair<const char*, double> numbers[] = {
        {"cameras", 3},
        {"measured_cameras", 1},
        {"mbps_low", 6.55},
        {"mbps_typical", 9.1},
        {"mbps_high", 14.2},
        {"gb_per_day_low", 62.235},
        {"gb_per_day_typical", 81.27},
        {"gb_per_day_high", 119.34},
        {"storage_tb_low", 1.82169},
        {"storage_tb_typical", 2.34738},
        {"storage_tb_high", 3.39876},
        {"disks_typical", 5},
        {"disks_high", 6},
    };
    for (const auto& [key, value] : numbers) {
        // Each value must be a JSON number, not a string; Qt reports every JSON number, whole or
        // not, as a double.
        QVERIFY2(o.value(key).isDouble(), key);
        QVERIFY2(std::abs(o.value(key).toDouble() - value) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2").arg(key).arg(o.value(key).toDouble(), 0, 'g', 17)));
    }
    // 1821.69, 2347.38 and 3398.76 GB over 2^40 bytes, to the millionth.
    const std::pair<const char*, double> tib[] = {
        {"storage_tib_low", 1.656817}, {"storage_tib_typical", 2.134930}, {"storage_tib_high", 3.091154}};
    for (const auto& [key, value] : tib)
        QVERIFY2(std::abs(o.value(key).toDouble() - value) < 1e-9, key);
    // The recorder's settings sit in a nested object, and its RAID level is the string "6", not a
    // number.
    const QJsonObject recorder = o.value("recorder").toObject();
    QCOMPARE(recorder.value("disk_tb").toDouble(), 1.0);
    QCOMPARE(recorder.value("raid").toString(), QStringLiteral("6"));
    QCOMPARE(recorder.value("max_fill_pct").toDouble(), 90.0);
}

void TestCli::summaryRefusesABadSite_data() {
    // These rows have no empty-file case, so empty content always means that no file is written.
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("json");
    QTest::newRow("no such file") << QByteArray() << false;
    QTest::newRow("not JSON, as JSON") << QByteArray("{\"format\": \"pellora-site\", ") << true;
    QTest::newRow("a frame rate of 0") << recordingFault() << false;
    QTest::newRow("a frame rate of 0, as JSON") << recordingFault() << true;
}

// Status 2 and the site window's message, in the stored language, with
// nothing on standard output for a script to take for a summary.
void TestCli::summaryRefusesABadSite() {
    QFETCH(QByteArray, content);
    QFETCH(bool, json);
    storeLanguage(QStringLiteral("Italiano"));
    const QString site = path(QStringLiteral("bad-recording.pellora"));
    QFile::remove(site);
    if (!content.isEmpty()) writeFile(site, content);
    const auto read = SiteFile::loadSite(site);
    QVERIFY(std::holds_alternative<SiteFile::Error>(read));
    QStringList arguments{QStringLiteral("--summary"), site};
    // Inserted at index 1, giving "--summary --json SITE" in that order.
    if (json) arguments.insert(1, QStringLiteral("--json"));
    const Run r = run(arguments);
    QCOMPARE(r.status, 2);
    QCOMPARE(r.err,
             SiteFile::errorMessage(std::get<SiteFile::Error>(read), Language::Italiano) + QLatin1Char('\n'));
    QCOMPARE(r.out, QString());
}

void TestCli::exportCsvCarriesRecording_data() {
    QTest::addColumn<QString>("camera");
    // Only the listed columns are checked. "measured_mbps=" requires an empty cell. For Gate, 3.00
    // Mbps over 24 h is 3 × 86 400 / 8 = 32 400 MB, the 32.4 GB a day, and 30 days of that is 972
    // GB, the 0.97 TB.
    QTest::addColumn<QStringList>("cells"); // "key=value"
    QTest::newRow("H.264, estimated") << "Gate"
                                      << QStringList{"fps=25.00",
                                                     "codec=H.264",
                                                     "smart_codec=no",
                                                     "scene=typical",
                                                     "hours_per_day=24.00",
                                                     "recorded_pct=100.00",
                                                     "retention_days=30.00",
                                                     "measured_mbps=",
                                                     "mbps_low=1.50",
                                                     "mbps_typical=3.00",
                                                     "mbps_high=6.00",
                                                     "gb_per_day_typical=32.4",
                                                     "storage_tb_low=0.49",
                                                     "storage_tb_typical=0.97",
                                                     "storage_tb_high=1.94"};
    // At 2.10 Mbps, 12 h a day, 50 % recorded gives 2.1 × 43 200 / 8 × 0.5 = 5 670 MB, the 5.7 GB
    // a day; 14 days of it is about 79 GB, the 0.08 TB.
    QTest::newRow("H.265, smart, complex, part-time")
        << "Yard" << QStringList{"codec=H.265",         "smart_codec=yes",
                                 "scene=complex",       "hours_per_day=12.00",
                                 "recorded_pct=50.00",  "retention_days=14.00",
                                 "mbps_low=1.05",       "mbps_typical=2.10",
                                 "mbps_high=4.20",      "gb_per_day_typical=5.7",
                                 "storage_tb_low=0.04", "storage_tb_typical=0.08",
                                 "storage_tb_high=0.16"};
    QTest::newRow("measured") << "Dock" << QStringList{"codec=MJPEG",         "measured_mbps=4.00",
                                                       "mbps_low=4.00",       "mbps_typical=4.00",
                                                       "mbps_high=4.00",      "gb_per_day_typical=43.2",
                                                       "storage_tb_low=1.30", "storage_tb_typical=1.30",
                                                       "storage_tb_high=1.30"};
}

// The CSV the command line writes carries each camera's recording and its
// bands, as worked out by hand in recordingsite.h.
void TestCli::exportCsvCarriesRecording() {
    // Exports the recording fixture and expects exactly three named rows. Each listed cell must be
    // present in the named camera's row and must equal the text exactly, so the formatting is
    // checked as well as the value.
    QFETCH(QString, camera);
    QFETCH(QStringList, cells);
    const QString site = path(QStringLiteral("recording.pellora"));
    writeFile(site, SiteFile::siteJson(recordingSite()));
    const QString out = path(QStringLiteral("recording.csv"));
    QFile::remove(out);
    const Run r = run({QStringLiteral("--export-csv"), site, out});
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    const auto rows = csvRowsByName(readAll(out));
    QCOMPARE(rows.size(), std::size_t(3));
    QVERIFY(rows.contains(camera));
    const auto& row = rows.at(camera);
    for (const QString& cell : cells) {
        // section splits at the first '=' only and keeps the rest as the value, so
        // "measured_mbps=" yields an empty value.
        const QString key = cell.section(QLatin1Char('='), 0, 0), value = cell.section(QLatin1Char('='), 1);
        QVERIFY2(row.contains(key), qPrintable(key));
        QVERIFY2(row.at(key) == value, qPrintable(key + QStringLiteral(": ") + row.at(key)));
    }
}

PELLORA_UI_TEST_MAIN(TestCli)
#include "test_cli.moc"
