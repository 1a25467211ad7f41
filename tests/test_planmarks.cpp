// The cameras' marks on a plan: where the names go, and how large the marks
// are drawn on each kind of device.
#include "render/planmarks.h"
#include "render/planpainter.h"

#include <cmath>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

using PlanMarks::Camera;
using PlanMarks::Placed;
using PlanMarks::Style;

// Whether a box reaches into a disc.
bool touches(const QRectF& box, QPointF centre, double radius) {
    const double dx = centre.x() - std::clamp(centre.x(), box.left(), box.right());
    const double dy = centre.y() - std::clamp(centre.y(), box.top(), box.bottom());
    return dx * dx + dy * dy < radius * radius;
}

Camera camera(QPointF at, double panDeg, double targetPx, const QString& name, const Style& style) {
    const double a = panDeg * M_PI / 180;
    const QPointF along(std::cos(a), -std::sin(a));
    return {at, at + along * targetPx, along, PlanMarks::labelSize(name, style)};
}

// Every name inside the bounds, over no other name, symbol or diamond.
QString faultOf(const std::vector<Camera>& cameras, const std::vector<Placed>& placed, const Style& style,
                const QRectF& bounds) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const QRectF& box = placed[i].box;
        if (!bounds.contains(box)) return QStringLiteral("name %1 leaves the plan").arg(i + 1);
        for (std::size_t j = 0; j < cameras.size(); ++j) {
            if (touches(box, cameras[j].at, style.symbolRadius))
                return QStringLiteral("name %1 covers symbol %2").arg(i + 1).arg(j + 1);
            if (touches(box, cameras[j].target, style.handleRadius * 0.7))
                return QStringLiteral("name %1 covers diamond %2").arg(i + 1).arg(j + 1);
            if (j != i && box.intersects(placed[j].box))
                return QStringLiteral("name %1 covers name %2").arg(i + 1).arg(j + 1);
        }
    }
    return {};
}

// The extent of what is not white around a point, in pixels.
QRect inkAround(const QImage& image, QPoint centre, int reach) {
    QRect ink;
    for (int y = std::max(0, centre.y() - reach); y <= std::min(image.height() - 1, centre.y() + reach); ++y)
        for (int x = std::max(0, centre.x() - reach); x <= std::min(image.width() - 1, centre.x() + reach); ++x)
            if (qGray(image.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

class TestPlanMarks : public QObject {
    Q_OBJECT

private slots:
    void twentyCamerasInASmallRoom();
    void namesFindTheirPlace_data();
    void namesFindTheirPlace();
    void marksAreSizedForTheDevice_data();
    void marksAreSizedForTheDevice();
};

void TestPlanMarks::twentyCamerasInASmallRoom() {
    // A 10 x 10 m room at 50 px a metre, twenty cameras two metres apart
    // aiming every way at targets 2.5 m off, kept in the room.
    const Style style;
    const double k = 50;
    const QRectF room(0, 0, 10 * k, 10 * k);
    std::vector<Camera> cameras;
    for (int i = 0; i < 20; ++i) {
        const QPointF at((1 + 2 * (i % 5)) * k, (1.2 + 2.4 * (i / 5)) * k);
        const double pan = (i * 137) % 360;
        Camera c = camera(at, pan, 2.5 * k, QStringLiteral("Camera %1").arg(i + 1), style);
        c.target = QPointF(std::clamp(c.target.x(), 0.3 * k, 9.7 * k), std::clamp(c.target.y(), 0.3 * k, 9.7 * k));
        cameras.push_back(c);
    }
    const std::vector<Placed> placed = PlanMarks::placeLabels(cameras, style, room);
    QCOMPARE(placed.size(), cameras.size());
    const QString fault = faultOf(cameras, placed, style, room);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    for (const Placed& p : placed)
        QVERIFY(p.clear);
}

void TestPlanMarks::namesFindTheirPlace_data() {
    QTest::addColumn<std::vector<Camera>>("cameras");
    QTest::addColumn<std::vector<QLineF>>("walls");
    QTest::addColumn<QString>("expect"); // of the first camera's name: west, east, inside, leader, clear of wall
    const Style style;
    const QString name = QStringLiteral("Entrance hall");
    // Looking east: the name goes behind it, to the west.
    QTest::newRow("away from the view") << std::vector<Camera>{camera({300, 300}, 0, 100, name, style)}
                                        << std::vector<QLineF>{} << QStringLiteral("west");
    QTest::newRow("kept inside at the plan's edge")
        << std::vector<Camera>{camera({15, 300}, 180, 100, name, style)} << std::vector<QLineF>{}
        << QStringLiteral("inside");
    // A wall just behind it: the name goes elsewhere rather than across it.
    QTest::newRow("clear of a wall") << std::vector<Camera>{camera({300, 300}, 0, 100, name, style)}
                                     << std::vector<QLineF>{QLineF(270, 200, 270, 400)}
                                     << QStringLiteral("clear of wall");
    // Ringed by eight cameras close by: the name stands away on a leader.
    std::vector<Camera> ringed{camera({300, 300}, 90, 60, name, style)};
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        ringed.push_back(camera(QPointF(300, 300) + QPointF(std::cos(a), std::sin(a)) * 34, 90, 60,
                                QStringLiteral("C%1").arg(i), style));
    }
    QTest::newRow("crowded: a leader") << ringed << std::vector<QLineF>{} << QStringLiteral("leader");
}

void TestPlanMarks::namesFindTheirPlace() {
    QFETCH(std::vector<Camera>, cameras);
    QFETCH(std::vector<QLineF>, walls);
    QFETCH(QString, expect);
    const Style style;
    const QRectF plan(0, 0, 600, 600);
    const std::vector<Placed> placed = PlanMarks::placeLabels(cameras, style, plan, walls);
    const QRectF box = placed.front().box;
    const QPointF at = cameras.front().at;
    QVERIFY(plan.contains(box));
    if (expect == QLatin1String("west")) QVERIFY(box.right() < at.x());
    if (expect == QLatin1String("inside")) QVERIFY(box.left() >= 0);
    if (expect == QLatin1String("clear of wall")) {
        QVERIFY(!QRectF(box).intersects(QRectF(269, 200, 2, 200)));
        QVERIFY(!placed.front().leader);
    }
    if (expect == QLatin1String("leader")) QVERIFY(placed.front().leader);
    const QString fault = faultOf(cameras, placed, style, plan);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestPlanMarks::marksAreSizedForTheDevice_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("leastPx"); // the symbol across, at the least
    QTest::newRow("PNG: 14 px") << 96 << 14.0;
    QTest::newRow("paper at 300 dpi: 3 mm") << 300 << 3 * 300 / 25.4;
    QTest::newRow("paper at 600 dpi: 3 mm") << 600 << 3 * 600 / 25.4;
}

void TestPlanMarks::marksAreSizedForTheDevice() {
    QFETCH(int, dpi);
    QFETCH(double, leastPx);
    QImage image(600, 600, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    Site::Camera c;
    c.name = QString();
    c.xM = 0;
    c.yM = 0;
    c.panDeg = 0;
    c.targetGroundM = 100; // its diamond far off the picture
    QPainter painter(&image);
    const QTransform transform(1, 0, 0, -1, 300, 300);
    PlanPainter::paintCamera(painter, c, transform, QString(), false);
    painter.end();
    // The aim line runs east: look at the disc's height, across it.
    const QRect ink = inkAround(image, QPoint(300, 300), 80);
    QVERIFY2(ink.height() >= leastPx, qPrintable(QStringLiteral("%1 px").arg(ink.height())));
    QVERIFY(ink.height() < 3 * leastPx);
}

QTEST_MAIN(TestPlanMarks)
#include "test_planmarks.moc"
