// The plan's drawing: each kind of file loads at its own size, anything too
// large is refused from its header before its pixels are made, and a damaged
// or hostile file, or a reader process that crashes, floods or hangs, ends in
// a fault with a message, never in a crash of the program. An SVG reaches Qt
// SVG only as the reader has cleaned it: nothing it names outside itself is
// read, and an SVGZ unpacks no further than the limit.
#include "drawingreader/svgclean.h"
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
#include <QXmlStreamReader>
#include <sys/stat.h>
#include <zlib.h>

using PlanImage::PlanFault;

namespace {

// A failing QVERIFY or QCOMPARE here records the failure and returns from this helper only, so the
// test that called it runs on and then fails on the absent or short file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty bytes rather than as a failure.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Left half black, right half white: a drawing whose pixels can be checked.
QImage halves(int width, int height) {
    // RGB32 carries no alpha, so the pixel checks compare colour alone.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The QPainter is a temporary, destroyed at the end of this statement, so painting has ended
    // before the image is returned.
    QPainter(&image).fillRect(0, 0, width / 2, height, Qt::black);
    return image;
}

// The image is written in memory in the named Qt format; a save that fails leaves the buffer, and
// so the result, empty.
QByteArray encoded(const QImage& image, const char* format) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// CRC-32 worked one bit at a time with no table, the check each PNG chunk carries after its type
// and data.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // For each bit, 0u - (crc & 1u) is all ones when the low bit is set and zero when it is
        // not, so the constant is folded in only then, with no branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    // The result is inverted, to match the all-ones start.
    return ~crc;
}

// Most significant byte first, as PNG stores lengths, sizes and checks: 20001 becomes the bytes 00
// 00 4E 21.
QByteArray bigEndian(quint32 x) {
    const char bytes[] = {char(x >> 24), char(x >> 16), char(x >> 8), char(x)};
    return QByteArray(bytes, 4);
}

// The length counts the data alone, while the check covers the type and the data together, so a
// file made here passes a reader that checks its chunks and is judged on the size it claims.
QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray body = type + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// A PNG claiming this size, with a few bytes of pixel data: a reader that
// allocated before looking would need every pixel it claims.
QByteArray pngClaiming(quint32 width, quint32 height) {
    // A signature, a header chunk with the claimed width and height, one small data chunk and the
    // end chunk: the data covers far fewer pixels than the header claims, so a refusal has to come
    // from the header.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
           chunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", {});
}

// A real JPEG whose frame header is changed to claim this size.
QByteArray jpegClaiming(quint16 width, quint16 height) {
    // Encoded at 16 × 16 first, so the file stays a whole JPEG and only its claimed size is
    // changed.
    QByteArray jpeg = encoded(halves(16, 16), "jpeg");
    // In a baseline frame header, two bytes of length and one of precision follow the marker, then
    // the height and the width, two bytes each, most significant first: hence offsets 5 to 8.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    // A JPEG starts with its start-of-image marker, so the frame cannot sit at 0, and -1 means no
    // baseline frame was written; checked only where Q_ASSERT is compiled in.
    Q_ASSERT(frame > 0);
    // A height of 15000, 0x3A98, is written as 3A then 98.
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width);
    return jpeg;
}

// The black rectangle is width / 2 wide by integer division: 120 gives 60, so the edge falls on a
// pixel boundary; svg(0, 0) is a drawing of no size.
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
    // At 72 units an inch one unit is one point, so the rectangles below are given in the same
    // points as the page sizes.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // This QPageSize constructor takes its QSize in points; ExactMatch keeps the size as given
    // rather than snapping it to a nearby standard size, which would change the pixel sizes the
    // tests expect, such as 750 × 300.
    writer.setPageSize(QPageSize(pagesPt[0], QString(), QPageSize::ExactMatch));
    // Declared after the writer, the painter is destroyed first, ending its painting before the
    // writer closes the file.
    QPainter painter(&writer);
    for (qsizetype i = 0; i < pagesPt.size(); ++i) {
        // The first page's size is set before the painter begins; each later page sets its size
        // first, so newPage opens the next page at that size.
        if (i) {
            writer.setPageSize(QPageSize(pagesPt[i], QString(), QPageSize::ExactMatch));
            writer.newPage();
        }
        // Half the width in points, by integer division: 180 of the 360 of page 1.
        painter.fillRect(QRect(0, 0, pagesPt[i].width() / 2, pagesPt[i].height()), Qt::black);
    }
}

// Gzip, as an SVGZ is packed.
QByteArray gzipped(const QByteArray& bytes) {
    // Adding 16 to the window bits asks zlib for a gzip header and trailer instead of a zlib one;
    // at level 9, 80 MB of spaces pack into some 80 kB.
    z_stream stream{};
    if (deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound sizes the output for the worst case, so a single deflate call with Z_FINISH can
    // end the stream; anything but Z_STREAM_END returns empty bytes.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // Only the bytes written are kept.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// An SVG 120 × 80 with its left half black, the rest of it as given.
QByteArray svgWith(const QByteArray& body, const QByteArray& head = {}) {
    // head goes before the root, where a DOCTYPE and its entities must stand; the body follows the
    // black rectangle, so what it draws lies over it.
    return head +
           R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
           R"(width="120" height="80"><rect x="0" y="0" width="60" height="80" fill="black"/>)" +
           body + "</svg>";
}

// The colours pictures are drawn in: the user's own, which must never show,
// and one carried in the drawing, which must.
constexpr QRgb Secret = 0xffff00ff;
// Neither colour is black or white, so holds can only find one in what a picture named or carried
// put there.
constexpr QRgb Carried = 0xff00c000;

// Alpha is masked off on both sides, so only colour is compared; the scan stops at the first
// match, and a 120 × 80 drawing has 9600 pixels to look at.
bool holds(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) return true;
    return false;
}

// A stand-in for the reader: a shell script doing what a broken one would.
QString script(const QString& path, const QByteArray& body) {
    // The shebang line makes /bin/sh run the body; the file is made executable for its owner so
    // the loader can start it.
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
    // Every fixture lives in this one temporary folder, removed with the test object.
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
    void hostileSvgIsReadSafely_data();
    void hostileSvgIsReadSafely();
    void svgPartDrawnLarger();
    void svgCleaned_data();
    void svgCleaned();
    void svgzUnpackedWithinLimit_data();
    void svgzUnpackedWithinLimit();
    void messagesInEveryLanguage();
};

// Runs once before all the tests, which read these files; a failed write here shows as failures
// there.
void TestPlanImage::initTestCase() {
    QVERIFY(dir_.isValid());
    writeFile(path("plan.png"), encoded(halves(37, 23), "png"));
    writeFile(path("plan.jpg"), encoded(halves(40, 30), "jpeg"));
    writeFile(path("plan.svg"), svg(120, 80));
    // The same PNG with no suffix, so its kind has to be found from its content.
    writeFile(path("plan, no suffix"), encoded(halves(37, 23), "png"));
    // Text needs fonts, which a program with no display may not have.
    writeFile(
        path("labelled.svg"),
        QByteArray(svg(120, 80)).replace("</svg>", "<text x='70' y='70' font-size='9'>Store</text></svg>"));
    // Two pages of different sizes, so page 2 must come out at its own size, not the first page's.
    writePdf(path("two pages.pdf"), {QSize(360, 144), QSize(144, 216)});
    // A PDF under a PNG's name: the content, not the name, decides how it is read.
    QFile::copy(path("two pages.pdf"), path("pdf named.png"));
    // A page of 200 inches a side: 30000 pixels at 150 dpi, 3.6 GB of
    // pixels, which the reader's address space could not even hold.
    writePdf(path("huge page.pdf"), {QSize(14400, 14400)});
    writeFile(path("plan.svgz"), gzipped(svg(120, 80)));
    // A byte-order mark, an XML declaration and a comment come before the root, and the SVG must
    // be recognised past them.
    writeFile(path("plan svg, no suffix"),
              "\xef\xbb\xbf<?xml version='1.0'?>\n<!-- a plan -->\n" + svg(120, 80));
    // The user's own files, which a drawing from others names.
    QImage secret(120, 80, QImage::Format_RGB32);
    // Filled wholly with the user's colour, so any pixel drawn from it is found by holds.
    secret.fill(Secret);
    QVERIFY(secret.save(path("secret.png")));
    // Its element with id s covers the whole drawing in the same colour, for the rows that use it
    // by that id.
    writeFile(path("secret.svg"), svgWith(R"(<rect id="s" width="120" height="80" fill="#ff00ff"/>)"));
    // A named pipe with no writer; opening it to read blocks until a writer appears.
    QCOMPARE(mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
}

// Runs after each test function, so a test's reader, timeout or allowance does not reach the next;
// setting the output limit to 0 restores the real one, as readerOutputLimitIsNeverRaised checks.
void TestPlanImage::cleanup() {
    PlanImage::setReaderProgram({});
    PlanImage::setReaderTimeout(0);
    PlanImage::setReaderOutputLimit(0);
}

// Each row: a file in the test folder, a PDF page counted from 1, a resolution, and the pixel size
// expected.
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
    QTest::newRow("SVGZ") << "plan.svgz" << 1 << 150.0 << QSize(120, 80);
    QTest::newRow("SVG named for nothing") << "plan svg, no suffix" << 1 << 150.0 << QSize(120, 80);
    // 360 × 144 points at 150/72 pixels a point.
    QTest::newRow("PDF page 1 at 150 dpi") << "two pages.pdf" << 1 << 150.0 << QSize(750, 300);
    // At 72 dpi a point is a pixel, so 144 × 216 points stay 144 × 216.
    QTest::newRow("PDF page 2 at 72 dpi") << "two pages.pdf" << 2 << 72.0 << QSize(144, 216);
    // 144 × 30 / 72 = 60 and 216 × 30 / 72 = 90.
    QTest::newRow("PDF page 2 at 30 dpi") << "two pages.pdf" << 2 << 30.0 << QSize(60, 90);
    // The content makes it a PDF, so it renders like two pages.pdf page 1.
    QTest::newRow("PDF by its content") << "pdf named.png" << 1 << 150.0 << QSize(750, 300);
}

void TestPlanImage::drawingLoadsAtItsSize() {
    QFETCH(QString, file);
    QFETCH(int, page);
    QFETCH(double, dpi);
    QFETCH(QSize, size);
    // Loaded carries the image and, on failure, a fault and a detail; the detail is shown
    // alongside the user's message when this check fails.
    const PlanImage::Loaded loaded = PlanImage::load(path(file), page, dpi);
    QVERIFY2(loaded.fault == PlanFault::None,
             qPrintable(PlanImage::faultMessage(loaded, file, Language::English) + " " + loaded.detail));
    QCOMPARE(loaded.image.size(), size);
    // The drawing itself, not merely an image of its size: black on the
    // left, white on the right (JPEG only near enough).
    const QColor left = loaded.image.pixelColor(size.width() / 4, size.height() / 2);
    const QColor right = loaded.image.pixelColor(size.width() * 3 / 4, size.height() / 2);
    // Lightness runs 0 to 255: below 40 counts as black and above 215 as white, loose enough for
    // JPEG; sampling at a quarter and three quarters keeps away from the edge, e.g. x 9 and 27 of
    // 37 with the edge at 18.
    QVERIFY2(left.lightness() < 40 && right.lightness() > 215,
             qPrintable(QString("%1 %2").arg(left.name(), right.name())));
}

// The fault is kept as an int, so the column needs no registered enum type; says is a fragment the
// message must contain.
void TestPlanImage::badDrawingIsRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // written to the file first unless empty
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("says");
    // The page defaults to 1, the first page.
    const auto row = [](const char* name, const char* file, const QByteArray& bytes, PlanFault fault,
                        const char* says, int page = 1) {
        QTest::newRow(name) << QString(file) << bytes << page << int(fault) << QString::fromUtf8(says);
    };
    // One pixel past 20000 a side.
    row("PNG too wide", "wide.png", pngClaiming(20001, 10), PlanFault::TooLarge, "20001 × 10 pixels");
    row("PNG too tall", "tall.png", pngClaiming(10, 20001), PlanFault::TooLarge, "10 × 20001 pixels");
    // 11000 × 11000 is 121 million pixels: each side is under 20000, so only the total is over,
    // and at four bytes a pixel, as the huge page is counted, that is 484 MB against 400 MB.
    row("PNG of too many pixels", "many.png", pngClaiming(11000, 11000), PlanFault::TooLarge,
        "11000 × 11000 pixels, larger than this program opens (at most 20000 pixels a side and 400 MB");
    row("JPEG too wide", "wide.jpg", jpegClaiming(20001, 16), PlanFault::TooLarge, "20001 × 16 pixels");
    // 225 million pixels, 900 MB at four bytes a pixel, each side under 20000.
    row("JPEG of too many pixels", "many.jpg", jpegClaiming(15000, 15000), PlanFault::TooLarge,
        "15000 × 15000 pixels");
    // An SVG's own size counts like an image's: 30000 wide is past 20000.
    row("SVG too wide", "wide.svg", svg(30000, 10), PlanFault::TooLarge, "30000 × 10 pixels");
    // Width and height of 0 leave nothing to draw.
    row("SVG of no size", "empty.svg", svg(0, 0), PlanFault::Unreadable, "cannot be read as a drawing");
    // Not well-formed XML: the element is never closed.
    row("SVG that is no SVG", "text.svg", "<svg width='5' height='5'><unclosed", PlanFault::Unreadable,
        "cannot be read");
    // Well-formed, but the root is html, so it is not an SVG.
    row("SVG whose root is no svg", "page.svg", "<html><svg width='5' height='5'/></html>",
        PlanFault::Unreadable, "cannot be read");
    // Entities that expand to gigabytes: refused, not expanded.
    QByteArray laughs = "<!DOCTYPE svg [<!ENTITY a0 'lol'>";
    // Each entity names the one before ten times, so a9 stands for 10^9 copies of a0's three
    // letters, some 3 GB of text.
    for (int i = 1; i <= 9; ++i)
        laughs += QString("<!ENTITY a%1 '&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;'>")
                      .arg(i)
                      .arg(i - 1)
                      .toUtf8();
    row("SVG of entities in entities", "laughs.svg", laughs + "]>" + svgWith("<text y='40'>&a9;</text>"),
        PlanFault::Unreadable, "cannot be read");
    // With the svg root around them, MaxDepth groups nest one level deeper than MaxDepth.
    row("SVG nested past the limit", "deep.svg",
        svgWith(QByteArray("<g>").repeated(SvgClean::MaxDepth) +
                QByteArray("</g>").repeated(SvgClean::MaxDepth)),
        PlanFault::Unreadable, "cannot be read");
    // 80 MB of text packed into some 80 kB.
    row("SVGZ unpacking past the limit", "bomb.svgz", gzipped(svgWith(QByteArray(80 * 1024 * 1024, ' '))),
        PlanFault::UnpackedTooLarge, "the compressed SVG unpacks to more than 64 MB");
    // Only the first 40 bytes: the gzip header and the start of the data, with no end to the
    // stream.
    row("SVGZ cut short", "cut.svgz", gzipped(svg(120, 80)).left(40), PlanFault::Unreadable,
        "cannot be read");
    // LARGE is made into a file one byte past MaxSvgFileBytes by the test itself.
    row("SVG file past the limit", "large.svg", "LARGE", PlanFault::TooLarge, "larger than 64 MB");
    // No bytes, so nothing is written and the file is absent.
    row("missing", "absent.png", {}, PlanFault::Missing, "the plan's drawing is not there");
    // Made into a folder by the test, so the path exists but holds no file.
    row("a folder", "folder.png", {}, PlanFault::Unreadable, "cannot be read");
    // 60 bytes of a PNG: its header is whole but its pixels are not.
    row("PNG cut short", "cut.png", encoded(halves(37, 23), "png").left(60), PlanFault::Unreadable,
        "cannot be read as a drawing");
    // BMP is a format Qt reads, yet it is refused: only PNG, JPEG, SVG and PDF are opened.
    row("BMP", "plan.bmp", encoded(halves(8, 8), "bmp"), PlanFault::Unsupported, "PNG, JPEG, SVG and PDF");
    row("text", "notes.txt", "walls go here", PlanFault::Unsupported, "PNG, JPEG, SVG and PDF");
    // 4096 bytes of one repeated byte with no PDF header.
    row("PDF of garbage", "garbage.pdf", QByteArray(4096, '\x9c'), PlanFault::NotPdf, "not a PDF");
    // The header makes it a PDF despite its PNG name, and the rest then fails as one.
    row("PDF header, then garbage", "header.png", "%PDF-1.7\n" + QByteArray(4096, 'x'), PlanFault::NotPdf,
        "not a PDF");
    // TRUNCATE 120 keeps only the first 120 bytes of two pages.pdf.
    row("PDF cut after its header", "cut.pdf", "TRUNCATE 120", PlanFault::NotPdf, "not a PDF");
    // Page 3 of 2; the message gives both the page asked for and the count.
    row("PDF page past the last", "two pages.pdf", {}, PlanFault::NoSuchPage,
        "the PDF has no page 3; it has 2", 3);
    row("PDF page 0", "two pages.pdf", {}, PlanFault::NoSuchPage, "no page 0", 0);
    // 14400 points at 150 / 72 pixels a point is 30000 pixels a side, refused before any pixel is
    // made.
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
    // A folder under a drawing's name; mkpath also succeeds if it is already there.
    if (file == "folder.png") QVERIFY(QDir(dir_.path()).mkpath(file));
    // TRUNCATE n stands for the first n bytes of the two-page PDF, read at run time.
    if (bytes.startsWith("TRUNCATE ")) bytes = readFile(path("two pages.pdf")).left(bytes.mid(9).toInt());
    if (bytes == "LARGE") {
        // Sparse: its size is all that is looked at.
        writeFile(full, svg(10, 10));
        // One byte past MaxSvgFileBytes; its first bytes stay a small valid SVG, so the refusal
        // can come from the size alone.
        QVERIFY(QFile::resize(full, PlanImage::MaxSvgFileBytes + 1));
    } else if (!bytes.isEmpty()) {
        // Rows with no bytes use the file as it stands: absent, a folder, or a fixture made in
        // initTestCase.
        writeFile(full, bytes);
    }
    const PlanImage::Loaded loaded = PlanImage::load(full, page, 150);
    const QString message = PlanImage::faultMessage(loaded, full, Language::English);
    QVERIFY2(int(loaded.fault) == fault, qPrintable(message + " / " + loaded.detail));
    QVERIFY(loaded.image.isNull());
    // Every message names the path first, then a colon and a space, and ends in a full stop.
    QVERIFY2(message.startsWith(full + ": ") && message.endsWith('.'), qPrintable(message));
    QVERIFY2(message.contains(says), qPrintable(message));
}

void TestPlanImage::pdfPagesCounted() {
    // A success must leave the error string as it found it.
    QString error = "untouched";
    QCOMPARE(PlanImage::pdfPageCount(path("two pages.pdf"), &error), 2);
    QCOMPARE(error, QString("untouched"));
    // A null error pointer is accepted when only the count is wanted.
    QCOMPARE(PlanImage::pdfPageCount(path("huge page.pdf"), nullptr), 1);
    writeFile(path("count garbage.pdf"), QByteArray(100, 'g'));
    // The error comes in the language asked for, still led by the path.
    QCOMPARE(PlanImage::pdfPageCount(path("count garbage.pdf"), &error, Language::Deutsch), 0);
    QVERIFY2(error.startsWith(path("count garbage.pdf") + ": kein PDF"), qPrintable(error));
    // A missing file counts as 0 pages, with the English missing-file message.
    QCOMPARE(PlanImage::pdfPageCount(path("no such.pdf"), &error), 0);
    QVERIFY2(error.contains("is not there"), qPrintable(error));
}

void TestPlanImage::brokenReaderIsAFault_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("timeoutMs"); // a guard only, but for the reader that hangs
    // $$ is the shell's own process id, so the shell kills itself with a segmentation signal.
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << int(PlanFault::ReaderFailed) << "crashed" << 0;
    // Against an allowance of a megabyte (outputLimitBytes below), as against
    // the real one (readerOutputLimitIsNeverRaised): stopped, not read on.
    QTest::newRow("floods its output")
        << QByteArray("exec head -c 2000000 /dev/zero") << int(PlanFault::ReaderFailed) << "too much" << 0;
    // 1000001 bytes is one past the 1000000 allowance set below: the allowance is exact, not
    // rounded.
    QTest::newRow("writes one byte past its allowance")
        << QByteArray("exec head -c 1000001 /dev/zero") << int(PlanFault::ReaderFailed) << "too much" << 0;
    // A PDF that takes all the time the reader has: stopped at the guard.
    QTest::newRow("hangs") << QByteArray("exec sleep 600") << int(PlanFault::ReaderTimedOut) << "too long"
                           << 1000;
    // Without exec the shell itself loops, busy rather than asleep, so the guard must stop a
    // process using the CPU as well as one waiting.
    QTest::newRow("spins") << QByteArray("while :; do :; done") << int(PlanFault::ReaderTimedOut)
                           << "too long" << 1000;
    // A plain exit with code 9, which the detail must report.
    QTest::newRow("ends unknown") << QByteArray("exit 9") << int(PlanFault::ReaderFailed) << "ended with 9"
                                  << 0;
    // Output that is no PNG; an empty detail is contained in any detail, so only the fault is
    // checked.
    QTest::newRow("writes no PNG") << QByteArray("echo hello") << int(PlanFault::ReaderFailed) << "" << 0;
    // Its output is held to the same limits as any image.
    QTest::newRow("writes too large a PNG")
        << QByteArray("cat \"$PNG\"") << int(PlanFault::TooLarge) << "" << 0;
    // An empty body means no script: the reader is a path to no file.
    QTest::newRow("is missing") << QByteArray() << int(PlanFault::ReaderFailed) << "did not start" << 0;
}

void TestPlanImage::brokenReaderIsAFault() {
    QFETCH(QByteArray, body);
    QFETCH(int, fault);
    QFETCH(QString, detail);
    QFETCH(int, timeoutMs);
    // Written for each row, so the script that prints it finds it there.
    writeFile(path("huge claim.png"), pngClaiming(20001, 20001));
    // The environment passes to the reader's process, so cat "$PNG" finds this file.
    qputenv("PNG", QFile::encodeName(path("huge claim.png")));
    // The exec in most bodies makes the command the reader process itself, with no shell left
    // between it and the loader.
    PlanImage::setReaderProgram(body.isEmpty() ? path("no such reader") : script(path("reader.sh"), body));
    PlanImage::setReaderTimeout(timeoutMs);
    // A megabyte, below the real allowance: a test may only lower it.
    const qint64 outputLimitBytes = 1000000;
    PlanImage::setReaderOutputLimit(outputLimitBytes);
    // Loading a PDF page runs the reader, so each broken reader must show here as a fault.
    const PlanImage::Loaded loaded = PlanImage::load(path("two pages.pdf"), 1, 150);
    QVERIFY2(int(loaded.fault) == fault, qPrintable(loaded.detail));
    QVERIFY(loaded.image.isNull());
    QVERIFY2(loaded.detail.contains(detail), qPrintable(loaded.detail));
    QString error;
    // Counting pages runs the same reader, so it too fails, with 0 pages and a message.
    QCOMPARE(PlanImage::pdfPageCount(path("two pages.pdf"), &error), 0);
    QVERIFY(!error.isEmpty());
}

// A test may lower the reader's allowance, never raise it: the real one
// admits the largest page's pixels, and stops the 430 MB a flooding reader
// was once made to write here.
void TestPlanImage::readerOutputLimitIsNeverRaised() {
    const qint64 real = PlanImage::readerOutputLimit();
    // At least MaxDecodedBytes, so the pixels of the largest page allowed fit within it.
    QVERIFY(real >= PlanImage::MaxDecodedBytes);
    QVERIFY(real < 430000000);
    // Asking for more than the real allowance leaves it unchanged, even by one byte.
    PlanImage::setReaderOutputLimit(std::numeric_limits<qint64>::max());
    QCOMPARE(PlanImage::readerOutputLimit(), real);
    PlanImage::setReaderOutputLimit(real + 1);
    QCOMPARE(PlanImage::readerOutputLimit(), real);
    // Lower values are taken as given.
    PlanImage::setReaderOutputLimit(1000);
    QCOMPARE(PlanImage::readerOutputLimit(), qint64(1000));
    // 0 puts the real allowance back.
    PlanImage::setReaderOutputLimit(0);
    QCOMPARE(PlanImage::readerOutputLimit(), real);
}

void TestPlanImage::hostileSvgIsReadSafely_data() {
    QTest::addColumn<QByteArray>("bytes"); // DIR stands for the test's folder
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("says");
    QTest::addColumn<int>("timeoutMs");
    // By default a row expects the drawing to load, with whatever it names left undrawn.
    const auto row = [](const char* name, const QByteArray& body, PlanFault fault = PlanFault::None,
                        const char* says = "", int timeoutMs = 0) {
        QTest::newRow(name) << svgWith(body) << int(fault) << QString::fromUtf8(says) << timeoutMs;
    };
    // Qt SVG would read it as a picture, and so again, until its stack ran out.
    row("names itself as its picture", R"(<image x="60" width="60" height="80" xlink:href="hostile.svg"/>)");
    // A pipe with no writer: opened, it waits for ever.
    row("names a pipe as its picture", R"(<image x="60" width="60" height="80" xlink:href="DIR/pipe"/>)");
    // The user's own picture, named every way a drawing can name it.
    row("names a picture beside it", R"(<image x="60" width="60" height="80" xlink:href="secret.png"/>)");
    // The plain href, not xlink:href, and the absolute path.
    row("names a picture by its path", R"(<image x="60" width="60" height="80" href="DIR/secret.png"/>)");
    row("names a picture by a URL",
        R"(<image x="60" width="60" height="80" xlink:href="file://DIR/secret.png"/>)");
    // A name starting with # refers within the drawing, to an id it does not have.
    row("names a picture by an id", R"(<image x="60" width="60" height="80" xlink:href="#secret.png"/>)");
    // The element with id s of secret.svg covers everything in the user's colour.
    row("uses another drawing", R"(<use x="60" xlink:href="DIR/secret.svg#s"/>)");
    row("fills from another drawing",
        R"x(<rect x="60" width="60" height="80" fill="url(DIR/secret.svg#s)"/>)x");
    // Both an @import and a url() in a style sheet.
    row("styles from another file",
        R"(<style>@import url(DIR/secret.css); rect.x { fill: url('DIR/secret.svg#s') }</style>)"
        R"(<rect class="x" x="60" width="60" height="80"/>)");
    // A picture carried inside is an SVG that names the user's picture.
    row("carries an SVG that names a picture",
        R"(<image x="60" width="60" height="80" xlink:href="data:image/svg+xml;base64,SVGSECRET"/>)");
    // The same SVG under a PNG's name: the data, not its label, must decide.
    row("carries an SVG it calls a PNG",
        R"(<image x="60" width="60" height="80" xlink:href="data:image/png;base64,SVGSECRET"/>)");
    // What it carries as a PNG is drawn.
    row("carries a PNG",
        R"(<image x="60" width="60" height="80" xlink:href="data:image/png;base64,CARRIED"/>)");
    // Parsed and drawn for minutes but for the reader's bounds: the guard,
    // lowered here from its 30 s, stops it.
    row("of 300,000 paths", "PATHS", PlanFault::ReaderTimedOut, "took longer than 1.5 seconds", 1500);
}

void TestPlanImage::hostileSvgIsReadSafely() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, fault);
    QFETCH(QString, says);
    QFETCH(int, timeoutMs);
    // PATHS becomes 300,000 paths of some 60 bytes each, about 18 MB; reserving that first keeps
    // the array from growing again and again.
    if (bytes.contains("PATHS")) {
        QByteArray paths;
        paths.reserve(300000 * 60);
        for (int i = 0; i < 300000; ++i)
            paths += QString("<path d='M%1 %2l40 5l-30 50l-10-55z' fill='#%3'/>\n")
                         .arg(i % 97)
                         .arg(i % 71)
                         .arg(i % 0xffffff, 6, 16, QChar('0'))
                         .toUtf8();
        bytes.replace("PATHS", paths);
    }
    // An SVG naming the user's picture, put into the rows as base64 data so only the carried data
    // names it.
    const QByteArray inner = svgWith(R"(<image x="60" width="60" height="80" xlink:href="DIR/secret.png"/>)");
    bytes.replace("SVGSECRET", inner.toBase64());
    QImage carried(60, 80, QImage::Format_RGB32);
    carried.fill(Carried);
    // A 60 × 80 PNG of the carried colour, for the row that carries a PNG.
    bytes.replace("CARRIED", encoded(carried, "png").toBase64());
    // Each DIR in the markup becomes the test folder's path, so the rows name real files:
    // secret.png, secret.svg and the pipe.
    bytes.replace("DIR", QFile::encodeName(dir_.path()));
    writeFile(path("hostile.svg"), bytes);
    // 0 for every row but the paths row, which is given 1.5 seconds.
    PlanImage::setReaderTimeout(timeoutMs);
    // The default page and resolution; an SVG is drawn at its own size.
    const PlanImage::Loaded loaded = PlanImage::load(path("hostile.svg"));
    const QString message = PlanImage::faultMessage(loaded, path("hostile.svg"), Language::English);
    QVERIFY2(int(loaded.fault) == fault, qPrintable(message + " / " + loaded.detail));
    QVERIFY2(message.contains(says), qPrintable(message));
    // A refused drawing has no image to look at.
    if (loaded.fault != PlanFault::None) return;
    QCOMPARE(loaded.image.size(), QSize(120, 80));
    // The left half is still black: the drawing itself was drawn.
    QCOMPARE(loaded.image.pixel(10, 40) & 0xffffff, 0u);
    QVERIFY(!holds(loaded.image, Secret));
    // The carried colour must show exactly when the row carried a PNG, which is when its base64 is
    // still in the bytes.
    QCOMPARE(holds(loaded.image, Carried), bytes.contains(encoded(carried, "png").toBase64()));
}

// A part of the drawing drawn larger for a view zoomed in: exactly the size
// asked for, and sharp where the drawing at its own size is not.
void TestPlanImage::svgPartDrawnLarger() {
    // Black up to x = 60.5 of 120: at its own size one pixel is grey.
    writeFile(path("edge.svg"), R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">)"
                                R"(<rect width="60.5" height="80" fill="black"/></svg>)");
    // With neither size nor part set, the drawing comes out at its own size.
    PlanImage::Request request;
    request.path = path("edge.svg");
    const PlanImage::Loaded own = PlanImage::load(request);
    QCOMPARE(own.image.size(), QSize(120, 80));
    // Pixel 60 is half covered by the 60.5-wide rectangle, so it is grey: neither black below 40
    // nor white above 215.
    QVERIFY(qGray(own.image.pixel(60, 40)) > 40 && qGray(own.image.pixel(60, 40)) < 215);
    // The whole drawn eight times larger, 960 × 640, of which only the part is made.
    request.svgSize = QSize(120 * 8, 80 * 8);
    // The part spans x 400 to 600 and y 300 to 350 of that whole.
    request.svgPart = QRect(400, 300, 200, 50);
    const PlanImage::Loaded part = PlanImage::load(request);
    QVERIFY2(part.fault == PlanFault::None, qPrintable(part.detail));
    QCOMPARE(part.image.size(), QSize(200, 50));
    // The edge at 484 of the whole, 84 into the part: black, then white.
    QCOMPARE(qGray(part.image.pixel(83, 20)), 0);
    QCOMPARE(qGray(part.image.pixel(84, 20)), 255);
    // x 0 of the part is 400 of the whole, left of the edge at 484; x 199 is 599, right of it.
    QCOMPARE(qGray(part.image.pixel(0, 20)), 0);
    QCOMPARE(qGray(part.image.pixel(199, 20)), 255);
    // A part outside the whole is the reader's to refuse.
    request.svgPart = QRect(900, 0, 100, 10);
    // 900 + 100 reaches 1000, past the whole's 960.
    QCOMPARE(PlanImage::load(request).fault, PlanFault::ReaderFailed);
}

void TestPlanImage::svgCleaned_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("dropped");
    // A real 4 × 4 PNG in base64, and below an SVG in base64, so the carried data is checked for
    // what it holds.
    const QString png = QString::fromLatin1(encoded(halves(4, 4), "png").toBase64());
    const QString svgInside = QString::fromLatin1(svg(4, 4).toBase64());
    // References within are kept: href is written as xlink:href and the leading space is trimmed,
    // and neither counts as a drop.
    QTest::newRow("a reference within")
        << QByteArray(R"(<use href="#a"/><use xlink:href=" #b"/>)")
        << QStringList{R"(<use xlink:href="#a"/>)", R"(<use xlink:href="#b"/>)"} << QStringList{};
    // A reference outside loses its attribute, but the element stays, empty.
    QTest::newRow("a reference outside")
        << QByteArray(
               R"(<use xlink:href="other.svg#a"/><a href="http://example.com/"/><pattern xlink:href="/p"/>)")
        << QStringList{"<use/>", "<a/>", "<pattern/>"} << QStringList{"other.svg", "example.com", "/p"};
    // A picture keeps no name at all: not a file, a URL, nor even an id within.
    QTest::newRow("a picture by any name")
        << QByteArray(
               R"(<image href="a.png"/><image xlink:href="#a"/><image xlink:href="file:///etc/x.png"/>)")
        << QStringList{"<image/>"} << QStringList{"a.png", "#a", "file:"};
    // An uppercase scheme and a space after the comma are written plain, in double quotes.
    QTest::newRow("a PNG carried, written plain")
        << ("<image xlink:href='DATA:image/png;base64, " + png + "'/>").toUtf8()
        << QStringList{"xlink:href=\"data:image/png;base64," + png + "\""} << QStringList{};
    QTest::newRow("an SVG carried")
        << ("<image xlink:href='data:image/svg+xml;base64," + svgInside + "'/>").toUtf8()
        << QStringList{"<image/>"} << QStringList{"data:"};
    // Neither holds PNG data under its PNG name, one with no base64 at all, so both lose it.
    QTest::newRow("no data but a PNG's name")
        << QByteArray(
               "<image xlink:href='data:image/png;base64,PHN2Zz4='/><image xlink:href='data:image/png,x'/>")
        << QStringList{"<image/>"} << QStringList{"data:"};
    // url( '#g') with spaces and quotes stays; URL(x.svg#g) goes whatever its letter case.
    QTest::newRow("fills within, and outside")
        << QByteArray(R"x(<rect fill="url( '#g')" stroke="URL(x.svg#g)" style="fill:url(#g)"/>)x")
        << QStringList{R"x(fill="url( '#g')")x", R"x(style="fill:url(#g)")x"} << QStringList{"x.svg"};
    // A CSS escape inside the function's name still names x.svg, so the whole style attribute
    // goes.
    QTest::newRow("a style attribute escaped") << QByteArray(R"x(<rect style="fill:u\72l(x.svg#g)"/>)x")
                                               << QStringList{"<rect/>"} << QStringList{"x.svg"};
    QTest::newRow("a style sheet within")
        << QByteArray("<style>rect { fill: url(#g) }</style>")
        << QStringList{"<style>rect { fill: url(#g) }</style>"} << QStringList{};
    // One import drops the whole sheet, rules and all, so red goes with it.
    QTest::newRow("a style sheet importing")
        << QByteArray("<style>@import 'x.css'; rect { fill: red }</style>") << QStringList{"<style/>"}
        << QStringList{"x.css", "red"};
    // In parts that pass one by one.
    QTest::newRow("a style sheet split") << QByteArray("<style>@im<![CDATA[port 'x.css';]]></style>")
                                         << QStringList{"<style/>"} << QStringList{"x.css"};
    // A font sheet goes whole, even when its source is local.
    QTest::newRow("a font from outside") << QByteArray("<style>@font-face { src: local(x) }</style>")
                                         << QStringList{"<style/>"} << QStringList{"font-face"};
    QTest::newRow("script, foreign content, instructions")
        << QByteArray("<script>alert(1)</script><foreignObject><div>x</div></foreignObject>"
                      "<?xml-stylesheet href='x.css'?><!-- a note --><g xml:base='http://x/'/>")
        << QStringList{"<g/>"} << QStringList{"alert", "div", "x.css", "note", "http://x/"};
    // Written under the one xlink prefix, two attributes could become one.
    QTest::newRow("xlink's prefix bound elsewhere")
        << QByteArray(R"(<rect xmlns:xlink="urn:other" xlink:title="mine" )"
                      R"(xmlns:x="http://www.w3.org/1999/xlink" x:title="theirs"/>)")
        << QStringList{R"(xlink:title="theirs")"} << QStringList{"mine"};
    // &amp; and &lt; are written again as entities; the character reference is written as the
    // character itself.
    QTest::newRow("text and its entities")
        << QByteArray("<text>A &amp; B &lt; C &#233;</text>")
        << QStringList{"<text>A &amp; B &lt; C \u00e9</text>"} << QStringList{};
}

void TestPlanImage::svgCleaned() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, dropped);
    // Every source has a DOCTYPE with an entity, and the cleaned text must carry neither.
    const QByteArray source =
        "<!DOCTYPE svg [<!ENTITY e 'x'>]>"
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">)" +
        body + "</svg>";
    // 1 << 20 is an allowance of a mebibyte, far above any row here.
    const SvgClean::Cleaned cleaned = SvgClean::clean(source, 1 << 20);
    QVERIFY2(cleaned.fault == SvgClean::Fault::None, qPrintable(cleaned.detail));
    const QString text = QString::fromUtf8(cleaned.text);
    QVERIFY2(!text.contains("DOCTYPE") && !text.contains("ENTITY"), qPrintable(text));
    for (const QString& k : kept)
        QVERIFY2(text.contains(k), qPrintable(k + " not in " + text));
    for (const QString& d : dropped)
        QVERIFY2(!text.contains(d, Qt::CaseInsensitive), qPrintable(d + " in " + text));
    // The drop count is above 0 exactly when the row expects something dropped.
    QCOMPARE(cleaned.dropped > 0, !dropped.isEmpty());
    // Read again from start to end, the cleaned text must still be well-formed XML.
    QXmlStreamReader again(cleaned.text);
    while (!again.atEnd())
        again.readNext();
    QVERIFY2(!again.hasError(), qPrintable(again.errorString() + " in " + text));
}

void TestPlanImage::svgzUnpackedWithinLimit_data() {
    QTest::addColumn<QByteArray>("packed");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("tooLarge");
    const QByteArray text(300000, 'x');
    // 300000 bytes unpacked against a limit of 300000: allowed, since the limit is inclusive.
    QTest::newRow("to the limit") << gzipped(text) << qint64(300000) << true << false;
    // One byte under the size: refused as too large.
    QTest::newRow("a byte past it") << gzipped(text) << qint64(299999) << false << true;
    // Chopping 20 bytes loses the 8-byte gzip trailer and part of the data: a failure, but not for
    // size.
    QTest::newRow("cut short") << gzipped(text).chopped(20) << qint64(1 << 20) << false << false;
    // Plain text with no gzip header fails too, and not for size.
    QTest::newRow("no gzip") << text << qint64(1 << 20) << false << false;
}

void TestPlanImage::svgzUnpackedWithinLimit() {
    QFETCH(QByteArray, packed);
    QFETCH(qint64, limit);
    QFETCH(bool, ok);
    QFETCH(bool, tooLarge);
    // Both outputs start as the opposite of what is expected, so every path must set them: text is
    // emptied on failure.
    QByteArray text = "left over";
    bool over = !tooLarge;
    QCOMPARE(SvgClean::inflateBounded(packed, limit, &text, &over), ok);
    QCOMPARE(over, tooLarge);
    QCOMPARE(text.size(), ok ? qsizetype(300000) : 0);
    // Even on failure nothing past the limit is kept.
    QVERIFY(text.size() <= limit);
}

void TestPlanImage::messagesInEveryLanguage() {
    // Each fault in each language names the file, fills every pattern, and
    // differs from the other languages.
    const QString file = "/plans/ground %1.pdf";
    // The loop runs from Missing to ReaderTimedOut, each fault between them with all three kinds
    // of file.
    for (int f = int(PlanFault::Missing); f <= int(PlanFault::ReaderTimedOut); ++f) {
        for (const auto kind : {PlanImage::Kind::Raster, PlanImage::Kind::Pdf, PlanImage::Kind::Svg}) {
            const bool pdf = kind == PlanImage::Kind::Pdf;
            PlanImage::Loaded l;
            l.fault = PlanFault(f);
            l.kind = kind;
            // 30001 is past the 20000 a side, which the too-large messages must name with it.
            l.widthPx = 30001;
            l.heightPx = 12;
            l.pdfPages = 4;
            l.pdfPage = 7;
            l.pdfDpi = 300;
            // Per fault and kind, so each language's message must differ from every other's for
            // the same case.
            QStringList seen;
            for (int lang = 0; lang < LanguageCount; ++lang) {
                const QString message = PlanImage::faultMessage(l, file, Language(lang));
                const QString where = QString("fault %1, language %2: %3").arg(f).arg(lang).arg(message);
                QVERIFY2(message.startsWith(file), qPrintable(where));
                // The file name itself holds %1, so it is removed first; any %n left then is an
                // unfilled pattern.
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
    // A default Loaded has no fault and so gives no message.
    QVERIFY(PlanImage::faultMessage(PlanImage::Loaded{}, file, Language::English).isEmpty());
    // Each message, in every language, must be non-empty and use exactly the %n patterns of the
    // English one, sorted so their order may differ.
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
