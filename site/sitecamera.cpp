/*
 * Derives what the mounting, density and recording maths need from one site camera, using the
 * camera's resolution and format to index the Density tables. It combines the results into
 * mounting inputs and recording setups, totals recording for a whole site, and picks an unused
 * name for a new camera.
 */
#include "site/sitecamera.h"

#include <cmath>
#include <unordered_set>

namespace Site {

namespace {

// The camera's resolution value is cast to an index, so it must lie within the Resolutions table.
const Density::Resolution& resolutionOf(const Camera& c) {
    return Density::Resolutions[static_cast<std::size_t>(c.resolution)];
}

} // namespace

double sensorWidthMm(const Camera& c) {
    const auto& r = resolutionOf(c);
    return Density::sensorWidthMm(Density::Formats[static_cast<std::size_t>(c.format)].diagonalMm,
                                  r.aspectWidth, r.aspectHeight);
}

double sensorHeightMm(const Camera& c) {
    const auto& r = resolutionOf(c);
    return Density::sensorHeightMm(Density::Formats[static_cast<std::size_t>(c.format)].diagonalMm,
                                   r.aspectWidth, r.aspectHeight);
}

double focalInUseMm(const Camera& c) {
    return Density::focalInUseMm(c.focalMm, sensorWidthMm(c), c.hfovDeg);
}

// Lens-to-target distance: 8 m along the ground with a 3 m height difference gives sqrt(64 + 9) ≈
// 8.54 m.
double sightDistanceM(const Camera& c) {
    return std::hypot(c.targetGroundM, c.cameraHeightM - c.targetHeightM);
}

Mounting::Camera mountingCamera(const Camera& c) {
    return {resolutionOf(c).width, focalInUseMm(c), sensorWidthMm(c), sensorHeightMm(c)};
}

Mounting::Mount mountOf(const Camera& c) {
    return {c.cameraHeightM, c.targetHeightM, sightDistanceM(c), c.aim, c.tiltDeg};
}

Recording::Setup recordingOf(const Camera& c) {
    Recording::Setup s;
    s.fps = c.fps;
    s.codec = static_cast<Recording::Codec>(c.codec);
    s.smartCodec = c.smartCodec;
    s.scene = static_cast<Recording::Scene>(c.scene);
    s.hoursPerDay = c.hoursPerDay;
    s.recordedPercent = c.recordedPercent;
    s.retentionDays = c.retentionDays;
    s.measuredMbps = c.measuredMbps;
    return s;
}

double pixelsOf(const Camera& c) {
    const auto& r = resolutionOf(c);
    return double(r.width) * double(r.height);
}

Recording::Estimate recordingEstimate(const Camera& c) {
    return Recording::estimate(pixelsOf(c), recordingOf(c));
}

Recording::Totals recordingTotals(const Document& site) {
    Recording::Totals totals;
    for (const Camera& c : site.cameras)
        totals.add(recordingEstimate(c));
    // Runs only after every camera's estimate has been added, with the site's recorder.
    totals.finish(site.recorder);
    return totals;
}

QString uniqueName(const Document& site, const QString& base) {
    std::unordered_set<QString> taken;
    for (const Camera& c : site.cameras)
        taken.insert(c.name);
    if (!taken.contains(base)) return base;
    // "Gate 2" duplicated gives "Gate 3", not "Gate 2 2".
    QString stem = base;
    const qsizetype space = base.lastIndexOf(QLatin1Char(' '));
    bool numbered = false;
    // The name counts as numbered only when the text after its last space parses as an integer,
    // and `space > 0` ignores a leading space.
    if (space > 0) base.mid(space + 1).toInt(&numbered);
    if (numbered) stem = base.left(space);
    // Counts up from 2 until a name is free: with "Gate" and "Gate 2" taken, "Gate" gives "Gate
    // 3".
    for (int n = 2;; ++n) {
        const QString name = stem + QLatin1Char(' ') + QString::number(n);
        if (!taken.contains(name)) return name;
    }
}

} // namespace Site
