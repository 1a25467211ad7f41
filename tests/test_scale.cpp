// Pictures on dense screens, run with QT_SCALE_FACTOR above 1: the layout
// scales as a whole and every picture is drawn from a source of at least the
// screen's density, so none is blown up from fewer pixels.
#include "uitestfixture.h"

#include "winsys/picturebox.h"
#include "winsys/urllabel.h"

#include <QImageReader>
#include <QRadioButton>

namespace {

QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestScale : public UiTest {
    Q_OBJECT

private slots:
    void initTestCase();
    void layoutScalesAsAWhole();
    void everyPictureIsDenseEnough();
    void picturesAreDrawnAtTheirOwnDensity_data();
    void picturesAreDrawnAtTheirOwnDensity();
};

void TestScale::initTestCase() {
    if (qApp->devicePixelRatio() <= 1.0) QSKIP("needs a scale factor above 1 (QT_SCALE_FACTOR)");
}

void TestScale::layoutScalesAsAWhole() {
    TestWindow w;
    const qreal density = w.main->devicePixelRatioF();
    // Positions stay in the design's own pixels; the screen shows each at its density.
    QCOMPARE(w.child<QWidget>("client")->size(), QSize(562, 450));
    QCOMPARE(w.child<QWidget>("imgMonFrame")->geometry(), QRect(176, 112, 231, 216));
    const QImage shown = w.main->grab().toImage();
    QCOMPARE(shown.size(), (QSizeF(w.main->size()) * density).toSize());
}

void TestScale::everyPictureIsDenseEnough() {
    TestWindow w;
    w.child<QRadioButton>("OptCar")->setChecked(true); // its picture is decoded when first wanted
    const qreal density = w.main->devicePixelRatioF();
    for (auto* box : w.main->findChildren<PictureBox*>()) {
        if (box->picture().isNull()) continue;
        QVERIFY2(box->picture().devicePixelRatio() >= density, qPrintable(box->objectName()));
    }
    QVERIFY(w.child<UrlLabel>("URLLabel1")->pixmap().devicePixelRatio() >= density);
    const QPixmap icon = w.main->windowIcon().pixmap(QSize(48, 48), density);
    QVERIFY(icon.width() >= 48 * density);
    // The largest zoom draws the target at its full design size, 800 x 600.
    const QPixmap target = w.child<PictureBox>("ImgObject")->picture();
    QVERIFY(target.width() >= 800 * density && target.height() >= 600 * density);
}

void TestScale::picturesAreDrawnAtTheirOwnDensity_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("file");
    QTest::newRow("arrow, at its own size") << "ImgUp"
                                            << "up@2x.png";
    QTest::newRow("magnifier, at its own size") << "ImgZoomIn"
                                                << "zoomin@2x.png";
    QTest::newRow("monitor, stretched") << "imgMonFrame"
                                        << "monitor@2x.png";
    QTest::newRow("target, stretched") << "ImgObject"
                                       << "man@2x.jpg";
}

void TestScale::picturesAreDrawnAtTheirOwnDensity() {
    QFETCH(QString, control);
    QFETCH(QString, file);
    TestWindow w;
    auto* box = w.child<PictureBox>(qPrintable(control));
    const QSize pixels = (QSizeF(box->size()) * box->devicePixelRatioF()).toSize();
    // Premultiplied, as the picture is held for the screen.
    QImage source = premultiplied(QImageReader(":/pictures/" + file).read());
    QVERIFY(!source.isNull());
    if (source.size() != pixels)
        source = source.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage shown = box->grab().toImage();
    QCOMPARE(shown.size(), pixels);
    // Over the control's own background, so compare where the picture is opaque.
    const QImage want = premultiplied(source);
    const QImage got = premultiplied(shown);
    int differing = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(want.pixel(x, y)) == 255 && want.pixel(x, y) != got.pixel(x, y)) ++differing;
    QCOMPARE(differing, 0);
}

PELLORA_UI_TEST_MAIN(TestScale)
#include "test_scale.moc"
