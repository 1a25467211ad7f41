// What the site benchmarks share: a generated site (cameras of every
// resolution and format, aimed and tilted, with and without a varifocal and
// a required level, drawn from a fixed seed so every run measures the same
// site) and the process's peak memory.
#pragma once

#include "site/sitecamera.h"

#include <algorithm>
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

// The report's benchmark site: `count` cameras of generated() spread over a
// plan of width x height pixels at 5 cm a pixel, with `walls` straight wall
// segments on it (short runs along the axes, as rooms' walls mostly are),
// from a fixed seed of its own.
inline Site::Document generatedPlanSite(int count, int walls, int width, int height) {
    Site::Document site = generated(count);
    site.name = QStringLiteral("Generated plan site");
    const double mpp = 0.05;
    Site::Plan plan;
    plan.image = QStringLiteral("plan.png");
    plan.metresPerPixel = mpp;
    plan.originYPx = height;
    site.floor().plan = plan;
    const double w = width * mpp, h = height * mpp;
    QRandomGenerator rng(2027);
    const auto draw = [&rng](double low, double high) { return low + (high - low) * rng.generateDouble(); };
    for (Site::Camera& c : site.cameras) {
        c.xM = draw(0, w);
        c.yM = draw(0, h);
    }
    for (int i = 0; i < walls; ++i) {
        const Site::PointM a{draw(0, w), draw(0, h)};
        const double length = draw(1, 12);
        const Site::PointM b = i % 2 ? Site::PointM{std::min(w, a.x + length), a.y}
                                     : Site::PointM{a.x, std::min(h, a.y + length)};
        site.floor().walls.push_back({a, b});
    }
    return site;
}

#if defined(QT_GUI_LIB)
#include <QImage>
#include <QPainter>

// The drawing under such a site: white, its walls in grey, at the plan's pixels.
inline QImage generatedPlanImage(const Site::Document& site, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 4));
    for (const Site::Wall& wall : site.floor().walls)
        for (std::size_t i = 0; i + 1 < wall.size(); ++i) {
            const Site::PointM a = Site::pixelOfMetres(*site.floor().plan, wall[i]);
            const Site::PointM b = Site::pixelOfMetres(*site.floor().plan, wall[i + 1]);
            painter.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
        }
    return image;
}
#endif
