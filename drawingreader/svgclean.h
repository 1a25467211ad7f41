// An SVG from others made fit for Qt SVG inside the drawing reader. Qt SVG
// reads any file an <image> names (another SVG, itself, a pipe, a user's
// own pictures) and unpacks SVGZ without a limit; so the text is unpacked
// here no further than a limit and written afresh, keeping only references
// within the document and pictures carried in it as PNG or JPEG.
#pragma once

#include <QByteArray>
#include <QString>

namespace SvgClean {

// Elements nested deeper than this are refused: no drawing needs them, and
// Qt SVG walks its tree by recursion.
inline constexpr int MaxDepth = 512;

enum class Fault {
    None,
    UnpackedTooLarge, // an SVGZ whose text passes the limit
    NotSvg,           // damaged, not XML, or its root is no <svg>
};

struct Cleaned {
    Fault fault = Fault::None;
    QByteArray text; // the document written afresh, UTF-8, never compressed
    int dropped = 0; // references, styles and elements left out
    QString detail;  // for the log
};

bool isGzip(const QByteArray& bytes);

// Unpacks a gzip stream into at most `limit` bytes; false when it is
// damaged or holds more (then *tooLarge is set).
bool inflateBounded(const QByteArray& packed, qint64 limit, QByteArray* text, bool* tooLarge);

// The file's bytes (an SVG or an SVGZ), its text held to `limit` bytes.
Cleaned clean(const QByteArray& bytes, qint64 limit);

// Whether every url( in the text points into the document ("#id").
bool urlsAreLocal(QStringView text);
// Whether CSS (a style element or attribute) refers to nothing outside the
// document: its urls are local, and it has no @import, @font-face or escape.
bool cssIsLocal(QStringView css);

// A reference kept as it is written afresh, or empty when it is left out:
// "#id" anywhere but an <image>; a data: URI holding a PNG or JPEG in an
// <image> only, written again in one plain form.
QString keptReference(QStringView element, QStringView href);

} // namespace SvgClean
