// Benchmarks (not run by CTest): what the pixel-density window adds to the
// main window. The calculation itself, and one pass of a held magnifier
// without the tool window, with it following, not following and hidden,
// which decides whether the tool window slows the held buttons down.
// Run: QT_QPA_PLATFORM=offscreen build-test/bin/bench_density
#include "uitestfixture.h"

#include "core/density.h"
#include "core/lenscalc.h"
#include "tools/frmdensity.h"
#include "ui/toolwindows.h"
#include "winsys/application.h"

#include <QCheckBox>

namespace {
enum Tool { NoTool, Following, NotFollowing, Hidden };
}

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
        QTest::addColumn<int>("tool");
        QTest::newRow("main window alone") << int(NoTool);
        QTest::newRow("with the tool window following") << int(Following);
        QTest::newRow("with the tool window not following") << int(NotFollowing);
        QTest::newRow("with the tool window hidden") << int(Hidden);
    }

    void zoomPass() {
        QFETCH(int, tool);
        TestWindow w;
        auto* tools = new ToolWindows(*w.main);
        if (tool != NoTool) {
            FrmDensity* density = tools->openDensity();
            QVERIFY(QTest::qWaitForWindowExposed(density));
            if (tool == NotFollowing) density->findChild<QCheckBox*>("ChkFollow")->setChecked(false);
            if (tool == Hidden) density->hide();
        }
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
