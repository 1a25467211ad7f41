// Benchmark (not run by CTest): the site window with a site of 2,000 cameras
// (or the count given): the time to open the file into the window, each
// frame of the schedule scrolled from top to bottom a page at a time, and the
// peak memory of the process. Run by hand:
//   QT_QPA_PLATFORM=offscreen build-test/bin/bench_sitewindow [cameras]
#include "sitegenerator.h"

#include "site/sitefile.h"
#include "site/sitemodel.h"
#include "sitewindow/frmsite.h"
#include "winsys/application.h"

#include <algorithm>
#include <cstdio>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QUndoStack>

int main(int argc, char** argv) {
    Application app(argc, argv);
    InstallPlatformDefaults();
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    const QString file = dir.filePath(QStringLiteral("bench.pellora"));
    if (SiteFile::saveSite(generated(count), file)) return 1;

    FrmSite window(Language::English, true, nullptr);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    const long before = peakKb();
    QElapsedTimer clock;
    clock.start();
    if (!window.openFile(file)) return 1;
    window.repaint();
    const double openMs = clock.nsecsElapsed() / 1e6;

    auto* table = window.findChild<QTableView*>(QStringLiteral("TblCameras"));
    QScrollBar* bar = table->verticalScrollBar();
    std::vector<double> frames;
    for (int value = 0; value <= bar->maximum(); value += bar->pageStep()) {
        clock.restart();
        bar->setValue(value);
        table->viewport()->repaint();
        frames.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(frames.begin(), frames.end());
    std::printf("%d cameras: opened and shown in %.1f ms\n", count, openMs);
    std::printf("scrolled %zu pages: median frame %.2f ms, slowest %.2f ms\n", frames.size(),
                frames[frames.size() / 2], frames.back());
    std::printf("peak memory %.1f MB (%.1f MB before opening)\n", peakKb() / 1024.0, before / 1024.0);
    window.undoStack()->setClean();
    return 0;
}
