// Benchmarks (not run by CTest): the cost of one calculation, and of one pass
// of a held magnifier in the real window, which decides how smoothly it zooms.
// Run: QT_QPA_PLATFORM=offscreen bin/bench_lens
#include "uitestfixture.h"

#include "core/lenscalc.h"
#include "winsys/application.h"

namespace {

struct NullView : LensView {
    QString last;
    void setResultText(ResultBox, const QString& text) override { last = text; }
    void setOutOfRangeVisible(bool) override {}
    void setPercentVisible(bool) override {}
    void setPercentCaption(const QString& c) override { last = c; }
    bool extendedRangeChecked() const override { return false; }
    bool manSelected() const override { return true; }
    void placeTargetPicture(double, double, int, int) override {}
};

} // namespace

class BenchLens : public QObject {
    Q_OBJECT

private slots:
    void calculation() {
        LensState s;
        s.TargetUnits = 1530;
        s.RefHeightCm = 170;
        s.TargetScreenHeight = 900.0f;
        s.Distance = 40.0f;
        s.SensorHeight = 3.6f;
        s.MetricUnits = true;
        NullView view;
        QBENCHMARK {
            CalculateLens(s, view);
        }
    }

    void zoomPassInWindow() {
        TestWindow w;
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

PELLORA_UI_TEST_MAIN(BenchLens)
#include "bench_lens.moc"
