// Benchmark (not run by CTest): a site of 2,000 cameras read from its file,
// every camera's figures worked out, and the CSV written, with the peak
// memory of the process. Run by hand: build-test/bin/bench_site [cameras]
#include "sitegenerator.h"

#include "site/sitecsv.h"
#include "site/sitefigures.h"
#include "site/sitefile.h"

#include <cstdio>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.pellora"));
    if (SiteFile::saveSite(generated(count), file)) return 1;
    const long before = peakKb();

    QElapsedTimer clock;
    clock.start();
    const SiteFile::ReadResult read = SiteFile::loadSite(file);
    const qint64 readNs = clock.nsecsElapsed();
    if (const auto* error = std::get_if<SiteFile::Error>(&read)) {
        std::fprintf(stderr, "%s\n", qPrintable(SiteFile::errorMessage(*error, Language::English)));
        return 1;
    }
    const Site::Document& site = std::get<Site::Document>(read);
    clock.restart();
    double sum = 0; // kept, so the work is not optimised away
    for (const Site::Camera& c : site.cameras)
        sum += Site::figuresOf(c, LevelSets::en2015()).pxPerMetre.value_or(0);
    const qint64 figuresNs = clock.nsecsElapsed();
    clock.restart();
    const QByteArray csv = SiteCsv::csvOf(site);
    const qint64 csvNs = clock.nsecsElapsed();

    std::printf("%d cameras, file %lld bytes, CSV %lld bytes (check %.1f)\n", count,
                static_cast<long long>(QFile(file).size()), static_cast<long long>(csv.size()), sum);
    std::printf("read %.1f ms, figures %.1f ms, CSV %.1f ms, total %.1f ms\n", readNs / 1e6, figuresNs / 1e6,
                csvNs / 1e6, (readNs + figuresNs + csvNs) / 1e6);
    std::printf("peak memory %.1f MB (%.1f MB before reading)\n", peakKb() / 1024.0, before / 1024.0);
    return 0;
}
