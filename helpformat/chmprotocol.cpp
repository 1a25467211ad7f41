/*
 * Turns help-file facts into framed messages and back. Encoders write 32-bit little-endian numbers
 * with putU32 and texts as a length followed by UTF-8 with putText. Lists go through encodeList,
 * which puts a truncated-flag byte and an entry count in front of the entries. Decoders read the
 * same layout through a Cursor that fails for good at the first short or oversized field, so each
 * Decode function reads everything and then asks once whether the payload was used exactly.
 * FrameReader cuts the incoming byte stream into the frames EncodeFrame builds, and the caller
 * hands each frame's payload to the matching decoder.
 */
#include "helpformat/chmprotocol.h"

namespace ChmProtocol {
namespace {
// A text is sent as UTF-8; its length in characters is capped by the
// parsers, so its bytes cannot pass four per character.
constexpr qsizetype MaxTextBytes = qsizetype(HelpLimits::MaxTextLength) * 4;
// Room for a path's text beside the other fields of one entry.
constexpr qsizetype MaxEntryBytes = 1 + 2 * (4 + MaxTextBytes);

// Writes the low byte first, so 0x01020304 becomes 04 03 02 01, the order Cursor::u32 and
// FrameReader::take read back.
void putU32(QByteArray& out, quint32 value) {
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

// Cuts the text to HelpLimits::MaxTextLength QChars before encoding, which keeps its UTF-8 within
// MaxTextBytes (1024), the longest text Cursor::text accepts.
void putText(QByteArray& out, const QString& text) {
    const QByteArray bytes = text.left(HelpLimits::MaxTextLength).toUtf8();
    putU32(out, quint32(bytes.size()));
    out += bytes;
}

// Reads fields from a payload; any read past the end, or a text that is too
// long, puts it in error for good.
class Cursor {
public:
    // Keeps a reference, not a copy, so the payload must outlive the cursor; each Decode function
    // keeps both on its own stack.
    explicit Cursor(const QByteArray& data) : data_(data) {}
    bool ok() const { return ok_; }
    // Decoders ask this last: it is true only when no read failed and every byte was used, so
    // trailing bytes reject the payload.
    bool atEnd() const { return ok_ && at_ == data_.size(); }

    quint32 u32() {
        if (!ok_ || data_.size() - at_ < 4) return fail();
        quint32 value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(data_[at_ + i]);
        at_ += 4;
        return value;
    }
    quint32 u8() {
        if (!ok_ || at_ >= data_.size()) return fail();
        return static_cast<unsigned char>(data_[at_++]);
    }
    QString text() {
        const quint32 length = u32();
        // Rejects a length above 1024 even when that many bytes are present, so no text is longer
        // than an encoder writes; on failure the text is empty and the cursor stays failed.
        if (!ok_ || length > quint32(MaxTextBytes) || data_.size() - at_ < qsizetype(length)) {
            fail();
            return {};
        }
        const QString value = QString::fromUtf8(data_.constData() + at_, qsizetype(length));
        at_ += qsizetype(length);
        return value;
    }
    // A count of entries that each take at least minBytes: more than the
    // payload can hold, or more than the limit, is an error.
    quint32 count(qsizetype minBytes) {
        const quint32 n = u32();
        // n is checked against MaxEntries before the product, which is taken in 64 bits. For
        // example, 10000 topics at 9 bytes each need 90000 bytes left, so a short payload fails
        // here before any entry is built.
        if (!ok_ || n > quint32(HelpLimits::MaxEntries) || qint64(n) * minBytes > data_.size() - at_)
            return fail();
        return n;
    }

private:
    // Returns 0 so a reader can end with return fail(); once ok_ is false, every later read fails
    // too.
    quint32 fail() {
        ok_ = false;
        return 0;
    }
    const QByteArray& data_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

// Encodes entries one by one until the next might not fit.
template <typename List, typename Put> QByteArray encodeList(const List& list, bool truncated, Put put) {
    QByteArray body;
    quint32 count = 0;
    for (const auto& entry : list) {
        // Before each entry there must be fewer than MaxEntries entries and room for the largest
        // entry (MaxEntryBytes, 2057) plus 16 bytes for the flag, the count and the frame header.
        // With MaxReply at 16777216, the loop stops once body passes 16775143 bytes.
        if (count >= quint32(HelpLimits::MaxEntries) || body.size() + MaxEntryBytes + 16 > MaxReply) {
            // truncated is a copy of the caller's flag: a list that is already marked stays
            // marked, and a list cut here becomes marked.
            truncated = true;
            break;
        }
        put(body, entry);
        ++count;
    }
    QByteArray out;
    // One flag byte, 0 or 1, then the count, then the entries; decoders reject any other flag
    // value.
    out.append(char(truncated ? 1 : 0));
    putU32(out, count);
    return out + body;
}
} // namespace

QByteArray EncodeFrame(char kind, const QByteArray& payload) {
    QByteArray out;
    // The length counts the kind byte as well: kind 'O' with an empty payload gives 01 00 00 00
    // 'O'.
    putU32(out, quint32(payload.size() + 1));
    out.append(kind);
    return out + payload;
}

std::optional<Frame> FrameReader::take() {
    // Nothing comes back until the four length bytes are in. One append may hold several frames,
    // so the caller calls take until it returns nullopt.
    if (broken_ || buffer_.size() < 4) return std::nullopt;
    quint32 length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | static_cast<unsigned char>(buffer_[i]);
    // A zero length has no room for the kind, and a length over maxFrame_ is refused. Either one
    // marks the stream broken for good and drops the buffer, since there is no way left to find
    // where the next frame starts.
    if (length < 1 || qint64(length) > maxFrame_) {
        broken_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    // A partial frame stays in the buffer until the rest of its bytes arrive.
    if (buffer_.size() - 4 < qsizetype(length)) return std::nullopt;
    Frame frame{buffer_[4], buffer_.mid(5, qsizetype(length) - 1)};
    buffer_.remove(0, 4 + qsizetype(length));
    return frame;
}

// Four texts in a fixed order, with no count or flag; DecodeSystem reads them back in the same
// order.
QByteArray EncodeSystem(const ChmSystemInfo& info) {
    QByteArray out;
    for (const QString* text : {&info.contentsFile, &info.indexFile, &info.defaultTopic, &info.title})
        putText(out, *text);
    return out;
}

std::optional<ChmSystemInfo> DecodeSystem(const QByteArray& payload) {
    Cursor in(payload);
    ChmSystemInfo info;
    info.contentsFile = in.text();
    info.indexFile = in.text();
    info.defaultTopic = in.text();
    info.title = in.text();
    // Exactly four texts are allowed, with nothing after them.
    if (!in.atEnd()) return std::nullopt;
    return info;
}

QByteArray EncodeTopics(const TopicList& list) {
    return encodeList(list.topics, list.truncated, [](QByteArray& out, const FlatTopic& t) {
        // Each topic is one depth byte and then two texts.
        out.append(char(t.depth));
        putText(out, t.name);
        putText(out, t.local);
    });
}

std::optional<TopicList> DecodeTopics(const QByteArray& payload) {
    Cursor in(payload);
    TopicList list;
    // The flag is read first but checked only after the entries, so a value above 1 still rejects
    // the whole payload.
    const quint32 flags = in.u8();
    list.truncated = flags == 1;
    // 9 bytes is the smallest topic: the depth byte and two empty texts of four length bytes each.
    const quint32 n = in.count(9);
    // Starting at -1 means the first entry may only be at depth 0.
    int previous = -1;
    for (quint32 i = 0; i < n && in.ok(); ++i) {
        FlatTopic t;
        // Depths 0,1,2,1,0 pass. Depths 0,2 fail because 2 is more than 0 + 1, and any depth of 64
        // or more fails too.
        t.depth = int(in.u8());
        // Each entry is at most one level below the one before it.
        if (t.depth > previous + 1 || t.depth >= HelpLimits::MaxDepth) return std::nullopt;
        previous = t.depth;
        t.name = in.text();
        t.local = in.text();
        list.topics.push_back(std::move(t));
    }
    // atEnd is also false after any failed read, so this one test catches short data, oversized
    // texts and leftover bytes.
    if (flags > 1 || !in.atEnd()) return std::nullopt;
    return list;
}

QByteArray EncodeKeywords(const KeywordList& list) {
    return encodeList(list.keywords, list.truncated, [](QByteArray& out, const HelpKeyword& k) {
        putText(out, k.name);
        putText(out, k.local);
    });
}

std::optional<KeywordList> DecodeKeywords(const QByteArray& payload) {
    Cursor in(payload);
    KeywordList list;
    const quint32 flags = in.u8();
    list.truncated = flags == 1;
    // 8 bytes is the smallest keyword: two empty texts with no depth byte.
    const quint32 n = in.count(8);
    for (quint32 i = 0; i < n && in.ok(); ++i) {
        HelpKeyword k;
        k.name = in.text();
        k.local = in.text();
        list.keywords.push_back(std::move(k));
    }
    if (flags > 1 || !in.atEnd()) return std::nullopt;
    return list;
}

QByteArray EncodeNames(const NameList& list) {
    return encodeList(list.names, list.truncated,
                      [](QByteArray& out, const QString& name) { putText(out, name); });
}

std::optional<NameList> DecodeNames(const QByteArray& payload) {
    Cursor in(payload);
    NameList list;
    const quint32 flags = in.u8();
    list.truncated = flags == 1;
    // 4 bytes is the smallest name: one empty text.
    const quint32 n = in.count(4);
    for (quint32 i = 0; i < n && in.ok(); ++i)
        list.names.append(in.text());
    if (flags > 1 || !in.atEnd()) return std::nullopt;
    return list;
}
} // namespace ChmProtocol
