// A mounted camera looking at a plane of interest (a face, by default): what
// it cannot see in front of its pole, how far it sees, the density at the
// target and where along the ground each pixel density is met. The camera may
// be above, level with or below the plane, and tilted down (positive), up
// (negative) or straight down (90). Lengths in metres, angles in degrees
// unless a name says otherwise; no widgets and no global state.
//
// Every density here comes from the depth along the optical axis: a point of
// the plane at ground distance x lies at depth z = x cos(tilt) + drop sin(tilt),
// where the drop is the camera's height above the plane.
#pragma once

#include <optional>
#include <vector>

namespace Mounting {

inline constexpr double DefaultCameraHeight = 3.0;
inline constexpr double DefaultTargetHeight = 1.6;
inline constexpr double MaxHeight = 1000.0;
// Straight down; -MaxTilt is straight up.
inline constexpr double MaxTilt = 90.0;

// What a typed set of mounting values gets wrong, first problem first. Only
// what has no answer is refused.
enum class Problem {
    None,
    CameraHeight,   // missing, not a number or negative
    TargetHeight,   // missing, not a number or negative
    HeightTooLarge, // above MaxHeight
    Tilt,           // missing, not a number, or outside -MaxTilt..MaxTilt
    TargetTooClose, // the line of sight is shorter than the height between camera and plane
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

// Checks heights, tilt and the distance against the height difference; the
// camera and the distance itself are checked by the density tool.
Problem check(const Mount& mount);

// Tilt that puts the optical axis on a target `ground` away along the ground,
// `drop` below the camera (negative: above it).
double aimedTilt(double drop, double ground);

double verticalAngle(double sensorHeightMm, double focalMm);

// Distance along the ground from the foot of the pole to the point below (or
// above) the target.
double groundDistance(double distance, double drop);

// Depth along the optical axis of the point of the plane at ground distance d.
double depthAt(double drop, double tilt, double d);

// Horizontal pixels per metre at ground distance d on the plane, or nothing
// where that point lies behind the camera.
std::optional<double> densityAt(const Camera& camera, double drop, double tilt, double d);

// The part of the plane in front of the pole that lies inside the view.
struct Coverage {
    bool inView = false;
    double nearEdge = 0;           // 0 when the view reaches the foot of the pole
    std::optional<double> farEdge; // empty when the view reaches the horizon
};
Coverage coverage(double drop, double tilt, double verticalAngle);

// The stretch of the plane in view where a density is met: from the near edge
// to the nearer of the far edge and the point where the density falls to it.
struct Zone {
    bool met = false;
    double from = 0;
    double to = 0;
    bool cutByFarEdge = false; // the density would still be met beyond the far edge
};

// One level's figures for the camera as mounted.
struct LevelReach {
    double pxPerMetre = 0;
    // The farthest line-of-sight distance at which a target on the plane still
    // gets this density, the camera aimed at it if it aims; infinite when met
    // at any distance, empty when met at none.
    std::optional<double> sightTo;
    // The lens that gives this density at the target; empty when the target
    // lies behind the camera.
    std::optional<double> focalNeededMm;
    Zone zone;
};

struct Result {
    double tilt = 0;
    double verticalAngle = 0;
    double sightDistance = 0;
    double groundDistance = 0;
    // At the target; empty when it lies behind the camera, where no density exists.
    std::optional<double> depth;
    std::optional<double> pxPerMetre;
    std::optional<double> fieldWidth;
    std::optional<int> level; // index of the highest level met at the target
    Coverage view;
    bool targetInView = false;
    std::vector<LevelReach> levels;
};

// Everything the mounting shows, for input that passes check(); the levels
// are given lowest density first.
Result solve(const Camera& camera, const Mount& mount, const std::vector<double>& levelDensities);

// The index of the highest of the densities (lowest first) that a density
// meets, or none; rounding noise of a part in a billion still meets a level.
std::optional<int> highestLevel(const std::vector<double>& levelDensities, double pxPerMetre);

} // namespace Mounting
