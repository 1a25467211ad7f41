// A compiled HTML help (.chm) file as the help viewer sees it: its #SYSTEM
// facts, table of contents, index and objects by path. The file is read by
// a separate reader process (pellora-chmreader, beside the program), so a
// damaged or crafted file can never stop the program: if the reader fails,
// crashes, hits a limit, stalls or answers nonsense, the file simply counts
// as unreadable.
#pragma once

#include "helpformat/chmparse.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class QProcess;
namespace ChmProtocol {
struct Frame;
}

class ChmFile {
public:
    ChmFile();
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // Starts a fresh reader for the file. False when the file is missing, is
    // not a sound CHM file, or its #SYSTEM, contents or index object cannot
    // be read; the object is then closed.
    bool open(const QString& path);
    void close();
    bool isOpen() const;
    // True once the reader has broken down after the file was opened; the
    // file then counts as damaged until it is opened again.
    bool failed() const { return failed_; }
    QString path() const { return path_; }

    // objectPath may be given with or without its leading "/". It is taken
    // whole: "#" starts real object names such as "/#SYSTEM", not a fragment.
    bool contains(const QString& objectPath) const;
    std::optional<QByteArray> read(const QString& objectPath) const;
    QStringList objectPaths() const;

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
    // The reply to one request, or nullopt after the reader broke down.
    std::optional<ChmProtocol::Frame> request(char kind, const QByteArray& payload = {}) const;
    std::optional<ChmProtocol::Frame> receive() const;
    void breakDown() const;

    mutable std::unique_ptr<QProcess> reader_;
    mutable bool failed_ = false;
    QString path_;
    ChmSystemInfo system_;
    std::vector<HelpTopic> contents_;
    std::vector<HelpKeyword> index_;
    bool truncated_ = false;
};
