// Benchmark (not run by CTest): a site of 2,000 cameras read from its file,
// every camera's figures worked out, and the CSV written, with the peak
// memory of the process. Run by hand: build-test/bin/bench_site [cameras]
#include "site/sitecsv.h"
#include "site/sitefigures.h"
#include "site/sitefile.h"

#include <cstdio>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Peak resident memory, from the kernel's own count.
long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

Site::Document generated(int count) {
    QRandomGenerator rng(2026);
    const auto draw = [&rng](double low, double high) { return low + (high - low) * rng.generateDouble(); };
    Site::Document site;
    site.name = QStringLiteral("Generated site");
    site.extra[QStringLiteral("drawing")] = QStringLiteral("plan.pdf");
    for (int i = 0; i < count; ++i) {
        Site::Camera c;
        c.name = QStringLiteral("Camera %1, block %2").arg(i + 1).arg(i / 50);
        c.resolution = rng.bounded(static_cast<int>(Density::Resolutions.size()));
        c.format = rng.bounded(static_cast<int>(Density::Formats.size()));
        c.focalMm = draw(2.8, 50);
        if (i % 2) c.lensRangeMm = Lenses::VarifocalMm[static_cast<std::size_t>(i % 5)];
        c.cameraHeightM = draw(2, 12);
        c.targetHeightM = draw(0, 1.8);
        c.aim = i % 3 != 0;
        c.tiltDeg = draw(-10, 60);
        c.targetGroundM = draw(1, 80);
        c.panDeg = draw(-180, 180);
        c.xM = draw(0, 500);
        c.yM = draw(0, 300);
        if (i % 4) c.requiredLevel = rng.bounded(Density::LevelCount);
        site.cameras.push_back(c);
    }
    return site;
}

} // namespace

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
