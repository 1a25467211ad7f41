#include "core/mounting.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace Mounting {
namespace {

// Relative slack for rounding noise when a density is held against a level,
// or a point against an edge.
constexpr double Tolerance = 1e-9;
// Below this the axis is taken as vertical: every point of the plane then
// lies at the same depth.
constexpr double VerticalCosine = 1e-12;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

bool validHeight(double h) {
    return std::isfinite(h) && h >= 0;
}

// Pixels per metre times metres of depth: the density at depth z is this over z.
double densityDepthProduct(const Camera& c) {
    return c.pixels * c.focalMm / c.sensorWidthMm;
}

// Where a ray `angle` degrees below the horizontal meets the plane `drop` below the lens.
double meets(double drop, double angle) {
    return drop / std::tan(radians(angle));
}

} // namespace

Problem check(const Mount& m) {
    if (!validHeight(m.cameraHeight)) return Problem::CameraHeight;
    if (!validHeight(m.targetHeight)) return Problem::TargetHeight;
    if (m.cameraHeight > MaxHeight || m.targetHeight > MaxHeight) return Problem::HeightTooLarge;
    if (!m.aim && !(m.tilt >= -MaxTilt && m.tilt <= MaxTilt)) return Problem::Tilt;
    // A line of sight shorter than the height between camera and plane cannot reach the plane.
    const double rise = std::fabs(m.cameraHeight - m.targetHeight);
    if (!(m.distance >= rise * (1 - Tolerance))) return Problem::TargetTooClose;
    return Problem::None;
}

double aimedTilt(double drop, double ground) {
    return degrees(std::atan2(drop, ground));
}

double verticalAngle(double sensorHeightMm, double focalMm) {
    return degrees(2.0 * std::atan(sensorHeightMm / (2.0 * focalMm)));
}

double groundDistance(double distance, double drop) {
    return std::sqrt(std::max(0.0, distance * distance - drop * drop));
}

double depthAt(double drop, double tilt, double d) {
    const double t = radians(tilt);
    return d * std::cos(t) + drop * std::sin(t);
}

std::optional<double> densityAt(const Camera& c, double drop, double tilt, double d) {
    const double depth = depthAt(drop, tilt, d);
    if (!(depth > 0)) return std::nullopt;
    return densityDepthProduct(c) / depth;
}

Coverage coverage(double drop, double tilt, double verticalAngle) {
    const double lower = tilt - verticalAngle / 2; // the shallowest ray, degrees below the horizontal
    const double upper = tilt + verticalAngle / 2; // the steepest
    Coverage v;
    if (drop > 0) {
        // Rays between the horizontal and the vertical meet the plane; past the vertical they look back.
        const double steepest = std::min(upper, 90.0);
        if (steepest <= 0) return v;
        v.inView = true;
        v.nearEdge = steepest >= 90.0 ? 0.0 : meets(drop, steepest);
        if (lower > 0) v.farEdge = meets(drop, lower);
    } else if (drop < 0) {
        // Looking up at a plane above: the same, mirrored.
        const double steepest = std::max(lower, -90.0);
        if (steepest >= 0) return v;
        v.inView = true;
        v.nearEdge = steepest <= -90.0 ? 0.0 : meets(drop, steepest);
        if (upper < 0) v.farEdge = meets(drop, upper);
    } else {
        // The plane passes through the lens: seen edge-on, all of it or none.
        v.inView = lower <= 0 && upper >= 0;
    }
    return v;
}

std::optional<int> highestLevel(const std::vector<double>& levelDensities, double density) {
    std::optional<int> met;
    for (std::size_t i = 0; i < levelDensities.size(); ++i)
        if (density >= levelDensities[i] * (1.0 - Tolerance)) met = static_cast<int>(i);
    return met;
}

Result solve(const Camera& c, const Mount& m, const std::vector<double>& levelDensities) {
    Result r;
    const double drop = m.cameraHeight - m.targetHeight;
    r.sightDistance = m.distance;
    r.groundDistance = groundDistance(m.distance, drop);
    r.tilt = m.aim ? aimedTilt(drop, r.groundDistance) : m.tilt;
    r.verticalAngle = verticalAngle(c.sensorHeightMm, c.focalMm);
    r.view = coverage(drop, r.tilt, r.verticalAngle);
    const double slack = Tolerance * std::max(1.0, m.distance);
    r.targetInView = r.view.inView && r.groundDistance >= r.view.nearEdge - slack &&
                     (!r.view.farEdge || r.groundDistance <= *r.view.farEdge + slack);

    const double product = densityDepthProduct(c);
    const double depth = depthAt(drop, r.tilt, r.groundDistance);
    if (depth > Tolerance * m.distance) {
        r.depth = depth;
        r.pxPerMetre = product / depth;
        r.fieldWidth = depth * c.sensorWidthMm / c.focalMm;
        r.level = highestLevel(levelDensities, *r.pxPerMetre);
    }

    const double t = radians(r.tilt);
    const double cosine = std::cos(t);
    const bool vertical = cosine < VerticalCosine;
    // With the axis vertical every point of the plane lies at this depth.
    const double flatDepth = drop * std::sin(t);
    for (const double density : levelDensities) {
        LevelReach reach;
        reach.pxPerMetre = density;
        const double levelDepth = product / density * (1 + Tolerance);
        if (r.depth) reach.focalNeededMm = density * c.sensorWidthMm * *r.depth / c.pixels;

        // Ground distance up to which the density holds at the tilt in use.
        double groundTo = -1;
        if (vertical)
            groundTo =
                flatDepth > 0 && flatDepth <= levelDepth ? std::numeric_limits<double>::infinity() : -1;
        else
            groundTo = (levelDepth - flatDepth) / cosine;

        if (m.aim) {
            // Aimed, a target is always on the axis: its depth is its line of sight.
            if (levelDepth >= std::fabs(drop)) reach.sightTo = product / density;
        } else if (groundTo >= 0) {
            reach.sightTo = std::isinf(groundTo) ? groundTo : std::hypot(groundTo, drop);
        }

        if (r.view.inView && groundTo >= r.view.nearEdge) {
            Zone& z = reach.zone;
            z.met = true;
            z.from = r.view.nearEdge;
            z.to = groundTo;
            if (r.view.farEdge && *r.view.farEdge < groundTo) {
                z.to = *r.view.farEdge;
                z.cutByFarEdge = true;
            }
        }
        r.levels.push_back(reach);
    }
    return r;
}

} // namespace Mounting
