// The plan and the report as the command line writes them: the built program,
// started with no display at all, draws a site standing on a plan it reads
// beside the site file. The PNG is sampled where the fixture's geometry says
// what must be there; the PDF is read back as text with pdftotext. Also, in
// the test's own process: the picture's size and frame for a site with no
// plan, and the report's scale bar, against figures worked out by hand.
#include "programrun.h"
#include "recordingsite.h"

#include "cli/commandline.h"
#include "i18n/climessages.h"
#include "i18n/reportcaptions.h"
#include "i18n/sitecaptions.h"
#include "plan/planimage.h"
#include "render/planexport.h"
#include "render/planpainter.h"
#include "render/recordingsummary.h"
#include "site/sitedocument.h"
#include "site/sitefigures.h"
#include "site/sitefile.h"
#include "site/sitemodel.h"

#include <numbers>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <tuple>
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
    site.floor().plan = plan;
    site.floor().walls.push_back({{14, 5}, {14, 10}});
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

// A page of the PDF as a picture at the given resolution.
QImage pageImage(const QString& pdf, int page, int dpi, const QString& stem) {
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    p.waitForFinished(60000);
    return QImage(stem + QStringLiteral(".png"));
}

// The grey of the drawing's frame, as pdftoppm smooths it.
bool isFrameGrey(const QImage& page, int x, int y) {
    const QColor c(page.pixel(x, y));
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 12 &&
           c.value() > 100 && c.value() < 236;
}

// The drawing's frame on the plan page: its longest grey line down (the
// footer's rule runs longer across), then the longest across at its top.
QRect frameOf(const QImage& page) {
    int down = 0, column = 0;
    QRect frame;
    for (int x = 0; x < page.width(); ++x)
        for (int y = 0, run = 0; y < page.height(); ++y)
            if ((run = isFrameGrey(page, x, y) ? run + 1 : 0) > down) {
                down = run;
                column = x;
                frame.setTop(y - run + 1);
                frame.setBottom(y);
            }
    int across = 0;
    for (int y = frame.top() - 1; y <= frame.top() + 1; ++y)
        for (int x = 0, run = 0; x < page.width(); ++x)
            if ((run = isFrameGrey(page, x, y) ? run + 1 : 0) > across && x - run + 1 <= column &&
                x >= column - 1) {
                across = run;
                frame.setLeft(x - run + 1);
                frame.setRight(x);
            }
    return frame;
}

// A level's colour over the page, not the greys and blacks of lines and text.
bool isColoured(QRgb rgb) {
    const QColor c(rgb);
    return c.hsvSaturation() > 40 && c.value() > 80;
}

// A page's words with their boxes, in points from the page's top left.
struct Word {
    QString text;
    QRectF box;
};
std::vector<Word> pageWords(const QString& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QString squeezed(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s+")));
}

// Whether the text holds the name as a whole cell: "Post 4" is not in "Post 45".
bool holdsName(const QString& text, const QString& name) {
    return text.contains(QRegularExpression(QStringLiteral("(^|\\s)") + QRegularExpression::escape(name) +
                                            QStringLiteral("(\\s|$)")));
}

// The longest run of dark pixels along any row of the image: its length and its first pixel.
struct DarkRun {
    int length = 0;
    QPoint from;
};
DarkRun longestDarkRun(const QImage& image) {
    DarkRun best;
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool dark = x < image.width() && qGray(image.pixel(x, y)) < 100;
            if (dark && start < 0) start = x;
            if (!dark && start >= 0) {
                if (x - start > best.length) best = {x - start, QPoint(start, y)};
                start = -1;
            }
        }
    }
    return best;
}

} // namespace

Q_DECLARE_METATYPE(Site::Wall)
Q_DECLARE_METATYPE(LevelSets::LevelSet)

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
    void reportPlanKeepsItsShape();
    void reportPlanStaysInItsFrame();
    void reportColumnsFollowTheLevelSet_data();
    void reportColumnsFollowTheLevelSet();
    void reportFollowsThePage_data();
    void reportFollowsThePage();
    void paperScale_data();
    void paperScale();
    void northArrowPointsNorth_data();
    void northArrowPointsNorth();
    void refused_data();
    void refused();
    void bareCanvas_data();
    void bareCanvas();
    void scaleBar_data();
    void scaleBar();
    void reportRecordingTotals_data();
    void reportRecordingTotals();
    void reportRecordingPages_data();
    void reportRecordingPages();
};

// The site file carries the plan and the wall the samples below rely on.
void TestPlanExport::fixtureReadsBack() {
    const QString file = writeSite(planSite(QStringLiteral("plan.png")));
    const SiteFile::ReadResult read = SiteFile::loadSite(file);
    QVERIFY(std::holds_alternative<Site::Document>(read));
    const Site::Document& site = std::get<Site::Document>(read);
    QVERIFY(site.floor().plan.has_value());
    QCOMPARE(site.floor().walls.size(), std::size_t(1));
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

    // A level's colour at 45 % over the white plan.
    const auto overWhite = [](const QColor& seen, const QColor& level) {
        const auto blend = [](int c) {
            return qRound(255 * (1 - PlanPainter::ViewOpacity) + c * PlanPainter::ViewOpacity);
        };
        return std::abs(seen.red() - blend(level.red())) <= 2 &&
               std::abs(seen.green() - blend(level.green())) <= 2 &&
               std::abs(seen.blue() - blend(level.blue())) <= 2;
    };
    // In view, 4.8 m along the pan and a little aside: the level met there.
    const QColor level = PlanPainter::levelColor(LevelSets::en2015(), *levelAt(4.8));
    const QColor seen(png.pixel(pixelAt(6.8, 8.1)));
    QVERIFY2(overWhite(seen, level), qPrintable(seen.name() + QStringLiteral(" for ") + level.name()));
    // Nearer, 2.2 m along and 0.4 m aside: 704 px behind 2.8 mm on a 4.8 mm
    // sensor give 411 px/m at 1 m from the lens, 155 px/m over the 2.65 m
    // from it; Recognise, in the help's yellow, #e6be1e.
    const QColor nearer(png.pixel(pixelAt(4.2, 7.9)));
    QVERIFY2(overWhite(nearer, QColor(0xe6, 0xbe, 0x1e)), qPrintable(nearer.name()));

    // On the wall, its colour.
    QCOMPARE(png.pixel(pixelAt(13.99, 8.5)) & 0xffffff, PlanPainter::WallRgb);
    // Behind the wall the plan shows plain; beside its shadow the view goes on.
    QCOMPARE(png.pixel(pixelAt(16.0, 7.5)) & 0xffffff, 0xffffffu);
    QVERIFY((png.pixel(pixelAt(16.0, 13.0)) & 0xffffff) != 0xffffffu);
    // Behind the camera nothing is seen.
    QCOMPARE(png.pixel(pixelAt(0.5, 2.0)) & 0xffffff, 0xffffffu);
    // The north arrow in the top right corner, dark over the white plan.
    int dark = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = PlanWidth - 60; x < PlanWidth; ++x)
            dark += qGray(png.pixel(x, y)) < 100;
    QVERIFY2(dark > 40, qPrintable(QString::number(dark)));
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
    doc.details.client = QStringLiteral("Northgate Logistics");
    doc.details.address = QStringLiteral("Unit 4, Riverside Park\nLeeds LS10 1AB");
    doc.details.author = QStringLiteral("J. Smith");
    doc.details.revision = QStringLiteral("C");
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
    // The cover names the site and gives its details whole, the address line by line.
    const QString cover = pageText(out, 1);
    QVERIFY(cover.contains(doc.name));
    for (const QString& detail :
         {ReportCaptionText(ReportCaption::CoverClient, lang).arg(doc.details.client),
          ReportCaptionText(ReportCaption::CoverAuthor, lang).arg(doc.details.author),
          ReportCaptionText(ReportCaption::CoverRevision, lang).arg(doc.details.revision),
          QStringLiteral("Unit 4, Riverside Park"), QStringLiteral("Leeds LS10 1AB")})
        QVERIFY2(cover.contains(detail), qPrintable(detail + QStringLiteral(" not on the cover")));

    SiteDocument document;
    document.setSite(doc);
    SiteModel model(&document);
    model.setLanguage(lang);
    model.setMetric(true);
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
    // Every camera has its row, the last part-page's too.
    for (const Site::Camera& c : doc.cameras)
        QVERIFY2(holdsName(schedule, c.name), qPrintable(QStringLiteral("no row for ") + c.name));
    // Every page is numbered out of the pages the file holds, and its footer
    // names the client, the address on one line, the author and the revision.
    texts[1] = cover;
    for (int p = 1; p <= pages; ++p) {
        for (const QString& footer :
             {ReportCaptionText(ReportCaption::PageNumber, lang).arg(p).arg(pages),
              ReportCaptionText(ReportCaption::CoverClient, lang).arg(doc.details.client),
              ReportCaptionText(ReportCaption::CoverAuthor, lang).arg(doc.details.author),
              ReportCaptionText(ReportCaption::CoverRevision, lang).arg(doc.details.revision),
              QStringLiteral("Unit 4, Riverside Park, Leeds LS10 1AB")})
            QVERIFY2(texts[std::size_t(p)].contains(footer),
                     qPrintable(QStringLiteral("page %1 has no \"%2\"").arg(p).arg(footer)));
    }
    // One page per camera, named at its head, in order after the schedule.
    for (std::size_t i = 0; i < doc.cameras.size(); ++i) {
        const int page = pages - int(doc.cameras.size()) + int(i) + 1;
        QVERIFY2(texts[std::size_t(page)].contains(
                     ReportCaptionText(ReportCaption::CameraTitle, lang).arg(doc.cameras[i].name)),
                 qPrintable(doc.cameras[i].name));
    }
}

// The report's plan page draws the fixture's 20 m by 15 m at 1:100, the
// first scale at which it fits beside the legend on A4 (200 by 150 mm; not
// at 1:50), and says so: its frame, read off the page drawn at 72 dpi, is
// 200 mm across, 566.9 px, and 150 mm down.
void TestPlanExport::reportPlanKeepsItsShape() {
    QCOMPARE(PlanExport::defaultReportPageSize().id(), QPageSize::A4); // as the program's locale gives it
    WriteSettingsFile("[STARTUP]\nLanguage=English\nMetric=True\n");
    const QString site = writeSite(planSite(QStringLiteral("plan.png")));
    const QString out = path(QStringLiteral("shape.pdf"));
    const Run r = run({QStringLiteral("--export-report"), site, out});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));
    const QString stated = ReportCaptionText(ReportCaption::ScaleRatio, Language::English).arg(100).arg("A4");
    QVERIFY2(pageText(out, 2).contains(stated), qPrintable(pageText(out, 2)));
    const QImage page = pageImage(out, 2, 72, path(QStringLiteral("shape")));
    QVERIFY(!page.isNull());
    const QRect frame = frameOf(page);
    const double mm = 72 / 25.4;
    QVERIFY2(std::abs(frame.width() - 200 * mm) <= 2 && std::abs(frame.height() - 150 * mm) <= 2,
             qPrintable(QStringLiteral("frame of %1 by %2 px").arg(frame.width()).arg(frame.height())));
}

// Views that run off the drawing on every side are drawn up to its frame
// and no further: no level's colour on the page outside it, but for the
// legend's swatches well to its right.
void TestPlanExport::reportPlanStaysInItsFrame() {
    WriteSettingsFile("[STARTUP]\nLanguage=English\nMetric=True\n");
    Site::Document doc = planSite(QStringLiteral("plan.png"));
    doc.floor().walls.clear();
    doc.cameras.clear();
    for (auto [x, y, pan] :
         {std::tuple{5.0, 7.5, 180.0}, {15.0, 7.5, 0.0}, {10.0, 10.0, 90.0}, {10.0, 5.0, 270.0}}) {
        Site::Camera c = lobby();
        c.name = QStringLiteral("Looking %1").arg(pan);
        c.xM = x;
        c.yM = y;
        c.panDeg = pan;
        doc.cameras.push_back(c);
    }
    const QString site = writeSite(doc);
    const QString out = path(QStringLiteral("frame.pdf"));
    const Run r = run({QStringLiteral("--export-report"), site, out});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));
    const QImage page = pageImage(out, 2, 72, path(QStringLiteral("frame")));
    QVERIFY(!page.isNull());
    const QRect frame = frameOf(page);
    QVERIFY2(frame.width() > page.width() / 3, qPrintable(QString::number(frame.width())));
    int inside = 0, outside = 0;
    QPoint first;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (!isColoured(page.pixel(x, y))) continue;
            if (frame.adjusted(1, 1, -1, -1).contains(x, y)) {
                ++inside;
            } else if (!frame.adjusted(-2, -2, 2, 2).contains(x, y) && x < frame.right() + 12) {
                if (!outside++) first = QPoint(x, y);
            }
        }
    QVERIFY2(inside > 5000, qPrintable(QString::number(inside)));
    QVERIFY2(outside == 0,
             qPrintable(QStringLiteral("%1 coloured pixels outside the frame %2,%3 %4x%5, the first at %6,%7")
                            .arg(outside)
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(first.x())
                            .arg(first.y())));
}

void TestPlanExport::reportColumnsFollowTheLevelSet_data() {
    QTest::addColumn<LevelSets::LevelSet>("set");
    QTest::addColumn<bool>("stretch"); // the 2015 ladder's Identify along the ground
    QTest::newRow("EN 62676-4:2015") << LevelSets::en2015() << true;
    QTest::newRow("IEC 62676-4:2025") << LevelSets::iec2025() << false;
    LevelSets::LevelSet own;
    own.name = QStringLiteral("Client A");
    own.levels = {{QStringLiteral("Look over the whole of the yard"), 30, 0x123456},
                  {QStringLiteral("See the face of whoever comes in"), 300, 0x654321}};
    QTest::newRow("own set, long level names") << own << false;
}

// The schedule and each camera's figures hold a column per level of the
// site's set and no column of another set, every label whole.
void TestPlanExport::reportColumnsFollowTheLevelSet() {
    QFETCH(LevelSets::LevelSet, set);
    QFETCH(bool, stretch);
    WriteSettingsFile("[STARTUP]\nLanguage=English\nMetric=True\n");
    Site::Document doc = planSite(QStringLiteral("plan.png"));
    doc.levelSet = set;
    const QString site = writeSite(doc);
    const QString out = path(QStringLiteral("columns.pdf"));
    const Run r = run({QStringLiteral("--export-report"), site, out});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));

    SiteDocument document;
    document.setSite(doc);
    SiteModel model(&document);
    model.setLanguage(Language::English);
    const int pages = pageCount(out);
    const QString camera = pageText(out, pages); // the one camera's page, last
    QString schedule;
    for (int p = 3; p < pages; ++p)
        schedule += pageText(out, p);
    QVERIFY(schedule.contains(ReportCaptionText(ReportCaption::ScheduleTitle, Language::English)));
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString header = model.headerData(c, Qt::Horizontal).toString();
        const bool shown = c != model.stretchColumn() || stretch;
        QVERIFY2(squeezed(schedule).contains(squeezed(header)) == shown, qPrintable(header));
        if (c != SiteModel::Name)
            QVERIFY2(squeezed(camera).contains(squeezed(header)) == shown, qPrintable(header));
    }
    for (int level = 0; level < int(set.levels.size()); ++level)
        QVERIFY2(squeezed(camera).contains(
                     squeezed(model.headerData(model.reachColumn(level), Qt::Horizontal).toString())),
                 qPrintable(set.levels[std::size_t(level)].name));
    if (!stretch) QVERIFY(!(schedule + camera).contains(QLatin1String(LevelSets::En2015Name)));
    QVERIFY2(!camera.contains(QChar(0x2026)), qPrintable(camera)); // nothing cut short
}

void TestPlanExport::reportFollowsThePage_data() {
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<QPageLayout::Orientation>("orientation");
    QTest::newRow("A4 across") << QPageSize(QPageSize::A4) << QPageLayout::Landscape;
    QTest::newRow("A4 upright") << QPageSize(QPageSize::A4) << QPageLayout::Portrait;
    QTest::newRow("Letter upright") << QPageSize(QPageSize::Letter) << QPageLayout::Portrait;
}

// A printer may give any paper either way up: the report is laid out for the
// page it gets, its scale stated for that paper, no column or label lost.
void TestPlanExport::reportFollowsThePage() {
    QFETCH(QPageSize, paper);
    QFETCH(QPageLayout::Orientation, orientation);
    QImage plan(PlanWidth, PlanHeight, QImage::Format_RGB32);
    plan.fill(Qt::white);
    const Site::Document site = planSite(QStringLiteral("plan.png"));
    const QString out = path(QStringLiteral("page.pdf"));
    {
        QFile file(out);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QPdfWriter pdf(&file);
        pdf.setResolution(96);
        pdf.setPageLayout(
            QPageLayout(paper, orientation, QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        QVERIFY(PlanExport::writeReport(site, plan, QString(), Language::English, true, pdf));
    }
    SiteDocument document;
    document.setSite(site);
    SiteModel model(&document);
    const int pages = pageCount(out);
    QVERIFY(pages >= 4);
    QVERIFY2(pageText(out, 2).contains(QStringLiteral(" on ") + paper.name()), qPrintable(pageText(out, 2)));
    QString schedule;
    for (int p = 3; p < pages; ++p)
        schedule += pageText(out, p);
    const QString camera = pageText(out, pages);
    for (int c = 0; c < model.columnCount(); ++c) {
        const QString header = model.headerData(c, Qt::Horizontal).toString();
        QVERIFY2(squeezed(schedule).contains(squeezed(header)), qPrintable(header));
        if (c != SiteModel::Name) QVERIFY2(squeezed(camera).contains(squeezed(header)), qPrintable(header));
    }
    QVERIFY(!(schedule + camera).contains(QChar(0x2026)));
}

void TestPlanExport::paperScale_data() {
    QTest::addColumn<double>("widthM");
    QTest::addColumn<double>("heightM");
    QTest::addColumn<QSizeF>("boxMm");
    QTest::addColumn<double>("scale");
    // 20 m at 1:100 is 200 mm.
    QTest::newRow("fits at 1:100 exactly") << 20.0 << 15.0 << QSizeF(200, 150) << 100.0;
    QTest::newRow("a millimetre short: 1:200") << 20.0 << 15.0 << QSizeF(199, 150) << 200.0;
    QTest::newRow("held by its height") << 20.0 << 15.0 << QSizeF(400, 149) << 200.0;
    QTest::newRow("small: 1:50, the largest") << 2.0 << 1.0 << QSizeF(200, 150) << 50.0;
    QTest::newRow("1:5000, the last") << 1000.0 << 100.0 << QSizeF(200, 150) << 5000.0;
    // Past the ladder: 1468.4 needed per mm, rounded up to 7400, not down.
    QTest::newRow("past 1:5000, rounded up") << 1468.4 << 10.0 << QSizeF(200, 150) << 7400.0;
    QTest::newRow("past it, already round") << 4000.0 << 10.0 << QSizeF(200, 150) << 20000.0;
}

// The scale the report prints a part of the plan at, for the plan page's ladder.
void TestPlanExport::paperScale() {
    QFETCH(double, widthM);
    QFETCH(double, heightM);
    QFETCH(QSizeF, boxMm);
    QFETCH(double, scale);
    QCOMPARE(PlanExport::paperScale(widthM, heightM, boxMm, PlanExport::ReportScales), scale);
}

void TestPlanExport::northArrowPointsNorth_data() {
    QTest::addColumn<double>("northDeg");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<double>("screenDeg");    // where the letter must stand, counter-clockwise from right
    const QTransform plan(1, 0, 0, -1, 0, 0); // y up the plan, down the picture
    QTest::newRow("up the plan") << 90.0 << plan << 90.0;
    QTest::newRow("along x") << 0.0 << plan << 0.0;
    QTest::newRow("down, by a negative angle") << -90.0 << plan << -90.0;
    QTest::newRow("a third of a turn") << 120.0 << plan << 120.0;
    // A plan turned a quarter to the left on the device: its up is to the left.
    QTest::newRow("turned plan") << 90.0 << (plan * QTransform().rotate(-90)) << 180.0;
}

// The letter at the arrow's head stands towards north as the device shows it.
void TestPlanExport::northArrowPointsNorth() {
    QFETCH(double, northDeg);
    QFETCH(QTransform, transform);
    QFETCH(double, screenDeg);
    const QRectF box(20, 20, 80, 80);
    const auto draw = [&](const QString& letter) {
        QImage image(120, 120, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PlanPainter::paintNorthArrow(painter, box, northDeg, transform, letter);
        return image;
    };
    const QImage with = draw(QStringLiteral("N")), without = draw(QString());
    double sx = 0, sy = 0;
    int count = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++count;
            }
    QVERIFY(count > 20);
    const QPointF letter = QPointF(sx / count, sy / count) - box.center();
    const double seen = std::atan2(-letter.y(), letter.x()) * 180 / std::numbers::pi;
    const double off = std::remainder(seen - screenDeg, 360.0);
    QVERIFY2(std::abs(off) < 6, qPrintable(QStringLiteral("letter at %1°").arg(seen)));
    QVERIFY2(QLineF(QPointF(), letter).length() > box.width() * 0.25,
             qPrintable(QString::number(letter.x())));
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

void TestPlanExport::bareCanvas_data() {
    QTest::addColumn<bool>("withPlan");
    QTest::addColumn<Site::Wall>("wall");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPointF>("wallEnd"); // where the wall's second end lands, in pixels
    // On the fixture's 400 x 300 drawing, its own pixels: the point 20 m, 15 m
    // (its top right corner) is pixel 400, 0.
    QTest::newRow("drawing 400 x 300")
        << true << Site::Wall{{0, 0}, {20, 15}} << QSize(400, 300) << QPointF(400, 0);
    // With no plan, what is drawn and 2 m all round, at 20 px/m: a wall to
    // (10, 4) spans x -2..12 and y -2..6, 14 m by 8 m; its end is 12 m from
    // the left and 2 m from the top.
    QTest::newRow("bare, wider than tall")
        << false << Site::Wall{{0, 0}, {10, 4}} << QSize(280, 160) << QPointF(240, 40);
    QTest::newRow("bare, taller than wide")
        << false << Site::Wall{{0, 0}, {3, 9}} << QSize(140, 260) << QPointF(100, 40);
    // 800 m by 104 m would pass 8000 px at 20 px/m: 10 px/m instead.
    QTest::newRow("bare, wide past the largest picture")
        << false << Site::Wall{{0, 0}, {796, 100}} << QSize(8000, 1040) << QPointF(7980, 20);
    QTest::newRow("bare, tall past the largest picture")
        << false << Site::Wall{{0, 0}, {100, 796}} << QSize(1040, 8000) << QPointF(1020, 20);
}

// The picture's size and where the site's metres land on it, for a drawing
// and for a bare site wider or taller than it is deep.
void TestPlanExport::bareCanvas() {
    QFETCH(bool, withPlan);
    QFETCH(Site::Wall, wall);
    QFETCH(QSize, size);
    QFETCH(QPointF, wallEnd);
    Site::Document site = planSite(QStringLiteral("plan.png"));
    site.cameras.clear();
    site.floor().walls = {wall};
    QImage image;
    if (withPlan) {
        image = QImage(PlanWidth, PlanHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
    } else {
        site.floor().plan.reset();
    }
    const PlanExport::Canvas canvas = PlanExport::canvasOf(site, image, PlanExport::drawnOf(site, image));
    QCOMPARE(canvas.size, size);
    QCOMPARE(canvas.grid, !withPlan);
    const QPointF end = canvas.transform.map(QPointF(wall.back().x, wall.back().y));
    QVERIFY2(QLineF(end, wallEnd).length() < 1e-6,
             qPrintable(QStringLiteral("%1, %2").arg(end.x()).arg(end.y())));
}

void TestPlanExport::scaleBar_data() {
    QTest::addColumn<bool>("metric");
    QTest::addColumn<double>("pxPerMetre");
    QTest::addColumn<double>("barPx");
    QTest::addColumn<QString>("label");
    // The longest round length that fits in 90 % of a 300 px box, 270 px.
    // 10 px/m: 27 m fit, 20 m is 200 px.
    QTest::newRow("metres, 10 px/m") << true << 10.0 << 200.0 << "20 m";
    // 100 px/m: 2.7 m fit, 2 m is 200 px.
    QTest::newRow("metres, 100 px/m") << true << 100.0 << 200.0 << "2 m";
    // 10 px/m is 3.048 px/ft: 88.6 ft fit, 50 ft is 152.4 px.
    QTest::newRow("feet, 10 px/m") << false << 10.0 << 152.4 << "50 ft";
    // 400 px/m is 121.92 px/ft: 2.2 ft fit, 2 ft is 243.84 px.
    QTest::newRow("feet, 400 px/m") << false << 400.0 << 243.84 << "2 ft";
    // 0.5 px/m is 0.1524 px/ft: 1771.7 ft fit, 1000 ft is 152.4 px.
    QTest::newRow("feet, 0.5 px/m") << false << 0.5 << 152.4 << "1000 ft";
}

// The report's scale bar: as long as its figure at the plan's scale, in the
// units shown, "0" at its left end and the figure ending at its right.
void TestPlanExport::scaleBar() {
    QFETCH(bool, metric);
    QFETCH(double, pxPerMetre);
    QFETCH(double, barPx);
    QFETCH(QString, label);
    const QRectF box(20, 10, 300, 30);
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PlanPainter::paintScaleBar(painter, box, pxPerMetre, metric);
    }
    // The bar's outline is the longest dark line in the picture.
    const DarkRun bar = longestDarkRun(image);
    QVERIFY2(std::abs(bar.from.x() - box.left()) <= 1, qPrintable(QString::number(bar.from.x())));
    QVERIFY2(std::abs(bar.length - 1 - barPx) <= 1.5,
             qPrintable(QStringLiteral("bar of %1 px, wanted %2").arg(bar.length - 1).arg(barPx)));

    // The figures, drawn alone where they belong, match what is above the bar.
    QImage figures(image.size(), QImage::Format_RGB32);
    figures.fill(Qt::white);
    {
        QPainter painter(&figures);
        QFont font = painter.font();
        font.setPixelSize(int(PlanPainter::LabelPx));
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetricsF fm(font);
        const double baseline = box.top() + fm.ascent();
        painter.drawText(QPointF(box.left(), baseline), QStringLiteral("0"));
        painter.drawText(QPointF(box.left() + barPx - fm.horizontalAdvance(label), baseline), label);
    }
    int inked = 0, mismatched = 0;
    for (int y = 0; y < bar.from.y() - 1; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool expected = qGray(figures.pixel(x, y)) < 128, seen = qGray(image.pixel(x, y)) < 128;
            inked += expected;
            mismatched += expected != seen;
        }
    QVERIFY(inked > 0);
    QVERIFY2(mismatched <= inked / 20,
             qPrintable(QStringLiteral("figures: %1 of %2 pixels differ").arg(mismatched).arg(inked)));
}

void TestPlanExport::reportRecordingTotals_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "English";
    QTest::newRow("Francais") << "Francais";
    QTest::newRow("Deutsch") << "Deutsch";
}

// The recording page of a small site, between the schedule and the cameras'
// pages: each camera's band (or its measured figure, marked so) in the
// table, the site's totals as worked out by hand in recordingsite.h, and
// the assumptions with the model's factors.
void TestPlanExport::reportRecordingTotals() {
    QFETCH(QString, language);
    const Language lang = *FindLanguage(language);
    WriteSettingsFile("[STARTUP]\nLanguage=" + language.toUtf8() + "\nMetric=True\n");
    const Site::Document doc = recordingSite();
    const QString site = writeSite(doc, QStringLiteral("depot.pellora"));
    const QString out = path(QStringLiteral("depot.pdf"));
    const Run r = run({QStringLiteral("--export-report"), site, out});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));

    const auto text = [lang](ReportCaption c) { return ReportCaptionText(c, lang); };
    const int pages = pageCount(out);
    const int page = pages - int(doc.cameras.size()); // just before the cameras' pages
    const QStringList lines = pageText(out, page).split(QLatin1Char('\n'));
    QVERIFY2(lines.contains(text(ReportCaption::RecordingTitle)), qPrintable(lines.join('\n')));
    for (int p = 1; p <= pages; ++p)
        if (p != page)
            QVERIFY2(!pageText(out, p).split(QLatin1Char('\n')).contains(text(ReportCaption::RecordingTitle)),
                     qPrintable(QString::number(p)));
    const QString seen = squeezed(lines.join(QLatin1Char('\n')));

    // A column at a time, its header then its cells down the rows.
    SiteDocument document;
    document.setSite(doc);
    SiteModel model(&document);
    model.setLanguage(lang);
    const auto column = [&](int c, const QStringList& cells) {
        return squeezed(model.headerData(c, Qt::Horizontal).toString() + cells.join(QString()));
    };
    const QString measured = text(ReportCaption::RecMeasured);
    for (const QString& expected :
         {column(SiteModel::Name, {"Gate", "Yard", "Dock"}),
          column(SiteModel::Mbps, {"1.50–6.00 (3.00)", "1.05–4.20 (2.10)", measured.arg("4.00")}),
          column(SiteModel::GbPerDay, {"32.4", "5.7", "43.2"}),
          column(SiteModel::StorageKept, {"0.49–1.94 (0.97)", "0.04–0.16 (0.08)", measured.arg("1.30")})})
        QVERIFY2(seen.contains(expected), qPrintable(expected));

    const QString mbps = text(ReportCaption::UnitMbps), tb = text(ReportCaption::UnitTbTib);
    const std::pair<ReportCaption, QString> totals[] = {
        {ReportCaption::RecCameras, text(ReportCaption::RecCamerasMeasured).arg(3).arg(1)},
        {ReportCaption::RecLoadTypical, mbps.arg("9.10")},
        {ReportCaption::RecLoadPeak, mbps.arg("14.20")},
        {ReportCaption::RecWrittenDay, text(ReportCaption::UnitGb).arg("81.3")},
        {ReportCaption::RecStorageLow, tb.arg("1.82", "1.66")},
        {ReportCaption::RecStorageTypical, tb.arg("2.35", "2.13")},
        {ReportCaption::RecStorageHigh, tb.arg("3.40", "3.09")},
        {ReportCaption::RecRecorder,
         text(ReportCaption::RecRecorderValue).arg("1", text(ReportCaption::RaidLevel).arg("6"), "90")},
        {ReportCaption::RecDisksTypical, "5"},
        {ReportCaption::RecDisksHigh, "6"},
    };
    QVERIFY(seen.contains(squeezed(text(ReportCaption::RecTotalsTitle))));
    for (const auto& [label, value] : totals)
        QVERIFY2(seen.contains(squeezed(text(label) + value)), qPrintable(text(label) + ' ' + value));

    QVERIFY(seen.contains(squeezed(text(ReportCaption::RecAssumptionsTitle))));
    for (const QString& assumption : RecordingSummary::assumptions(lang))
        QVERIFY2(seen.contains(squeezed(assumption).normalized(QString::NormalizationForm_KC)),
                 qPrintable(assumption));
    // The factors as the model holds them.
    for (const char* factor : {"×0.5", "×2", "^0.63", "^0.8", "×0.7", "0.9095", "0.45"})
        QVERIFY2(seen.contains(QString::fromUtf8(factor)), factor);
}

void TestPlanExport::reportRecordingPages_data() {
    QTest::addColumn<int>("cameras");
    QTest::addColumn<bool>("oneTable"); // the table and the totals on a single page
    QTest::newRow("three cameras: one page") << 3 << true;
    QTest::newRow("seventy cameras: pages of rows, then the totals") << 70 << false;
}

// The recording's table runs over as many pages as its rows need, its
// header row on each and every camera in it once; the totals follow the
// last row, on its page when there is room and on one of their own when
// there is not, never running into the footer.
void TestPlanExport::reportRecordingPages() {
    QFETCH(int, cameras);
    QFETCH(bool, oneTable);
    WriteSettingsFile("[STARTUP]\nLanguage=English\nMetric=True\n");
    Site::Document doc = planSite(QStringLiteral("plan.png"));
    doc.cameras.clear();
    for (int i = 1; i <= cameras; ++i) {
        Site::Camera c = lobby();
        c.name = QStringLiteral("Camera %1").arg(i);
        c.xM = 1 + (i % 9) * 2;
        c.yM = 1 + (i / 9) * 1.5;
        if (i % 3 == 0) c.codec = int(Recording::Codec::H265);
        if (i % 7 == 0) c.measuredMbps = 2.75;
        doc.cameras.push_back(c);
    }
    const QString site = writeSite(doc, QStringLiteral("many.pellora"));
    const QString out = path(QStringLiteral("many.pdf"));
    const Run r = run({QStringLiteral("--export-report"), site, out});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));

    const auto text = [](ReportCaption c) { return ReportCaptionText(c, Language::English); };
    const int pages = pageCount(out);
    std::vector<int> recording;
    for (int p = 1; p <= pages; ++p) {
        const QStringList lines = pageText(out, p).split(QLatin1Char('\n'));
        if (lines.contains(text(ReportCaption::RecordingTitle)) ||
            lines.contains(text(ReportCaption::RecordingContinued)))
            recording.push_back(p);
    }
    QVERIFY(!recording.empty());
    QCOMPARE(recording.size() == 1, oneTable);
    // In a run, just before the cameras' pages.
    QCOMPARE(recording.back(), pages - cameras);
    QCOMPARE(recording.front(), pages - cameras - int(recording.size()) + 1);

    SiteDocument document;
    document.setSite(doc);
    SiteModel model(&document);
    const QString nameHeader = model.headerData(SiteModel::Name, Qt::Horizontal).toString();
    std::vector<int> rows(std::size_t(cameras) + 1, 0);
    int totalsSeen = 0;
    for (std::size_t k = 0; k < recording.size(); ++k) {
        const int p = recording[k];
        const QString page = pageText(out, p);
        const QStringList lines = page.split(QLatin1Char('\n'));
        QVERIFY(
            lines.contains(text(k == 0 ? ReportCaption::RecordingTitle : ReportCaption::RecordingContinued)));
        QVERIFY2(
            page.contains(ReportCaptionText(ReportCaption::PageNumber, Language::English).arg(p).arg(pages)),
            qPrintable(QString::number(p)));
        bool anyRow = false;
        for (int i = 1; i <= cameras; ++i) {
            const bool held = holdsName(page, QStringLiteral("Camera %1").arg(i));
            rows[std::size_t(i)] += held;
            anyRow = anyRow || held;
        }
        if (anyRow)
            QVERIFY2(lines.contains(nameHeader), qPrintable(QStringLiteral("no header on page %1").arg(p)));
        if (!page.contains(text(ReportCaption::RecTotalsTitle))) continue;
        ++totalsSeen;
        QCOMPARE(p, recording.back());
        // Every seventh camera measured.
        const QString count = cameras >= 7
                                  ? text(ReportCaption::RecCamerasMeasured).arg(cameras).arg(cameras / 7)
                                  : QString::number(cameras);
        QVERIFY2(squeezed(page).contains(squeezed(text(ReportCaption::RecCameras) + count)),
                 qPrintable(page));

        // Below the table's last row and above the footer: the footer's
        // page number is its lowest "Page", the assumptions end on "4).".
        const std::vector<Word> words = pageWords(out, p);
        double footerTop = -1, tableBottom = 0, headTop = -1, lastBottom = -1;
        for (const Word& w : words) {
            if (w.text == QLatin1String("Page")) footerTop = std::max(footerTop, w.box.top());
            if (w.text == QLatin1String("Camera")) tableBottom = std::max(tableBottom, w.box.bottom());
            if (w.text == QLatin1String("totals")) headTop = w.box.top();
            if (w.text == QLatin1String("4).")) lastBottom = w.box.bottom();
        }
        QVERIFY(footerTop > 0 && headTop > 0 && lastBottom > 0);
        QVERIFY2(headTop > tableBottom,
                 qPrintable(QStringLiteral("%1 over %2").arg(headTop).arg(tableBottom)));
        QVERIFY2(lastBottom < footerTop,
                 qPrintable(QStringLiteral("%1 past %2").arg(lastBottom).arg(footerTop)));
    }
    QCOMPARE(totalsSeen, 1);
    for (int i = 1; i <= cameras; ++i)
        QVERIFY2(rows[std::size_t(i)] == 1,
                 qPrintable(QStringLiteral("Camera %1 on %2 pages").arg(i).arg(rows[std::size_t(i)])));
}

PELLORA_UI_TEST_MAIN(TestPlanExport)
#include "test_planexport.moc"
