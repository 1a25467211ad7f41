// A compiled HTML help (.chm) file as the help viewer sees it: its #SYSTEM
// facts, table of contents, index and objects by path. The file is read by
// a separate reader process (pellora-chmreader, beside the program), so a
// damaged or crafted file can never stop the program: if the reader fails,
// crashes, hits a limit, stalls or answers nonsense, the file simply counts
// as unreadable. The viewer asks without waiting, so that a stalled reader
// never holds up its window.
#pragma once

#include "helpformat/chmparse.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <vector>

class QProcess;
class QTimer;
namespace ChmProtocol {
struct Frame;
class FrameReader;
} // namespace ChmProtocol

class ChmFile {
public:
    // The reply to one request, or nullopt when the reader broke down.
    using Reply = std::function<void(const std::optional<ChmProtocol::Frame>&)>;
    // An object asked for without waiting: its bytes, or why there are none.
    enum class Fetch { Done, Missing, Failed, BrokeDown };
    using FetchReply = std::function<void(Fetch, const QByteArray&)>;

    ChmFile();
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Starts a fresh reader for the file and waits for it. False when the
    // file is missing, is not a sound CHM file, or its #SYSTEM, contents or
    // index object cannot be read; the object is then closed.
    bool open(const QString& path);
    // The same without waiting: done(ok) is called once the reader has
    // answered, broken down or stalled past the reply timeout, from the
    // event loop (or at once when the file is missing). A close or another
    // open before then drops it uncalled.
    void openLater(const QString& path, std::function<void(bool)> done);
    // Ends the reader; replies still awaited are dropped uncalled.
    void close();
    bool isOpen() const;
    // Whether a reply is awaited.
    bool busy() const;
    // True once the reader has broken down after the file was opened; the
    // file then counts as damaged until it is opened again.
    bool failed() const { return failed_; }
    QString path() const { return path_; }

    // objectPath may be given with or without its leading "/". It is taken
    // whole: "#" starts real object names such as "/#SYSTEM", not a fragment.
    // These wait for the reply.
    bool contains(const QString& objectPath) const;
    std::optional<QByteArray> read(const QString& objectPath) const;
    QStringList objectPaths(bool* truncated = nullptr) const;
    // An object without waiting; done is called from the event loop, unless
    // a close or open comes first.
    void fetch(const QString& objectPath, FetchReply done);

    const ChmSystemInfo& system() const { return system_; }
    QString title() const { return system_.title; }
    QString defaultTopic() const { return system_.defaultTopic; }
    const std::vector<HelpTopic>& contents() const { return contents_; }
    const std::vector<HelpKeyword>& index() const { return index_; }
    // Whether entries of the contents or index were left out for nesting too
    // deep or being too many.
    bool listsTruncated() const { return truncated_; }

    // The reader's process id while one runs, else 0.
    qint64 readerProcessId() const;

    // The reader program; by default pellora-chmreader in the program's own
    // folder. An empty path restores the default.
    static void setReaderProgram(const QString& program);
    static QString readerProgram();
    // How long the viewer waits for one reply before it gives the reader up.
    static void setReplyTimeout(int milliseconds);

private:
    struct Pending;
    // Queues a request; it is sent once the replies before it are in.
    void ask(char kind, const QByteArray& payload, Reply done) const;
    void sendNext() const;
    void onReadable() const;
    void finishRequest(const std::optional<ChmProtocol::Frame>& reply) const;
    // Waits, blocking, until *done is set or the reader breaks down.
    void waitFor(const bool& done) const;
    std::optional<ChmProtocol::Frame> request(char kind, const QByteArray& payload = {}) const;
    void breakDown() const;
    void onHello(const std::optional<ChmProtocol::Frame>& hello);
    void onContents(const std::optional<ChmProtocol::Frame>& reply);
    void onIndex(const std::optional<ChmProtocol::Frame>& reply);
    void endOpen(bool ok);

    mutable std::unique_ptr<QProcess> reader_;
    mutable std::unique_ptr<ChmProtocol::FrameReader> frames_;
    mutable std::unique_ptr<QTimer> stall_;
    mutable std::deque<Pending> queue_;
    mutable bool inFlight_ = false;
    mutable QDeadlineTimer deadline_;
    // Counts closes and opens, so that replies meant for an earlier file are dropped.
    mutable quint64 generation_ = 0;
    mutable bool failed_ = false;
    std::function<void(bool)> opened_;
    QString path_;
    ChmSystemInfo system_;
    std::vector<HelpTopic> contents_;
    std::vector<HelpKeyword> index_;
    bool truncated_ = false;
};
