// The command line as users run it: the built program, started with no
// display at all (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), exports a
// site, refuses a bad site, an unwritable output and wrong arguments in the
// language the main window stores, and prints its help and version; and the
// window's start still takes Qt's own options and a site to open.
#include "programrun.h"

#include "cli/commandline.h"
#include "i18n/climessages.h"
#include "i18n/sitecaptions.h"
#include "site/sitecsv.h"
#include "site/sitefile.h"
#include "winsys/maker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>
#include <variant>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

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
    yard.requiredLevel = int(Density::Level::Recognise);
    yard.lensRangeMm = Lenses::Range{5.0, 50.0};
    site.cameras.push_back(yard);
    return site;
}

// The site's JSON with one number of its second camera replaced by a word:
// a fault that names a camera, whatever the keys are called.
QByteArray wrongTypeInCamera() {
    QJsonObject root = QJsonDocument::fromJson(SiteFile::siteJson(twoCameras())).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isArray() || it.value().toArray().size() != 2) continue;
        QJsonArray cameras = it.value().toArray();
        QJsonObject second = cameras[1].toObject();
        for (auto field = second.begin(); field != second.end(); ++field) {
            if (!field.value().isDouble()) continue;
            field.value() = QStringLiteral("twelve");
            cameras[1] = second;
            it.value() = cameras;
            return QJsonDocument(root).toJson();
        }
    }
    return {};
}

} // namespace

class TestCli : public UiTest {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString goodSite() {
        const QString site = path(QStringLiteral("depot.pellora"));
        writeFile(site, SiteFile::siteJson(twoCameras()));
        return site;
    }
    Run run(const QStringList& arguments) { return RunProgram(arguments); }
    void storeLanguage(const QString& name) {
        if (name.isEmpty())
            QFile::remove(SettingsFile());
        else
            WriteSettingsFile("[STARTUP]\nLanguage=" + name.toUtf8() + "\n");
    }

private slots:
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
};

void TestCli::exportWritesTheSchedule() {
    const QString site = goodSite();
    const QString out = path(QStringLiteral("schedule.csv"));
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
    QVERIFY(csv.contains("\"Gate, north\""));

    // An existing CSV is replaced whole, not appended to.
    writeFile(out, QByteArray(100000, 'x'));
    QCOMPARE(run({QStringLiteral("--export-csv"), site, out}).status, 0);
    QCOMPARE(readAll(out), csv);
}

void TestCli::badSiteGivesTheWindowsMessage_data() {
    QTest::addColumn<QByteArray>("content"); // empty with absent: no file at all
    QTest::addColumn<bool>("absent");
    QTest::addColumn<bool>("namesCamera");
    QTest::newRow("no such file") << QByteArray() << true << false;
    QTest::newRow("empty file") << QByteArray() << false << false;
    QTest::newRow("not JSON") << QByteArray("{\"format\": \"pellora-site\", ") << false << false;
    QTest::newRow("JSON, not a site")
        << QByteArray("{\"format\": \"spreadsheet\", \"version\": 1}") << false << false;
    QTest::newRow("a camera at fault") << wrongTypeInCamera() << false << true;
}

void TestCli::badSiteGivesTheWindowsMessage() {
    QFETCH(QByteArray, content);
    QFETCH(bool, absent);
    QFETCH(bool, namesCamera);
    storeLanguage(QStringLiteral("Italiano"));
    const QString site = path(QStringLiteral("bad.pellora"));
    QFile::remove(site);
    if (!absent) writeFile(site, content);
    const QString out = path(QStringLiteral("bad.csv"));
    QFile::remove(out);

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

void TestCli::messageInTheStoredLanguage() {
    QFETCH(QString, stored);
    storeLanguage(stored);
    // The language the main window starts in with these settings.
    const Language language = [] {
        TestWindow window(false);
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
    QVERIFY2(usage.err.startsWith(CliMessageText(CliMessage::ExportArguments, language)),
             qPrintable(usage.err));
}

void TestCli::unwritableOutput_data() {
    QTest::addColumn<QString>("output");
    QTest::newRow("in a missing folder") << "missing/out.csv";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("under a plain file") << "plain.txt/out.csv";
}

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
    QVERIFY(r.err.contains(out));
    QCOMPARE(readAll(path(QStringLiteral("plain.txt"))), QByteArray("plain"));
    QVERIFY(QFileInfo(path(QStringLiteral("folder"))).isDir());
}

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
    const Language language = FindLanguage(stored).value();
    const Run r = run(arguments);
    QCOMPARE(r.err, QString());
    QCOMPARE(r.status, 0);
    if (help) {
        QCOMPARE(r.out, HelpText(language) + QLatin1Char('\n'));
        QVERIFY(r.out.contains(QLatin1String("--export-csv SITE.pellora OUT.csv")));
        QVERIFY(r.out.contains(CliMessageText(CliMessage::OptionExport, language)));
        QVERIFY(r.out.contains(QLatin1String("--export-plan SITE.pellora OUT.png|OUT.svg")));
        QVERIFY(r.out.contains(CliMessageText(CliMessage::OptionExportPlan, language)));
        QVERIFY(r.out.contains(QLatin1String("--export-report SITE.pellora OUT.pdf")));
        QVERIFY(r.out.contains(CliMessageText(CliMessage::OptionExportReport, language)));
    } else {
        QCOMPARE(r.out, QStringLiteral("Pellora %1\n").arg(QLatin1String(AppVersion::Number)));
    }
}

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

void TestCli::windowArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, site);
    arguments.prepend(QStringLiteral("pellora"));
    const CommandLine command = ParseCommandLine(arguments);
    QCOMPARE(int(command.mode), int(CommandLine::Mode::Window));
    QCOMPARE(command.site, site.isEmpty() ? QString() : QDir::current().absoluteFilePath(site));
}

PELLORA_UI_TEST_MAIN(TestCli)
#include "test_cli.moc"
