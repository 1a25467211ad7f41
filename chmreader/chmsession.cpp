#include "chmreader/chmsession.h"

#include <chm_lib.h>
#include <QFileInfo>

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
    // chmlib would also open a folder or a device; only plain files are help files.
    if (!QFileInfo(path).isFile()) return {Failed, {}};
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) return {Failed, {}};
    const auto layout = CheckChmLayout(file_);
    if (!layout) return {Failed, {}};
    layout_ = *layout;
    handle_ = chm_open(QFile::encodeName(path).constData());
    if (!handle_) return {Failed, {}};

    const auto system = read("/#SYSTEM");
    if (!system) return {Failed, {}};
    const ChmSystemInfo info = ParseChmSystem(*system);
    TopicList topics;
    KeywordList keywords;
    if (!info.contentsFile.isEmpty()) {
        const auto hhc = read(info.contentsFile.toUtf8());
        if (!hhc) return {Failed, {}};
        topics.topics = FlattenTopics(ParseSitemapTree(*hhc, &topics.truncated));
    }
    if (!info.indexFile.isEmpty()) {
        const auto hhk = read(info.indexFile.toUtf8());
        if (!hhk) return {Failed, {}};
        keywords.keywords = ParseSitemapIndex(*hhk, &keywords.truncated);
    }
    contents_ = EncodeTopics(topics);
    index_ = EncodeKeywords(keywords);
    return {Done, EncodeSystem(info)};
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

QStringList ChmSession::names() {
    QStringList paths;
    auto collect = [](chmFile*, chmUnitInfo* ui, void* context) -> int {
        auto* list = static_cast<QStringList*>(context);
        if (list->size() >= HelpLimits::MaxEntries) return CHM_ENUMERATOR_SUCCESS;
        list->append(QString::fromUtf8(ui->path));
        return CHM_ENUMERATOR_CONTINUE;
    };
    chm_enumerate(handle_, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &paths);
    return paths;
}
