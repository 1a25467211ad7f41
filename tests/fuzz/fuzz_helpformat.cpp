// Every parser the help code runs on bytes it did not make: the CHM layout
// checks, the #SYSTEM records, the .hhc / .hhk sitemap parsers, and the
// decoding of the reader's replies, all on the same input.
#include "helpformat/chmparse.h"
#include "helpformat/chmprotocol.h"

#include <cstddef>
#include <cstdint>
#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QBuffer file;
    file.setData(bytes);
    file.open(QIODevice::ReadOnly);
    CheckChmLayout(file);
    FindChmEntry(file, "/#SYSTEM");
    ParseChmSystem(bytes);

    bool cut = false;
    const auto tree = ParseSitemapTree(bytes, &cut);
    const auto flat = FlattenTopics(tree);
    for (const FlatTopic& t : flat)
        if (t.depth < 0 || t.depth >= HelpLimits::MaxDepth) __builtin_trap();
    if (int(flat.size()) > HelpLimits::MaxEntries) __builtin_trap();
    if (FlattenTopics(BuildTopicTree(flat)).size() != flat.size()) __builtin_trap();
    if (int(ParseSitemapIndex(bytes, &cut).size()) > HelpLimits::MaxEntries) __builtin_trap();

    // The input as a reply's payload, and as a stream of replies fed in two pieces.
    using namespace ChmProtocol;
    DecodeSystem(bytes);
    DecodeTopics(bytes);
    DecodeKeywords(bytes);
    DecodeNames(bytes);
    FrameReader frames(MaxReply);
    frames.append(bytes.left(bytes.size() / 2));
    frames.append(bytes.mid(bytes.size() / 2));
    while (const auto frame = frames.take()) {
        DecodeSystem(frame->payload);
        DecodeNames(frame->payload);
        DecodeKeywords(frame->payload);
        // What decodes must encode and decode again to the same entries.
        if (const auto topics = DecodeTopics(frame->payload)) {
            const auto again = DecodeTopics(EncodeTopics(*topics));
            if (!again || again->topics.size() != topics->topics.size()) __builtin_trap();
            if (BuildTopicTree(topics->topics).size() > topics->topics.size()) __builtin_trap();
        }
    }
    return 0;
}
