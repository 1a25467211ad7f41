/*
 * Works out one camera's figures. The recording estimate, focal length used, angles of view and
 * sight distance are always filled in. The solved tilt, density, view edges and each level's reach
 * follow only when Mounting::check finds no problem. The 2015 ladder is solved as well, reusing
 * the site's result when its set is that ladder, so the ladder figures exist whatever set the site
 * holds.
 */
#include "site/sitefigures.h"

#include <cmath>

namespace Site {

Figures figuresOf(const Camera& c, const LevelSets::LevelSet& set) {
    Figures f;
    const Mounting::Camera camera = mountingCamera(c);
    const Mounting::Mount mount = mountOf(c);
    f.recording = recordingEstimate(c);
    f.focalUsedMm = camera.focalMm;
    // The same law across the sensor as up it.
    f.hfovDeg = Mounting::verticalAngle(camera.sensorWidthMm, camera.focalMm);
    f.vfovDeg = Mounting::verticalAngle(camera.sensorHeightMm, camera.focalMm);
    f.sightM = mount.distance;
    f.problem = Mounting::check(mount);
    // A refused mounting returns here, leaving every solved field at its default.
    if (f.problem != Mounting::Problem::None) return f;

    const Mounting::Result r = Mounting::solve(camera, mount, LevelSets::densities(set));
    f.tiltDeg = r.tilt;
    f.pxPerMetre = r.pxPerMetre;
    f.fieldWidthM = r.fieldWidth;
    f.level = r.level;
    f.planeInView = r.view.inView;
    if (r.view.inView) {
        f.blindZoneM = r.view.nearEdge;
        f.farEdgeM = r.view.farEdge;
    }
    for (const Mounting::LevelReach& reach : r.levels)
        f.sightToM.push_back(reach.sightTo);
    const bool ladder = set == LevelSets::en2015();
    const Mounting::Result onLadder =
        ladder ? r : Mounting::solve(camera, mount, LevelSets::densities(LevelSets::en2015()));
    for (std::size_t i = 0; i < f.ladderSightToM.size(); ++i)
        f.ladderSightToM[i] = onLadder.levels[i].sightTo;
    f.identify = onLadder.levels[static_cast<std::size_t>(Density::Level::Identify)].zone;

    if (c.lensRangeMm) f.focalOutsideRange = !Lenses::withinRange(c.focalMm, *c.lensRangeMm);
    // A required level index past the set's levels gives no required-met, focal-needed or
    // stock-lens figures.
    if (c.requiredLevel && *c.requiredLevel < static_cast<int>(r.levels.size())) {
        const auto required = static_cast<std::size_t>(*c.requiredLevel);
        // Met when the solved level index is at least the required one; no solved level means not
        // met.
        f.requiredMet = f.level && *f.level >= *c.requiredLevel;
        f.focalNeededMm = r.levels[required].focalNeededMm;
        if (f.focalNeededMm) {
            f.stockFixedMm = Lenses::shortestFixed(*f.focalNeededMm);
            f.stockVarifocalMm = Lenses::firstVarifocal(*f.focalNeededMm);
        }
    }
    return f;
}

} // namespace Site
