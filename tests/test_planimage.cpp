// The plan's drawing: each kind of file loads at its own size, anything too
// large is refused from its header before its pixels are made, and a damaged
// or hostile file, or a reader process that crashes, floods or hangs, ends in
// a fault with a message, never in a crash of the program.
#include "i18n/planmessages.h"
#include "plan/planimage.h"

#include <limits>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using PlanImage::PlanFault;

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Left half black, right half white: a drawing whose pixels can be checked.
QImage halves(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::black);
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 x) {
    const char bytes[] = {char(x >> 24), char(x >> 16), char(x >> 8), char(x)};
    return QByteArray(bytes, 4);
}

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray body = type + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// A PNG claiming this size, with a few bytes of pixel data: a reader that
// allocated before looking would need every pixel it claims.
QByteArray pngClaiming(quint32 width, quint32 height) {
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
           chunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", {});
}

// A real JPEG whose frame header is changed to claim this size.
QByteArray jpegClaiming(quint16 width, quint16 height) {
    QByteArray jpeg = encoded(halves(16, 16), "jpeg");
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    Q_ASSERT(frame > 0);
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width);
    return jpeg;
}

QByteArray svg(int width, int height) {
    return QString(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="%2">)"
                   R"(<rect x="0" y="0" width="%3" height="%2" fill="black"/></svg>)")
        .arg(width)
        .arg(height)
        .arg(width / 2)
        .toUtf8();
}

// A PDF of pages of these sizes in points, each with its left half black.
void writePdf(const QString& path, const QList<QSize>& pagesPt) {
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(pagesPt[0], QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pagesPt.size(); ++i) {
        if (i) {
            writer.setPageSize(QPageSize(pagesPt[i], QString(), QPageSize::ExactMatch));
            writer.newPage();
        }
        painter.fillRect(QRect(0, 0, pagesPt[i].width() / 2, pagesPt[i].height()), Qt::black);
    }
}

// A stand-in for the reader: a shell script doing what a broken one would.
QString script(const QString& path, const QByteArray& body) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

class TestPlanImage : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase();
    void cleanup();
    void drawingLoadsAtItsSize_data();
    void drawingLoadsAtItsSize();
    void badDrawingIsRefused_data();
    void badDrawingIsRefused();
    void pdfPagesCounted();
    void brokenReaderIsAFault_data();
    void brokenReaderIsAFault();
    void readerOutputLimitIsNeverRaised();
    void messagesInEveryLanguage();
};

void TestPlanImage::initTestCase() {
    QVERIFY(dir_.isValid());
    writeFile(path("plan.png"), encoded(halves(37, 23), "png"));
    writeFile(path("plan.jpg"), encoded(halves(40, 30), "jpeg"));
    writeFile(path("plan.svg"), svg(120, 80));
    writeFile(path("plan, no suffix"), encoded(halves(37, 23), "png"));
    // Text needs fonts, which a program with no display may not have.
    writeFile(
        path("labelled.svg"),
        QByteArray(svg(120, 80)).replace("</svg>", "<text x='70' y='70' font-size='9'>Store</text></svg>"));
    writePdf(path("two pages.pdf"), {QSize(360, 144), QSize(144, 216)});
    QFile::copy(path("two pages.pdf"), path("pdf named.png"));
    // A page of 200 inches a side: 30000 pixels at 150 dpi, 3.6 GB of
    // pixels, which the reader's address space could not even hold.
    writePdf(path("huge page.pdf"), {QSize(14400, 14400)});
}

void TestPlanImage::cleanup() {
    PlanImage::setPdfReaderProgram({});
    PlanImage::setPdfReaderTimeout(0);
    PlanImage::setPdfReaderOutputLimit(0);
}

void TestPlanImage::drawingLoadsAtItsSize_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("page");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG") << "plan.png" << 1 << 150.0 << QSize(37, 23);
    QTest::newRow("PNG named for nothing") << "plan, no suffix" << 1 << 150.0 << QSize(37, 23);
    QTest::newRow("JPEG") << "plan.jpg" << 1 << 150.0 << QSize(40, 30);
    QTest::newRow("SVG at its own size") << "plan.svg" << 1 << 150.0 << QSize(120, 80);
    QTest::newRow("SVG with text") << "labelled.svg" << 1 << 150.0 << QSize(120, 80);
    // 360 × 144 points at 150/72 pixels a point.
    QTest::newRow("PDF page 1 at 150 dpi") << "two pages.pdf" << 1 << 150.0 << QSize(750, 300);
    QTest::newRow("PDF page 2 at 72 dpi") << "two pages.pdf" << 2 << 72.0 << QSize(144, 216);
    QTest::newRow("PDF page 2 at 30 dpi") << "two pages.pdf" << 2 << 30.0 << QSize(60, 90);
    QTest::newRow("PDF by its content") << "pdf named.png" << 1 << 150.0 << QSize(750, 300);
}

void TestPlanImage::drawingLoadsAtItsSize() {
    QFETCH(QString, file);
    QFETCH(int, page);
    QFETCH(double, dpi);
    QFETCH(QSize, size);
    const PlanImage::Loaded loaded = PlanImage::load(path(file), page, dpi);
    QVERIFY2(loaded.fault == PlanFault::None,
             qPrintable(PlanImage::faultMessage(loaded, file, Language::English) + " " + loaded.detail));
    QCOMPARE(loaded.image.size(), size);
    // The drawing itself, not merely an image of its size: black on the
    // left, white on the right (JPEG only near enough).
    const QColor left = loaded.image.pixelColor(size.width() / 4, size.height() / 2);
    const QColor right = loaded.image.pixelColor(size.width() * 3 / 4, size.height() / 2);
    QVERIFY2(left.lightness() < 40 && right.lightness() > 215,
             qPrintable(QString("%1 %2").arg(left.name(), right.name())));
}

void TestPlanImage::badDrawingIsRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written to the file first unless empty
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("says");
    const auto row = [](const char* name, const char* file, const QByteArray& bytes, PlanFault fault,
                        const char* says, int page = 1) {
        QTest::newRow(name) << QString(file) << bytes << page << int(fault) << QString::fromUtf8(says);
    };
    row("PNG too wide", "wide.png", pngClaiming(20001, 10), PlanFault::TooLarge, "20001 × 10 pixels");
    row("PNG too tall", "tall.png", pngClaiming(10, 20001), PlanFault::TooLarge, "10 × 20001 pixels");
    row("PNG of too many pixels", "many.png", pngClaiming(11000, 11000), PlanFault::TooLarge,
        "11000 × 11000 pixels, larger than this program opens (at most 20000 pixels a side and 400 MB");
    row("JPEG too wide", "wide.jpg", jpegClaiming(20001, 16), PlanFault::TooLarge, "20001 × 16 pixels");
    row("JPEG of too many pixels", "many.jpg", jpegClaiming(15000, 15000), PlanFault::TooLarge,
        "15000 × 15000 pixels");
    row("SVG too wide", "wide.svg", svg(30000, 10), PlanFault::TooLarge, "30000 × 10 pixels");
    row("SVG of no size", "empty.svg", svg(0, 0), PlanFault::Unreadable, "cannot be read as a drawing");
    row("SVG that is no SVG", "text.svg", "<svg width='5' height='5'><unclosed", PlanFault::Unreadable,
        "cannot be read");
    row("missing", "absent.png", {}, PlanFault::Missing, "the plan's drawing is not there");
    row("a folder", "folder.png", {}, PlanFault::Unreadable, "cannot be read");
    row("PNG cut short", "cut.png", encoded(halves(37, 23), "png").left(60), PlanFault::Unreadable,
        "cannot be read as a drawing");
    row("BMP", "plan.bmp", encoded(halves(8, 8), "bmp"), PlanFault::Unsupported, "PNG, JPEG, SVG and PDF");
    row("text", "notes.txt", "walls go here", PlanFault::Unsupported, "PNG, JPEG, SVG and PDF");
    row("PDF of garbage", "garbage.pdf", QByteArray(4096, '\x9c'), PlanFault::NotPdf, "not a PDF");
    row("PDF header, then garbage", "header.png", "%PDF-1.7\n" + QByteArray(4096, 'x'), PlanFault::NotPdf,
        "not a PDF");
    row("PDF cut after its header", "cut.pdf", "TRUNCATE 120", PlanFault::NotPdf, "not a PDF");
    row("PDF page past the last", "two pages.pdf", {}, PlanFault::NoSuchPage,
        "the PDF has no page 3; it has 2", 3);
    row("PDF page 0", "two pages.pdf", {}, PlanFault::NoSuchPage, "no page 0", 0);
    row("PDF page too large to render", "huge page.pdf", {}, PlanFault::TooLarge,
        "the page is 30000 × 30000 pixels at 150 dpi");
}

void TestPlanImage::badDrawingIsRefused() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, page);
    QFETCH(int, fault);
    QFETCH(QString, says);
    const QString full = path(file);
    if (file == "folder.png") QVERIFY(QDir(dir_.path()).mkpath(file));
    if (bytes.startsWith("TRUNCATE ")) bytes = readFile(path("two pages.pdf")).left(bytes.mid(9).toInt());
    if (!bytes.isEmpty()) writeFile(full, bytes);
    const PlanImage::Loaded loaded = PlanImage::load(full, page, 150);
    const QString message = PlanImage::faultMessage(loaded, full, Language::English);
    QVERIFY2(int(loaded.fault) == fault, qPrintable(message + " / " + loaded.detail));
    QVERIFY(loaded.image.isNull());
    QVERIFY2(message.startsWith(full + ": ") && message.endsWith('.'), qPrintable(message));
    QVERIFY2(message.contains(says), qPrintable(message));
}

void TestPlanImage::pdfPagesCounted() {
    QString error = "untouched";
    QCOMPARE(PlanImage::pdfPageCount(path("two pages.pdf"), &error), 2);
    QCOMPARE(error, QString("untouched"));
    QCOMPARE(PlanImage::pdfPageCount(path("huge page.pdf"), nullptr), 1);
    writeFile(path("count garbage.pdf"), QByteArray(100, 'g'));
    QCOMPARE(PlanImage::pdfPageCount(path("count garbage.pdf"), &error, Language::Deutsch), 0);
    QVERIFY2(error.startsWith(path("count garbage.pdf") + ": kein PDF"), qPrintable(error));
    QCOMPARE(PlanImage::pdfPageCount(path("no such.pdf"), &error), 0);
    QVERIFY2(error.contains("is not there"), qPrintable(error));
}

void TestPlanImage::brokenReaderIsAFault_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("timeoutMs"); // a guard only, but for the reader that hangs
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << int(PlanFault::PdfReaderFailed) << "crashed"
                             << 0;
    // Against an allowance of a megabyte (outputLimitBytes below), as against
    // the real one (readerOutputLimitIsNeverRaised): stopped, not read on.
    QTest::newRow("floods its output")
        << QByteArray("exec head -c 2000000 /dev/zero") << int(PlanFault::PdfReaderFailed) << "too much" << 0;
    QTest::newRow("writes one byte past its allowance")
        << QByteArray("exec head -c 1000001 /dev/zero") << int(PlanFault::PdfReaderFailed) << "too much" << 0;
    QTest::newRow("hangs") << QByteArray("exec sleep 600") << int(PlanFault::PdfReaderFailed) << "too long"
                           << 1000;
    QTest::newRow("ends unknown") << QByteArray("exit 9") << int(PlanFault::PdfReaderFailed) << "ended with 9"
                                  << 0;
    QTest::newRow("writes no PNG") << QByteArray("echo hello") << int(PlanFault::PdfReaderFailed) << "" << 0;
    // Its output is held to the same limits as any image.
    QTest::newRow("writes too large a PNG")
        << QByteArray("cat \"$PNG\"") << int(PlanFault::TooLarge) << "" << 0;
    QTest::newRow("is missing") << QByteArray() << int(PlanFault::PdfReaderFailed) << "did not start" << 0;
}

void TestPlanImage::brokenReaderIsAFault() {
    QFETCH(QByteArray, body);
    QFETCH(int, fault);
    QFETCH(QString, detail);
    QFETCH(int, timeoutMs);
    writeFile(path("huge claim.png"), pngClaiming(20001, 20001));
    qputenv("PNG", QFile::encodeName(path("huge claim.png")));
    PlanImage::setPdfReaderProgram(body.isEmpty() ? path("no such reader") : script(path("reader.sh"), body));
    PlanImage::setPdfReaderTimeout(timeoutMs);
    const qint64 outputLimitBytes = 1000000;
    PlanImage::setPdfReaderOutputLimit(outputLimitBytes);
    const PlanImage::Loaded loaded = PlanImage::load(path("two pages.pdf"), 1, 150);
    QVERIFY2(int(loaded.fault) == fault, qPrintable(loaded.detail));
    QVERIFY(loaded.image.isNull());
    QVERIFY2(loaded.detail.contains(detail), qPrintable(loaded.detail));
    QString error;
    QCOMPARE(PlanImage::pdfPageCount(path("two pages.pdf"), &error), 0);
    QVERIFY(!error.isEmpty());
}

// A test may lower the reader's allowance, never raise it: the real one
// admits the largest page's pixels, and stops the 430 MB a flooding reader
// was once made to write here.
void TestPlanImage::readerOutputLimitIsNeverRaised() {
    const qint64 real = PlanImage::pdfReaderOutputLimit();
    QVERIFY(real >= PlanImage::MaxDecodedBytes);
    QVERIFY(real < 430000000);
    PlanImage::setPdfReaderOutputLimit(std::numeric_limits<qint64>::max());
    QCOMPARE(PlanImage::pdfReaderOutputLimit(), real);
    PlanImage::setPdfReaderOutputLimit(real + 1);
    QCOMPARE(PlanImage::pdfReaderOutputLimit(), real);
    PlanImage::setPdfReaderOutputLimit(1000);
    QCOMPARE(PlanImage::pdfReaderOutputLimit(), qint64(1000));
    PlanImage::setPdfReaderOutputLimit(0);
    QCOMPARE(PlanImage::pdfReaderOutputLimit(), real);
}

void TestPlanImage::messagesInEveryLanguage() {
    // Each fault in each language names the file, fills every pattern, and
    // differs from the other languages.
    const QString file = "/plans/ground %1.pdf";
    for (int f = int(PlanFault::Missing); f <= int(PlanFault::PdfReaderFailed); ++f) {
        for (const bool pdf : {false, true}) {
            PlanImage::Loaded l;
            l.fault = PlanFault(f);
            l.pdf = pdf;
            l.widthPx = 30001;
            l.heightPx = 12;
            l.pdfPages = 4;
            l.pdfPage = 7;
            l.pdfDpi = 300;
            QStringList seen;
            for (int lang = 0; lang < LanguageCount; ++lang) {
                const QString message = PlanImage::faultMessage(l, file, Language(lang));
                const QString where = QString("fault %1, language %2: %3").arg(f).arg(lang).arg(message);
                QVERIFY2(message.startsWith(file), qPrintable(where));
                QVERIFY2(!QString(message).remove(file).contains(QRegularExpression("%\\d")),
                         qPrintable(where));
                if (l.fault == PlanFault::TooLarge)
                    QVERIFY2(message.contains("30001") && message.contains("20000") &&
                                 (!pdf || message.contains("300")),
                             qPrintable(where));
                if (l.fault == PlanFault::NoSuchPage)
                    QVERIFY2(message.contains("7") && message.contains("4"), qPrintable(where));
                QVERIFY2(!seen.contains(message), qPrintable(where));
                seen << message;
            }
        }
    }
    QVERIFY(PlanImage::faultMessage(PlanImage::Loaded{}, file, Language::English).isEmpty());
    for (int m = 0; m < PlanMessageCount; ++m) {
        QRegularExpression pattern("%\\d");
        const auto patterns = [&pattern](const QString& text) {
            QStringList got;
            for (const auto& match : pattern.globalMatch(text))
                got << match.captured();
            got.sort();
            return got;
        };
        const QStringList want = patterns(PlanMessageText(PlanMessage(m), Language::English));
        for (int lang = 0; lang < LanguageCount; ++lang) {
            const QString text = PlanMessageText(PlanMessage(m), Language(lang));
            QVERIFY2(!text.isEmpty() && patterns(text) == want,
                     qPrintable(QString("message %1, language %2").arg(m).arg(lang)));
        }
    }
}

// A QGuiApplication, as the program and its command line have (offscreen).
QTEST_MAIN(TestPlanImage)
#include "test_planimage.moc"
