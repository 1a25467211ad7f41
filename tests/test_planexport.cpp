// The plan and the report as the command line writes them: the built program,
// started with no display at all, draws a site standing on a plan it reads
// beside the site file. The PNG is sampled where the fixture's geometry says
// what must be there; the PDF is read back as text with pdftotext.
#include "programrun.h"

#include "i18n/climessages.h"
#include "i18n/reportcaptions.h"
#include "i18n/sitecaptions.h"
#include "plan/planimage.h"
#include "site/sitefigures.h"
#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "tools/planpainter.h"
#include "ui/commandline.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <variant>

namespace {

// The fixture's plan: 20 m by 15 m at 5 cm a pixel, y up from its bottom
// edge, white but for a black mark in its top left corner, behind the camera.
constexpr int PlanWidth = 400;
constexpr int PlanHeight = 300;
constexpr double Mpp = 0.05;
const QRect Mark(10, 10, 4, 4);

// A wide camera near the left edge looking along +x, its tilt fixed so that
// moving its target leaves its view alone; a wall across its view at x = 14 m.
Site::Camera lobby() {
    Site::Camera c;
    c.name = QStringLiteral("Lobby");
    c.resolution = 0;
    c.focalMm = 2.8;
    c.cameraHeightM = 3.0;
    c.targetHeightM = 1.6;
    c.aim = false;
    c.tiltDeg = 10;
    c.targetGroundM = 10;
    c.panDeg = 0;
    c.xM = 2;
    c.yM = 7.5;
    return c;
}

Site::Document planSite(const QString& planFile) {
    Site::Document site;
    site.name = QStringLiteral("Atrium");
    site.cameras.push_back(lobby());
    Site::Plan plan;
    plan.image = planFile;
    plan.metresPerPixel = Mpp;
    plan.originXPx = 0;
    plan.originYPx = PlanHeight;
    site.plan = plan;
    site.walls.push_back({{14, 5}, {14, 10}});
    return site;
}

QPoint pixelAt(double x, double y) {
    return {int(std::floor(x / Mpp)), int(std::floor(PlanHeight - y / Mpp))};
}

// The level the camera meets at ground distance d along its pan.
std::optional<int> levelAt(double d) {
    Site::Camera c = lobby();
    c.targetGroundM = d;
    return Site::figuresOf(c, LevelSets::en2015()).level;
}

QString pageText(const QString& pdf, int page) {
    QProcess p;
    // In the order drawn, so that a header wrapped over lines reads whole.
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    // Compatibility forms folded: the fonts' ligatures ("ﬁ") read as their letters.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

int pageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(QString::fromUtf8(p.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString squeezed(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

} // namespace

class TestPlanExport : public UiTest {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

    // The plan beside the site file, named relative to it, as the site window stores it.
    QString writeSite(const Site::Document& site, const QString& name = QStringLiteral("atrium.pellora")) {
        QImage plan(PlanWidth, PlanHeight, QImage::Format_RGB32);
        plan.fill(Qt::white);
        for (int y = Mark.top(); y <= Mark.bottom(); ++y)
            for (int x = Mark.left(); x <= Mark.right(); ++x)
                plan.setPixel(x, y, qRgb(0, 0, 0));
        if (!plan.save(path(QStringLiteral("plan.png")))) return {};
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
        file.write(SiteFile::siteJson(site));
        return path(name);
    }

    Run run(const QStringList& arguments) { return RunProgram(arguments); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (poppler-utils) is needed");
    }

    void fixtureReadsBack();
    void pngIsThePlanWithWhatIsSeen();
    void svgHoldsThePlanAndVectors();
    void reportPages_data();
    void reportPages();
    void refused_data();
    void refused();
};

// The site file carries the plan and the wall the samples below rely on.
void TestPlanExport::fixtureReadsBack() {
    const QString file = writeSite(planSite(QStringLiteral("plan.png")));
    const SiteFile::ReadResult read = SiteFile::loadSite(file);
    QVERIFY(std::holds_alternative<Site::Document>(read));
    const Site::Document& site = std::get<Site::Document>(read);
    QVERIFY(site.plan.has_value());
    QCOMPARE(site.walls.size(), std::size_t(1));
    // The sampled point lies well inside one level's stretch.
    QVERIFY(levelAt(4.8).has_value());
    QCOMPARE(levelAt(4.3), levelAt(4.8));
    QCOMPARE(levelAt(5.3), levelAt(4.8));
}

void TestPlanExport::pngIsThePlanWithWhatIsSeen() {
    const QString site = writeSite(planSite(QStringLiteral("plan.png")));
    const QString out = path(QStringLiteral("atrium.png"));
    const Run r = run({QStringLiteral("--export-plan"), site, out});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));
    const QImage png(out);
    QCOMPARE(png.size(), QSize(PlanWidth, PlanHeight));

    // The plan's own pixels, where nothing is drawn over them.
    QCOMPARE(png.pixel(Mark.topLeft()) & 0xffffff, 0u);
    QCOMPARE(png.pixel(Mark.bottomRight()) & 0xffffff, 0u);
    QCOMPARE(png.pixel(Mark.right() + 2, Mark.top()) & 0xffffff, 0xffffffu);

    // In view, 4.8 m along the pan and a little aside: the level met there at 45 % over white.
    const QColor level = PlanPainter::levelColor(LevelSets::en2015(), *levelAt(4.8));
    const QColor seen(png.pixel(pixelAt(6.8, 8.1)));
    const auto blend = [](int c) {
        return qRound(255 * (1 - PlanPainter::ViewOpacity) + c * PlanPainter::ViewOpacity);
    };
    QVERIFY2(std::abs(seen.red() - blend(level.red())) <= 2 &&
                 std::abs(seen.green() - blend(level.green())) <= 2 &&
                 std::abs(seen.blue() - blend(level.blue())) <= 2,
             qPrintable(seen.name() + QStringLiteral(" for ") + level.name()));

    // On the wall, its colour.
    QCOMPARE(png.pixel(pixelAt(13.99, 8.5)) & 0xffffff, PlanPainter::WallRgb);
    // Behind the wall the plan shows plain; beside its shadow the view goes on.
    QCOMPARE(png.pixel(pixelAt(16.0, 7.5)) & 0xffffff, 0xffffffu);
    QVERIFY((png.pixel(pixelAt(16.0, 13.0)) & 0xffffff) != 0xffffffu);
    // Behind the camera nothing is seen.
    QCOMPARE(png.pixel(pixelAt(0.5, 2.0)) & 0xffffff, 0xffffffu);
}

void TestPlanExport::svgHoldsThePlanAndVectors() {
    const QString site = writeSite(planSite(QStringLiteral("plan.png")));
    const QString out = path(QStringLiteral("atrium.svg"));
    const Run r = run({QStringLiteral("--export-plan"), site, out});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(PlanWidth).arg(PlanHeight)));
    QVERIFY(svg.contains(QStringLiteral("<image")));              // the plan, embedded
    QVERIFY(svg.contains(QStringLiteral("fill-opacity=\"0.45"))); // a view, as a vector
    QVERIFY(svg.contains(QStringLiteral("stroke=\"#404040\"")));  // the wall
}

void TestPlanExport::reportPages_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Deutsch") << "Deutsch";
}

// The cover names the site; every page of the schedule repeats its header
// row, and between them they hold every header; each camera has its page.
void TestPlanExport::reportPages() {
    QFETCH(QString, language);
    const Language lang = *FindLanguage(language);
    WriteSettingsFile("[STARTUP]\nLanguage=" + language.toUtf8() + "\nMetric=True\n");
    // Enough cameras that the schedule runs over more than one page of rows.
    Site::Document doc = planSite(QStringLiteral("plan.png"));
    for (int i = 2; i <= 45; ++i) {
        Site::Camera c = lobby();
        c.name = QStringLiteral("Post %1").arg(i);
        c.xM = 1 + (i % 9) * 2;
        c.yM = 1 + (i / 9) * 2.5;
        c.panDeg = i * 37 % 360;
        doc.cameras.push_back(c);
    }
    const QString site = writeSite(doc);
    const QString out = path(QStringLiteral("atrium.pdf"));
    const Run r = run({QStringLiteral("--export-report"), site, out});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));

    const int pages = pageCount(out);
    QVERIFY(pages > 2 + int(doc.cameras.size()));
    QVERIFY(pageText(out, 1).contains(doc.name));

    SiteModel model;
    model.setLanguage(lang);
    model.setMetric(true);
    model.setSite(doc);
    const QString title = ReportCaptionText(ReportCaption::ScheduleTitle, lang);
    const QString continued = ReportCaptionText(ReportCaption::ScheduleContinued, lang);
    const QString nameHeader = model.headerData(SiteModel::Name, Qt::Horizontal).toString();
    int schedulePages = 0;
    QString schedule;
    std::vector<QString> texts(std::size_t(pages) + 1);
    for (int p = 1; p <= pages; ++p) {
        texts[std::size_t(p)] = pageText(out, p);
        const QString& text = texts[std::size_t(p)];
        if (!text.contains(title) && !text.contains(continued)) continue;
        ++schedulePages;
        schedule += text;
        QVERIFY2(text.contains(nameHeader), qPrintable(QStringLiteral("no header row on page %1").arg(p)));
    }
    QVERIFY2(schedulePages >= 2, qPrintable(QString::number(schedulePages)));
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString header = model.headerData(c, Qt::Horizontal).toString();
        QVERIFY2(squeezed(schedule).contains(squeezed(header)), qPrintable(header));
    }
    // One page per camera, named at its head, in order after the schedule.
    for (std::size_t i = 0; i < doc.cameras.size(); ++i) {
        const int page = pages - int(doc.cameras.size()) + int(i) + 1;
        QVERIFY2(texts[std::size_t(page)].contains(
                     ReportCaptionText(ReportCaption::CameraTitle, lang).arg(doc.cameras[i].name)),
                 qPrintable(doc.cameras[i].name));
    }
}

void TestPlanExport::refused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("site not JSON") << "site";
    QTest::newRow("plan missing") << "missing";
    QTest::newRow("plan not an image") << "garbage";
    QTest::newRow("PNG unwritable") << "png";
    QTest::newRow("PDF unwritable") << "pdf";
    QTest::newRow("over the plan") << "overplan";
}

// Each refusal ends with status 2 and the message the site window shows.
void TestPlanExport::refused() {
    QFETCH(QString, kind);
    WriteSettingsFile("[STARTUP]\nLanguage=English\n");
    QFile::remove(path(QStringLiteral("out.png")));
    QString site = writeSite(planSite(QStringLiteral("plan.png")));
    QString out = path(QStringLiteral("out.png"));
    QStringList mode{QStringLiteral("--export-plan")};
    QString expected;
    if (kind == QLatin1String("site")) {
        QFile f(site);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{ not json");
        f.close();
        const SiteFile::ReadResult read = SiteFile::loadSite(site);
        QVERIFY(std::holds_alternative<SiteFile::Error>(read));
        expected = SiteFile::errorMessage(std::get<SiteFile::Error>(read), Language::English);
    } else if (kind == QLatin1String("missing") || kind == QLatin1String("garbage")) {
        const QString plan = path(kind + QStringLiteral(".png"));
        QFile::remove(plan);
        if (kind == QLatin1String("garbage")) {
            QFile f(plan);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("this is no picture");
        }
        site = writeSite(planSite(kind + QStringLiteral(".png")), kind + QStringLiteral(".pellora"));
        const PlanImage::Loaded loaded = PlanImage::load(plan, 1, 150);
        QVERIFY(loaded.image.isNull());
        expected = PlanImage::faultMessage(loaded, plan, Language::English);
    } else if (kind == QLatin1String("png") || kind == QLatin1String("pdf")) {
        out = path(QStringLiteral("no/such/folder/out.") + kind);
        if (kind == QLatin1String("pdf")) mode = {QStringLiteral("--export-report")};
        expected = ReportCaptionText(ReportCaption::MsgExportFailed, Language::English)
                       .arg(QDir::toNativeSeparators(out), QString())
                       .chopped(1); // the system's reason varies
    } else {
        out = path(QStringLiteral("plan.png"));
        expected = CliMessageText(CliMessage::OutputReplaces, Language::English).arg(out);
    }
    const QByteArray planBefore = [this] {
        QFile f(path(QStringLiteral("plan.png")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const Run r = run(mode + QStringList{site, out});
    QCOMPARE(r.status, CliExit::Failure);
    QVERIFY2(r.err.contains(expected), qPrintable(r.err + QStringLiteral(" / wanted: ") + expected));
    QVERIFY(!QFile::exists(path(QStringLiteral("out.png"))));
    QFile plan(path(QStringLiteral("plan.png")));
    QVERIFY(plan.open(QIODevice::ReadOnly));
    QCOMPARE(plan.readAll(), planBefore);
}

PELLORA_UI_TEST_MAIN(TestPlanExport)
#include "test_planexport.moc"
