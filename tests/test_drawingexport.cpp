// Drawings from others through the exports, and what the SVG export writes
// of names. The built program, with no display, exports the plan of a site
// standing on a hostile SVG: it ends, and the user's own picture beside the
// site never shows in what it writes. In the test's own process, the plan
// as SVG is well-formed XML (xmllint says so) whatever a name holds, '&',
// '<', '>' and control characters included, and reads back as the name.
#include "programrun.h"

#include "cli/commandline.h"
#include "render/planexport.h"
#include "site/sitefile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <sys/stat.h>

namespace {

// The user's own picture's colour, which must never show.
constexpr QRgb Secret = 0xff00ff;

// Masks off alpha so only the RGB part is compared; returns on the first matching pixel and gives
// false for an empty image.
bool holds(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == colour) return true;
    return false;
}

// The texts of the elements named so, in order.
QStringList textsOf(const QByteArray& xml, const QString& element) {
    // Each match's text includes that of nested elements, so a name split across child elements
    // still reads back whole.
    QStringList texts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    return texts;
}

} // namespace

class TestDrawingExport : public UiTest {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase();
    void hostileDrawingStaysOut_data();
    void hostileDrawingStaysOut();
    void svgExportIsWellFormed_data();
    void svgExportIsWellFormed();
};

// Runs once before any row: the xmllint check stops the suite early rather than failing each SVG
// row, and the picture is 120x80 like the drawing so it would cover all of it.
void TestDrawingExport::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty(),
             "xmllint (libxml2-utils) is needed");
    QImage secret(120, 80, QImage::Format_RGB32);
    secret.fill(Secret);
    QVERIFY(secret.save(path("secret.png")));
    // mkfifo returns 0 on success; opening this pipe to read would wait for a writer that never
    // comes, so the export must end without reading it.
    QCOMPARE(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
}

void TestDrawingExport::hostileDrawingStaysOut_data() {
    QTest::addColumn<QByteArray>("picture"); // what the drawing's <image> names; DIR: the site's folder
    QTest::newRow("a picture beside the site") << QByteArray("secret.png");
    QTest::newRow("a picture by its path") << QByteArray("DIR/secret.png");
    QTest::newRow("a picture by a URL") << QByteArray("file://DIR/secret.png");
    // The drawing names itself as its own picture.
    QTest::newRow("the drawing itself") << QByteArray("plan.svg");
    QTest::newRow("a pipe") << QByteArray("DIR/pipe");
}

void TestDrawingExport::hostileDrawingStaysOut() {
    QFETCH(QByteArray, picture);
    WriteSettingsFile("[STARTUP]\nLanguage=English\n");
    QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                     R"(width="120" height="80"><rect width="60" height="80" fill="black"/>)"
                     R"(<image width="120" height="80" xlink:href="PICTURE"/></svg>)";
    svg.replace("PICTURE", picture).replace("DIR", QFile::encodeName(dir_.path()));
    QFile drawing(path("plan.svg"));
    QVERIFY(drawing.open(QIODevice::WriteOnly));
    drawing.write(svg);
    drawing.close();
    Site::Document doc;
    doc.name = QStringLiteral("Depot");
    Site::Plan plan;
    // A bare file name, the same folder that depot.pellora is saved to.
    plan.image = QStringLiteral("plan.svg");
    plan.metresPerPixel = 0.05;
    doc.floor().plan = plan;
    // saveSite gives a false value on success, hence the negation.
    QVERIFY(!SiteFile::saveSite(doc, path("depot.pellora")));
    // Removes the previous row's output so a stale image cannot pass the checks below.
    QFile::remove(path("depot.png"));
    const Run r = RunProgram({QStringLiteral("--export-plan"), path("depot.pellora"), path("depot.png")});
    QVERIFY2(r.status == CliExit::Success, qPrintable(r.err));
    const QImage png(path("depot.png"));
    // Same size as the drawing, so the picture's 120x80 would fill it entirely if it were drawn.
    QCOMPARE(png.size(), QSize(120, 80));
    // (10, 40) lies inside the black rectangle, which covers x below 60.
    QCOMPARE(png.pixel(10, 40) & 0xffffff, 0u); // the drawing itself is there
    // Scans every pixel, so even a partial draw of the picture fails the row.
    QVERIFY(!holds(png, Secret));
}

void TestDrawingExport::svgExportIsWellFormed_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("camera");
    QTest::addColumn<QString>("siteReadsBack");
    // The ReadsBack columns hold what the parsed SVG must yield, which can differ from what was
    // set.
    QTest::addColumn<QString>("cameraReadsBack");
    QTest::newRow("ampersands") << "Smith & Sons"
                                << "Gate & Yard"
                                << "Smith & Sons"
                                << "Gate & Yard";
    QTest::newRow("angle brackets") << "<b>Depot</b> > 2"
                                    << "<Post>"
                                    << "<b>Depot</b> > 2"
                                    << "<Post>";
    // Typed entities must be escaped again, reading back literally rather than being decoded.
    QTest::newRow("entities typed") << "&amp; &#38; &lt;"
                                    << "&gt;"
                                    << "&amp; &#38; &lt;"
                                    << "&gt;";
    QTest::newRow("quotes") << "O'Neil \"Yard\""
                            << "\"A\""
                            << "O'Neil \"Yard\""
                            << "\"A\"";
    // These characters are not allowed in XML, so they are expected to be dropped: "Post\x01\x02
    // 7" reads back as "Post 7".
    QTest::newRow("control characters") << QString("Bell\a, escape\x1b, nul") + QChar(0) + "."
                                        << QString("Post\x01\x02 7") << "Bell, escape, nul."
                                        << "Post 7";
    // U+FFFE and U+FFFF are not XML characters either and are dropped, leaving "Yard" and "B".
    QTest::newRow("no characters at all")
        << QString("Yard") + QChar(0xfffe) + QChar(0xffff) << QString("B") + QChar(0xffff) << "Yard"
        << "B";
    // A four-byte UTF-8 character is a surrogate pair in QString; both halves must be written
    // together.
    QTest::newRow("beyond the basic plane") << QString::fromUtf8("Dépôt \xf0\x9f\x8f\xad") << "Post"
                                            << QString::fromUtf8("Dépôt \xf0\x9f\x8f\xad") << "Post";
}

void TestDrawingExport::svgExportIsWellFormed() {
    QFETCH(QString, site);
    QFETCH(QString, camera);
    QFETCH(QString, siteReadsBack);
    QFETCH(QString, cameraReadsBack);
    Site::Document doc;
    doc.name = site;
    Site::Camera c;
    c.name = camera;
    c.xM = 2;
    c.yM = 3;
    doc.cameras.push_back(c);
    const QString out = path("names.svg");
    QString error;
    // An empty QImage is passed as the background, so only the names and camera are drawn; on
    // failure the error text is shown.
    QVERIFY2(PlanExport::exportPlanSvg(doc, QImage(), out, &error), qPrintable(error));
    QProcess lint;
    // With --noout xmllint prints nothing for a well-formed file and exits non-zero with messages
    // on stderr otherwise.
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), out});
    QVERIFY(lint.waitForFinished(60000));
    QVERIFY2(lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0,
             qPrintable(QString::fromUtf8(lint.readAllStandardError())));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    // Exactly one title element, holding the site name.
    QCOMPARE(textsOf(svg, QStringLiteral("title")), QStringList{siteReadsBack});
    // The camera's name need only be among the text elements; on failure they are all listed.
    QVERIFY2(textsOf(svg, QStringLiteral("text")).contains(cameraReadsBack),
             qPrintable(textsOf(svg, QStringLiteral("text")).join(" | ")));
}

PELLORA_UI_TEST_MAIN(TestDrawingExport)
#include "test_drawingexport.moc"
