/*
 * Talks to the reader process over its standard input and output in framed requests and replies,
 * with one request answered at a time. ask queues a request and sendNext writes the front one,
 * arming a single-shot timer and a deadline. onReadable collects a reply frame, and finishRequest
 * pops the request, sends the next one and then calls its callback. Opening chains the hello, the
 * contents and the index through onHello, onContents and onIndex to endOpen. The blocking calls
 * use the same queue and spin in waitFor, while breakDown gives the reader up and answers every
 * waiting request with nullopt.
 */
#include "output/chmfile.h"

#include "helpformat/chmprotocol.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {
// A failure path, not a pace: a reader that is merely slow on a loaded
// machine still answers well within it.
constexpr int DefaultReplyTimeout = 20000;
// Shared by all ChmFile objects; sendNext reads it for each request, so setReplyTimeout affects
// requests sent afterwards.
int replyTimeout = DefaultReplyTimeout;

QString& readerOverride() {
    static QString program;
    return program;
}

// Example: "index.htm" and "/index.htm" both give the UTF-8 bytes of "/index.htm"; a "#" stays
// part of the name.
QByteArray objectKey(const QString& objectPath) {
    QString p = objectPath;
    if (!p.startsWith(QLatin1Char('/'))) p.prepend(QLatin1Char('/'));
    return p.toUtf8();
}

// Ends a reader without waiting: it may be given up from within one of its
// own signals, so it is deleted once it has gone.
void retire(std::unique_ptr<QProcess>& reader) {
    // Ownership leaves the member here, so the caller's pointer is null at once and later code
    // sees no reader; the process object deletes itself.
    QProcess* process = reader.release();
    // Dropping every connection keeps the kill's finished or error signal from calling breakDown
    // again.
    process->disconnect();
    process->closeWriteChannel();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->kill();
}

// Only these three kinds may answer a request; any other kind makes onReadable break the reader
// down.
bool knownReply(char kind) {
    return kind == ChmProtocol::Done || kind == ChmProtocol::Missing || kind == ChmProtocol::Failed;
}
} // namespace

// One queued request: the frame to send and the callback for its reply. It stays at the front of
// queue_ while its reply is awaited.
struct ChmFile::Pending {
    char kind = 0; // 0 for the first reply, which comes unasked
    QByteArray payload;
    Reply done;
};

// The timer is its own context object, so the connection ends with it; it fires when no reply came
// within the reply timeout.
ChmFile::ChmFile() : stall_(std::make_unique<QTimer>()) {
    stall_->setSingleShot(true);
    QObject::connect(stall_.get(), &QTimer::timeout, stall_.get(), [this] { breakDown(); });
}

ChmFile::~ChmFile() {
    // Not called from the reader's own signals, so it can go at once rather
    // than be left to an event loop that may not run again.
    if (reader_) {
        // Disconnecting first keeps the kill from calling breakDown, which would answer waiting
        // requests during destruction; close then drops them uncalled.
        reader_->disconnect();
        reader_->kill();
        reader_->waitForFinished(1000);
        reader_.reset();
    }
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
    // Zero or a negative value restores the default: setReplyTimeout(0) gives 20000 ms.
    replyTimeout = milliseconds > 0 ? milliseconds : DefaultReplyTimeout;
}

bool ChmFile::isOpen() const {
    // opened_ holds the open callback until endOpen takes it, so the file counts as open only once
    // its hello, contents and index have all been read.
    return reader_ != nullptr && !failed_ && !opened_;
}

bool ChmFile::busy() const {
    return inFlight_ || !queue_.empty();
}

qint64 ChmFile::readerProcessId() const {
    return reader_ ? reader_->processId() : 0;
}

void ChmFile::breakDown() const {
    // failed_ is set first, so a callback that asks while the queue is being flushed gets nullopt
    // at once instead of being queued.
    failed_ = true;
    stall_->stop();
    if (reader_) retire(reader_);
    // Moving the queue out and clearing it leaves queue_ empty for callbacks that ask or reopen
    // while the rest are answered.
    auto waiting = std::move(queue_);
    queue_.clear();
    inFlight_ = false;
    const quint64 generation = generation_;
    for (Pending& p : waiting) {
        // A reply may close or reopen the file; the rest then belong to no one.
        if (generation_ != generation) break;
        if (p.done) p.done(std::nullopt);
    }
}

void ChmFile::close() {
    // The generation is bumped first, so breakDown and fetch stop answering replies meant for this
    // file; opened_ is cleared so openLater's callback is dropped uncalled.
    ++generation_;
    opened_ = nullptr;
    queue_.clear();
    inFlight_ = false;
    stall_->stop();
    // A reader holds nothing worth waiting for.
    if (reader_) retire(reader_);
    frames_.reset();
    failed_ = false;
    path_.clear();
    system_ = ChmSystemInfo();
    contents_.clear();
    index_.clear();
    truncated_ = false;
}

void ChmFile::openLater(const QString& path, std::function<void(bool)> done) {
    // Closing first drops the previous file's callbacks; a missing path is reported synchronously,
    // before any reader starts.
    close();
    if (!QFileInfo(path).isFile()) {
        done(false);
        return;
    }
    path_ = path;
    opened_ = std::move(done);
    frames_ = std::make_unique<ChmProtocol::FrameReader>(ChmProtocol::MaxReply);
    reader_ = std::make_unique<QProcess>();
    reader_->setProgram(readerProgram());
    reader_->setArguments({path});
    reader_->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(reader_.get(), &QProcess::readyReadStandardOutput, reader_.get(),
                     [this] { onReadable(); });
    // The reader ends only when told to; ending, crashing or not starting is a breakdown.
    QObject::connect(reader_.get(), &QProcess::finished, reader_.get(), [this] { breakDown(); });
    QObject::connect(reader_.get(), &QProcess::errorOccurred, reader_.get(), [this] { breakDown(); });
    // The first reply comes unasked once the reader has opened the file.
    queue_.push_back({0, {}, [this](const auto& hello) { onHello(hello); }});
    // The timer and deadline start before the process does, so a reader that never sends its hello
    // is given up like any stalled reply.
    inFlight_ = true;
    deadline_ = QDeadlineTimer(replyTimeout);
    stall_->start(replyTimeout);
    reader_->start(QIODevice::ReadWrite);
}

bool ChmFile::open(const QString& path) {
    bool done = false;
    bool ok = false;
    openLater(path, [&](bool result) {
        ok = result;
        done = true;
    });
    waitFor(done);
    // If the wait ended without an answer, close drops the callback, which still refers to these
    // locals.
    if (!done) close();
    return ok;
}

void ChmFile::onHello(const std::optional<ChmProtocol::Frame>& hello) {
    // Any failure along the chain ends the open through endOpen(false), which closes the file.
    if (!hello || hello->kind != ChmProtocol::Done) return endOpen(false);
    const auto system = ChmProtocol::DecodeSystem(hello->payload);
    if (!system) return endOpen(false);
    system_ = *system;
    // Each list is asked for only after the previous reply has decoded, so the hello, contents and
    // index come in that order.
    ask(ChmProtocol::AskContents, {}, [this](const auto& reply) { onContents(reply); });
}

void ChmFile::onContents(const std::optional<ChmProtocol::Frame>& reply) {
    if (!reply || reply->kind != ChmProtocol::Done) return endOpen(false);
    const auto topics = ChmProtocol::DecodeTopics(reply->payload);
    if (!topics) return endOpen(false);
    contents_ = BuildTopicTree(topics->topics);
    truncated_ = topics->truncated;
    ask(ChmProtocol::AskIndex, {}, [this](const auto& reply) { onIndex(reply); });
}

void ChmFile::onIndex(const std::optional<ChmProtocol::Frame>& reply) {
    if (!reply || reply->kind != ChmProtocol::Done) return endOpen(false);
    const auto keywords = ChmProtocol::DecodeKeywords(reply->payload);
    if (!keywords) return endOpen(false);
    index_ = keywords->keywords;
    truncated_ = truncated_ || keywords->truncated;
    endOpen(true);
}

void ChmFile::endOpen(bool ok) {
    // opened_ is taken and cleared before the callback runs, so isOpen is already true inside it,
    // and a callback that reopens sets a fresh opened_ that this call leaves alone.
    auto done = std::move(opened_);
    opened_ = nullptr;
    // On failure the file is closed before done runs, so the callback sees a closed object.
    if (!ok) close();
    if (done) done(ok);
}

void ChmFile::ask(char kind, const QByteArray& payload, Reply done) const {
    // With no reader, or after a breakdown, the callback runs synchronously with nullopt.
    if (!reader_ || failed_) {
        done(std::nullopt);
        return;
    }
    queue_.push_back({kind, payload, std::move(done)});
    if (!inFlight_) sendNext();
}

void ChmFile::sendNext() const {
    if (queue_.empty()) {
        stall_->stop();
        return;
    }
    // The request stays at the front of the queue until finishRequest pops it with its reply.
    const Pending& next = queue_.front();
    reader_->write(ChmProtocol::EncodeFrame(next.kind, next.payload));
    inFlight_ = true;
    // The timer fires only from the event loop, so blocking waits in waitFor measure the same
    // limit through deadline_; both reset for each request sent.
    deadline_ = QDeadlineTimer(replyTimeout);
    stall_->start(replyTimeout);
}

void ChmFile::onReadable() const {
    if (!reader_ || !frames_) return;
    frames_->append(reader_->readAll());
    // Bytes nobody asked for, a frame out of bounds, a reply of no known kind
    // or more than one reply at a time are all nonsense.
    if (!inFlight_ || frames_->broken()) return breakDown();
    const auto frame = frames_->take();
    if (!frame) {
        if (frames_->broken()) breakDown();
        return;
    }
    // A non-zero pending() means bytes beyond this reply, which no request asked for.
    if (!knownReply(frame->kind) || frames_->pending() != 0) return breakDown();
    finishRequest(*frame);
}

void ChmFile::finishRequest(const std::optional<ChmProtocol::Frame>& reply) const {
    stall_->stop();
    // The request is moved out and the next one sent before its callback runs, so a callback that
    // asks, closes or reopens finds the queue already consistent.
    Pending done = std::move(queue_.front());
    queue_.pop_front();
    inFlight_ = false;
    sendNext();
    if (done.done) done.done(reply);
}

void ChmFile::waitFor(const bool& done) const {
    // The loop also ends once reader_ is null, which both breakDown and close cause by retiring
    // the reader.
    while (!done && reader_) {
        QProcess* reader = reader_.get();
        // waitForReadyRead emits readyReadStandardOutput, so onReadable and the reply callback run
        // inside this call; the timeout passed is kept at 1 ms or more.
        const bool more = !deadline_.hasExpired() &&
                          reader->waitForReadyRead(int(std::max<qint64>(deadline_.remainingTime(), 1)));
        // A reader that ended has been given up by its own signal already;
        // one that stayed silent past the deadline is given up here.
        if (!more && !done && reader_.get() == reader) breakDown();
    }
}

std::optional<ChmProtocol::Frame> ChmFile::request(char kind, const QByteArray& payload) const {
    if (!reader_ || failed_) return std::nullopt;
    // A request too large to send gets nullopt without touching the reader.
    if (ChmProtocol::EncodeFrame(kind, payload).size() > ChmProtocol::MaxRequest) return std::nullopt;
    bool done = false;
    std::optional<ChmProtocol::Frame> reply;
    // The callback captures locals by reference; it runs inside waitFor, or inside ask itself when
    // the reader is already gone.
    ask(kind, payload, [&](const auto& r) {
        reply = r;
        done = true;
    });
    waitFor(done);
    return reply;
}

bool ChmFile::contains(const QString& objectPath) const {
    const auto reply = request(ChmProtocol::AskExists, objectKey(objectPath));
    // Missing, Failed and a breakdown all give false.
    return reply && reply->kind == ChmProtocol::Done;
}

std::optional<QByteArray> ChmFile::read(const QString& objectPath) const {
    const auto reply = request(ChmProtocol::AskObject, objectKey(objectPath));
    if (!reply || reply->kind != ChmProtocol::Done) return std::nullopt;
    // An oversized object gives up the whole reader, not just this read; later requests get
    // nullopt until the file is opened again.
    if (reply->payload.size() > HelpLimits::MaxObjectSize) {
        breakDown();
        return std::nullopt;
    }
    return reply->payload;
}

void ChmFile::fetch(const QString& objectPath, FetchReply done) {
    const QByteArray key = objectKey(objectPath);
    // A name too long to send is reported as Missing, synchronously.
    if (ChmProtocol::EncodeFrame(ChmProtocol::AskObject, key).size() > ChmProtocol::MaxRequest)
        return done(Fetch::Missing, {});
    ask(ChmProtocol::AskObject, key, [this, done](const std::optional<ChmProtocol::Frame>& reply) {
        if (!reply) return done(Fetch::BrokeDown, {});
        if (reply->kind == ChmProtocol::Missing) return done(Fetch::Missing, {});
        if (reply->kind != ChmProtocol::Done) return done(Fetch::Failed, {});
        if (reply->payload.size() > HelpLimits::MaxObjectSize) {
            // breakDown first answers the other waiting requests, and one of them may close or
            // reopen; done is then dropped, since it belongs to the earlier file.
            const quint64 generation = generation_;
            breakDown();
            if (generation == generation_) done(Fetch::BrokeDown, {});
            return;
        }
        done(Fetch::Done, reply->payload);
    });
}

QStringList ChmFile::objectPaths(bool* truncated) const {
    // Cleared first, so a failed request leaves it false.
    if (truncated) *truncated = false;
    const auto reply = request(ChmProtocol::AskNames);
    if (!reply || reply->kind != ChmProtocol::Done) return {};
    const auto names = ChmProtocol::DecodeNames(reply->payload);
    if (!names) {
        // A Done reply whose list cannot be decoded counts as nonsense and gives the reader up.
        breakDown();
        return {};
    }
    if (truncated) *truncated = names->truncated;
    return names->names;
}
