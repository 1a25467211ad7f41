// A small site whose recording figures are worked out by hand, for the tests
// of what the report, the command line and the CSV say about them.
//
// On a recorder of 1 TB disks in RAID 6, filled to 90 %:
//   Gate: 1920 × 1080, H.264, 25 fps, typical scene, 24 h at 100 %, kept 30 days:
//     the model's reference, 3.00 Mb/s, 1.50–6.00; 3 × 0.45 × 24 = 32.4 GB a day;
//     × 30 = 972 GB, 486–1944 (0.49–1.94 TB).
//   Yard: 1920 × 1080, H.265 with a smart codec, 25 fps, complex, 12 h at 50 %,
//     kept 14 days: 3 × 0.7 × 0.5 × 2 = 2.10 Mb/s, 1.05–4.20;
//     2.1 × 0.45 × 12 × 0.5 = 5.67 GB a day; × 14 = 79.38 GB (0.04–0.16 TB).
//   Dock: 2560 × 1440, MJPEG, measured at 4 Mb/s, 24 h at 100 %, kept 30 days:
//     4.00 Mb/s throughout; 43.2 GB a day; 1296 GB.
// Totals: 6.55, 9.10 and 14.20 Mb/s; 62.235, 81.27 and 119.34 GB a day;
//   1821.69, 2347.38 and 3398.76 GB kept, 1.82, 2.35 and 3.40 TB, or
//   1.66, 2.13 and 3.09 TiB (× 10¹² / 2⁴⁰). A disk holds 0.9 TB: 2.35 TB
//   takes 3 disks' worth and 3.40 TB 4, and RAID 6 two more: 5 and 6 disks.
#pragma once

#include "site/sitecamera.h"

inline Site::Document recordingSite() {
    Site::Document site;
    site.name = QStringLiteral("Depot");
    site.recorder = {1.0, Recording::Raid::Raid6, 90.0};
    const auto camera = [](const QString& name, double x) {
        Site::Camera c;
        c.name = name;
        c.xM = x;
        c.fps = 25;
        return c;
    };
    Site::Camera gate = camera(QStringLiteral("Gate"), 0);
    Site::Camera yard = camera(QStringLiteral("Yard"), 10);
    yard.codec = int(Recording::Codec::H265);
    yard.smartCodec = true;
    yard.scene = int(Recording::Scene::Complex);
    yard.hoursPerDay = 12;
    yard.recordedPercent = 50;
    yard.retentionDays = 14;
    Site::Camera dock = camera(QStringLiteral("Dock"), 20);
    dock.resolution = 5; // 2560 × 1440: a measured bitrate owes nothing to it
    dock.codec = int(Recording::Codec::Mjpeg);
    dock.measuredMbps = 4.0;
    site.cameras = {gate, yard, dock};
    return site;
}
