// Checked conversions between the widths the calculation stores: every value
// stored in a 32-bit float or a 16-bit integer goes through one of these, so
// a fault surfaces as a LensError at the step that caused it.
#pragma once

#include <cstdint>

namespace VbMath {

// A finite double, or LensError (NaN: invalid operation; infinity: overflow).
double checked(double value, const char* where);

// a / b in double; LensError on a zero divisor or a non-finite result.
double divide(double a, double b, const char* where);

// Rounds a double to the nearest float; LensError when it leaves the float range.
float toSingle(double value, const char* where);

// Rounds to a whole number with halves to the even neighbour; LensError when
// the result does not fit 16 bits.
std::int16_t toInt16(double value, const char* where);

// Adds to a 16-bit field; LensError when the sum does not fit.
std::int16_t addInt16(std::int16_t value, int step, const char* where);

// The whole number nearest to value, halves to the even neighbour.
double roundHalfEven(double value);

} // namespace VbMath
