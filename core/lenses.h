// The lenses the trade keeps in stock: fixed focal lengths and the common
// varifocal ranges, and the pick among them for a focal length a site needs.
#pragma once

#include <array>
#include <optional>

namespace Lenses {

inline constexpr std::array<double, 10> FixedMm{2.8, 3.6, 4.0, 6.0, 8.0, 12.0, 16.0, 25.0, 35.0, 50.0};

struct Range {
    double fromMm;
    double toMm;

    bool operator==(const Range&) const = default;
};
inline constexpr std::array<Range, 5> VarifocalMm{
    {{2.8, 12.0}, {5.0, 50.0}, {6.0, 22.0}, {10.0, 40.0}, {12.0, 50.0}}};

// The shortest fixed lens at least as long as the focal length needed, or
// none when every stock lens is shorter.
std::optional<double> shortestFixed(double neededMm);

// The first varifocal range, in the table's order, that reaches the focal
// length needed.
std::optional<Range> firstVarifocal(double neededMm);

// Whether a focal length lies within a fitted range (rounding noise allowed).
bool withinRange(double focalMm, Range range);

} // namespace Lenses
