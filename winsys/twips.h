// Positions and sizes of controls are kept in twips, 1/1440 inch; at 96 dots
// per inch 15 twips make one pixel. The one conversion lives here.
#pragma once

#include <cmath>
#include <QRect>

namespace Twips {
inline constexpr int PerPixel = 15;

inline int toPixels(double twips) {
    return static_cast<int>(std::lround(twips / PerPixel));
}

inline QRect toPixels(double left, double top, double width, double height) {
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace Twips
