#include "svgclean.h"

#include <algorithm>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <zlib.h>

namespace SvgClean {

namespace {

const QString XlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// Elements that draw nothing in Qt SVG and may only carry or fetch what
// the drawing should not: left out with all they hold.
bool isDropped(QStringView element) {
    static const QStringList names = {
        QStringLiteral("script"),   QStringLiteral("foreignObject"), QStringLiteral("handler"),
        QStringLiteral("listener"), QStringLiteral("iframe"),        QStringLiteral("video"),
        QStringLiteral("audio"),    QStringLiteral("animation"),     QStringLiteral("font-face-uri"),
    };
    return names.contains(element);
}

QString dataUriOfPicture(QStringView uri) {
    const qsizetype comma = uri.indexOf(u',');
    if (comma < 0) return {};
    const QStringView meta = uri.mid(5, comma - 5);
    const QStringView payload = uri.mid(comma + 1);
    QByteArray bytes;
    if (meta.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)) {
        QByteArray ascii;
        ascii.reserve(payload.size());
        for (const QChar c : payload) {
            if (c.isSpace()) continue;
            if (c.unicode() > 127) return {};
            ascii += char(c.unicode());
        }
        auto decoded = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return {};
        bytes = std::move(*decoded);
    } else {
        bytes = QByteArray::fromPercentEncoding(payload.toUtf8());
    }
    // By content, never by the type the URI claims: Qt decodes by content,
    // and an SVG inside would be read with none of these checks.
    QLatin1String type;
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        type = QLatin1String("image/png");
    else if (bytes.startsWith("\xff\xd8\xff"))
        type = QLatin1String("image/jpeg");
    else
        return {};
    return QLatin1String("data:") + type + QLatin1String(";base64,") + QString::fromLatin1(bytes.toBase64());
}

Cleaned refused(Fault fault, const QString& detail) {
    Cleaned c;
    c.fault = fault;
    c.detail = detail;
    return c;
}

} // namespace

bool isGzip(const QByteArray& bytes) {
    return bytes.startsWith("\x1f\x8b");
}

bool inflateBounded(const QByteArray& packed, qint64 limit, QByteArray* text, bool* tooLarge) {
    *tooLarge = false;
    text->clear();
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    bool ok = false;
    for (;;) {
        const qint64 have = text->size();
        // One byte past the limit tells a text that passes it from one that fills it.
        const qint64 room = std::min<qint64>(256 * 1024, limit + 1 - have);
        if (room <= 0) {
            *tooLarge = true;
            break;
        }
        if (text->capacity() < have + room)
            text->reserve(qsizetype(std::min<qint64>(limit + 1, std::max<qint64>(have * 2, have + room))));
        text->resize(qsizetype(have + room));
        stream.next_out = reinterpret_cast<Bytef*>(text->data() + have);
        stream.avail_out = uInt(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        text->resize(qsizetype(have + room - stream.avail_out));
        if (result == Z_STREAM_END) {
            ok = text->size() <= limit;
            *tooLarge = !ok;
            break;
        }
        // Damaged, or cut short: no more input, yet room left for output.
        if (result != Z_OK || (stream.avail_in == 0 && stream.avail_out > 0)) break;
    }
    inflateEnd(&stream);
    if (!ok) text->clear();
    return ok;
}

bool urlsAreLocal(QStringView text) {
    qsizetype at = 0;
    while ((at = text.indexOf(QLatin1String("url("), at, Qt::CaseInsensitive)) >= 0) {
        at += 4;
        const auto skipSpace = [&] {
            while (at < text.size() && text[at].isSpace())
                ++at;
        };
        skipSpace();
        if (at < text.size() && (text[at] == u'"' || text[at] == u'\'')) ++at;
        skipSpace();
        if (at >= text.size() || text[at] != u'#') return false;
    }
    return true;
}

bool cssIsLocal(QStringView css) {
    // An escape could spell url( or @import in a way these checks miss.
    if (css.contains(u'\\')) return false;
    if (css.contains(QLatin1String("@import"), Qt::CaseInsensitive) ||
        css.contains(QLatin1String("@font-face"), Qt::CaseInsensitive))
        return false;
    return urlsAreLocal(css);
}

QString keptReference(QStringView element, QStringView href) {
    const QStringView value = href.trimmed();
    // Qt SVG reads an <image>'s reference as a file name, "#id" included.
    if (element == QLatin1String("image"))
        return value.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) ? dataUriOfPicture(value)
                                                                             : QString();
    return value.startsWith(u'#') ? value.toString() : QString();
}

Cleaned clean(const QByteArray& bytes, qint64 limit) {
    QByteArray unpacked;
    const QByteArray* text = &bytes;
    if (isGzip(bytes)) {
        bool tooLarge = false;
        if (!inflateBounded(bytes, limit, &unpacked, &tooLarge))
            return tooLarge
                       ? refused(Fault::UnpackedTooLarge, QStringLiteral("the SVGZ unpacks past the limit"))
                       : refused(Fault::NotSvg, QStringLiteral("a damaged SVGZ"));
        text = &unpacked;
    } else if (bytes.size() > limit) {
        return refused(Fault::NotSvg, QStringLiteral("the SVG is too large"));
    }

    Cleaned c;
    QXmlStreamReader reader(*text);
    // Entities a DTD declares are expanded, and no further than this.
    reader.setEntityExpansionLimit(4096);
    QXmlStreamWriter writer(&c.text);
    int depth = 0;
    int skipping = 0; // the depth within an element left out
    bool root = true;
    bool inStyle = false;
    QString style;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement: {
            if (++depth > MaxDepth) return refused(Fault::NotSvg, QStringLiteral("elements nested too deep"));
            const QStringView element = reader.name();
            if (root && element != QLatin1String("svg"))
                return refused(Fault::NotSvg, QStringLiteral("the root is no <svg>"));
            if (skipping || inStyle || isDropped(element)) {
                if (!skipping) ++c.dropped;
                ++skipping;
                break;
            }
            writer.writeStartElement(reader.qualifiedName().toString());
            // References are written as xlink:href, the one name Qt SVG reads.
            if (root) writer.writeAttribute(QStringLiteral("xmlns:xlink"), XlinkNamespace);
            root = false;
            for (const auto& ns : reader.namespaceDeclarations()) {
                if (ns.prefix() == QLatin1String("xlink")) continue;
                writer.writeAttribute(ns.prefix().isEmpty()
                                          ? QStringLiteral("xmlns")
                                          : QLatin1String("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString());
            }
            bool hrefWritten = false;
            // The xlink prefix is bound here whatever the drawing bound it to,
            // so its attributes are written under that prefix, and an
            // attribute the drawing gave a prefix "xlink" of its own is left
            // out: either way two could become one and the result unreadable.
            QStringList xlinkWritten;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                const QStringView name = attribute.name();
                const QStringView value = attribute.value();
                const bool inXlink = attribute.namespaceUri() == XlinkNamespace;
                bool keep = true;
                if (name == QLatin1String("href")) {
                    const QString kept = keptReference(element, value);
                    if (!kept.isEmpty() && !hrefWritten) {
                        writer.writeAttribute(QStringLiteral("xlink:href"), kept);
                        hrefWritten = true;
                        continue;
                    }
                    keep = false;
                } else if (inXlink || attribute.prefix() == QLatin1String("xlink")) {
                    keep = inXlink && !xlinkWritten.contains(name) && urlsAreLocal(value);
                    if (keep) {
                        xlinkWritten.append(name.toString());
                        writer.writeAttribute(QLatin1String("xlink:") + name.toString(), value.toString());
                        continue;
                    }
                } else if (attribute.qualifiedName() == QLatin1String("xml:base")) {
                    keep = false;
                } else if (name == QLatin1String("style")) {
                    keep = cssIsLocal(value);
                } else {
                    keep = urlsAreLocal(value);
                }
                if (keep)
                    writer.writeAttribute(attribute.qualifiedName().toString(), value.toString());
                else
                    ++c.dropped;
            }
            if (element == QLatin1String("style")) {
                inStyle = true;
                style.clear();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (skipping) {
                --skipping;
                break;
            }
            // A style sheet is judged whole: split by CDATA, its parts could
            // each pass while the whole would not.
            if (inStyle) {
                inStyle = false;
                if (cssIsLocal(style))
                    writer.writeCharacters(style);
                else
                    ++c.dropped;
            }
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (skipping) break;
            if (inStyle)
                style += reader.text();
            else if (!root)
                writer.writeCharacters(reader.text().toString());
            break;
        default:
            // The DTD, comments, processing instructions (a style sheet
            // among them) and entity references: none is written.
            break;
        }
    }
    if (reader.hasError()) return refused(Fault::NotSvg, reader.errorString());
    if (root) return refused(Fault::NotSvg, QStringLiteral("no <svg> element"));
    writer.writeEndDocument();
    return c;
}

} // namespace SvgClean
