/*
 * Thin wrappers over NumberFormat and Units that turn metres and pixels per metre into text in the
 * chosen units. withUnit returns an empty string for an empty figure, so a unit is never shown
 * alone.
 */
#include "tools/toolformat.h"

#include "core/numberformat.h"

#include <cmath>

namespace ToolFormat {

QString trimmed(double value, const char* pattern) {
    return NumberFormat::trimmed(value, pattern);
}

QString withUnit(const QString& figure, const char* unit) {
    if (figure.isEmpty()) return QString();
    return figure + QLatin1Char(' ') + QLatin1String(unit);
}

QString lengthText(double metres, const char* pattern, bool metric) {
    return withUnit(NumberFormat::format(Units::fromMetres(metres, metric), pattern),
                    Units::lengthUnit(metric));
}

QString densityText(double pxPerMetre, const char* pattern, bool metric) {
    return withUnit(trimmed(Units::densityShown(pxPerMetre, metric), pattern), Units::densityUnit(metric));
}

} // namespace ToolFormat
