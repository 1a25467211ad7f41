// The lens calculation: from the inputs in LensState to the focal length,
// angles and field of view shown in the window, and the placement of the
// target picture in the monitor preview. Both raise LensError on an
// arithmetic fault, leaving what was written before the faulty step.
// CalculateLens tells its view when it ends normally, whether in range or not.
#pragma once

#include "core/lensstate.h"
#include "core/lensview.h"

namespace Lens {
inline constexpr float OutOfRangeFocalLength = 3000.0f;
inline constexpr double SensorWidthFactor = 13.4; // floor(height * 13.4) / 10 gives the 4:3 width
inline constexpr double FovWidthFactor = 1.33;
inline constexpr double FeetPerMetre = 3.28;
inline constexpr double Pi = 3.142; // the value the displayed angles have always used
} // namespace Lens

void CalculateLens(LensState& state, LensView& view);
void PlaceTarget(LensState& state, LensView& view);
