// The messages between the help viewer and the reader process that opens
// help files for it. Every message is a frame: a 32-bit little-endian length,
// then that many bytes, of which the first says what the frame is. The viewer
// takes whatever comes back as hostile: decoding checks every count, length
// and nesting step, and anything that does not add up is rejected whole.
#pragma once

#include "helpformat/chmparse.h"

#include <optional>
#include <QByteArray>
#include <QStringList>
#include <vector>

namespace ChmProtocol {
// Requests, each answered by one reply.
inline constexpr char AskContents = 'C';
inline constexpr char AskIndex = 'I';
inline constexpr char AskObject = 'G'; // payload: the object's path
inline constexpr char AskExists = 'H'; // payload: the object's path
inline constexpr char AskNames = 'L';

// Reply kinds. The first reply, sent unasked once the file is open, is
// Done with the file's #SYSTEM facts, or Failed.
inline constexpr char Done = 'O';
inline constexpr char Missing = 'N';
inline constexpr char Failed = 'E';

// The largest frame either side accepts.
inline constexpr qint64 MaxReply = 16 * 1024 * 1024;
inline constexpr qint64 MaxRequest = 4096;

struct Frame {
    char kind = 0;
    QByteArray payload;
};

QByteArray EncodeFrame(char kind, const QByteArray& payload = {});

// Collects bytes as they arrive and cuts them into frames.
class FrameReader {
public:
    explicit FrameReader(qint64 maxFrame) : maxFrame_(maxFrame) {}
    void append(const QByteArray& bytes) { buffer_ += bytes; }
    // The next whole frame, if one has arrived. Once a length is out of
    // bounds the stream is broken and yields nothing more.
    std::optional<Frame> take();
    bool broken() const { return broken_; }
    qsizetype pending() const { return buffer_.size(); }

private:
    qint64 maxFrame_;
    QByteArray buffer_;
    bool broken_ = false;
};

struct TopicList {
    std::vector<FlatTopic> topics;
    bool truncated = false;
};

struct KeywordList {
    std::vector<HelpKeyword> keywords;
    bool truncated = false;
};

struct NameList {
    QStringList names;
    bool truncated = false;
};

// Encoders stop adding entries before the payload would pass the largest
// frame, and mark the list truncated when they do.
QByteArray EncodeSystem(const ChmSystemInfo& info);
QByteArray EncodeTopics(const TopicList& list);
QByteArray EncodeKeywords(const KeywordList& list);
QByteArray EncodeNames(const NameList& list);

std::optional<ChmSystemInfo> DecodeSystem(const QByteArray& payload);
std::optional<TopicList> DecodeTopics(const QByteArray& payload);
std::optional<KeywordList> DecodeKeywords(const QByteArray& payload);
std::optional<NameList> DecodeNames(const QByteArray& payload);
} // namespace ChmProtocol
