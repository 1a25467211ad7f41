#include "render/svgtext.h"

#include <QList>

namespace SvgText {

namespace {

// XML 1.0's Char: tab, line feed, carriage return, and from the space up,
// but the surrogates and U+FFFE, U+FFFF.
bool allowed(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString titleMark() {
    // Plain letters: written the same whether a Qt escapes the title or not.
    return QStringLiteral("PelloraTitleMark7f3c");
}

QString escaped(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const uint c : text.toUcs4())
        if (allowed(c)) kept.append(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
    return kept.toHtmlEscaped();
}

QByteArray writtenSafe(QByteArray svg, const QString& title) {
    const QByteArray mark = "<title>" + titleMark().toUtf8() + "</title>";
    if (const qsizetype at = svg.indexOf(mark); at >= 0)
        svg.replace(at, mark.size(), "<title>" + escaped(title).toUtf8() + "</title>");
    // Over the UTF-8 bytes: a control character is a byte below 0x20 (no
    // byte of a longer character is), U+FFFE and U+FFFF are EF BF BE and
    // EF BF BF; lone surrogates Qt has already written as U+FFFD.
    qsizetype out = 0;
    for (qsizetype in = 0; in < svg.size(); ++in) {
        const auto b = static_cast<unsigned char>(svg[in]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') continue;
        if (b == 0xEF && in + 2 < svg.size() && static_cast<unsigned char>(svg[in + 1]) == 0xBF &&
            (static_cast<unsigned char>(svg[in + 2]) & 0xFE) == 0xBE) {
            in += 2;
            continue;
        }
        svg[out++] = svg[in];
    }
    svg.truncate(out);
    return svg;
}

} // namespace SvgText
