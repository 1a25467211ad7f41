// The drawing reader's cleaning of an SVG on bytes from anyone: it refuses
// them or writes a document that holds no reference outside itself, no
// picture but a PNG or JPEG carried in it, no style that reaches out, and
// nothing Qt would read as a DTD, an instruction or an entity.
#include "drawingreader/svgclean.h"

#include <cstddef>
#include <cstdint>
#include <QXmlStreamReader>

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr qint64 Limit = 1 << 20;
    const SvgClean::Cleaned cleaned = SvgClean::clean(bytes, Limit);
    if (cleaned.fault != SvgClean::Fault::None) {
        check(cleaned.text.isEmpty());
        return 0;
    }
    QXmlStreamReader reader(cleaned.text);
    bool inStyle = false;
    QString style;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Comment:
            check(false);
            break;
        case QXmlStreamReader::StartElement:
            // A style sheet holds text only.
            check(!inStyle);
            inStyle = reader.name() == QLatin1String("style");
            style.clear();
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                if (a.name() == QLatin1String("href"))
                    check(a.qualifiedName() == QLatin1String("xlink:href") &&
                          SvgClean::keptReference(reader.name(), a.value()) == a.value());
                else if (a.name() == QLatin1String("style"))
                    check(SvgClean::cssIsLocal(a.value()));
                else
                    check(SvgClean::urlsAreLocal(a.value()));
            }
            break;
        case QXmlStreamReader::EndElement:
            if (inStyle) check(SvgClean::cssIsLocal(style));
            inStyle = false;
            break;
        case QXmlStreamReader::Characters:
            if (inStyle) style += reader.text();
            break;
        default:
            break;
        }
    }
    check(!reader.hasError());
    return 0;
}
