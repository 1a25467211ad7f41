// Benchmarks (not run by CTest): what the pixel-density window adds to the
// main window. The calculation itself, and one pass of a held magnifier with
// and without the tool window following it, which decides whether the tool
// window slows the held buttons down.
// Run: QT_QPA_PLATFORM=offscreen build-test/bin/bench_density
#include "uitestfixture.h"

#include "core/density.h"
#include "core/lenscalc.h"
#include "tools/frmdensity.h"
#include "ui/toolwindows.h"
#include "winsys/application.h"

class BenchDensity : public QObject {
    Q_OBJECT

private slots:
    void calculation() {
        double focal = 85.0;
        double sum = 0;
        QBENCHMARK {
            focal = focal < 3000.0 ? focal * 1.001 : 2.8;
            sum += Density::calculate(1920, 5.63, focal, 40.0).pxPerMetre;
        }
        QVERIFY(sum > 0);
    }

    void zoomPass_data() {
        QTest::addColumn<bool>("toolOpen");
        QTest::newRow("main window alone") << false;
        QTest::newRow("with the tool window following") << true;
    }

    void zoomPass() {
        QFETCH(bool, toolOpen);
        TestWindow w;
        auto* tools = new ToolWindows(*w.main);
        if (toolOpen) QVERIFY(QTest::qWaitForWindowExposed(tools->openDensity()));
        QVERIFY(QTest::qWaitForWindowExposed(w.main.get()));
        float height = 900.0f;
        QBENCHMARK {
            // One pass as the held magnifier makes it: step, recalculate, yield.
            height += height / 4500.0f;
            if (height > 3000.0f) height = 900.0f;
            w.state.TargetScreenHeight = height;
            CalculateLens(w.state, *w.main);
            Yield();
        }
    }
};

PELLORA_UI_TEST_MAIN(BenchDensity)
#include "bench_density.moc"
