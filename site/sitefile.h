// The project file of a site, "*.pellora": JSON in UTF-8 (docs/site-file.md).
// A file may come from anyone, so reading it checks everything and stops at
// the first fault with what a message needs to name it; saving replaces the
// whole file in one step, so a crash or a kill leaves the old file or the new
// one, never a mix.
#pragma once

#include "i18n/languages.h"
#include "site/sitecamera.h"

#include <optional>
#include <variant>
#include <QByteArray>
#include <QString>

namespace SiteFile {

inline constexpr char Format[] = "pellora-site";
inline constexpr int Version = 1;
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
inline constexpr int MaxCameras = 10000;

// What stopped a file from being read or written. `camera` counts from 0 and
// is empty for faults of the file as a whole.
struct Error {
    enum class Kind {
        Unreadable,        // cannot be opened or read
        TooLarge,          // over MaxFileBytes
        NotJson,
        NotSite,           // JSON, but not a pellora-site
        NewerVersion,
        TooManyCameras,    // over MaxCameras
        MissingField,
        WrongType,
        UnknownResolution,
        UnknownFormat,
        UnknownLevel,
        NotFinite,
        OutOfRange,
        Mounting,          // a mounting the density window refuses
        Unwritable,        // saving failed
    };
    Kind kind = Kind::Unreadable;
    QString file;        // as given by the caller
    std::optional<int> camera;
    QString cameraName;
    QString field;       // the JSON key at fault
    QString detail;      // the value, the range allowed or the system's reason
};

using ReadResult = std::variant<Site::Document, Error>;

// The parser on bytes already in memory; `file` only names them in errors.
ReadResult readSite(const QByteArray& bytes, const QString& file);
// Opens and reads a file, refusing one over MaxFileBytes before reading it.
ReadResult loadSite(const QString& path);

QByteArray siteJson(const Site::Document& site);
// Writes the whole file with QSaveFile; empty on success.
std::optional<Error> saveSite(const Site::Document& site, const QString& path);

// The message a user is shown (and the command line prints), naming the
// file, the camera by number (from 1) and name, and the field.
QString errorMessage(const Error& error, Language language);

} // namespace SiteFile
