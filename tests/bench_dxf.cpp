// The reading of a large CAD drawing by the drawing reader process, as an
// import makes it: its layers listed, the walls of one layer taken, and the
// shown layers drawn at 20 pixels a metre. The drawing is made here: about
// 5 MB of ASCII DXF in millimetres, some 100,000 entities of a floor of
// offices 154 × 100 m (walls, door swings, desks placed as blocks, names).
// Not run by the tests. Usage: bench_dxf [runs]
#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVector>

namespace {

struct Writer {
    QByteArray text;
    int entities = 0;
    void pair(int code, const QByteArray& value) { text += QByteArray::number(code) + "\n" + value + "\n"; }
    void pair(int code, double value) { pair(code, QByteArray::number(value, 'f', 1)); }
    void line(const char* layer, double x1, double y1, double x2, double y2) {
        pair(0, "LINE");
        pair(8, layer);
        pair(10, x1);
        pair(20, y1);
        pair(11, x2);
        pair(21, y2);
        ++entities;
    }
};

QByteArray floorOfOffices(int* entities) {
    Writer w;
    w.pair(0, "SECTION");
    w.pair(2, "HEADER");
    w.pair(9, "$INSUNITS");
    w.pair(70, "4");
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION");
    w.pair(2, "BLOCKS");
    w.pair(0, "BLOCK");
    w.pair(8, "0");
    w.pair(2, "Desk");
    w.pair(70, "0");
    w.pair(10, 0.0);
    w.pair(20, 0.0);
    w.line("0", 0, 0, 1600, 0);
    w.line("0", 1600, 0, 1600, 800);
    w.line("0", 1600, 800, 0, 800);
    w.line("0", 0, 800, 0, 0);
    w.pair(0, "CIRCLE");
    w.pair(8, "0");
    w.pair(10, 800.0);
    w.pair(20, 1200.0);
    w.pair(40, 300.0);
    w.pair(0, "ENDBLK");
    w.pair(0, "ENDSEC");
    w.pair(0, "SECTION");
    w.pair(2, "ENTITIES");
    // Rooms of 2.2 × 2 m in a grid 70 rooms by 50, 154 × 100 m: walls in
    // 0.2 m pieces (as many drawings come from other programs), a door
    // swing, a desk placed as a block, shelving and a name.
    for (int i = 0; i < 70; ++i) {
        for (int j = 0; j < 50; ++j) {
            const double x = i * 2200.0, y = j * 2000.0;
            for (int k = 0; k < 10; ++k) {
                w.line("A-WALL", x + k * 220, y, x + (k + 1) * 220, y);
                w.line("A-WALL", x, y + k * 200, x, y + (k + 1) * 200);
            }
            w.pair(0, "ARC");
            w.pair(8, "A-DOOR");
            w.pair(10, x + 200);
            w.pair(20, y);
            w.pair(40, 800.0);
            w.pair(50, 0.0);
            w.pair(51, 90.0);
            ++w.entities;
            w.pair(0, "INSERT");
            w.pair(8, "Furniture");
            w.pair(2, "Desk");
            w.pair(10, x + 300);
            w.pair(20, y + 300);
            w.entities += 5;
            w.line("Furniture", x + 1900, y + 200, x + 1900, y + 1800);
            w.line("Furniture", x + 2100, y + 200, x + 2100, y + 1800);
            w.pair(0, "TEXT");
            w.pair(8, "Names");
            w.pair(10, x + 300);
            w.pair(20, y + 1600);
            w.pair(40, 200.0);
            w.pair(1, "Office " + QByteArray::number(i * 50 + j));
            ++w.entities;
        }
    }
    w.pair(0, "ENDSEC");
    w.pair(0, "EOF");
    *entities = w.entities;
    return w.text;
}

double median(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    int entities = 0;
    const QByteArray bytes = floorOfOffices(&entities);
    const QString path = dir.filePath(QStringLiteral("offices.dxf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 1;
    file.close();
    std::printf("a floor of offices: %.1f MB of DXF, %d entities once blocks are expanded\n",
                bytes.size() / 1e6, entities);
    const QString reader = QCoreApplication::applicationDirPath() + QStringLiteral("/pellora-drawing");
    const QList<QPair<const char*, QStringList>> steps{
        {"layers listed", {"--dxf-info", path}},
        {"walls taken", {"--dxf-walls", path, "-", "A-WALL"}},
        {"drawn at 20 px/m", {"--dxf-render", path, "-", "20", "A-WALL", "A-DOOR", "Furniture", "Names"}},
    };
    double whole = 0;
    for (const auto& [name, arguments] : steps) {
        QVector<double> seconds;
        qint64 out = 0;
        for (int run = 0; run < runs; ++run) {
            QProcess process;
            QElapsedTimer clock;
            clock.start();
            process.start(reader, arguments);
            process.waitForFinished(120000);
            seconds << clock.nsecsElapsed() / 1e9;
            out = process.readAllStandardOutput().size();
            if (process.exitCode() != 0) {
                std::printf("%s: the reader exited with %d\n", name, process.exitCode());
                return 1;
            }
        }
        whole += median(seconds);
        std::printf("  %-18s %6.3f s median of %d (%.1f MB out)\n", name, median(seconds), runs, out / 1e6);
    }
    std::printf("  %-18s %6.3f s\n", "import, all three", whole);
    return 0;
}
