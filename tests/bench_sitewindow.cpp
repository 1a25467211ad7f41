// Benchmark (not run by CTest): the site window with a site of 2,000 cameras
// (or the count given): the time to open the file into the window, each
// frame of the schedule scrolled from top to bottom a page at a time, the
// time from a camera's frame rate typed in the panel (one edit through the
// undo stack) to the site's totals painted with the new figures, and the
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
#include <QLabel>
#include <QLineEdit>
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

    // A camera in the middle of the site, its frame rate typed in the panel
    // as a user types it; the clock stops once the totals are painted.
    table->selectRow(count / 2);
    QCoreApplication::processEvents();
    auto* fps = window.findChild<QLineEdit*>(QStringLiteral("TxtFps"));
    auto* totals = window.findChild<QWidget*>(QStringLiteral("PnlSiteTotals"));
    auto* network = window.findChild<QLabel*>(QStringLiteral("LblNetworkTypical"));
    if (!fps || !totals || !network) return 1;
    std::vector<double> edits;
    int unchanged = 0;
    for (int i = 0; i < 101; ++i) {
        const QString before = network->text();
        // Between two rates far enough apart that the sum's shown figure moves.
        const QString typed = i % 2 ? QStringLiteral("30") : QStringLiteral("60");
        clock.restart();
        fps->setText(typed);
        emit fps->textEdited(typed);
        totals->repaint();
        edits.push_back(clock.nsecsElapsed() / 1e6);
        unchanged += network->text() == before ? 1 : 0;
        // The table's and the plan's own repaints, outside the time measured.
        QCoreApplication::processEvents();
    }
    std::sort(edits.begin(), edits.end());
    std::printf(
        "a camera's frame rate typed, to the totals painted: median %.2f ms, slowest %.2f ms over %zu "
        "edits%s\n",
        edits[edits.size() / 2], edits.back(), edits.size(),
        unchanged ? " (SOME LEFT THE TOTALS AS THEY WERE)" : "");
    std::printf("peak memory %.1f MB (%.1f MB before opening)\n", peakKb() / 1024.0, before / 1024.0);
    window.undoStack()->setClean();
    return 0;
}
