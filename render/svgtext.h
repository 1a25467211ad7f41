// Text in an SVG the program writes, made fit for XML 1.0. Qt's SVG writer
// puts a document's title in as it is, '&' and '<' included, and writes the
// control characters of any text drawn, which XML 1.0 does not allow at all;
// names typed by users or read from others' files hold any of them.
#pragma once

#include <QByteArray>
#include <QString>

namespace SvgText {

// What QSvgGenerator is given as the title, for writtenSafe to replace.
QString titleMark();

// `text` with the characters XML 1.0 does not allow left out, then escaped.
QString escaped(const QString& text);

// The generator's output with the title mark's element holding `title`
// escaped, and every character XML 1.0 does not allow left out.
QByteArray writtenSafe(QByteArray svg, const QString& title);

} // namespace SvgText
