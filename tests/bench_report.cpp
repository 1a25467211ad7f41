// Benchmark (not run by CTest): the PDF report of a site of 200 cameras and
// 2,000 wall segments over a 6000 x 4000 plan, from the geometry of every
// view to the file written, with the peak memory of the process. Run by
// hand: build-test/bin/bench_report [cameras walls]
#include "sitegenerator.h"

#include "render/planexport.h"

#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    // As the command line makes the report: no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int cameras = argc > 2 ? std::atoi(argv[1]) : 200;
    const int walls = argc > 2 ? std::atoi(argv[2]) : 2000;
    constexpr int Width = 6000, Height = 4000;
    const Site::Document site = generatedPlanSite(cameras, walls, Width, Height);
    const QImage plan = generatedPlanImage(site, Width, Height);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("report.pdf"));
    const long before = peakKb();

    QElapsedTimer clock;
    clock.start();
    const PlanExport::Drawn drawn = PlanExport::drawnOf(site, plan);
    const qint64 geometryNs = clock.nsecsElapsed();
    clock.restart();
    QString error;
    if (!PlanExport::exportReportPdf(site, plan, dir.filePath(QStringLiteral("site.pellora")),
                                     Language::English, true, file, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const qint64 reportNs = clock.nsecsElapsed();

    std::printf("%d cameras, %d walls, plan %dx%d, PDF %lld bytes\n", cameras, walls, Width, Height,
                static_cast<long long>(QFile(file).size()));
    // The report works the geometry out again itself; the first figure shows its share.
    std::printf("geometry alone %.1f ms, report in all %.1f ms\n", geometryNs / 1e6, reportNs / 1e6);
    std::printf("peak memory %.1f MB (%.1f MB with the plan made, before the report)\n", peakKb() / 1024.0,
                before / 1024.0);
    return 0;
}
