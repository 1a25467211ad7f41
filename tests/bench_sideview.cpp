// Benchmark (not run by CTest): one paint of the side view at its usual size,
// which the held buttons of the main window repeat while the pixel-density
// window follows them. Instruction counts are steadier than the clock on a
// busy machine: QT_QPA_PLATFORM=offscreen build-test/bin/bench_sideview -callgrind
#include "tools/viewside.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

class BenchSideView : public QObject {
    Q_OBJECT

private slots:
    void paint_data() {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("cameraHeight");
        QTest::newRow("3 m pole, target at 10 m") << 10.0 << 3.0;
        QTest::newRow("6 m pole, target at 40 m") << 40.0 << 6.0;
    }

    void paint() {
        QFETCH(double, distance);
        QFETCH(double, cameraHeight);
        // 1920 x 1080 on 1/2.8" behind 2.8 mm.
        const Mounting::Camera camera{1920, 2.8, Density::sensorWidthMm(6.46, 16, 9),
                                      Density::sensorHeightMm(6.46, 16, 9)};
        SideScene scene = SideSceneFor(camera, {cameraHeight, 1.6, distance, true, 0.0}, LevelSets::en2015());
        scene.levelNames = {"Monitor", "Detect", "Observe", "Recognise", "Identify", "Inspect"};
        scene.blindZone = "Blind zone";
        ViewSide view;
        view.resize(view.sizeHint());
        view.setScene(scene);
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QBENCHMARK {
            QPainter painter(&image);
            view.render(&painter);
        }
    }
};

QTEST_MAIN(BenchSideView)
#include "bench_sideview.moc"
