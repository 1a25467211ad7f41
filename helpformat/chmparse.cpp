/*
 * Checks a CHM file's directory and LZX compression data, then parses the help text it carries.
 * Directory reads the directory once and checks every chunk and both walks through it; only then
 * do forEach and find read entries without bounds checks. compressionSound uses find to locate
 * three named entries and checks their headers. CheckChmLayout and FindChmEntry each load a fresh
 * Directory per call. walkSitemap drives both sitemap parsers with callbacks for objects and
 * lists, and FlattenTopics and BuildTopicTree convert between nested topics and depth-tagged rows.
 */
#include "helpformat/chmparse.h"

#include <algorithm>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace {
// Two bytes, low byte first: 0x34 then 0x12 give 0x1234. There is no bounds check, so callers keep
// at + 2 within the data, as ParseChmSystem's loop condition does.
std::uint16_t readWord(const QByteArray& data, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

// Walks from the highest byte down, shifting each into place: bytes 01 02 03 04 give 0x04030201.
// There is no bounds check; callers read only inside data whose size they have checked.
quint64 readLittle(const QByteArray& data, qsizetype at, int bytes) {
    quint64 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

// The variable-length integers of a CHM directory; false past the end or
// past 63 bits, where chmlib's own reader would run on.
bool readEncInt(const QByteArray& chunk, qsizetype& at, qsizetype end, quint64& value) {
    // Seven bits per byte, high bits first, and a set top bit means more follows: 0x81 0x05 gives
    // (1 << 7) | 5 = 133. Nine bytes hold at most 63 bits. `at` moves past every byte read, even
    // when false is returned.
    value = 0;
    for (int i = 0; i < 9 && at < end; ++i) {
        const auto byte = static_cast<unsigned char>(chunk[at++]);
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

// Returns empty when the range leaves the file, the seek fails or the read comes up short. The
// test is written as length > size - offset so that offset + length cannot wrap.
QByteArray readAt(QIODevice& file, quint64 offset, quint64 length) {
    const quint64 size = quint64(file.size());
    if (offset > size || length > size - offset) return {};
    if (!file.seek(static_cast<qint64>(offset))) return {};
    QByteArray data = file.read(static_cast<qint64>(length));
    return data.size() == static_cast<qsizetype>(length) ? data : QByteArray();
}

// chmlib's own limits: its path buffers, and the buffer that takes the control data.
constexpr quint64 ChmMaxPathLength = 512;
constexpr quint64 ChmMaxControlData = 256;
// Sizes chmlib allocates per directory chunk, and the directory we read whole.
constexpr quint64 MaxBlockLength = 0x10000;
constexpr quint64 MaxDirectoryLength = 16 * 1024 * 1024;
// LZX decodes in frames of 32 KiB; chmlib sizes its buffers by the reset
// table's block length and decodes one frame per block.
constexpr quint64 LzxFrame = 0x8000;
// Blocks decoded to reach one block after a reset; more is a crafted file.
constexpr quint64 MaxBlocksPerReset = 0x10000;
// Bytes before a leaf chunk's first entry; load reads a leaf's next link at offset 0x10, inside
// this header.
constexpr qsizetype PmglHeader = 0x14;
constexpr qsizetype PmgiHeader = 0x08;

// Names compressionSound looks up; find compares them without regard to ASCII case.
const QByteArray ResetTableName(
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/"
    "ResetTable");
const QByteArray ContentName("::DataSpace/Storage/MSCompressed/Content");
const QByteArray ControlDataName("::DataSpace/Storage/MSCompressed/ControlData");

// strcasecmp in the C locale, as chmlib compares names: ASCII letters only,
// and a name ends at its first NUL.
int compareNames(const QByteArray& a, const QByteArray& b) {
    // Only A to Z are lowered; bytes of 0x80 and above compare as they are.
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : int(c); };
    for (qsizetype i = 0;; ++i) {
        // Past its end a name reads as NUL, so "ab" and "AB" compare equal, and "a" sorts before
        // "ab" because 0 - 'b' is negative.
        const int ca = i < a.size() ? fold(static_cast<unsigned char>(a[i])) : 0;
        const int cb = i < b.size() ? fold(static_cast<unsigned char>(b[i])) : 0;
        if (ca != cb || ca == 0) return ca - cb;
    }
}

// A CHM directory read whole and checked chunk by chunk, so that the walks
// chmlib makes through it cannot leave a chunk, overflow a name buffer or
// loop.
class Directory {
public:
    // Must return true before find or dataOffset is used; after false the object is only partly
    // filled.
    bool load(QIODevice& file);
    std::optional<ChmEntry> find(const QByteArray& name) const;
    // The base that compressionSound adds to an entry's start to reach its bytes in the file.
    quint64 dataOffset() const { return dataOffset_; }

private:
    // begin and end index into data_; a chunk that is neither PMGL nor PMGI gets end equal to
    // begin, so it yields no entries.
    struct Chunk {
        qsizetype begin;
        qsizetype end; // end of the used part
        bool leaf;     // PMGL; otherwise PMGI or unknown
        bool index;    // PMGI
    };
    // Index entries are checked against chunks_.size(), so chunks_ must already be sized to the
    // chunk count.
    bool checkChunk(int number);
    bool acyclic() const;
    // Calls fn(name, pageOrEntryStart) for each entry of a chunk; entries are known sound.
    template <typename Fn> void forEach(const Chunk& chunk, Fn fn) const;

    // The directory after its 0x54-byte header; chunk n starts at n * blockLength_.
    QByteArray data_;
    quint64 blockLength_ = 0;
    quint64 dataOffset_ = 0;
    // The page find starts from: the header's root, or the head when that root is -1 or less.
    int root_ = 0;
    std::vector<Chunk> chunks_;
};

bool Directory::load(QIODevice& file) {
    // Always 0x60 bytes are read, whatever the version; a shorter file is refused.
    const QByteArray itsf = readAt(file, 0, 0x60);
    if (itsf.size() != 0x60 || !itsf.startsWith("ITSF")) return false;
    const quint64 version = readLittle(itsf, 4, 4);
    const quint64 headerLength = readLittle(itsf, 8, 4);
    // Version 2 needs a header of at least 0x58 bytes and version 3 at least 0x60, since its data
    // offset sits at 0x58; any other version is refused.
    if (version == 2 ? headerLength < 0x58 : version == 3 ? headerLength < 0x60 : true) return false;
    const quint64 dirOffset = readLittle(itsf, 0x48, 8);
    const quint64 dirLength = readLittle(itsf, 0x50, 8);
    // Only the start is checked here; readAt refuses a directory that runs past the end of the
    // file.
    if (dirLength > MaxDirectoryLength || dirOffset > quint64(file.size())) return false;
    dataOffset_ = version == 3 ? readLittle(itsf, 0x58, 8) : dirOffset + dirLength;

    const QByteArray itsp = readAt(file, dirOffset, 0x54);
    if (itsp.size() != 0x54 || !itsp.startsWith("ITSP")) return false;
    // dirLength below 0x54 is refused so that dirLength - 0x54 below cannot wrap.
    if (readLittle(itsp, 4, 4) != 1 || readLittle(itsp, 8, 4) != 0x54 || dirLength < 0x54) return false;
    blockLength_ = readLittle(itsp, 0x10, 4);
    // The lower bound keeps each chunk larger than either header, so blockLength_ - header in
    // checkChunk cannot wrap.
    if (blockLength_ < 0x20 || blockLength_ > MaxBlockLength) return false;
    // Read as signed, so 0xFFFFFFFF becomes -1, the value that marks no root.
    const auto root = static_cast<qint32>(readLittle(itsp, 0x1c, 4));
    const auto head = static_cast<qint32>(readLittle(itsp, 0x20, 4));

    data_ = readAt(file, dirOffset + 0x54, dirLength - 0x54);
    // A partial chunk at the end is ignored: 0x2100 bytes in blocks of 0x1000 make 2 chunks. A
    // failed read leaves data_ empty and the count 0.
    const quint64 count = quint64(data_.size()) / blockLength_;
    if (count == 0) return false;
    root_ = root <= -1 ? head : root;
    if (root_ < 0 || quint64(root_) >= count) return false;
    if (head < 0 || quint64(head) >= count) return false;
    chunks_.resize(count);
    // Every chunk is checked before any walk, which is what lets forEach skip its own checks.
    for (int i = 0; i < int(count); ++i)
        if (!checkChunk(i)) return false;
    // chmlib lists a file by following the leaf pages' next links from the
    // head, again without a step limit.
    qint32 page = head;
    for (quint64 steps = 0; page != -1; ++steps) {
        // A chain that repeats a page runs past count steps and is refused, as is a link to a page
        // that is not a leaf.
        if (steps > count || page < 0 || quint64(page) >= count || !chunks_[page].leaf) return false;
        page = static_cast<qint32>(readLittle(data_, chunks_[page].begin + 0x10, 4));
    }
    return acyclic();
}

bool Directory::checkChunk(int number) {
    Chunk& chunk = chunks_[number];
    // Cannot pass data_'s end, because count * blockLength_ is at most data_.size().
    chunk.begin = qsizetype(quint64(number) * blockLength_);
    const QByteArray signature = data_.mid(chunk.begin, 4);
    chunk.leaf = signature == "PMGL";
    chunk.index = signature == "PMGI";
    chunk.end = chunk.begin;
    if (!chunk.leaf && !chunk.index) return true; // chmlib gives up on such a chunk
    const qsizetype header = chunk.leaf ? PmglHeader : PmgiHeader;
    const quint64 freeSpace = readLittle(data_, chunk.begin + 4, 4);
    // Free space larger than the room after the header is refused, so end never falls before the
    // first entry: with blocks of 0x1000 and 0x200 free, a leaf ends at begin + 0xE00.
    if (freeSpace > blockLength_ - quint64(header)) return false;
    chunk.end = chunk.begin + qsizetype(blockLength_ - freeSpace);
    qsizetype at = chunk.begin + header;
    while (at < chunk.end) {
        quint64 nameLength = 0, value = 0;
        // The name must fit both the path limit and the bytes left in the chunk.
        if (!readEncInt(data_, at, chunk.end, nameLength) || nameLength > ChmMaxPathLength ||
            nameLength > quint64(chunk.end - at))
            return false;
        at += qsizetype(nameLength);
        // A leaf entry carries three numbers (space, start, length) and an index entry one, the
        // child page.
        const int values = chunk.leaf ? 3 : 1;
        for (int i = 0; i < values; ++i)
            if (!readEncInt(data_, at, chunk.end, value)) return false;
        // An index entry's child must name an existing chunk, which keeps acyclic and find inside
        // chunks_.
        if (chunk.index && value >= chunks_.size()) return false;
    }
    return true;
}

// readEncInt's results are ignored because checkChunk has already walked the same bytes by the
// same rules. fn returns false to stop the walk early.
template <typename Fn> void Directory::forEach(const Chunk& chunk, Fn fn) const {
    qsizetype at = chunk.begin + (chunk.leaf ? PmglHeader : PmgiHeader);
    while (at < chunk.end) {
        quint64 nameLength = 0;
        readEncInt(data_, at, chunk.end, nameLength);
        const QByteArray name = data_.mid(at, qsizetype(nameLength));
        at += qsizetype(nameLength);
        ChmEntry entry;
        if (chunk.leaf) {
            readEncInt(data_, at, chunk.end, entry.space);
            readEncInt(data_, at, chunk.end, entry.start);
            readEncInt(data_, at, chunk.end, entry.length);
        } else {
            readEncInt(data_, at, chunk.end, entry.start); // the child page
        }
        if (!fn(name, entry)) return;
    }
}

// chmlib follows index pages without a step limit, so a page that leads back
// to itself would hang it.
bool Directory::acyclic() const {
    // Depth-first search with three states: Open marks pages on the current path, so meeting an
    // Open child means a cycle. Done pages are not entered again, so two index entries may share a
    // child. Only pages reachable from root_ are checked, and these are the pages find can reach.
    enum : char { New, Open, Done };
    std::vector<char> state(chunks_.size(), New);
    // Each frame holds a page and its children not yet visited; an explicit stack keeps deep
    // directories off the call stack.
    std::vector<std::pair<int, std::vector<int>>> stack;
    auto children = [this](int page) {
        std::vector<int> next;
        if (chunks_[page].index)
            forEach(chunks_[page], [&](const QByteArray&, const ChmEntry& e) {
                next.push_back(int(e.start));
                return true;
            });
        return next;
    };
    stack.emplace_back(root_, children(root_));
    state[root_] = Open;
    while (!stack.empty()) {
        // Bound afresh on every pass, since emplace_back below can move the frames; page and next
        // are not used after it.
        auto& [page, next] = stack.back();
        if (next.empty()) {
            state[page] = Done;
            stack.pop_back();
            continue;
        }
        const int child = next.back();
        next.pop_back();
        if (state[child] == Open) return false;
        if (state[child] == New) {
            state[child] = Open;
            stack.emplace_back(child, children(child));
        }
    }
    return true;
}

std::optional<ChmEntry> Directory::find(const QByteArray& name) const {
    int page = root_;
    // The index is acyclic, so a walk visits each page at most once.
    for (std::size_t steps = 0; steps <= chunks_.size(); ++steps) {
        const Chunk& chunk = chunks_[page];
        if (chunk.leaf) {
            std::optional<ChmEntry> found;
            forEach(chunk, [&](const QByteArray& entryName, const ChmEntry& e) {
                if (compareNames(entryName, name) != 0) return true;
                found = e;
                return false;
            });
            return found;
        }
        if (!chunk.index) return std::nullopt;
        int next = -1;
        // Entries are taken in sorted order and the last one not after the name is followed: with
        // "/a", "/m" and "/t", the name "/p" leads to the child of "/m".
        forEach(chunk, [&](const QByteArray& entryName, const ChmEntry& e) {
            if (compareNames(entryName, name) > 0) return false;
            next = int(e.start);
            return true;
        });
        // A name sorting before an index page's first entry is not in the directory.
        if (next < 0) return std::nullopt;
        page = next;
    }
    return std::nullopt;
}

// chmlib trusts the LZX control data and reset table: it divides by their
// values, sizes buffers by them and picks the decoder's window from them.
bool compressionSound(QIODevice& file, const Directory& dir, ChmLayout& layout) {
    const auto resetTable = dir.find(ResetTableName);
    const auto content = dir.find(ContentName);
    const auto control = dir.find(ControlDataName);
    // Without all three chmlib reads the file as uncompressed and decodes nothing.
    if (!resetTable && !content && !control) return true;
    if (!resetTable || !content || !control) return false;
    // Each entry is read below straight from base + start, so each must lie in space 0.
    if (resetTable->space != 0 || content->space != 0 || control->space != 0) return false;
    const quint64 size = quint64(file.size());
    const quint64 base = dir.dataOffset();
    auto inFile = [&](const ChmEntry& e) {
        // Compared by subtraction so that no sum can wrap.
        return base <= size && e.start <= size - base && e.length <= size - base - e.start;
    };
    if (!inFile(*resetTable) || !inFile(*content) || !inFile(*control)) return false;

    if (control->length < 0x18 || control->length > ChmMaxControlData) return false;
    const QByteArray lzxc = readAt(file, base + control->start, control->length);
    // readAt returned the full length, since inFile passed, and the length is at least 0x18, so
    // every field read from lzxc lies inside it.
    if (lzxc.mid(4, 4) != "LZXC") return false;
    const quint64 controlVersion = readLittle(lzxc, 8, 4);
    // chmlib scales these in 32 bits, wrapping as it does.
    quint32 resetInterval = quint32(readLittle(lzxc, 12, 4));
    quint32 windowSize = quint32(readLittle(lzxc, 16, 4));
    const quint64 windowsPerReset = readLittle(lzxc, 20, 4);
    if (controlVersion == 2) {
        // Version 2 counts in units of 0x8000, multiplied with 32-bit wrapping: a window of 2
        // becomes 0x10000.
        resetInterval *= 0x8000u;
        windowSize *= 0x8000u;
    } else if (controlVersion != 1) {
        return false;
    }
    const bool powerOfTwo = windowSize != 0 && (windowSize & (windowSize - 1)) == 0;
    // The window must be a power of two from 32 KiB to 2 MiB.
    if (!powerOfTwo || windowSize < (1u << 15) || windowSize > (1u << 21)) return false;
    const quint32 half = windowSize / 2;
    if (resetInterval < half || resetInterval % half != 0 || windowsPerReset < 1) return false;
    // With a window of 0x10000, half is 0x8000; an interval of 0x10000 and 2 windows per reset
    // give 2 * 2 = 4 blocks.
    const quint64 blocksPerReset = quint64(resetInterval / half) * windowsPerReset;
    if (blocksPerReset > MaxBlocksPerReset) return false;

    // At least 0x28 bytes, so every field read below, up to offset 40, is present.
    if (resetTable->length < 0x28) return false;
    const QByteArray table = readAt(file, base + resetTable->start, resetTable->length);
    if (readLittle(table, 0, 4) != 2) return false;
    const quint64 blockCount = readLittle(table, 4, 4);
    const quint64 tableOffset = readLittle(table, 12, 4);
    const quint64 uncompressed = readLittle(table, 16, 8);
    const quint64 compressed = readLittle(table, 24, 8);
    const quint64 blockLength = readLittle(table, 32, 8);
    if (blockLength != LzxFrame) return false;
    // Each table entry takes 8 bytes after tableOffset; the division avoids a product that could
    // wrap. A table 0x48 long with offset 0x28 has room for 4 entries.
    if (tableOffset > resetTable->length || blockCount > (resetTable->length - tableOffset) / 8) return false;
    // The uncompressed length must fit in the frames the table lists, and the compressed length in
    // the content entry.
    if (uncompressed > blockCount * LzxFrame || compressed > content->length) return false;
    layout.compressed = true;
    layout.uncompressedLength = uncompressed;
    return true;
}

// Decodes numeric references and six named ones only; any other name, a code of zero or one past
// 0x10FFFF stays as written: "&#x41;&copy;" becomes "A&copy;".
QString decodeEntities(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    static const QRegularExpression entity(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString out;
    qsizetype last = 0;
    auto it = entity.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QString name = m.captured(1);
        QString replacement = m.captured(0);
        if (name.startsWith(QLatin1Char('#'))) {
            const bool hex = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive);
            bool ok = false;
            // toUInt sets ok to false when the digits overflow, and the reference is then kept as
            // written.
            const char32_t code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && code > 0 && code <= 0x10FFFF) replacement = QString::fromUcs4(&code, 1);
        } else if (name == QLatin1String("amp")) {
            replacement = QStringLiteral("&");
        } else if (name == QLatin1String("lt")) {
            replacement = QStringLiteral("<");
        } else if (name == QLatin1String("gt")) {
            replacement = QStringLiteral(">");
        } else if (name == QLatin1String("quot")) {
            replacement = QStringLiteral("\"");
        } else if (name == QLatin1String("apos")) {
            replacement = QStringLiteral("'");
        } else if (name == QLatin1String("nbsp")) {
            replacement = QChar(0x00A0);
        }
        out += replacement;
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// Also drops every leading slash: "//a/b.htm" becomes "a/b.htm".
QString normaliseLocal(QString local) {
    local = local.trimmed();
    // Links into another file ("ms-its:other.chm::/x.htm") keep only their topic part.
    const qsizetype sep = local.indexOf(QLatin1String("::"));
    if (sep >= 0) local = local.mid(sep + 2);
    while (local.startsWith(QLatin1Char('/')))
        local.remove(0, 1);
    return local;
}

struct SitemapEntry {
    QString name;
    QString local;
};

// Calls onEntry(entry) for each sitemap object and onList(+1 / -1) for each
// <ul> / </ul>, in document order.
template <typename EntryFn, typename ListFn>
void walkSitemap(const QByteArray& html, EntryFn onEntry, ListFn onList) {
    // Group 1 is the closing slash, group 2 the tag name and group 3 the rest of the tag, from
    // which attributes are read.
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*([a-zA-Z]+)([^>]*)>"));
    // A value may be double quoted, single quoted or bare; only the matching capture group is set.
    static const QRegularExpression attribute(
        QStringLiteral("([a-zA-Z_:-]+)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"));
    const QString text = DecodeHelpText(html);
    bool inObject = false;
    SitemapEntry entry;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const bool closing = !m.capturedView(1).isEmpty();
        const QString name = m.captured(2).toLower();
        if (name == QLatin1String("ul")) {
            onList(closing ? -1 : 1);
            continue;
        }
        std::vector<std::pair<QString, QString>> attrs;
        auto ai = attribute.globalMatch(m.captured(3));
        while (ai.hasNext()) {
            const auto a = ai.next();
            QString value = a.captured(2);
            // capturedStart is -1 for a group that did not match, which picks the single-quoted or
            // the bare value.
            if (a.capturedStart(2) < 0) value = a.capturedStart(3) >= 0 ? a.captured(3) : a.captured(4);
            attrs.emplace_back(a.captured(1).toLower(), decodeEntities(value));
        }
        auto attr = [&attrs](QLatin1String key) {
            for (const auto& [k, v] : attrs)
                if (k == key) return v;
            return QString();
        };
        if (name == QLatin1String("object")) {
            if (closing) {
                // An entry is handed on even when it has no name or local.
                if (inObject) onEntry(entry);
                inObject = false;
            } else {
                // Only an object whose type is text/sitemap gathers params; any opening object
                // starts a fresh entry.
                inObject =
                    attr(QLatin1String("type")).compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) ==
                    0;
                entry = SitemapEntry();
            }
        } else if (name == QLatin1String("param") && inObject) {
            const QString key = attr(QLatin1String("name")).toLower();
            const QString value = attr(QLatin1String("value"));
            // Later Name/Local pairs are alternative topics; the first one is the entry itself.
            if (key == QLatin1String("name") && entry.name.isEmpty())
                entry.name = value.trimmed().left(HelpLimits::MaxTextLength);
            if (key == QLatin1String("local") && entry.local.isEmpty())
                entry.local = normaliseLocal(value).left(HelpLimits::MaxTextLength);
        }
    }
}
} // namespace

QString DecodeHelpText(const QByteArray& bytes) {
    // The whole input must be valid UTF-8; otherwise each byte is read as Latin-1, which cannot
    // fail. A lone 0xE9 becomes "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return text;
}

// Reads records of a two-byte code, a two-byte length and that many bytes of value; a record that
// runs past the data ends the parse, and the fields already read are kept.
ChmSystemInfo ParseChmSystem(const QByteArray& data) {
    ChmSystemInfo info;
    qsizetype at = 4; // after the version number
    while (at + 4 <= data.size()) {
        const std::uint16_t code = readWord(data, at);
        const std::uint16_t length = readWord(data, at + 2);
        at += 4;
        if (length > data.size() - at) break;
        QByteArray value = data.mid(at, length);
        at += length;
        const qsizetype nul = value.indexOf('\0');
        // A value ends at its first NUL.
        if (nul >= 0) value.truncate(nul);
        const QString text = DecodeHelpText(value).trimmed();
        // Codes 0 to 2 are paths and code 3 the title; other codes are skipped, and a repeated
        // code overwrites the earlier one.
        switch (code) {
        case 0:
            info.contentsFile = normaliseLocal(text);
            break;
        case 1:
            info.indexFile = normaliseLocal(text);
            break;
        case 2:
            info.defaultTopic = normaliseLocal(text);
            break;
        case 3:
            info.title = text;
            break;
        default:
            break;
        }
    }
    return info;
}

std::vector<HelpTopic> ParseSitemapTree(const QByteArray& html, bool* truncated) {
    std::vector<HelpTopic> root;
    // Each level's list stays put while deeper levels are filled, so the
    // pointers on the stack stay valid until they are popped.
    std::vector<std::vector<HelpTopic>*> levels;
    // Lists deeper than MaxDepth are counted here, so their closings do not pop the levels still
    // kept.
    int hidden = 0; // lists opened below the deepest level kept
    int count = 0;
    bool cut = false;
    walkSitemap(
        html,
        [&](const SitemapEntry& e) {
            // An entry inside a hidden list or past MaxEntries is dropped and the result marked as
            // cut.
            if (hidden > 0 || count >= HelpLimits::MaxEntries) {
                cut = true;
                return;
            }
            // Entries before any <ul> go into the root list.
            auto* list = levels.empty() ? &root : levels.back();
            list->push_back(HelpTopic{e.name, e.local, {}});
            ++count;
        },
        [&](int step) {
            if (step < 0) {
                // A closing </ul> with nothing open is ignored.
                if (hidden > 0)
                    --hidden;
                else if (!levels.empty())
                    levels.pop_back();
            } else if (levels.empty()) {
                levels.push_back(&root);
            } else if (levels.size() >= std::size_t(HelpLimits::MaxDepth)) {
                ++hidden;
            } else {
                auto* list = levels.back();
                // A <ul> with no entry before it at this level pushes the same list again, so its
                // entries stay at this level and its </ul> pops back.
                levels.push_back(list->empty() ? list : &list->back().children);
            }
        });
    if (truncated) *truncated = cut;
    return root;
}

// Builds keywords whose text joins the names of their parents: "Colour" under "Paint" becomes
// "Paint, Colour". Names seen outside any list count as depth 0.
std::vector<HelpKeyword> ParseSitemapIndex(const QByteArray& html, bool* truncated) {
    std::vector<HelpKeyword> keywords;
    // parents[d] is the last keyword name seen at list depth d.
    QStringList parents;
    int depth = 0;
    bool cut = false;
    walkSitemap(
        html,
        [&](const SitemapEntry& e) {
            const int d = std::max(depth - 1, 0);
            if (d >= HelpLimits::MaxDepth || keywords.size() >= std::size_t(HelpLimits::MaxEntries)) {
                cut = true;
                return;
            }
            // parents is cut back to d entries, then padded with empty names when lists were
            // skipped; the empty ones are left out of the joined text.
            while (parents.size() > d)
                parents.removeLast();
            while (parents.size() < d)
                parents.append(QString());
            QStringList path = parents;
            path.removeAll(QString());
            path.append(e.name);
            parents.append(e.name);
            keywords.push_back(
                HelpKeyword{path.join(QStringLiteral(", ")).left(HelpLimits::MaxTextLength), e.local});
        },
        [&](int step) { depth = std::max(depth + step, 0); });
    if (truncated) *truncated = cut;
    return keywords;
}

// Lists the tree in preorder with each topic's depth: A with child B, then C, gives (0, A), (1,
// B), (0, C).
std::vector<FlatTopic> FlattenTopics(const std::vector<HelpTopic>& tree) {
    std::vector<FlatTopic> flat;
    std::vector<std::pair<const std::vector<HelpTopic>*, std::size_t>> stack{{&tree, 0}};
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        const HelpTopic& topic = (*list)[next++];
        // stack.size() - 1 is the depth, since the top frame is the list holding this topic.
        flat.push_back(FlatTopic{int(stack.size()) - 1, topic.name, topic.local});
        // next was advanced before this push; list and next are not used after it, since
        // emplace_back can move them.
        if (!topic.children.empty()) stack.emplace_back(&topic.children, 0);
    }
    return flat;
}

// An entry more than one level deeper than the one before it is skipped: depths 0, 2 keep only the
// first, since path then holds two lists.
std::vector<HelpTopic> BuildTopicTree(const std::vector<FlatTopic>& flat) {
    std::vector<HelpTopic> root;
    // path[d] is the list that takes entries of depth d; only the last entry
    // of each list gains children, so the pointers stay valid.
    std::vector<std::vector<HelpTopic>*> path{&root};
    for (const FlatTopic& e : flat) {
        if (e.depth < 0 || e.depth >= HelpLimits::MaxDepth || std::size_t(e.depth) >= path.size()) continue;
        // Cuts path back to the list that takes this depth; the push after it offers the new
        // entry's children to depth + 1.
        path.resize(std::size_t(e.depth) + 1);
        path.back()->push_back(HelpTopic{e.name, e.local, {}});
        path.push_back(&path.back()->back().children);
    }
    return root;
}

// Empty when the directory or the compression data fails a check; a file without compression
// entries gives an uncompressed layout.
std::optional<ChmLayout> CheckChmLayout(QIODevice& file) {
    Directory dir;
    if (!dir.load(file)) return std::nullopt;
    ChmLayout layout;
    if (!compressionSound(file, dir, layout)) return std::nullopt;
    return layout;
}

// Loads and checks the whole directory on each call; empty when it fails a check or no name
// matches.
std::optional<ChmEntry> FindChmEntry(QIODevice& file, const QByteArray& name) {
    Directory dir;
    if (!dir.load(file)) return std::nullopt;
    return dir.find(name);
}
