#include "output/chmfile.h"

#include <algorithm>
#include <chm_lib.h>
#include <cstdint>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {
// Objects larger than this are taken for a damaged directory entry rather
// than read into memory.
constexpr LONGUINT64 MaxObjectSize = 64u * 1024u * 1024u;

std::uint16_t readWord(const QByteArray& data, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

QByteArray objectKey(const QString& objectPath) {
    QString p = objectPath;
    if (!p.startsWith(QLatin1Char('/'))) p.prepend(QLatin1Char('/'));
    return p.toUtf8();
}

quint64 readLittle(const QByteArray& data, qsizetype at, int bytes) {
    quint64 value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

// The variable-length integers of a CHM directory entry; false past the end.
bool readEncInt(const QByteArray& chunk, qsizetype& at, qsizetype end, quint64& value) {
    value = 0;
    for (int i = 0; i < 9 && at < end; ++i) {
        const auto byte = static_cast<unsigned char>(chunk[at++]);
        value = (value << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return true;
    }
    return false;
}

QByteArray readAt(QFile& file, quint64 offset, quint64 length) {
    if (offset > quint64(file.size()) || length > quint64(file.size()) - offset) return {};
    if (!file.seek(static_cast<qint64>(offset))) return {};
    QByteArray data = file.read(static_cast<qint64>(length));
    return data.size() == static_cast<qsizetype>(length) ? data : QByteArray();
}

// chmlib divides by the LZX window size from the file's control data without
// checking it, even after it has found that data unreadable, so a damaged file
// can stop the program. This finds that record the way chmlib would and
// rejects the file unless the record is sound. Other faults are left to chmlib.
bool compressionSettingsSafe(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray itsf = readAt(file, 0, 0x58);
    if (itsf.size() != 0x58 || !itsf.startsWith("ITSF")) return false;
    const quint64 version = readLittle(itsf, 4, 4);
    const quint64 dirOffset = readLittle(itsf, 0x48, 8);
    const quint64 dirLength = readLittle(itsf, 0x50, 8);
    quint64 dataOffset = dirOffset + dirLength;
    if (version >= 3) {
        const QByteArray extra = readAt(file, 0x58, 8);
        if (extra.size() != 8) return false;
        dataOffset = readLittle(extra, 0, 8);
    }
    const QByteArray itsp = readAt(file, dirOffset, 0x54);
    if (itsp.size() != 0x54 || !itsp.startsWith("ITSP")) return false;
    const quint64 headerLength = readLittle(itsp, 8, 4);
    const quint64 blockLength = readLittle(itsp, 0x10, 4);
    if (blockLength < 0x14 || headerLength > dirLength) return false;
    const QByteArray directory = readAt(file, dirOffset + headerLength, dirLength - headerLength);
    if (directory.isEmpty()) return false;

    static const QByteArray wanted("::DataSpace/Storage/MSCompressed/ControlData");
    for (qsizetype chunk = 0; chunk + qsizetype(blockLength) <= directory.size();
         chunk += qsizetype(blockLength)) {
        if (directory.mid(chunk, 4) != "PMGL") continue;
        const quint64 freeSpace = readLittle(directory, chunk + 4, 4);
        if (freeSpace > blockLength - 0x14) continue;
        const qsizetype end = chunk + qsizetype(blockLength - freeSpace);
        qsizetype at = chunk + 0x14;
        while (at < end) {
            quint64 nameLength = 0, space = 0, start = 0, length = 0;
            if (!readEncInt(directory, at, end, nameLength) || nameLength > quint64(end - at)) break;
            const QByteArray name = directory.mid(at, qsizetype(nameLength));
            at += qsizetype(nameLength);
            if (!readEncInt(directory, at, end, space) || !readEncInt(directory, at, end, start) ||
                !readEncInt(directory, at, end, length))
                break;
            if (name != wanted) continue;
            if (length < 0x18 || space != 0) return false;
            const QByteArray control = readAt(file, dataOffset + start, 0x18);
            if (control.size() != 0x18 || control.mid(4, 4) != "LZXC") return false;
            const quint64 controlVersion = readLittle(control, 8, 4);
            quint64 resetInterval = readLittle(control, 12, 4);
            quint64 windowSize = readLittle(control, 16, 4);
            if (controlVersion == 2) {
                resetInterval *= 0x8000;
                windowSize *= 0x8000;
            }
            if (controlVersion < 1 || controlVersion > 2) return false;
            if (windowSize < 2 || windowSize > 0xFFFFFFFFu || resetInterval == 0 ||
                resetInterval > 0xFFFFFFFFu)
                return false;
            return resetInterval % (windowSize / 2) == 0;
        }
    }
    // Without the record chmlib reads the file as uncompressed and divides by nothing.
    return true;
}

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
    static const QRegularExpression tag(QStringLiteral("<\\s*(/?)\\s*([a-zA-Z]+)([^>]*)>"));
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
                if (inObject) onEntry(entry);
                inObject = false;
            } else {
                inObject =
                    attr(QLatin1String("type")).compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) ==
                    0;
                entry = SitemapEntry();
            }
        } else if (name == QLatin1String("param") && inObject) {
            const QString key = attr(QLatin1String("name")).toLower();
            const QString value = attr(QLatin1String("value"));
            // Later Name/Local pairs are alternative topics; the first one is the entry itself.
            if (key == QLatin1String("name") && entry.name.isEmpty()) entry.name = value.trimmed();
            if (key == QLatin1String("local") && entry.local.isEmpty()) entry.local = normaliseLocal(value);
        }
    }
}
} // namespace

QString DecodeHelpText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) return QString::fromLatin1(bytes);
    return text;
}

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
        if (nul >= 0) value.truncate(nul);
        const QString text = DecodeHelpText(value).trimmed();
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

std::vector<HelpTopic> ParseSitemapTree(const QByteArray& html) {
    std::vector<HelpTopic> root;
    // Each level's list stays put while deeper levels are filled, so the
    // pointers on the stack stay valid until they are popped.
    std::vector<std::vector<HelpTopic>*> levels;
    walkSitemap(
        html,
        [&](const SitemapEntry& e) {
            auto* list = levels.empty() ? &root : levels.back();
            list->push_back(HelpTopic{e.name, e.local, {}});
        },
        [&](int step) {
            if (step < 0) {
                if (!levels.empty()) levels.pop_back();
            } else if (levels.empty()) {
                levels.push_back(&root);
            } else {
                auto* list = levels.back();
                levels.push_back(list->empty() ? list : &list->back().children);
            }
        });
    return root;
}

std::vector<HelpKeyword> ParseSitemapIndex(const QByteArray& html) {
    std::vector<HelpKeyword> keywords;
    // parents[d] is the last keyword name seen at list depth d.
    QStringList parents;
    int depth = 0;
    walkSitemap(
        html,
        [&](const SitemapEntry& e) {
            const int d = std::max(depth - 1, 0);
            while (parents.size() > d)
                parents.removeLast();
            while (parents.size() < d)
                parents.append(QString());
            QStringList path = parents;
            path.removeAll(QString());
            path.append(e.name);
            parents.append(e.name);
            keywords.push_back(HelpKeyword{path.join(QStringLiteral(", ")), e.local});
        },
        [&](int step) { depth = std::max(depth + step, 0); });
    return keywords;
}

ChmFile::~ChmFile() {
    close();
}

void ChmFile::close() {
    if (handle_) chm_close(handle_);
    handle_ = nullptr;
    path_.clear();
    system_ = ChmSystemInfo();
    contents_.clear();
    index_.clear();
}

bool ChmFile::open(const QString& path) {
    close();
    // chmlib would also open a folder or a device; only plain files are help files.
    if (!QFileInfo(path).isFile()) return false;
    if (!compressionSettingsSafe(path)) return false;
    handle_ = chm_open(QFile::encodeName(path).constData());
    if (!handle_) return false;
    path_ = path;

    const auto system = read(QStringLiteral("/#SYSTEM"));
    if (!system) {
        close();
        return false;
    }
    system_ = ParseChmSystem(*system);

    if (!system_.contentsFile.isEmpty()) {
        const auto hhc = read(system_.contentsFile);
        if (!hhc) {
            close();
            return false;
        }
        contents_ = ParseSitemapTree(*hhc);
    }
    if (!system_.indexFile.isEmpty()) {
        const auto hhk = read(system_.indexFile);
        if (!hhk) {
            close();
            return false;
        }
        index_ = ParseSitemapIndex(*hhk);
    }
    return true;
}

bool ChmFile::contains(const QString& objectPath) const {
    if (!handle_) return false;
    chmUnitInfo ui{};
    const QByteArray key = objectKey(objectPath);
    return key.size() <= CHM_MAX_PATHLEN &&
           chm_resolve_object(handle_, key.constData(), &ui) == CHM_RESOLVE_SUCCESS;
}

std::optional<QByteArray> ChmFile::read(const QString& objectPath) const {
    if (!handle_) return std::nullopt;
    const QByteArray key = objectKey(objectPath);
    if (key.size() > CHM_MAX_PATHLEN) return std::nullopt;
    chmUnitInfo ui{};
    if (chm_resolve_object(handle_, key.constData(), &ui) != CHM_RESOLVE_SUCCESS) return std::nullopt;
    if (ui.length > MaxObjectSize) return std::nullopt;
    QByteArray data(static_cast<qsizetype>(ui.length), Qt::Uninitialized);
    if (ui.length == 0) return data;
    const LONGINT64 got = chm_retrieve_object(handle_, &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              static_cast<LONGINT64>(ui.length));
    if (got != static_cast<LONGINT64>(ui.length)) return std::nullopt;
    return data;
}

QStringList ChmFile::objectPaths() const {
    QStringList paths;
    if (!handle_) return paths;
    auto collect = [](chmFile*, chmUnitInfo* ui, void* context) -> int {
        static_cast<QStringList*>(context)->append(QString::fromUtf8(ui->path));
        return CHM_ENUMERATOR_CONTINUE;
    };
    chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &paths);
    return paths;
}
