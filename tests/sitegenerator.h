// What the site benchmarks share: a generated site (cameras of every
// resolution and format, aimed and tilted, with and without a varifocal and
// a required level, drawn from a fixed seed so every run measures the same
// site) and the process's peak memory.
#pragma once

#include "site/sitecamera.h"

#include <QFile>
#include <QRandomGenerator>

// Peak resident memory in kB, from the kernel's own count.
inline long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline Site::Document generated(int count) {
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
