/*
 * Formats a double or float by a display pattern of '0', '#' and an optional point. parse reads
 * how many integer digits must show and how many decimals. shortest turns the value into its
 * shortest round-trip digits and the point's place. render rounds those digits half away from zero
 * at the last shown place, lays them out, pads the integer part, adds the locale separator and the
 * sign. A value that is not finite gives an empty string, and trimmed strips fraction zeros from
 * the result afterwards.
 */
#include "core/numberformat.h"

#include <charconv>
#include <cmath>
#include <QLocale>
#include <string>

namespace NumberFormat {
namespace {

struct Pattern {
    int minIntegerDigits = 0;
    int decimals = 0;
};

// Only '0's before the point count as required integer digits, and every character after the point
// is a decimal: "##.0" gives 0 and 1. With no point, substr takes the whole pattern and decimals
// stay 0.
Pattern parse(std::string_view pattern) {
    Pattern p;
    const auto point = pattern.find('.');
    const auto integerPart = pattern.substr(0, point);
    for (char c : integerPart)
        if (c == '0') ++p.minIntegerDigits;
    if (point != std::string_view::npos) p.decimals = static_cast<int>(pattern.size() - point - 1);
    return p;
}

// Shortest round-trip digits of |value| and the position of the decimal point
// within them (may lie before or after the digits).
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// Scientific to_chars with no precision gives the shortest text that reads back as the same T, so
// a float keeps float digits. The sign is dropped here and passed to render apart. For 0.05,
// "5e-02" gives digits "5" and pointPos -1.
template <typename T> Decimal shortest(T value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto e = text.find('e');
    Decimal d;
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    d.pointPos = std::stoi(std::string(text.substr(e + 1))) + 1;
    return d;
}

QString render(Decimal d, bool negative, const Pattern& p) {
    // keep is how many digits survive. For 0.05 with one decimal, keep = -1 + 1 = 0; digit '5'
    // rounds up, the digits empty, the carry finds none, and a '1' is inserted at pointPos 0,
    // which shows "0.1".
    const int keep = d.pointPos + p.decimals;
    // The value lies below half the last shown place, so it shows as zero: 0.004 with one decimal
    // gives keep -1.
    if (keep < 0) {
        d.digits.assign(1, '0');
        d.pointPos = 1;
    } else if (keep < static_cast<int>(d.digits.size())) {
        const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
        d.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            // Nines turn to zeros and carry left; past the first digit a '1' is prepended and the
            // point moves right. For 9.96 with one decimal: "99" becomes "100" with pointPos 2,
            // which shows "10.0".
            for (; i >= 0; --i) {
                if (d.digits[static_cast<std::size_t>(i)] == '9') {
                    d.digits[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++d.digits[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.pointPos;
            }
        }
    }
    // Lay the digits out around the point.
    std::string integer, fraction;
    // Places past the last digit are filled with zeros: digits "12" with pointPos 6 give "120000".
    for (int i = 0; i < d.pointPos; ++i)
        integer += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    for (int i = 0; i < p.decimals; ++i) {
        const int idx = d.pointPos + i;
        fraction += (idx >= 0 && idx < static_cast<int>(d.digits.size()))
                        ? d.digits[static_cast<std::size_t>(idx)]
                        : '0';
    }
    // Leading zeros are removed, then padded back to the pattern's minimum, so 0.5 shows ".5" with
    // "##.0" and "0.5" with "##0.0".
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
    while (static_cast<int>(integer.size()) < p.minIntegerDigits)
        integer.insert(integer.begin(), '0');

    QString out = QString::fromStdString(integer);
    if (p.decimals > 0) out += decimalSeparator() + QString::fromStdString(fraction);
    // The sign shows only when some shown digit is nonzero, so -0.04 with one decimal shows "0.0".
    const bool nonZero = (integer + fraction).find_first_not_of('0') != std::string::npos;
    if (negative && nonZero) out.prepend(QLatin1Char('-'));
    return out;
}

template <typename T> QString formatAny(T value, std::string_view pattern) {
    const Pattern p = parse(pattern);
    if (!std::isfinite(value)) return QString();
    // Zero, negative zero included, is rendered as the digit "0" with no sign.
    if (value == 0) return render(Decimal{"0", 1}, false, p);
    return render(shortest(value), std::signbit(value), p);
}

} // namespace

QString decimalSeparator() {
    return QLocale().decimalPoint();
}

QString format(double value, std::string_view pattern) {
    return formatAny(value, pattern);
}
QString format(float value, std::string_view pattern) {
    return formatAny(value, pattern);
}

// Zeros are stripped only when a separator is present, so "40" from "###" keeps its zero, while
// "40.0" becomes "40" and "12.50" becomes "12.5".
QString trimmed(double value, std::string_view pattern) {
    QString text = format(value, pattern);
    const QString point = decimalSeparator();
    if (text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

} // namespace NumberFormat
