// Benchmark (not run by CTest): the site window on a plan of 6000 x 4000
// pixels at 5 cm a pixel, with 200 cameras and 2,000 wall segments (or the
// counts given): the time to open the site file with its drawing into the
// window, each frame of a camera dragged across the plan (the move, its
// view worked out again, the plan repainted), the drop (the coverage's
// areas worked out), and
// the peak memory of the process. Run by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bin/bench_planview [cameras] [segments]
#include "sitegenerator.h"

#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "sitewindow/frmsite.h"
#include "sitewindow/viewplan.h"
#include "winsys/application.h"

#include <algorithm>
#include <cstdio>
#include <QElapsedTimer>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

namespace {

constexpr int PlanWidth = 6000;
constexpr int PlanHeight = 4000;
constexpr double MetresPerPixel = 0.05;

void report(const char* what, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s median %7.2f ms  slowest %7.2f ms  (%zu frames)\n", what, ms[ms.size() / 2], ms.back(),
                ms.size());
}

} // namespace

int main(int argc, char** argv) {
    Application app(argc, argv);
    InstallPlatformDefaults();
    const int cameras = argc > 1 ? std::atoi(argv[1]) : 200;
    const int segments = argc > 2 ? std::atoi(argv[2]) : 2000;
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    const Site::Document site = generatedPlanSite(cameras, segments, PlanWidth, PlanHeight);
    if (!generatedPlanImage(site, PlanWidth, PlanHeight).save(dir.filePath(site.floor().plan->image))) return 1;
    const QString file = dir.filePath(QStringLiteral("bench.pellora"));
    if (SiteFile::saveSite(site, file)) return 1;

    FrmSite window(Language::English, true, nullptr);
    window.resize(1600, 900);
    window.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    if (!window.openFile(file)) return 1;
    window.repaint();
    const double openMs = clock.nsecsElapsed() / 1e6;
    ViewPlan* view = window.planView();
    if (view->planImage().isNull()) return 1;

    // Camera 1 dragged from the plan's left edge to its right, as a mouse
    // sends its moves, at the zoom that shows the whole plan and at 1:1.
    for (double zoom : {0.0, 1.0 / MetresPerPixel}) {
        view->fitPlan();
        if (zoom > 0) view->scale(zoom / view->pixelsPerMetre(), zoom / view->pixelsPerMetre());
        const int gesture = view->newGesture();
        view->beginDrag();
        std::vector<double> frames, moves;
        const double y = window.model()->camera(0).yM;
        for (int step = 0; step <= 120; ++step) {
            clock.restart();
            view->moveCamera(window.document()->idAt(0), {PlanWidth * MetresPerPixel * step / 120.0, y}, gesture);
            moves.push_back(clock.nsecsElapsed() / 1e6);
            if (zoom > 0)
                view->centerOn(
                    view->mapToScene(view->viewportPointOf({PlanWidth * MetresPerPixel * step / 120.0, y})));
            view->viewport()->repaint();
            frames.push_back(clock.nsecsElapsed() / 1e6);
        }
        clock.restart();
        view->endDrag();
        const double dropMs = clock.nsecsElapsed() / 1e6;
        report(zoom > 0 ? "drag frame, plan at 1:1" : "drag frame, whole plan", frames);
        report("  of which the move and its figures", moves);
        std::printf("%-34s %7.2f ms\n", "  the drop: the areas worked out", dropMs);
    }
    std::printf("%-34s %7.1f ms\n", "site opened and drawn", openMs);
    std::printf("%-34s %7ld MB\n", "peak memory", peakKb() / 1024);
    return 0;
}
