/*
 * Checked arithmetic and narrowing for stored values. Each helper passes its inputs through
 * checked, which turns NaN into an InvalidOperation LensError and infinity into Overflow, tagged
 * with the caller's `where`. divide, toSingle, toInt16 and addInt16 then add their own zero or
 * range tests before returning.
 */
#include "core/vbmath.h"

#include "core/lenserror.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace VbMath {

double checked(double value, const char* where) {
    if (std::isnan(value)) throw LensError(LensError::Kind::InvalidOperation, where);
    if (std::isinf(value)) throw LensError(LensError::Kind::Overflow, where);
    return value;
}

double divide(double a, double b, const char* where) {
    checked(a, where);
    checked(b, where);
    // 0/0 is reported as an invalid operation and x/0 as division by zero. The quotient is still
    // checked, since a finite division such as 1e300 / 1e-300 overflows.
    if (b == 0.0) {
        if (a == 0.0) throw LensError(LensError::Kind::InvalidOperation, where);
        throw LensError(LensError::Kind::DivisionByZero, where);
    }
    return checked(a / b, where);
}

float toSingle(double value, const char* where) {
    checked(value, where);
    // Magnitudes above the largest float are refused before the cast.
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        throw LensError(LensError::Kind::Overflow, where);
    return static_cast<float>(value);
}

double roundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is to-nearest-even
    // unless someone changed it; say so explicitly.
    const int saved = std::fegetround();
    // The caller's rounding mode is saved and put back, so this call leaves it as it was; 2.5
    // gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return r;
}

std::int16_t toInt16(double value, const char* where) {
    const double r = roundHalfEven(checked(value, where));
    // The range test is on the rounded value: 32767.4 gives 32767, while 32767.5 rounds to 32768
    // and is refused.
    if (r < std::numeric_limits<std::int16_t>::min() || r > std::numeric_limits<std::int16_t>::max())
        throw LensError(LensError::Kind::Overflow, where);
    return static_cast<std::int16_t>(r);
}

std::int16_t addInt16(std::int16_t value, int step, const char* where) {
    // The sum is taken in int, so it is tested before any narrowing to 16 bits.
    const int sum = value + step;
    if (sum < std::numeric_limits<std::int16_t>::min() || sum > std::numeric_limits<std::int16_t>::max())
        throw LensError(LensError::Kind::Overflow, where);
    return static_cast<std::int16_t>(sum);
}

} // namespace VbMath
