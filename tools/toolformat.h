// Figures of the tool windows as text. Unit symbols are the same in every
// language; the decimal separator is the user's, as in the main window. A
// figure that is not finite is shown as nothing, never as a bare unit.
#pragma once

#include "core/units.h"

#include <QString>

namespace ToolFormat {

using Units::Feet;
using Units::Metres;
using Units::Millimetres;
using Units::PerFoot;
using Units::PerMetre;

// A figure without the trailing zeros of its pattern: "40", "7.94", "12.5".
QString trimmed(double value, const char* pattern);
QString withUnit(const QString& figure, const char* unit);
// A length given in metres, in metres or in feet.
QString lengthText(double metres, const char* pattern, bool metric);
// A density given in pixels per metre, per metre or per foot.
QString densityText(double pxPerMetre, const char* pattern, bool metric);

} // namespace ToolFormat
