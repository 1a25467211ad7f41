// The computed columns of the camera schedule: every figure comes from the
// same call into the mounting the density window makes, so a camera shows
// the same numbers in both.
#pragma once

#include "site/sitecamera.h"

#include <array>
#include <optional>

namespace Site {

struct Figures {
    Mounting::Problem problem = Mounting::Problem::None; // the rest is empty unless None
    // The focal length every figure here uses: the lens's, or the one its
    // data sheet's angle gives (Site::focalInUseMm).
    double focalUsedMm = 0;
    double hfovDeg = 0;
    double vfovDeg = 0;
    double sightM = 0;
    double tiltDeg = 0;               // in use: aimed or typed
    std::optional<double> pxPerMetre; // at the target; empty behind the camera
    std::optional<double> fieldWidthM;
    std::optional<int> level;            // of the site's set
    std::optional<bool> requiredMet;     // empty when no level is required
    std::optional<double> focalNeededMm; // for the required level, at the target
    bool planeInView = false;
    std::optional<double> blindZoneM; // near edge along the ground
    std::optional<double> farEdgeM;   // empty with the plane in view: the horizon
    // The farthest line of sight at which each level of the site's set is met (infinite: any).
    std::vector<std::optional<double>> sightToM;
    // The same on the 2015 ladder, which the CSV's fixed columns keep whatever the set,
    // and the stretch of ground where its Identify is met.
    std::array<std::optional<double>, Density::LevelCount> ladderSightToM;
    Mounting::Zone identify;
    // Stock lens suggestion for the required level.
    std::optional<double> stockFixedMm;
    std::optional<Lenses::Range> stockVarifocalMm;
    bool focalOutsideRange = false; // the focal length lies outside the fitted varifocal
    // What it sends and keeps, whatever its mounting.
    Recording::Estimate recording;
};

Figures figuresOf(const Camera& camera, const LevelSets::LevelSet& set);

} // namespace Site
