// Benchmark (not run by CTest): the plan's geometry for a site of 200
// cameras among 2,000 wall segments on a 6000 x 4000 px plan at 0.05 m/px
// (300 x 200 m): every camera's footprint, one camera's footprint again (what
// dragging it costs per frame) and the site's coverage, each the median and
// slowest of several runs, with the peak memory of the process.
// Run by hand: build-test/bin/bench_plangeometry [runs]
#include "sitegenerator.h"

#include "site/plangeometry.h"

#include <algorithm>
#include <cstdio>
#include <QElapsedTimer>

namespace {

// Rooms of 10 m on a grid: each side a full wall, a wall with a 1 m door in
// it, or open, until the site holds `segments` wall segments.
std::vector<Site::Wall> rooms(int segments, double width, double height) {
    QRandomGenerator rng(2027);
    std::vector<Site::Wall> walls;
    int count = 0;
    const double room = 10;
    for (int pass = 0; count < segments && pass < 100; ++pass)
        for (double x = 0; x <= width && count < segments; x += room)
            for (double y = 0; y <= height && count < segments; y += room)
                for (const bool across : {true, false}) {
                    if (count >= segments || rng.bounded(3) == 0) continue;
                    const Site::PointM a{x, y};
                    const Site::PointM b = across ? Site::PointM{x + room, y} : Site::PointM{x, y + room};
                    if (b.x > width || b.y > height) continue;
                    if (rng.bounded(2) == 0) {
                        walls.push_back({a, b});
                        ++count;
                    } else {
                        const double door = 2 + rng.bounded(6);
                        const Site::PointM d0 = across ? Site::PointM{x + door, y} : Site::PointM{x, y + door};
                        const Site::PointM d1 =
                            across ? Site::PointM{x + door + 1, y} : Site::PointM{x, y + door + 1};
                        walls.push_back({a, d0});
                        walls.push_back({d1, b});
                        count += 2;
                    }
                }
    return walls;
}

struct Times {
    double median = 0;
    double slowest = 0;
};

Times times(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const double mPerPx = 0.05;
    const double width = 6000 * mPerPx;
    const double height = 4000 * mPerPx;
    Site::Document site = generated(200);
    QRandomGenerator rng(2028);
    for (Site::Camera& c : site.cameras) {
        c.xM = width * rng.generateDouble();
        c.yM = height * rng.generateDouble();
    }
    const std::vector<Site::Wall> walls = rooms(2000, width, height);
    int segments = 0;
    for (const Site::Wall& w : walls)
        segments += int(w.size()) - 1;
    const Site::RectM extent{0, 0, width, height};
    const LevelSets::LevelSet& set = site.levelSet;
    const long before = peakKb();

    QElapsedTimer clock;
    std::vector<double> all;
    std::vector<Site::Footprint> fps;
    for (int r = 0; r < runs; ++r) {
        clock.start();
        fps.clear();
        for (const Site::Camera& c : site.cameras)
            fps.push_back(Site::footprintOf(c, set, walls));
        all.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::vector<double> one;
    for (const Site::Camera& c : site.cameras) {
        clock.start();
        const Site::Footprint fp = Site::footprintOf(c, set, walls);
        one.push_back(clock.nsecsElapsed() / 1e6);
        if (!fp.valid && fps.empty()) return 1; // kept, so the work is not optimised away
    }
    std::vector<double> cover;
    double area = 0;
    for (int r = 0; r < runs; ++r) {
        clock.start();
        const Site::Coverage cov = Site::coverageOf(fps, set.levels.size(), extent);
        cover.push_back(clock.nsecsElapsed() / 1e6);
        area = 0;
        for (const double a : cov.areaM2)
            area += a;
    }

    // Dragging: each frame one camera's footprint and the coverage kept up to date.
    Site::CoverageCache cache(set.levels.size(), extent);
    cache.reset(fps);
    cache.coverage();
    std::vector<double> drag;
    for (std::size_t i = 0; i < site.cameras.size(); ++i) {
        Site::Camera moved = site.cameras[i];
        moved.xM += 0.5;
        clock.start();
        cache.update(i, Site::footprintOf(moved, set, walls));
        const Site::Coverage& now = cache.coverage();
        drag.push_back(clock.nsecsElapsed() / 1e6);
        if (now.areaM2.empty()) return 1;
    }

    int valid = 0;
    std::size_t corners = 0;
    for (const Site::Footprint& fp : fps) {
        valid += fp.valid;
        for (const Site::Region& region : fp.levels)
            for (const Site::Area& a : region)
                corners += a.outer.size();
    }
    const Times a = times(all);
    const Times o = times(one);
    const Times c = times(cover);
    const Times f = times(drag);
    std::printf("%zu cameras (%d with a view), %d wall segments, %.0f x %.0f m; %zu corners in the levels; "
                "covered %.0f m2\n",
                site.cameras.size(), valid, segments, width, height, corners, area);
    std::printf("every footprint: median %.1f ms, slowest %.1f ms (%d runs)\n", a.median, a.slowest, runs);
    std::printf("one footprint: median %.2f ms, slowest %.2f ms (each camera once)\n", o.median, o.slowest);
    std::printf("coverage: median %.1f ms, slowest %.1f ms (%d runs)\n", c.median, c.slowest, runs);
    std::printf("a drag frame (one footprint, the coverage kept): median %.2f ms, slowest %.2f ms (each camera once)\n",
                f.median, f.slowest);
    std::printf("peak memory %.1f MB (%.1f MB before)\n", peakKb() / 1024.0, before / 1024.0);
    return 0;
}
