// One help file opened with chmlib, answering the viewer's requests. It runs
// in the reader process only: chmlib is never called in the program itself.
#pragma once

#include "helpformat/chmparse.h"
#include "helpformat/chmprotocol.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QFile>
#include <QString>

struct chmFile;

class ChmSession {
public:
    ChmSession() = default;
    ~ChmSession();
    ChmSession(const ChmSession&) = delete;
    ChmSession& operator=(const ChmSession&) = delete;

    // Checks the file and opens it, reading its #SYSTEM facts, contents and
    // index. The reply is the first frame's kind and payload.
    ChmProtocol::Frame open(const QString& path);
    // Answers one request.
    ChmProtocol::Frame handle(const ChmProtocol::Frame& request);

    // Called between the layout check and chmlib's open, where a file
    // swapped at the path must make no difference; for the tests.
    std::function<void()> afterCheck;

private:
    std::optional<QByteArray> read(const QByteArray& path);
    bool exists(const QByteArray& path);
    ChmProtocol::NameList names();
    // The first object whose name ends so, without its leading "/".
    QString firstNamed(const QString& suffix);

    QFile file_;
    chmFile* handle_ = nullptr;
    ChmLayout layout_;
    QByteArray contents_;
    QByteArray index_;
};
