// A camera on a pole, tilted down at a plane of interest below it (a face, by
// default): what it cannot see under itself, how far it sees, and where along
// the ground each pixel density is met. Lengths in metres, angles in degrees
// unless a name says otherwise; no widgets and no global state.
#pragma once

#include <optional>

namespace Mounting {

inline constexpr double DefaultCameraHeight = 3.0;
inline constexpr double DefaultTargetHeight = 1.6;
inline constexpr double MaxHeight = 1000.0;
inline constexpr double MaxTilt = 89.9;

// What a typed set of mounting values gets wrong, first problem first.
enum class Problem {
    None,
    CameraHeight,         // missing, not a number or negative
    TargetHeight,         // missing, not a number or negative
    HeightTooLarge,       // above MaxHeight
    CameraNotAboveTarget, // no drop from the camera to the plane
    Tilt,                 // missing, not a number, or outside 0..MaxTilt
    TargetTooClose,       // the line of sight is no longer than the drop, or aiming would exceed MaxTilt
};

struct Camera {
    int pixels = 0; // horizontal
    double focalMm = 0;
    double sensorWidthMm = 0;
    double sensorHeightMm = 0;
};

struct Mount {
    double cameraHeight = DefaultCameraHeight;
    double targetHeight = DefaultTargetHeight;
    double distance = 0; // line of sight from the camera to the target
    bool aim = true;     // tilt the optical axis onto the target
    double tilt = 0;     // degrees below the horizontal, used when not aiming
};

// Checks heights, tilt and the distance against the drop; the camera and the distance itself
// are checked by the density tool.
Problem check(const Mount& mount);

// Tilt that puts the optical axis on a target `distance` away along the line of sight.
double aimedTilt(double drop, double distance);

double verticalAngle(double sensorHeightMm, double focalMm);

// Distance along the ground from the foot of the pole to the point below the target.
double groundDistance(double distance, double drop);

// Where the lower edge ray meets the plane; 0 when that ray points straight down or behind.
double nearEdge(double drop, double tilt, double verticalAngle);

// Where the upper edge ray meets the plane; empty when it never does (horizon in view).
std::optional<double> farEdge(double drop, double tilt, double verticalAngle);

// Horizontal pixels per metre at ground distance d on the plane.
double densityAt(const Camera& camera, double drop, double tilt, double d);

// The stretch of the plane where a density is met: from the near edge to the
// nearer of the far edge and the distance where the density falls to it.
struct Zone {
    bool met = false;
    double from = 0;
    double to = 0;
    bool cutByFarEdge = false; // the density would still be met beyond the far edge
};
Zone zone(const Camera& camera, double drop, double tilt, double verticalAngle, double density);

// Everything the mounting results show, for valid input.
struct Result {
    double tilt = 0;
    double verticalAngle = 0;
    double groundDistance = 0;
    double nearEdge = 0;
    std::optional<double> farEdge;
    bool targetInView = false;
};
Result solve(const Camera& camera, const Mount& mount);

} // namespace Mounting
