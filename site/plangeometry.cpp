#include "site/plangeometry.h"

#include <algorithm>
// Boost 1.74 includes some of its own deprecated headers, and its overlay
// trips GCC 12's flow analysis; neither is ours to fix.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop
#include <cmath>
#include <limits>
#include <numbers>

namespace Site {

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, true>; // counter-clockwise, closed
using BMulti = bg::model::multi_polygon<BPolygon>;
using BBox = bg::model::box<BPoint>;

constexpr double Pi = std::numbers::pi;
// A camera closer than this to a wall stands on it: the wall then hides
// nothing from it, since which side it is mounted on is below the drawing's
// precision.
constexpr double OnWallM = 1e-7;
// Walls narrower than this seen from the camera are seen edge-on.
constexpr double EdgeOnRadians = 1e-12;

struct Vec {
    double x = 0;
    double y = 0;
};
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double length(Vec a) {
    return std::hypot(a.x, a.y);
}
Vec vec(PointM p) {
    return {p.x, p.y};
}
PointM point(Vec v) {
    return {v.x, v.y};
}
bool finite(PointM p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The angle of a direction in (-pi, pi]: the same coordinates always give
// the same angle, which is what keeps the sweep's tests consistent.
double angleOf(Vec v) {
    const double a = std::atan2(v.y, v.x);
    return a <= -Pi ? Pi : a;
}

double distanceToSegment(Vec p, Vec q) { // from the origin
    const Vec d = q - p;
    const double dd = dot(d, d);
    double s = dd > 0 ? -dot(p, d) / dd : 0;
    s = std::clamp(s, 0.0, 1.0);
    return length(p + d * s);
}

// ---- One camera's view, walls aside ------------------------------------

struct View {
    bool valid = false;
    Vec c;
    Vec u; // along the pan
    Vec w; // to its left
    double cosT = 1;
    double sinT = 0;
    double drop = 0;      // camera above the plane
    double halfSlope = 0; // half the view's width over depth: s / 2f
    double product = 0;   // density times depth
    double nearM = 0;
    std::optional<double> farM;
    // For each level, the far end of the stretch where it is met (from the
    // near edge), as the density window has it; none where it is not met.
    std::vector<std::optional<double>> reach;

    double depth(double a) const { return a * cosT + drop * sinT; }
    double halfWidth(double a) const { return std::max(0.0, depth(a) * halfSlope); }
    // Where the depth becomes positive: the wedge's apex, or the pole.
    double wedgeStart() const {
        if (cosT <= 0) return 0;
        return std::max(0.0, -drop * sinT / cosT);
    }
    // Where the lowest level ends, or the far edge if nearer: beyond it nothing is drawn.
    std::optional<double> filledEnd() const {
        if (reach.empty() || !reach.front()) return std::nullopt;
        return *reach.front();
    }
};

View viewOf(const Camera& camera, const LevelSets::LevelSet& set) {
    View v;
    if (invalidField(camera, set)) return v;
    const Mounting::Camera optics = mountingCamera(camera);
    const Mounting::Mount mount = mountOf(camera);
    if (Mounting::check(mount) != Mounting::Problem::None) return v;
    const Mounting::Result r = Mounting::solve(optics, mount, LevelSets::densities(set));
    if (!r.view.inView) return v;
    const double pan = camera.panDeg * Pi / 180.0;
    const double tilt = r.tilt * Pi / 180.0;
    v.c = {camera.xM, camera.yM};
    v.u = {std::cos(pan), std::sin(pan)};
    v.w = {-v.u.y, v.u.x};
    v.cosT = std::cos(tilt);
    v.sinT = std::sin(tilt);
    v.drop = mount.cameraHeight - mount.targetHeight;
    v.halfSlope = optics.sensorWidthMm / (2 * optics.focalMm);
    v.product = optics.pixels * optics.focalMm / optics.sensorWidthMm;
    v.nearM = r.view.nearEdge;
    v.farM = r.view.farEdge;
    for (const Mounting::LevelReach& level : r.levels) {
        if (level.zone.met && std::isfinite(level.zone.to))
            v.reach.push_back(level.zone.to);
        else if (level.zone.met && v.farM)
            v.reach.push_back(*v.farM);
        else
            v.reach.push_back(std::nullopt);
    }
    // An axis straight down sees a bounded stretch; one with no far edge
    // and a level met everywhere would have no end to draw.
    if (!v.farM) {
        for (const auto& to : v.reach)
            if (to && !std::isfinite(*to)) return View{};
    }
    if (!std::isfinite(v.nearM) || (v.farM && !std::isfinite(*v.farM))) return View{};
    v.valid = true;
    return v;
}

// The part of the wedge between two distances along the pan, counter-clockwise.
Ring trapezoid(const View& v, double from, double to) {
    if (!(to > from)) return {};
    const double h0 = v.halfWidth(from);
    const double h1 = v.halfWidth(to);
    const Vec a0 = v.c + v.u * from;
    const Vec a1 = v.c + v.u * to;
    Ring ring{point(a0 - v.w * h0), point(a1 - v.w * h1), point(a1 + v.w * h1)};
    if (h0 > 0) ring.push_back(point(a0 + v.w * h0));
    if (h1 <= 0) return {};
    return ring;
}

// ---- Boost.Geometry at the edges ---------------------------------------

BPolygon polygonOf(const Ring& ring) {
    BPolygon poly;
    for (const PointM& p : ring)
        poly.outer().emplace_back(p.x, p.y);
    bg::correct(poly);
    return poly;
}

Ring ringOf(const bg::model::ring<BPoint, false, true>& r) {
    Ring ring;
    ring.reserve(r.size());
    for (const BPoint& p : r)
        ring.push_back({p.x(), p.y()});
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    return ring;
}

Region regionOf(const BMulti& multi) {
    Region region;
    for (const BPolygon& poly : multi) {
        if (poly.outer().size() < 4) continue;
        Area area;
        area.outer = ringOf(poly.outer());
        for (const auto& hole : poly.inners())
            if (hole.size() >= 4) area.holes.push_back(ringOf(hole));
        region.push_back(std::move(area));
    }
    return region;
}

BMulti multiOf(const Region& region) {
    BMulti multi;
    for (const Area& area : region) {
        if (area.outer.size() < 3) continue;
        BPolygon poly;
        for (const PointM& p : area.outer)
            poly.outer().emplace_back(p.x, p.y);
        for (const Ring& hole : area.holes) {
            if (hole.size() < 3) continue;
            poly.inners().emplace_back();
            for (const PointM& p : hole)
                poly.inners().back().emplace_back(p.x, p.y);
        }
        bg::correct(poly);
        multi.push_back(std::move(poly));
    }
    return multi;
}

// Boost.Geometry refuses some inputs its overlay cannot make sense of (it
// throws); a sliver of rounding is not worth losing a whole region for, so
// each operation falls back to what keeps the drawing nearest the truth.
template <typename Op> BMulti overlay(const BMulti& a, const BMulti& b, Op op, const BMulti& fallback) {
    try {
        BMulti out;
        op(a, b, out);
        return out;
    } catch (const std::exception&) {
        return fallback;
    }
}

// Only polygons whose boxes meet can change each other in a union or a
// difference; the rest pass through untouched. This keeps each overlay to
// the few polygons that matter: Boost's overlay otherwise tests every ring of
// one side against the other's, which across a whole site dominates.
struct Split {
    BMulti aMeeting;
    BMulti aApart;
    BMulti bMeeting;
    BMulti bApart;
};

Split split(const BMulti& a, const BMulti& b) {
    std::vector<BBox> boxesA;
    std::vector<BBox> boxesB;
    boxesA.reserve(a.size());
    boxesB.reserve(b.size());
    for (const BPolygon& p : a)
        boxesA.push_back(bg::return_envelope<BBox>(p));
    for (const BPolygon& p : b)
        boxesB.push_back(bg::return_envelope<BBox>(p));
    std::vector<char> meetsA(a.size(), 0);
    std::vector<char> meetsB(b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (!bg::disjoint(boxesA[i], boxesB[j])) meetsA[i] = meetsB[j] = 1;
    Split out;
    for (std::size_t i = 0; i < a.size(); ++i)
        (meetsA[i] ? out.aMeeting : out.aApart).push_back(a[i]);
    for (std::size_t j = 0; j < b.size(); ++j)
        (meetsB[j] ? out.bMeeting : out.bApart).push_back(b[j]);
    return out;
}

void append(BMulti& to, const BMulti& from) {
    to.insert(to.end(), from.begin(), from.end());
}

BMulti unite(const BMulti& a, const BMulti& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    Split s = split(a, b);
    BMulti out;
    if (!s.aMeeting.empty()) {
        BMulti both = s.aMeeting;
        append(both, s.bMeeting);
        out = overlay(
            s.aMeeting, s.bMeeting, [](const BMulti& x, const BMulti& y, BMulti& o) { bg::union_(x, y, o); },
            both);
    }
    append(out, s.aApart);
    append(out, s.bApart);
    return out;
}

BMulti subtract(const BMulti& a, const BMulti& b) {
    if (a.empty() || b.empty()) return a;
    Split s = split(a, b);
    BMulti out;
    if (!s.aMeeting.empty())
        out = overlay(
            s.aMeeting, s.bMeeting, [](const BMulti& x, const BMulti& y, BMulti& o) { bg::difference(x, y, o); },
            s.aMeeting);
    append(out, s.aApart);
    return out;
}

// ---- Visibility --------------------------------------------------------

// A wall segment as seen from the camera, turning counter-clockwise from p
// to q through less than a half turn.
struct Seen {
    Vec p;
    Vec q;
    double fromAngle;
    double toAngle;
    bool wraps; // crosses the angle pi
    double nearest;
    double farthest;
};

// Liang-Barsky: the part of p-q inside the box, if any.
bool clipToBox(Vec& p, Vec& q, const RectM& box) {
    double t0 = 0;
    double t1 = 1;
    const Vec d = q - p;
    const double edges[4][2] = {
        {-d.x, p.x - box.left}, {d.x, box.right - p.x}, {-d.y, p.y - box.bottom}, {d.y, box.top - p.y}};
    for (const auto& e : edges) {
        if (e[0] == 0) {
            if (e[1] < 0) return false;
            continue;
        }
        const double t = e[1] / e[0];
        if (e[0] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const Vec a = p + d * t0;
    const Vec b = p + d * t1;
    p = a;
    q = b;
    return true;
}

class Sweep {
public:
    explicit Sweep(std::vector<Seen> seen) : seen_(std::move(seen)) {
        double spans = 0;
        for (const Seen& s : seen_)
            spans += span(s);
        // Enough buckets that a far wall shares its bucket with few others,
        // but not so many that the near walls, which span many, cost more to
        // file than the sweep saves.
        const double n = static_cast<double>(seen_.size());
        const double wanted = std::min(2 * n, 16 * Pi * n / std::max(spans, 1e-9));
        buckets_.resize(static_cast<std::size_t>(std::clamp(wanted, 16.0, 65536.0)));
        for (std::size_t i = 0; i < seen_.size(); ++i) {
            const Seen& s = seen_[i];
            std::size_t b = bucket(s.fromAngle);
            const std::size_t last = bucket(s.toAngle);
            for (;;) {
                buckets_[b].push_back(static_cast<int>(i));
                if (b == last) break;
                b = (b + 1) % buckets_.size();
            }
        }
        for (auto& list : buckets_)
            std::sort(list.begin(), list.end(),
                      [this](int a, int b) { return seen_[a].nearest < seen_[b].nearest; });
    }

    struct Hit {
        double t = std::numeric_limits<double>::infinity(); // along the direction given
        int wall = -1;
    };

    // The nearest wall just counter-clockwise (after) or clockwise (before) of
    // the direction `r` at `angle`, and where the ray along r meets it.
    Hit nearest(Vec r, double angle, bool after) const {
        Hit hit;
        const double len = length(r);
        double best = std::numeric_limits<double>::infinity();
        for (const int i : buckets_[bucket(angle)]) {
            const Seen& s = seen_[i];
            if (s.nearest > best) break;
            if (!covers(s, angle, after)) continue;
            const Vec d = s.q - s.p;
            const double den = cross(r, d);
            double dist = den != 0 ? cross(s.p, d) / den * len : s.farthest;
            dist = std::clamp(dist, s.nearest, s.farthest);
            if (dist < best) {
                best = dist;
                hit.wall = i;
            }
        }
        if (hit.wall >= 0) hit.t = best / len;
        return hit;
    }

    const Seen& wall(int i) const { return seen_[static_cast<std::size_t>(i)]; }

    static double span(const Seen& s) {
        double a = s.toAngle - s.fromAngle;
        return a < 0 ? a + 2 * Pi : a;
    }

private:
    static bool covers(const Seen& s, double a, bool after) {
        if (after) {
            return s.wraps ? (a >= s.fromAngle || a < s.toAngle) : (a >= s.fromAngle && a < s.toAngle);
        }
        return s.wraps ? (a > s.fromAngle || a <= s.toAngle) : (a > s.fromAngle && a <= s.toAngle);
    }
    std::size_t bucket(double angle) const {
        const double n = static_cast<double>(buckets_.size());
        const double b = std::floor((angle + Pi) / (2 * Pi) * n);
        return static_cast<std::size_t>(std::clamp(b, 0.0, n - 1));
    }

    std::vector<Seen> seen_;
    std::vector<std::vector<int>> buckets_;
};

struct Event {
    double angle;
    Vec r;
};

class Tracer {
public:
    Tracer(const Sweep& sweep, std::vector<Vec>& out) : sweep_(sweep), out_(out) {}

    void probe(const Event& e, Sweep::Hit& before, Sweep::Hit& after) const {
        before = sweep_.nearest(e.r, e.angle, false);
        after = sweep_.nearest(e.r, e.angle, true);
    }

    // Both sides of a direction: where the view ends just before it and just
    // after, joined along the ray where they differ (the shadow of a wall's end).
    void corners(const Event& e, const Sweep::Hit& before, const Sweep::Hit& after) {
        if (before.wall >= 0) out_.push_back(e.r * before.t);
        if (after.wall >= 0 && after.t != before.t) out_.push_back(e.r * after.t);
    }

    // Between two directions with no wall's end between them the view ends on
    // one wall, unless walls cross there: then each crossing is a corner.
    void between(const Event& from, const Sweep::Hit& leaving, const Event& to, const Sweep::Hit& arriving,
                 int depth) {
        if (leaving.wall < 0 || arriving.wall < 0 || leaving.wall == arriving.wall || depth > 24) return;
        const Seen& a = sweep_.wall(leaving.wall);
        const Seen& b = sweep_.wall(arriving.wall);
        const Vec da = a.q - a.p;
        const Vec db = b.q - b.p;
        const double den = cross(da, db);
        if (den == 0) return; // the same line: overlapping walls
        const Vec x = a.p + da * (cross(b.p - a.p, db) / den);
        const double angle = angleOf(x);
        const double lo = from.angle;
        double hi = to.angle;
        double mid = angle;
        if (hi <= lo) { // the turn through pi
            hi += 2 * Pi;
            if (mid < lo) mid += 2 * Pi;
        }
        if (!(mid > lo && mid < hi) || !(length(x) > 0)) return;
        const Event e{angle, x};
        Sweep::Hit before;
        Sweep::Hit after;
        probe(e, before, after);
        between(from, leaving, e, before, depth + 1);
        corners(e, before, after);
        between(e, after, to, arriving, depth + 1);
    }

private:
    const Sweep& sweep_;
    std::vector<Vec>& out_;
};

// Drops repeated corners, corners on a straight line (one per wall end
// behind a wall seen whole) and corners where the outline turns straight back.
std::vector<Vec> cleaned(const std::vector<Vec>& in, double eps) {
    std::vector<Vec> out;
    out.reserve(in.size());
    auto needless = [eps](Vec a, Vec b, Vec c) {
        const Vec ab = b - a;
        const Vec bc = c - b;
        if (dot(ab, bc) >= 0) {
            const double ac = length(c - a);
            return ac > 0 && std::fabs(cross(ab, c - a)) <= eps * ac;
        }
        return std::fabs(cross(ab, bc)) <= eps * std::max(length(ab), length(bc));
    };
    for (const Vec& p : in) {
        if (!out.empty() && length(p - out.back()) <= eps) continue;
        out.push_back(p);
        while (out.size() >= 3 && needless(out[out.size() - 3], out[out.size() - 2], out.back())) {
            out.erase(out.end() - 2);
            if (length(out.back() - out[out.size() - 2]) <= eps) out.pop_back();
        }
    }
    while (out.size() > 1 && length(out.front() - out.back()) <= eps)
        out.pop_back();
    // The same across the ring's start.
    while (out.size() > 3 && needless(out[out.size() - 2], out.back(), out.front()))
        out.pop_back();
    while (out.size() > 3 && needless(out.back(), out.front(), out[1]))
        out.erase(out.begin());
    return out;
}

} // namespace

bool covers(const Region& region, PointM p) {
    if (!finite(p)) return false;
    const BPoint pt{p.x, p.y};
    for (const BPolygon& poly : multiOf(region))
        if (bg::covered_by(pt, poly)) return true;
    return false;
}

double areaOf(const Region& region) {
    return bg::area(multiOf(region));
}

Ring visibilityPolygon(PointM from, const std::vector<Wall>& walls, const RectM& given) {
    if (!finite(from) || !std::isfinite(given.left) || !std::isfinite(given.right) ||
        !std::isfinite(given.bottom) || !std::isfinite(given.top))
        return {};
    RectM box{std::min(given.left, given.right), std::min(given.bottom, given.top),
              std::max(given.left, given.right), std::max(given.bottom, given.top)};
    // The camera stands inside the box, with room around it.
    const double margin = 1e-6 * (1 + std::max(std::fabs(from.x), std::fabs(from.y)));
    box.left = std::min(box.left, from.x - margin);
    box.right = std::max(box.right, from.x + margin);
    box.bottom = std::min(box.bottom, from.y - margin);
    box.top = std::max(box.top, from.y + margin);

    const Vec c = vec(from);
    std::vector<Seen> seen;
    auto add = [&](Vec p, Vec q, bool isWall) {
        if (isWall && !clipToBox(p, q, box)) return;
        p = p - c;
        q = q - c;
        if (isWall && distanceToSegment(p, q) < OnWallM) return;
        const double turn = cross(p, q);
        if (turn == 0) return;
        if (turn < 0) std::swap(p, q);
        Seen s{p, q, angleOf(p), angleOf(q), false, distanceToSegment(p, q), std::max(length(p), length(q))};
        double span = s.toAngle - s.fromAngle;
        s.wraps = span < 0;
        if (span < 0) span += 2 * Pi;
        if (!(span > EdgeOnRadians && span < Pi)) return; // edge-on, or rounding made it so
        seen.push_back(s);
    };
    const Vec corners[4] = {
        {box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}, {box.left, box.top}};
    for (int i = 0; i < 4; ++i)
        add(corners[i], corners[(i + 1) % 4], false);
    for (const Wall& wall : walls)
        for (std::size_t i = 0; i + 1 < wall.size(); ++i) {
            if (!finite(wall[i]) || !finite(wall[i + 1])) continue;
            add(vec(wall[i]), vec(wall[i + 1]), true);
        }

    std::vector<Event> events;
    events.reserve(seen.size() * 2);
    for (const Seen& s : seen) {
        events.push_back({s.fromAngle, s.p});
        events.push_back({s.toAngle, s.q});
    }
    std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.angle < b.angle; });
    events.erase(std::unique(events.begin(), events.end(),
                             [](const Event& a, const Event& b) { return a.angle == b.angle; }),
                 events.end());

    const Sweep sweep(std::move(seen));
    std::vector<Vec> outline;
    outline.reserve(events.size() * 2);
    Tracer tracer(sweep, outline);
    std::vector<Sweep::Hit> before(events.size());
    std::vector<Sweep::Hit> after(events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        tracer.probe(events[i], before[i], after[i]);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::size_t next = (i + 1) % events.size();
        tracer.corners(events[i], before[i], after[i]);
        if (next != i) tracer.between(events[i], after[i], events[next], before[next], 0);
    }

    const double scale = std::max({std::fabs(box.left - c.x), std::fabs(box.right - c.x),
                                   std::fabs(box.bottom - c.y), std::fabs(box.top - c.y)});
    const std::vector<Vec> clean = cleaned(outline, 1e-9 * (1 + scale));
    if (clean.size() < 3) return {};
    Ring ring;
    ring.reserve(clean.size());
    for (const Vec& v : clean)
        ring.push_back(point(v + c));
    return ring;
}

PointSight sightAt(const Camera& camera, const LevelSets::LevelSet& set, PointM p) {
    PointSight sight;
    const View v = viewOf(camera, set);
    if (!v.valid || !finite(p)) return sight;
    const Vec d = vec(p) - v.c;
    const double a = dot(d, v.u);
    const double b = dot(d, v.w);
    const double z = v.depth(a);
    if (!(z > 0) || std::fabs(b) > z * v.halfSlope) return sight;
    if (a < v.nearM) {
        sight.inBlindZone = a >= 0;
        return sight;
    }
    if (v.farM && a > *v.farM) return sight;
    sight.inView = true;
    sight.pxPerMetre = v.product / z;
    sight.level = LevelSets::highestLevel(set, *sight.pxPerMetre);
    return sight;
}

Footprint footprintOf(const Camera& camera, const LevelSets::LevelSet& set, const std::vector<Wall>& walls) {
    Footprint fp;
    fp.levels.resize(set.levels.size());
    const View v = viewOf(camera, set);
    if (!v.valid) return fp;
    fp.valid = true;
    fp.toHorizon = !v.farM;
    const std::optional<double> filled = v.filledEnd();
    fp.view = trapezoid(v, v.nearM, v.farM ? *v.farM : filled.value_or(v.nearM));
    fp.blindZone = trapezoid(v, v.wedgeStart(), v.nearM);
    if (!filled) return fp;

    // Each level from where the next one up stops to where it stops itself.
    std::vector<Ring> bands(set.levels.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (!v.reach[i]) continue;
        double from = v.nearM;
        for (std::size_t j = i + 1; j < bands.size(); ++j)
            if (v.reach[j]) from = std::max(from, *v.reach[j]);
        bands[i] = trapezoid(v, from, *v.reach[i]);
    }

    const Ring all = trapezoid(v, v.nearM, *filled);
    if (all.empty()) return fp;
    RectM box{all.front().x, all.front().y, all.front().x, all.front().y};
    for (const PointM& p : all) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    const double margin = 1e-3 * std::max(box.right - box.left, box.top - box.bottom) + 1e-3;
    box = {box.left - margin, box.bottom - margin, box.right + margin, box.top + margin};

    // Only the walls that reach into the box can hide any of the view.
    std::vector<Wall> near;
    for (const Wall& wall : walls)
        for (std::size_t i = 0; i + 1 < wall.size(); ++i) {
            if (!finite(wall[i]) || !finite(wall[i + 1])) continue;
            Vec p = vec(wall[i]);
            Vec q = vec(wall[i + 1]);
            if (clipToBox(p, q, box)) near.push_back({wall[i], wall[i + 1]});
        }
    if (near.empty()) {
        for (std::size_t i = 0; i < bands.size(); ++i)
            if (!bands[i].empty()) fp.levels[i] = {Area{bands[i], {}}};
        return fp;
    }

    const Ring seen = visibilityPolygon({camera.xM, camera.yM}, near, box);
    BMulti visible;
    if (seen.size() >= 3) visible.push_back(polygonOf(seen));
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].empty() || visible.empty()) continue;
        BMulti band{polygonOf(bands[i])};
        BMulti out = overlay(
            band, visible, [](const BMulti& x, const BMulti& y, BMulti& o) { bg::intersection(x, y, o); },
            BMulti{});
        fp.levels[i] = regionOf(out);
    }
    return fp;
}

// Per level, a binary tree of unions over the cameras: leaf i is camera i's
// region at that level, each node the union of its two children, the root
// the union of all. A change marks the leaf's way up; coverage() redoes only
// the marked nodes, then the short chain from the highest level down.
struct CoverageCache::Data {
    std::size_t levelCount = 0;
    std::optional<BBox> extent;
    std::size_t cameras = 0;
    std::size_t width = 1; // leaves, a power of two
    std::vector<std::vector<BMulti>> trees;
    std::vector<std::vector<char>> dirty;
    Coverage result;
    bool stale = true;

    void grow(std::size_t count) {
        std::size_t w = 1;
        while (w < count)
            w *= 2;
        if (w != width) {
            std::vector<std::vector<BMulti>> leaves(levelCount);
            for (std::size_t l = 0; l < levelCount; ++l) {
                leaves[l].assign(trees[l].begin() + static_cast<std::ptrdiff_t>(width),
                                 trees[l].begin() + static_cast<std::ptrdiff_t>(width + std::min(width, w)));
                trees[l].assign(2 * w, BMulti{});
                dirty[l].assign(2 * w, 1);
                std::move(leaves[l].begin(), leaves[l].end(), trees[l].begin() + static_cast<std::ptrdiff_t>(w));
            }
            width = w;
        }
        cameras = count;
    }
    void set(std::size_t index, const Footprint& fp) {
        for (std::size_t l = 0; l < levelCount; ++l) {
            std::size_t node = width + index;
            trees[l][node] = fp.valid && l < fp.levels.size() ? multiOf(fp.levels[l]) : BMulti{};
            for (; node >= 1; node /= 2)
                dirty[l][node] = 1;
        }
        stale = true;
    }
    void rebuild() {
        result.levels.assign(levelCount, {});
        result.areaM2.assign(levelCount, 0.0);
        // From the highest level down: a level is drawn where some camera
        // meets it and none meets a higher one.
        BMulti higher;
        for (std::size_t l = levelCount; l-- > 0;) {
            std::vector<BMulti>& tree = trees[l];
            for (std::size_t node = width; node-- > 1;) {
                if (!dirty[l][node]) continue;
                tree[node] = unite(tree[2 * node], tree[2 * node + 1]);
                dirty[l][node] = 0;
            }
            std::fill(dirty[l].begin(), dirty[l].end(), 0);
            const BMulti& met = width > 1 ? tree[1] : tree[width];
            if (met.empty()) continue;
            const BMulti only = subtract(met, higher);
            result.levels[l] = regionOf(only);
            result.areaM2[l] = bg::area(only);
            if (extent) {
                try {
                    BMulti inside;
                    bg::intersection(only, *extent, inside);
                    result.areaM2[l] = bg::area(inside);
                } catch (const std::exception&) {
                }
            }
            higher = unite(higher, only);
        }
        stale = false;
    }
};

CoverageCache::CoverageCache(std::size_t levelCount, const std::optional<RectM>& extent)
    : d_(std::make_unique<Data>()) {
    d_->levelCount = levelCount;
    if (extent)
        d_->extent = BBox{{std::min(extent->left, extent->right), std::min(extent->bottom, extent->top)},
                          {std::max(extent->left, extent->right), std::max(extent->bottom, extent->top)}};
    d_->trees.assign(levelCount, std::vector<BMulti>(2));
    d_->dirty.assign(levelCount, std::vector<char>(2, 1));
}

CoverageCache::~CoverageCache() = default;

void CoverageCache::reset(const std::vector<Footprint>& footprints) {
    const std::size_t levels = d_->levelCount;
    const std::optional<BBox> extent = d_->extent;
    d_ = std::make_unique<Data>();
    d_->levelCount = levels;
    d_->extent = extent;
    d_->trees.assign(levels, std::vector<BMulti>(2));
    d_->dirty.assign(levels, std::vector<char>(2, 1));
    d_->grow(footprints.size());
    for (std::size_t i = 0; i < footprints.size(); ++i)
        d_->set(i, footprints[i]);
}

void CoverageCache::update(std::size_t index, const Footprint& footprint) {
    if (index >= d_->cameras) d_->grow(index + 1);
    d_->set(index, footprint);
}

void CoverageCache::resize(std::size_t count) {
    if (count >= d_->cameras) {
        d_->grow(count);
        return;
    }
    for (std::size_t i = count; i < d_->cameras; ++i)
        d_->set(i, Footprint{});
    d_->cameras = count;
}

std::size_t CoverageCache::size() const {
    return d_->cameras;
}

const Coverage& CoverageCache::coverage() {
    if (d_->stale) d_->rebuild();
    return d_->result;
}

Coverage coverageOf(const std::vector<Footprint>& footprints, std::size_t levelCount,
                    const std::optional<RectM>& extent) {
    CoverageCache cache(levelCount, extent);
    cache.reset(footprints);
    return cache.coverage();
}

} // namespace Site
