#include "core/lenses.h"

namespace Lenses {

namespace {

// A needed focal length worked out to 8.000000001 mm is still met by 8 mm.
constexpr double Slack = 1e-9;

bool atMost(double a, double b) {
    return a <= b * (1.0 + Slack);
}

} // namespace

std::optional<double> shortestFixed(double neededMm) {
    for (double f : FixedMm)
        if (atMost(neededMm, f)) return f;
    return std::nullopt;
}

std::optional<Range> firstVarifocal(double neededMm) {
    for (const Range& r : VarifocalMm)
        if (withinRange(neededMm, r)) return r;
    return std::nullopt;
}

bool withinRange(double focalMm, Range range) {
    return atMost(range.fromMm, focalMm) && atMost(focalMm, range.toMm);
}

} // namespace Lenses
