#include "tools/toolformat.h"

#include "core/density.h"
#include "core/numberformat.h"

namespace ToolFormat {

QString trimmed(double value, const char* pattern) {
    QString text = NumberFormat::format(value, pattern);
    const QString point = NumberFormat::decimalSeparator();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

QString withUnit(const QString& figure, const char* unit) {
    return figure + QLatin1Char(' ') + QLatin1String(unit);
}

QString lengthText(double metres, const char* pattern, bool metric) {
    return metric ? withUnit(NumberFormat::format(metres, pattern), Metres)
                  : withUnit(NumberFormat::format(metres / Density::MetresPerFoot, pattern), Feet);
}

QString densityText(double pxPerMetre, const char* pattern, bool metric) {
    return metric ? withUnit(trimmed(pxPerMetre, pattern), PerMetre)
                  : withUnit(trimmed(pxPerMetre * Density::MetresPerFoot, pattern), PerFoot);
}

} // namespace ToolFormat
