// Metres and feet for the tool windows and the site: every length is kept in
// metres and turned into feet only to be shown or read. The main window keeps
// its own historical rounding (lenscalc.h) and does not use these.
#pragma once

namespace Units {

inline constexpr double MetresPerFoot = 0.3048;

inline constexpr char Metres[] = "m";
inline constexpr char Feet[] = "ft";
inline constexpr char Millimetres[] = "mm";
inline constexpr char PerMetre[] = "px/m";
inline constexpr char PerFoot[] = "px/ft";
inline constexpr char Degrees[] = "°";

// A length in metres as shown in the units in force, and back.
inline constexpr double fromMetres(double metres, bool metric) {
    return metric ? metres : metres / MetresPerFoot;
}
inline constexpr double toMetres(double shown, bool metric) {
    return metric ? shown : shown * MetresPerFoot;
}

// A density in pixels per metre as shown: per metre or per foot.
inline constexpr double densityShown(double pxPerMetre, bool metric) {
    return metric ? pxPerMetre : pxPerMetre * MetresPerFoot;
}

inline constexpr const char* lengthUnit(bool metric) {
    return metric ? Metres : Feet;
}
inline constexpr const char* densityUnit(bool metric) {
    return metric ? PerMetre : PerFoot;
}

} // namespace Units
