// CAD drawings made here, group by group, read into layers, paths and texts
// in the drawing's units: the header's unit, blocks expanded as placed,
// arcs within the tolerance, closed polylines, and each bound refused.
#include "drawingreader/dxfdrawing.h"

#include "plan/planlimits.h"

#include <cmath>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A DXF written group by group: each entry is "code", then its value.
struct DxfText {
    QByteArray text;
    DxfText& operator()(int code, const QByteArray& value) {
        text += QByteArray::number(code) + "\r\n" + value + "\r\n";
        return *this;
    }
    DxfText& operator()(int code, double value) { return (*this)(code, QByteArray::number(value, 'g', 12)); }
    DxfText& section(const char* name) { return (*this)(0, "SECTION")(2, name); }
    DxfText& end() { return (*this)(0, "ENDSEC"); }
    DxfText& line(const char* layer, double x1, double y1, double x2, double y2) {
        return (*this)(0, "LINE")(8, layer)(10, x1)(20, y1)(30, 0.0)(11, x2)(21, y2)(31, 0.0);
    }
    DxfText& insert(const char* layer, const char* block, double x, double y, double scale = 1,
                    double angle = 0, int columns = 1, int rows = 1, double step = 0) {
        (*this)(0, "INSERT")(8, layer)(2, block)(10, x)(20, y)(30, 0.0)(41, scale)(42, scale)(50, angle);
        if (columns > 1 || rows > 1)
            (*this)(70, QByteArray::number(columns))(71, QByteArray::number(rows))(44, step)(45, step);
        return *this;
    }
    DxfText& header(int insUnits) {
        return section("HEADER")(9, "$INSUNITS")(70, QByteArray::number(insUnits)).end();
    }
    DxfText& layers(std::initializer_list<std::pair<const char*, int>> list) {
        section("TABLES")(0, "TABLE")(2, "LAYER")(70, QByteArray::number(int(list.size())));
        for (const auto& [name, colour] : list)
            (*this)(0, "LAYER")(2, name)(70, "0")(62, QByteArray::number(colour))(6, "CONTINUOUS");
        return (*this)(0, "ENDTAB").end();
    }
    QByteArray done() { return text + "0\r\nEOF\r\n"; }
};

// A room of 5 × 4 m in `scale` units a metre: walls as a closed polyline,
// a door's swing as a quarter arc of 0.9 m, a desk block placed twice (once
// turned a quarter and doubled), and a label.
QByteArray room(int insUnits, double scale) {
    const double s = scale;
    DxfText d;
    d.header(insUnits).layers({{"A-WALL", 7}, {"Furniture", 3}, {"Notes", 1}});
    d.section("BLOCKS")(0, "BLOCK")(8, "0")(2, "Desk")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0)(3, "Desk");
    d.line("0", 0, 0, 1.2 * s, 0).line("0", 1.2 * s, 0, 1.2 * s, 0.6 * s);
    d(0, "ENDBLK")(8, "0").end();
    d.section("ENTITIES");
    d(0, "LWPOLYLINE")(8, "A-WALL")(90, "4")(70, "1");
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 4.0}, {0.0, 4.0}})
        d(10, x * s)(20, y * s);
    d(0, "ARC")(8, "A-WALL")(10, 1.0 * s)(20, 0.0)(30, 0.0)(40, 0.9 * s)(50, 0.0)(51, 90.0);
    d.insert("Furniture", "Desk", 1 * s, 1 * s);
    d.insert("Furniture", "Desk", 4 * s, 2 * s, 2, 90);
    d(0, "TEXT")(8, "Notes")(10, 2.0 * s)(20, 3.0 * s)(30, 0.0)(40, 0.2 * s)(1, "Office")(50, 0.0);
    return d.end().done();
}

// The reader process, run on a drawing: its exit code and what it printed.
struct Ran {
    int exit = -1;
    QByteArray out;
};
Ran runReader(const QStringList& arguments) {
    QProcess reader;
    reader.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pellora-drawing"), arguments);
    if (!reader.waitForFinished(60000)) return {};
    return {reader.exitCode(), reader.readAllStandardOutput()};
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

class TestDxf : public QObject {
    Q_OBJECT

private slots:
    void roomReadsInItsUnits_data();
    void roomReadsInItsUnits();
    void arcWithinTolerance();
    void boundsRefused_data();
    void boundsRefused();
    void readerGivesLayersWallsAndPicture();
};

void TestDxf::roomReadsInItsUnits_data() {
    QTest::addColumn<int>("insUnits");
    QTest::addColumn<double>("scale"); // drawing units a metre
    QTest::addColumn<int>("unit");
    QTest::newRow("millimetres") << 4 << 1000.0 << int(Dxf::Unit::Millimetre);
    QTest::newRow("metres") << 6 << 1.0 << int(Dxf::Unit::Metre);
    QTest::newRow("feet") << 2 << 1 / 0.3048 << int(Dxf::Unit::Foot);
    QTest::newRow("none given") << 0 << 1000.0 << int(Dxf::Unit::Unknown);
}

void TestDxf::roomReadsInItsUnits() {
    QFETCH(int, insUnits);
    QFETCH(double, scale);
    QFETCH(int, unit);
    const Dxf::Read read = Dxf::read(room(insUnits, scale));
    QCOMPARE(int(read.fault), int(Dxf::Fault::None));
    const Dxf::Drawing& d = read.drawing;
    QCOMPARE(int(d.unit), unit);
    const double m = Dxf::metresPer(d.unit == Dxf::Unit::Unknown ? Dxf::Unit::Millimetre : d.unit);
    QCOMPARE(m * scale, 1.0);
    const auto wall = d.layerIndex("A-WALL"), furniture = d.layerIndex("Furniture"),
               notes = d.layerIndex("Notes");
    QVERIFY(wall && furniture && notes);
    // The wall layer: the room closed, and the door's swing.
    QCOMPARE(d.layers[*wall].entities, 2);
    QCOMPARE(d.layers[*wall].rgb, 0u); // white: drawn black
    QCOMPARE(d.layers[*furniture].rgb, 0x00ff00u);
    const auto onWall = [&](bool closed) {
        for (const Dxf::Path& p : d.paths)
            if (p.layer == *wall && p.closed == closed) return p;
        return Dxf::Path{};
    };
    const Dxf::Path outline = onWall(true);
    QCOMPARE(outline.points.size(), std::size_t(4));
    QVERIFY(distance(outline.points[2] * m, QPointF(5, 4)) < 1e-9);
    const Dxf::Path swing = onWall(false);
    QVERIFY(distance(swing.points.front() * m, QPointF(1.9, 0)) < 1e-9);
    QVERIFY(distance(swing.points.back() * m, QPointF(1, 0.9)) < 1e-9);
    // Both desks on the furniture layer (their lines on layer 0 take the
    // insert's): the first as drawn at (1, 1), the second turned a quarter
    // and twice the size at (4, 2), its 1.2 m edge now 2.4 m up.
    QCOMPARE(d.layers[*furniture].entities, 4);
    std::vector<QPointF> ends;
    for (const Dxf::Path& p : d.paths)
        if (p.layer == *furniture) ends.push_back(p.points.back() * m);
    QCOMPARE(ends.size(), std::size_t(4));
    QVERIFY(distance(ends[0], QPointF(2.2, 1)) < 1e-9);
    QVERIFY(distance(ends[1], QPointF(2.2, 1.6)) < 1e-9);
    QVERIFY(distance(ends[2], QPointF(4, 4.4)) < 1e-9);
    QVERIFY(distance(ends[3], QPointF(2.8, 4.4)) < 1e-9);
    QCOMPARE(d.texts.size(), std::size_t(1));
    QCOMPARE(d.texts[0].text, QStringLiteral("Office"));
    QVERIFY(distance(d.texts[0].at * m, QPointF(2, 3)) < 1e-9);
    QCOMPARE(d.texts[0].height * m, 0.2);
    const QRectF walls = d.bounds({*wall});
    QVERIFY(distance(walls.topLeft() * m, QPointF(0, 0)) < 1e-9);
    QVERIFY(distance(walls.bottomRight() * m, QPointF(5, 4)) < 1e-9);
}

void TestDxf::arcWithinTolerance() {
    // A 10 m circle in millimetres: every piece's middle lies within 5 cm
    // of the circle, and the pieces are few.
    DxfText d;
    d.header(4).section("ENTITIES")(0, "CIRCLE")(8, "A")(10, 0.0)(20, 0.0)(30, 0.0)(40, 10000.0).end();
    const Dxf::Read read = Dxf::read(d.done());
    QCOMPARE(int(read.fault), int(Dxf::Fault::None));
    const Dxf::Path& circle = read.drawing.paths.at(0);
    QVERIFY(circle.closed);
    double worst = 0;
    for (std::size_t i = 0; i < circle.points.size(); ++i) {
        const QPointF a = circle.points[i], b = circle.points[(i + 1) % circle.points.size()];
        QVERIFY(std::abs(std::hypot(a.x(), a.y()) - 10000) < 1e-6);
        const QPointF mid = (a + b) / 2;
        worst = std::max(worst, 10000 - std::hypot(mid.x(), mid.y()));
    }
    QVERIFY2(worst <= 50 && worst > 25, qPrintable(QString::number(worst)));
}

void TestDxf::boundsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("fault");
    QTest::newRow("binary DXF") << QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(100, '\0')
                                << int(Dxf::Fault::Binary);
    QTest::newRow("DWG") << QByteArray("AC1032\0\0\0", 9) << int(Dxf::Fault::Dwg);
    QTest::newRow("text") << QByteArray("a plan, in words") << int(Dxf::Fault::NotDxf);
    QTest::newRow("empty") << QByteArray() << int(Dxf::Fault::NotDxf);
    // Blocks each inserting the next, DEPTH deep, the last drawing a line;
    // and a block inserting itself.
    const auto nested = [](int depth) {
        DxfText d;
        d.section("BLOCKS");
        for (int i = 1; i <= depth; ++i) {
            d(0, "BLOCK")(8, "0")(2, "B" + QByteArray::number(i))(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
            if (i < depth)
                d.insert("0", QByteArray("B" + QByteArray::number(i + 1)).constData(), 1, 0);
            else
                d.line("0", 0, 0, 1, 1);
            d(0, "ENDBLK")(8, "0");
        }
        d.end().section("ENTITIES").insert("0", "B1", 0, 0).end();
        return d.done();
    };
    QTest::newRow("blocks nine deep") << nested(9) << int(Dxf::Fault::TooDeep);
    QTest::newRow("blocks eight deep") << nested(8) << int(Dxf::Fault::None);
    DxfText itself;
    itself.section("BLOCKS")(0, "BLOCK")(8, "0")(2, "Loop")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
    itself.insert("0", "Loop", 1, 1)(0, "ENDBLK")(8, "0").end();
    itself.section("ENTITIES").insert("0", "Loop", 0, 0).end();
    QTest::newRow("a block inserting itself") << itself.done() << int(Dxf::Fault::TooDeep);
    // One line placed 1001 × 1000 times: a million and a thousand entities.
    const auto grid = [](int columns) {
        DxfText d;
        d.section("BLOCKS")(0, "BLOCK")(8, "0")(2, "Post")(70, "0")(10, 0.0)(20, 0.0)(30, 0.0);
        d.line("0", 0, 0, 1, 0)(0, "ENDBLK")(8, "0").end();
        d.section("ENTITIES").insert("0", "Post", 0, 0, 1, 0, columns, 1000, 2).end();
        return d.done();
    };
    QTest::newRow("a million entities and more") << grid(1001) << int(Dxf::Fault::TooManyEntities);
}

void TestDxf::boundsRefused() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, fault);
    const Dxf::Read read = Dxf::read(bytes);
    QCOMPARE(int(read.fault), fault);
    if (fault != int(Dxf::Fault::None)) QVERIFY(read.drawing.paths.empty() && read.drawing.layers.empty());
}

void TestDxf::readerGivesLayersWallsAndPicture() {
    // In feet: two walls, 10 by 5 ft, on a red layer named with a space and
    // an accent; a desk on a green one.
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName()
                                                                                    : QString();
    };
    const auto drawing = [](int insUnits) {
        DxfText d;
        if (insUnits) d.header(insUnits);
        d.layers({{"Mur extérieur", 1}, {"Desk", 3}}).section("ENTITIES");
        d.line("Mur extérieur", 0, 0, 10, 0).line("Mur extérieur", 10, 0, 10, 5).line("Desk", 2, 2, 4, 2);
        return d.end().done();
    };
    const QString feet = write("feet.dxf", drawing(2));
    const QString none = write("none.dxf", drawing(0));
    const QString wall = QString::fromLatin1(QStringLiteral("Mur extérieur").toUtf8().toPercentEncoding());
    QCOMPARE(runReader({"--dxf-info", feet}).out,
             "dxf ft\nlayer 2 ff0000 0 0 10 5 " + wall.toLatin1() + "\nlayer 1 00ff00 2 2 4 2 Desk\n");
    QCOMPARE(runReader({"--dxf-info", none}).out.left(9), QByteArray("dxf none\n"));
    // The walls in metres; a drawing with no unit needs one given.
    QCOMPARE(runReader({"--dxf-walls", feet, "-", wall}).out,
             QByteArray("0 0 3.048 0\n3.048 0 3.048 1.524\n"));
    QCOMPARE(runReader({"--dxf-walls", none, "-", wall}).exit, PlanImage::ReaderExit::NoUnit);
    QCOMPARE(runReader({"--dxf-walls", none, "mm", wall}).out, QByteArray("0 0 0.01 0\n0.01 0 0.01 0.005\n"));
    // 3.048 × 1.524 m at 20 pixels a metre: the lower wall on row 1.524 × 20.
    const Ran picture = runReader({"--dxf-render", feet, "-", "20", wall});
    QCOMPARE(picture.exit, PlanImage::ReaderExit::Done);
    const QImage image = QImage::fromData(picture.out, "PNG");
    QCOMPARE(image.size(), QSize(61, 31));
    const QColor onWall = image.pixelColor(30, 30), off = image.pixelColor(30, 15);
    QVERIFY2(onWall.red() > 200 && onWall.green() < 120, qPrintable(onWall.name()));
    QCOMPARE(off, QColor(Qt::white));
    // What dxflib does not read is refused with what to do about it.
    QCOMPARE(runReader({"--dxf-info", write("x.dwg", "AC1032\0\0")}).exit, PlanImage::ReaderExit::BinaryCad);
    QCOMPARE(runReader({"--dxf-render", feet, "yd", "20", wall}).exit, PlanImage::ReaderExit::Usage);
}

QTEST_GUILESS_MAIN(TestDxf)
#include "test_dxf.moc"
