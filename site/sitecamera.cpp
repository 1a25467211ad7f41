#include "site/sitecamera.h"

#include <cmath>
#include <unordered_set>

namespace Site {

namespace {

const Density::Resolution& resolutionOf(const Camera& c) {
    return Density::Resolutions[static_cast<std::size_t>(c.resolution)];
}

} // namespace

const char* fieldKey(Field field) {
    switch (field) {
    case Field::Name:
        return "name";
    case Field::Resolution:
        return "resolution";
    case Field::Format:
        return "format";
    case Field::Focal:
        return "focalMm";
    case Field::LensRange:
        return "lensRangeMm";
    case Field::CameraHeight:
        return "cameraHeightM";
    case Field::TargetHeight:
        return "targetHeightM";
    case Field::Aim:
        return "aim";
    case Field::Tilt:
        return "tiltDeg";
    case Field::TargetGround:
        return "targetGroundM";
    case Field::Pan:
        return "panDeg";
    case Field::X:
        return "xM";
    case Field::Y:
        return "yM";
    case Field::RequiredLevel:
        return "requiredLevel";
    }
    return "";
}

std::optional<Field> invalidField(const Camera& c, const LevelSets::LevelSet& set) {
    auto within = [](double value, Bounds b) {
        return std::isfinite(value) && value >= b.low && value <= b.high;
    };
    if (c.name.trimmed().isEmpty() || c.name.size() > MaxNameChars) return Field::Name;
    if (c.resolution < 0 || c.resolution >= static_cast<int>(Density::Resolutions.size()))
        return Field::Resolution;
    if (c.format < 0 || c.format >= static_cast<int>(Density::Formats.size())) return Field::Format;
    if (!within(c.focalMm, FocalBounds)) return Field::Focal;
    if (c.lensRangeMm &&
        (!within(c.lensRangeMm->fromMm, FocalBounds) || !within(c.lensRangeMm->toMm, FocalBounds) ||
         c.lensRangeMm->fromMm > c.lensRangeMm->toMm))
        return Field::LensRange;
    if (!within(c.cameraHeightM, HeightBounds)) return Field::CameraHeight;
    if (!within(c.targetHeightM, HeightBounds)) return Field::TargetHeight;
    if (!c.aim && !within(c.tiltDeg, TiltBounds)) return Field::Tilt;
    if (!within(c.targetGroundM, GroundBounds)) return Field::TargetGround;
    if (!within(c.panDeg, PanBounds)) return Field::Pan;
    if (!within(c.xM, PositionBounds)) return Field::X;
    if (!within(c.yM, PositionBounds)) return Field::Y;
    if (c.requiredLevel && (*c.requiredLevel < 0 || *c.requiredLevel >= static_cast<int>(set.levels.size())))
        return Field::RequiredLevel;
    // The line of sight is what the density window holds to its range.
    const double sight = sightDistanceM(c);
    if (sight < Density::MinDistanceM || sight > Density::MaxDistanceM) return Field::TargetGround;
    if (Mounting::check(mountOf(c)) != Mounting::Problem::None) return Field::TargetGround;
    return std::nullopt;
}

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

double sightDistanceM(const Camera& c) {
    return std::hypot(c.targetGroundM, c.cameraHeightM - c.targetHeightM);
}

Mounting::Camera mountingCamera(const Camera& c) {
    return {resolutionOf(c).width, c.focalMm, sensorWidthMm(c), sensorHeightMm(c)};
}

Mounting::Mount mountOf(const Camera& c) {
    return {c.cameraHeightM, c.targetHeightM, sightDistanceM(c), c.aim, c.tiltDeg};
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
    if (space > 0) base.mid(space + 1).toInt(&numbered);
    if (numbered) stem = base.left(space);
    for (int n = 2;; ++n) {
        const QString name = stem + QLatin1Char(' ') + QString::number(n);
        if (!taken.contains(name)) return name;
    }
}

} // namespace Site
