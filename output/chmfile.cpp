#include "output/chmfile.h"

#include "helpformat/chmprotocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

namespace {
// A failure path, not a pace: a reader that is merely slow on a loaded
// machine still answers well within it.
constexpr int DefaultReplyTimeout = 20000;
int replyTimeout = DefaultReplyTimeout;

QString& readerOverride() {
    static QString program;
    return program;
}

QByteArray objectKey(const QString& objectPath) {
    QString p = objectPath;
    if (!p.startsWith(QLatin1Char('/'))) p.prepend(QLatin1Char('/'));
    return p.toUtf8();
}
} // namespace

ChmFile::ChmFile() = default;

ChmFile::~ChmFile() {
    close();
}

void ChmFile::setReaderProgram(const QString& program) {
    readerOverride() = program;
}

QString ChmFile::readerProgram() {
    if (!readerOverride().isEmpty()) return readerOverride();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/pellora-chmreader");
}

void ChmFile::setReplyTimeout(int milliseconds) {
    replyTimeout = milliseconds > 0 ? milliseconds : DefaultReplyTimeout;
}

bool ChmFile::isOpen() const {
    return reader_ != nullptr && !failed_;
}

qint64 ChmFile::readerProcessId() const {
    return reader_ ? reader_->processId() : 0;
}

void ChmFile::breakDown() const {
    failed_ = true;
    if (reader_) {
        reader_->kill();
        reader_->waitForFinished(replyTimeout);
        reader_.reset();
    }
}

void ChmFile::close() {
    if (reader_) {
        // Closing its input ends the reader; one that does not end is killed.
        reader_->closeWriteChannel();
        if (!reader_->waitForFinished(1000)) {
            reader_->kill();
            reader_->waitForFinished(replyTimeout);
        }
        reader_.reset();
    }
    failed_ = false;
    path_.clear();
    system_ = ChmSystemInfo();
    contents_.clear();
    index_.clear();
    truncated_ = false;
}

bool ChmFile::open(const QString& path) {
    close();
    if (!QFileInfo(path).isFile()) return false;
    reader_ = std::make_unique<QProcess>();
    reader_->setProgram(readerProgram());
    reader_->setArguments({path});
    reader_->setStandardErrorFile(QProcess::nullDevice());
    reader_->start(QIODevice::ReadWrite);
    if (!reader_->waitForStarted(replyTimeout)) {
        breakDown();
        close();
        return false;
    }
    path_ = path;
    auto fail = [this] {
        close();
        return false;
    };

    const auto hello = receive();
    if (!hello || hello->kind != ChmProtocol::Done) return fail();
    const auto system = ChmProtocol::DecodeSystem(hello->payload);
    if (!system) return fail();
    system_ = *system;

    const auto contents = request(ChmProtocol::AskContents);
    if (!contents || contents->kind != ChmProtocol::Done) return fail();
    const auto topics = ChmProtocol::DecodeTopics(contents->payload);
    if (!topics) return fail();
    contents_ = BuildTopicTree(topics->topics);

    const auto index = request(ChmProtocol::AskIndex);
    if (!index || index->kind != ChmProtocol::Done) return fail();
    const auto keywords = ChmProtocol::DecodeKeywords(index->payload);
    if (!keywords) return fail();
    index_ = keywords->keywords;
    truncated_ = topics->truncated || keywords->truncated;
    return true;
}

std::optional<ChmProtocol::Frame> ChmFile::receive() const {
    ChmProtocol::FrameReader frames(ChmProtocol::MaxReply);
    const QDeadlineTimer deadline(replyTimeout);
    for (;;) {
        if (auto frame = frames.take()) {
            // One reply of a known kind per request: anything else is nonsense.
            const bool known = frame->kind == ChmProtocol::Done || frame->kind == ChmProtocol::Missing ||
                               frame->kind == ChmProtocol::Failed;
            if (known && frames.pending() == 0 && reader_->bytesAvailable() == 0) return frame;
            break;
        }
        if (frames.broken()) break;
        if (reader_->bytesAvailable() == 0 &&
            !reader_->waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1))))
            break;
        if (deadline.hasExpired() && reader_->bytesAvailable() == 0) break;
        frames.append(reader_->read(ChmProtocol::MaxReply + 4));
    }
    breakDown();
    return std::nullopt;
}

std::optional<ChmProtocol::Frame> ChmFile::request(char kind, const QByteArray& payload) const {
    if (!reader_ || failed_) return std::nullopt;
    const QByteArray frame = ChmProtocol::EncodeFrame(kind, payload);
    if (frame.size() > ChmProtocol::MaxRequest) return std::nullopt;
    reader_->write(frame);
    if (!reader_->waitForBytesWritten(replyTimeout) && reader_->bytesToWrite() > 0) {
        breakDown();
        return std::nullopt;
    }
    return receive();
}

bool ChmFile::contains(const QString& objectPath) const {
    const auto reply = request(ChmProtocol::AskExists, objectKey(objectPath));
    return reply && reply->kind == ChmProtocol::Done;
}

std::optional<QByteArray> ChmFile::read(const QString& objectPath) const {
    const auto reply = request(ChmProtocol::AskObject, objectKey(objectPath));
    if (!reply || reply->kind != ChmProtocol::Done) return std::nullopt;
    if (reply->payload.size() > HelpLimits::MaxObjectSize) {
        breakDown();
        return std::nullopt;
    }
    return reply->payload;
}

QStringList ChmFile::objectPaths() const {
    const auto reply = request(ChmProtocol::AskNames);
    if (!reply || reply->kind != ChmProtocol::Done) return {};
    const auto names = ChmProtocol::DecodeNames(reply->payload);
    if (!names) {
        breakDown();
        return {};
    }
    return *names;
}
