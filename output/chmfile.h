// A small read-only view of a compiled HTML help (.chm) file on top of chmlib:
// its objects by path, the facts recorded in its #SYSTEM object (contents and
// index files, default topic, title), and its table of contents and index
// parsed from the .hhc / .hhk sitemap lists.
#pragma once

#include <optional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct chmFile;

struct HelpTopic {
    QString name;
    QString local; // topic path inside the file, without a leading "/"; empty for a plain heading
    std::vector<HelpTopic> children;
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
// files. Nested index entries are flattened as "parent, child".
std::vector<HelpTopic> ParseSitemapTree(const QByteArray& html);
std::vector<HelpKeyword> ParseSitemapIndex(const QByteArray& html);

// Text of a help-file string whose encoding is not declared: UTF-8 when it is
// valid UTF-8, otherwise Latin-1, so that no byte is lost.
QString DecodeHelpText(const QByteArray& bytes);

class ChmFile {
public:
    ChmFile() = default;
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // False when the file is missing, is not a CHM file, or its #SYSTEM,
    // contents or index object cannot be read; the object is then closed.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return handle_ != nullptr; }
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

private:
    chmFile* handle_ = nullptr;
    QString path_;
    ChmSystemInfo system_;
    std::vector<HelpTopic> contents_;
    std::vector<HelpKeyword> index_;
};
