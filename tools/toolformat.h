// Figures of the tool windows as text. Unit symbols are the same in every
// language; the decimal separator is the user's, as in the main window.
#pragma once

#include <QString>

namespace ToolFormat {

inline constexpr char Metres[] = "m";
inline constexpr char Feet[] = "ft";
inline constexpr char Millimetres[] = "mm";
inline constexpr char PerMetre[] = "px/m";
inline constexpr char PerFoot[] = "px/ft";

// A figure without the trailing zeros of its pattern: "40", "7.94", "12.5".
QString trimmed(double value, const char* pattern);
QString withUnit(const QString& figure, const char* unit);
// A length given in metres, in metres or in feet.
QString lengthText(double metres, const char* pattern, bool metric);
// A density given in pixels per metre, per metre or per foot.
QString densityText(double pxPerMetre, const char* pattern, bool metric);

} // namespace ToolFormat
