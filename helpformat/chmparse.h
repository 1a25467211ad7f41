// What a compiled HTML help (.chm) file holds, read without chmlib: the
// layout checks a file must pass before chmlib may see it, the records of its
// #SYSTEM object, and its table of contents and index from the .hhc / .hhk
// sitemap lists. Everything here takes hostile input and stays bounded: no
// recursion follows the file, and every count and size has a ceiling.
#pragma once

#include <cstdint>
#include <optional>
#include <QByteArray>
#include <QString>
#include <vector>

class QIODevice;

namespace HelpLimits {
// Contents and index lists nested deeper than this are dropped.
inline constexpr int MaxDepth = 64;
// Entries of one contents or index list, and object names listed.
inline constexpr int MaxEntries = 10000;
// Characters kept of an entry's name or topic path.
inline constexpr int MaxTextLength = 256;
// One object read from a file.
inline constexpr qint64 MaxObjectSize = 8 * 1024 * 1024;
// Everything one page loads: the page, its style sheets and its pictures.
inline constexpr qint64 MaxPageBytes = 24 * 1024 * 1024;
} // namespace HelpLimits

struct HelpTopic {
    QString name;
    QString local; // topic path inside the file, without a leading "/"; empty for a plain heading
    std::vector<HelpTopic> children;
};

// A contents entry with its nesting level (0 for the top), as the tree is
// written out in document order.
struct FlatTopic {
    int depth = 0;
    QString name;
    QString local;
};

struct HelpKeyword {
    QString name;
    QString local;
};

struct ChmSystemInfo {
    QString contentsFile;
    QString indexFile;
    QString defaultTopic;
    QString title;
};

// Reads the records of a #SYSTEM object; stops quietly at a record that runs
// past the end, keeping what came before.
ChmSystemInfo ParseChmSystem(const QByteArray& data);

// Parse the <ul>/<li>/<object type="text/sitemap"> lists of .hhc and .hhk
// files. Nested index entries are flattened as "parent, child". Entries
// deeper than HelpLimits::MaxDepth or past HelpLimits::MaxEntries are left
// out, and *truncated (when given) says whether any was.
std::vector<HelpTopic> ParseSitemapTree(const QByteArray& html, bool* truncated = nullptr);
std::vector<HelpKeyword> ParseSitemapIndex(const QByteArray& html, bool* truncated = nullptr);

// A tree as depth-numbered entries in document order, and back. Building
// skips an entry that is more than one level deeper than the one before it
// or deeper than HelpLimits::MaxDepth.
std::vector<FlatTopic> FlattenTopics(const std::vector<HelpTopic>& tree);
std::vector<HelpTopic> BuildTopicTree(const std::vector<FlatTopic>& flat);

// Text of a help-file string whose encoding is not declared: UTF-8 when it is
// valid UTF-8, otherwise Latin-1, so that no byte is lost.
QString DecodeHelpText(const QByteArray& bytes);

// A directory entry of a CHM file: where an object lies.
struct ChmEntry {
    quint64 space = 0; // 0 uncompressed, 1 compressed
    quint64 start = 0;
    quint64 length = 0;
};

// The facts of a CHM file that the checks establish and later reads rely on.
struct ChmLayout {
    bool compressed = false;        // holds an LZX section that chmlib will decode
    quint64 uncompressedLength = 0; // of that section
};

// Checks that a CHM file is sound everywhere chmlib trusts it: the headers,
// every directory chunk and entry, the lookups chmlib makes when it opens the
// file (done as chmlib does them, names compared case-insensitively), and
// the LZX control data and reset table. A file that fails must not reach
// chmlib. The device must be open and seekable.
std::optional<ChmLayout> CheckChmLayout(QIODevice& file);

// Looks a name up in a CHM file's directory the way chmlib does; nullopt when
// the file's directory is unsound or the name is not there.
std::optional<ChmEntry> FindChmEntry(QIODevice& file, const QByteArray& name);
