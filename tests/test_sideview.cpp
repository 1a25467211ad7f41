// The side view as pixels: the Identify band lies where the geometry puts it
// on the plane, measured against the pole and the person the picture draws.
#include "tools/viewside.h"

#include "core/density.h"

#include <cmath>
#include <QApplication>
#include <QTest>

namespace {

struct Row {
    int pixels, aspectW, aspectH;
    double diagonal, focal, distance, cameraHeight;
    double identifyFrom, identifyTo; // metres along the ground, worked by hand
};

constexpr int Identify = static_cast<int>(Density::Level::Identify);
constexpr double TargetHeight = 1.6;

SideScene sceneFor(const Row& r, bool metric = true) {
    Mounting::Camera c;
    c.pixels = r.pixels;
    c.focalMm = r.focal;
    c.sensorWidthMm = Density::sensorWidthMm(r.diagonal, r.aspectW, r.aspectH);
    c.sensorHeightMm = Density::sensorHeightMm(r.diagonal, r.aspectW, r.aspectH);
    SideScene s =
        SideSceneFor(c, {r.cameraHeight, TargetHeight, r.distance, true, 0.0}, Density::LevelPxPerMetre);
    s.levelNames = {"Monitor", "Detect", "Observe", "Recognise", "Identify", "Inspect"};
    s.blindZone = "Blind zone";
    s.metric = metric;
    return s;
}

// Mean column of the pixels of exactly this colour, and their extent.
struct Spread {
    int count = 0;
    double sumX = 0;
    int minX = INT_MAX, maxX = INT_MIN;
    double meanX() const { return sumX / count; }
};

Spread spread(const QImage& image, QColor color) {
    Spread s;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color.rgb()) {
                ++s.count;
                s.sumX += x;
                s.minX = std::min(s.minX, x);
                s.maxX = std::max(s.maxX, x);
            }
    return s;
}

// The longest run of the colour on any row: its row and its ends.
struct Run {
    int y = -1, from = 0, to = -1;
};

Run longestRun(const QImage& image, QColor color) {
    Run best;
    for (int y = 0; y < image.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= image.width(); ++x) {
            const bool on = x < image.width() && image.pixel(x, y) == color.rgb();
            if (on && start < 0) start = x;
            if (!on && start >= 0) {
                if (x - 1 - start > best.to - best.from) best = {y, start, x - 1};
                start = -1;
            }
        }
    }
    return best;
}

} // namespace

Q_DECLARE_METATYPE(Row)

class TestSideView : public QObject {
    Q_OBJECT

private slots:
    void identifyBandSpansItsStretch_data();
    void identifyBandSpansItsStretch();
};

void TestSideView::identifyBandSpansItsStretch_data() {
    QTest::addColumn<Row>("row");
    QTest::addColumn<QSize>("size");
    // 1.8-3.7 m and 33.3-49.3 m to a tenth; the figures here carry three decimals.
    const Row wide{1920, 16, 9, 6.46, 2.8, 10.0, 3.0, 1.822, 3.659};
    const Row tele{704, 4, 3, 6.0, 85.0, 40.0, 6.0, 33.294, 49.280};
    QTest::newRow("wide lens, 3 m pole") << wide << QSize(600, 240);
    QTest::newRow("long lens, 6 m pole") << tele << QSize(600, 240);
    QTest::newRow("wide lens, tall picture") << wide << QSize(400, 400);
}

void TestSideView::identifyBandSpansItsStretch() {
    QFETCH(Row, row);
    QFETCH(QSize, size);

    ViewSide view;
    view.resize(size);
    view.setScene(sceneFor(row));
    const QImage image = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), size);

    // The picture's own scale, from the pole to the person standing at the target.
    const Spread pole = spread(image, ViewSide::poleColor());
    const Spread person = spread(image, ViewSide::personColor());
    QVERIFY(pole.count > 0 && person.count > 0);
    const double poleX = pole.meanX();
    const double personX = (person.minX + person.maxX) / 2.0;
    const double drop = row.cameraHeight - TargetHeight;
    const double ground = std::sqrt(row.distance * row.distance - drop * drop);
    const double perMetre = (personX - poleX) / ground;
    QVERIFY(perMetre > 1);

    const Run band = longestRun(image, ViewSide::levelColor(Identify));
    QVERIFY(band.y >= 0);
    const QString where = QStringLiteral("band %1-%2, expected %3-%4")
                              .arg(band.from)
                              .arg(band.to)
                              .arg(poleX + row.identifyFrom * perMetre)
                              .arg(poleX + row.identifyTo * perMetre);
    QVERIFY2(std::abs(band.from - (poleX + row.identifyFrom * perMetre)) <= 2, qPrintable(where));
    QVERIFY2(std::abs(band.to - (poleX + row.identifyTo * perMetre)) <= 2, qPrintable(where));

    // The band lies on the plane: 1.6 m up from the ground at the same scale.
    const QRgb soil = ViewSide::groundColor().rgb();
    int groundTop = image.height() - 1;
    while (groundTop > 0 && image.pixel(1, groundTop) != soil)
        --groundTop;
    while (groundTop > 0 && image.pixel(1, groundTop - 1) == soil)
        --groundTop;
    const int midX = (band.from + band.to) / 2;
    double sumY = 0;
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(midX, y) == ViewSide::levelColor(Identify).rgb()) sumY += y, ++rows;
    QVERIFY(rows > 0);
    const double planeY = groundTop - TargetHeight * perMetre;
    QVERIFY2(std::abs(sumY / rows - planeY) <= 2,
             qPrintable(QStringLiteral("band row %1, plane %2").arg(sumY / rows).arg(planeY)));
}

QTEST_MAIN(TestSideView)
#include "test_sideview.moc"
