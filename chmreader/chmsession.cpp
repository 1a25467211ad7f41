#include "chmreader/chmsession.h"

#include <chm_lib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QByteArray objectKey(const QByteArray& path) {
    return path.startsWith('/') ? path : '/' + path;
}
} // namespace

ChmSession::~ChmSession() {
    if (handle_) chm_close(handle_);
}

ChmProtocol::Frame ChmSession::open(const QString& path) {
    using namespace ChmProtocol;
    // Opened without waiting, so that a pipe put in the file's place cannot
    // hold the reader; chmlib would also open a folder or a device, and only
    // plain files are help files.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {Failed, {}};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {Failed, {}};
    }
    const auto layout = CheckChmLayout(file_);
    if (!layout) return {Failed, {}};
    layout_ = *layout;
    if (afterCheck) afterCheck();
    // chmlib opens by name: given this descriptor's own entry, it reads the
    // very file just checked, whatever has since been put at the path.
    handle_ = chm_open(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData());
    if (!handle_) return {Failed, {}};

    const auto system = read("/#SYSTEM");
    if (!system) return {Failed, {}};
    ChmSystemInfo info = ParseChmSystem(*system);
    // A file whose #SYSTEM lost its record still holds its lists.
    if (info.contentsFile.isEmpty()) info.contentsFile = firstNamed(".hhc");
    if (info.indexFile.isEmpty()) info.indexFile = firstNamed(".hhk");
    // A contents or index file that is there but yields no entry was
    // damaged on its way; shown empty, the help would look merely bare.
    TopicList topics;
    KeywordList keywords;
    if (!info.contentsFile.isEmpty()) {
        const auto hhc = read(info.contentsFile.toUtf8());
        if (!hhc) return {Failed, {}};
        topics.topics = FlattenTopics(ParseSitemapTree(*hhc, &topics.truncated));
        if (topics.topics.empty()) return {Failed, {}};
    }
    if (!info.indexFile.isEmpty()) {
        const auto hhk = read(info.indexFile.toUtf8());
        if (!hhk) return {Failed, {}};
        keywords.keywords = ParseSitemapIndex(*hhk, &keywords.truncated);
        if (keywords.keywords.empty()) return {Failed, {}};
    }
    contents_ = EncodeTopics(topics);
    index_ = EncodeKeywords(keywords);
    return {Done, EncodeSystem(info)};
}

QString ChmSession::firstNamed(const QString& suffix) {
    for (const QString& name : names().names)
        if (name.endsWith(suffix, Qt::CaseInsensitive)) return name.mid(1);
    return {};
}

ChmProtocol::Frame ChmSession::handle(const ChmProtocol::Frame& request) {
    using namespace ChmProtocol;
    if (!handle_) return {Failed, {}};
    switch (request.kind) {
    case AskContents:
        return {Done, contents_};
    case AskIndex:
        return {Done, index_};
    case AskNames:
        return {Done, EncodeNames(names())};
    case AskExists:
        return {exists(request.payload) ? Done : Missing, {}};
    case AskObject: {
        if (!exists(request.payload)) return {Missing, {}};
        const auto data = read(request.payload);
        if (!data) return {Failed, {}};
        return {Done, *data};
    }
    default:
        return {Failed, {}};
    }
}

bool ChmSession::exists(const QByteArray& path) {
    const QByteArray key = objectKey(path);
    chmUnitInfo ui{};
    return key.size() <= CHM_MAX_PATHLEN && !key.contains('\0') &&
           chm_resolve_object(handle_, key.constData(), &ui) == CHM_RESOLVE_SUCCESS;
}

std::optional<QByteArray> ChmSession::read(const QByteArray& path) {
    const QByteArray key = objectKey(path);
    if (key.size() > CHM_MAX_PATHLEN || key.contains('\0')) return std::nullopt;
    chmUnitInfo ui{};
    if (chm_resolve_object(handle_, key.constData(), &ui) != CHM_RESOLVE_SUCCESS) return std::nullopt;
    if (ui.length > LONGUINT64(HelpLimits::MaxObjectSize)) return std::nullopt;
    // chmlib decodes whatever block an entry names; keep it inside the section.
    if (ui.space == CHM_COMPRESSED && (!layout_.compressed || ui.start > layout_.uncompressedLength ||
                                       ui.length > layout_.uncompressedLength - ui.start))
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(ui.length), Qt::Uninitialized);
    if (ui.length == 0) return data;
    const LONGINT64 got = chm_retrieve_object(handle_, &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              static_cast<LONGINT64>(ui.length));
    if (got != static_cast<LONGINT64>(ui.length)) return std::nullopt;
    return data;
}

ChmProtocol::NameList ChmSession::names() {
    ChmProtocol::NameList list;
    auto collect = [](chmFile*, chmUnitInfo* ui, void* context) -> int {
        auto* list = static_cast<ChmProtocol::NameList*>(context);
        if (list->names.size() >= HelpLimits::MaxEntries) {
            list->truncated = true;
            return CHM_ENUMERATOR_SUCCESS;
        }
        list->names.append(QString::fromUtf8(ui->path));
        return CHM_ENUMERATOR_CONTINUE;
    };
    chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &list);
    return list;
}
