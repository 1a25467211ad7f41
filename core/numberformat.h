// Display patterns of the results ("##0.0", "##0", "##.0", "###", "###.0"):
// '0' always shows a digit, '#' drops a leading zero, no grouping. Rounding is
// half away from zero at the last shown digit, decided on the value as a
// person reads it (its shortest decimal form), so 0.05 shows as "0.1".
#pragma once

#include <QString>
#include <string_view>

namespace NumberFormat {

// The decimal separator of the user's regional settings.
QString decimalSeparator();

QString format(double value, std::string_view pattern);
QString format(float value, std::string_view pattern);

// A figure without the trailing zeros of its pattern: "40", "7.94", "12.5".
QString trimmed(double value, std::string_view pattern);

} // namespace NumberFormat
