#include "core/mounting.h"

#include <cmath>
#include <numbers>

namespace Mounting {
namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

bool validHeight(double h) {
    return std::isfinite(h) && h >= 0;
}

} // namespace

Problem check(const Mount& m) {
    if (!validHeight(m.cameraHeight)) return Problem::CameraHeight;
    if (!validHeight(m.targetHeight)) return Problem::TargetHeight;
    if (m.cameraHeight > MaxHeight || m.targetHeight > MaxHeight) return Problem::HeightTooLarge;
    if (m.cameraHeight <= m.targetHeight) return Problem::CameraNotAboveTarget;
    const double drop = m.cameraHeight - m.targetHeight;
    if (!m.aim && !(m.tilt >= 0 && m.tilt <= MaxTilt)) return Problem::Tilt;
    // A line of sight no longer than the drop cannot reach the plane (and aiming along it would
    // need a vertical camera).
    if (!(m.distance > drop) || (m.aim && aimedTilt(drop, m.distance) > MaxTilt))
        return Problem::TargetTooClose;
    return Problem::None;
}

double aimedTilt(double drop, double distance) {
    return degrees(std::asin(drop / distance));
}

double verticalAngle(double sensorHeightMm, double focalMm) {
    return degrees(2.0 * std::atan(sensorHeightMm / (2.0 * focalMm)));
}

double groundDistance(double distance, double drop) {
    return std::sqrt(distance * distance - drop * drop);
}

double nearEdge(double drop, double tilt, double verticalAngle) {
    const double steepest = tilt + verticalAngle / 2.0;
    if (steepest >= 90.0) return 0.0;
    return drop / std::tan(radians(steepest));
}

std::optional<double> farEdge(double drop, double tilt, double verticalAngle) {
    const double shallowest = tilt - verticalAngle / 2.0;
    if (shallowest <= 0.0) return std::nullopt;
    return drop / std::tan(radians(shallowest));
}

double densityAt(const Camera& c, double drop, double tilt, double d) {
    const double t = radians(tilt);
    const double depth = d * std::cos(t) + drop * std::sin(t);
    return c.pixels * c.focalMm / (c.sensorWidthMm * depth);
}

Zone zone(const Camera& c, double drop, double tilt, double verticalAngle, double density) {
    const double t = radians(tilt);
    // Depth along the axis at which the density falls to the level, taken back to the ground.
    const double depth = c.pixels * c.focalMm / (c.sensorWidthMm * density);
    const double end = (depth - drop * std::sin(t)) / std::cos(t);
    const double near = nearEdge(drop, tilt, verticalAngle);
    if (end < near) return {};
    const auto far = farEdge(drop, tilt, verticalAngle);
    Zone z;
    z.met = true;
    z.from = near;
    z.to = end;
    if (far && *far < end) {
        z.to = *far;
        z.cutByFarEdge = true;
    }
    return z;
}

Result solve(const Camera& c, const Mount& m) {
    Result r;
    const double drop = m.cameraHeight - m.targetHeight;
    r.tilt = m.aim ? aimedTilt(drop, m.distance) : m.tilt;
    r.verticalAngle = verticalAngle(c.sensorHeightMm, c.focalMm);
    r.groundDistance = groundDistance(m.distance, drop);
    r.nearEdge = nearEdge(drop, r.tilt, r.verticalAngle);
    r.farEdge = farEdge(drop, r.tilt, r.verticalAngle);
    r.targetInView = r.groundDistance >= r.nearEdge && (!r.farEdge || r.groundDistance <= *r.farEdge);
    return r;
}

} // namespace Mounting
