// The site seen from above: the part of the target plane each camera sees,
// coloured by the level its density meets there and cut off by walls, and
// what the site as a whole covers at each level. All in the plan's metres;
// regions are polygons, never pixels, so areas and exports are exact.
#pragma once

#include "site/sitecamera.h"

#include <memory>
#include <optional>
#include <vector>

namespace Site {

// A simple polygon, counter-clockwise, its first corner not repeated. An
// area's holes run the other way, so either fill rule leaves them open.
using Ring = std::vector<PointM>;
struct Area {
    Ring outer;
    std::vector<Ring> holes;
};
using Region = std::vector<Area>;

// Whether a point lies in the region or on its edge, and its area in square metres.
bool covers(const Region& region, PointM p);
double areaOf(const Region& region);

struct RectM {
    double left = 0;
    double bottom = 0;
    double right = 0;
    double top = 0;
};

// What a camera makes of one point of the target plane, walls aside. With
// C the camera, u and w the pan's direction and its left, a = (P-C).u and
// b = (P-C).w, the point is in view when near <= a <= far and
// |b| <= z * s / (2f), z = a cos(tilt) + dh sin(tilt) being its depth.
struct PointSight {
    bool inView = false;
    bool inBlindZone = false; // between the pole and the near edge, within the view's sides
    std::optional<int> level; // the highest of the set met there; none below the lowest
    std::optional<double> pxPerMetre;
};
PointSight sightAt(const Camera& camera, const LevelSets::LevelSet& set, PointM p);

// One camera's view on the plan.
struct Footprint {
    bool valid = false;     // false when the mounting is refused or nothing of the plane is in view
    bool toHorizon = false; // the far edge is the horizon: the view is open there
    Ring view;              // the trapezoid, walls aside; to the horizon it stops where the lowest level ends
    Ring blindZone;         // empty when the near edge is at the pole
    // For each level of the set, the part of the view where it is the highest
    // met, with the walls applied.
    std::vector<Region> levels;
};
Footprint footprintOf(const Camera& camera, const LevelSets::LevelSet& set, const std::vector<Wall>& walls);

// What the camera at `from` sees past the walls, within `bounds`.
Ring visibilityPolygon(PointM from, const std::vector<Wall>& walls, const RectM& bounds);

// The site's coverage: for each level, where it is the highest any camera
// meets, drawn once however many cameras see it, and its area in square
// metres within `extent` (everywhere when none).
struct Coverage {
    std::vector<Region> levels;
    std::vector<double> areaM2;
};
Coverage coverageOf(const std::vector<Footprint>& footprints, std::size_t levelCount,
                    const std::optional<RectM>& extent);

// The same coverage, kept between changes: each camera's regions and the
// unions built from them pairwise are held, so that when one camera changes
// (a drag frame) only the unions on its way up are worked out again, not the
// whole site's. coverage() gives what coverageOf gives for the footprints held.
class CoverageCache {
public:
    CoverageCache(std::size_t levelCount, const std::optional<RectM>& extent);
    ~CoverageCache();
    CoverageCache(const CoverageCache&) = delete;
    CoverageCache& operator=(const CoverageCache&) = delete;

    // All footprints anew: a site opened, the level set or the walls changed.
    void reset(const std::vector<Footprint>& footprints);
    // Camera `index`'s footprint changed; an index past the end adds cameras
    // up to it (with no view), and an invalid footprint takes a camera out.
    void update(std::size_t index, const Footprint& footprint);
    // Fewer cameras: those from `count` on are dropped.
    void resize(std::size_t count);
    std::size_t size() const;
    const Coverage& coverage();

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace Site
