// The project file of a site, "*.pellora": JSON in UTF-8 (docs/site-file.md).
// A file may come from anyone, so reading it checks everything and stops at
// the first fault with what a message needs to name it; saving replaces the
// whole file in one step, so a crash or a kill leaves the old file or the new
// one, never a mix.
#pragma once

#include "i18n/languages.h"
#include "site/sitecamera.h"

#include <optional>
#include <QByteArray>
#include <QString>
#include <variant>

namespace SiteFile {

inline constexpr char Format[] = "pellora-site";
inline constexpr int Version = 1;
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
inline constexpr int MaxCameras = 10000;
// The bounds a file is held to are the site's own (site/sitecamera.h), so a
// file never holds a camera the site window would refuse. Names of the site
// and of its cameras are counted in UTF-16 code units.
inline constexpr int MaxNameLength = Site::MaxNameChars;
inline constexpr double MaxPlanM = Site::PositionBounds.high;
inline constexpr double MaxPanDeg = Site::PanBounds.high;

// What stopped a file from being read or written. `camera` counts from 0 and
// is empty for faults of the file as a whole.
struct Error {
    enum class Kind {
        Unreadable, // cannot be opened or read
        TooLarge,   // over MaxFileBytes
        NotJson,
        NotSite, // JSON, but not a pellora-site
        NewerVersion,
        TooManyCameras, // over MaxCameras
        MissingField,
        WrongType,
        UnknownResolution,
        UnknownFormat,
        UnknownLevel,
        UnknownLevelSet, // a set named that is none of the built-in ones
        BadLevelSet,     // a set written out in full that breaks its checks
        NotFinite,
        OutOfRange,
        Mounting,   // a mounting the density window refuses
        Unwritable, // saving failed
    };
    Kind kind = Kind::Unreadable;
    QString file; // as given by the caller
    std::optional<int> camera;
    QString cameraName;
    QString field;  // the JSON key at fault
    QString detail; // the value, the range allowed or the system's reason;
                    // for WrongType the type wanted: number, integer,
                    // string, boolean, array, object or range
    // For OutOfRange: the figure at fault and the bounds it must lie within
    // (for NotJson, `value` is the line of the fault). Which figure: the
    // field's own value, the line of sight the target's place gives, the
    // length of a name, or a camera's name that is empty or only spaces.
    enum class Bound { Value, LineOfSight, NameLength, BlankName };
    Bound bound = Bound::Value;
    double value = 0;
    double low = 0;
    double high = 0;
};

using ReadResult = std::variant<Site::Document, Error>;

// The parser on bytes already in memory; `file` only names them in errors.
ReadResult readSite(const QByteArray& bytes, const QString& file);
// Opens and reads a file, refusing one over MaxFileBytes before reading it.
ReadResult loadSite(const QString& path);

QByteArray siteJson(const Site::Document& site);
// Writes the whole file with QSaveFile; empty on success.
std::optional<Error> saveSite(const Site::Document& site, const QString& path);
// The same for any bytes (the CSV, say): replaced whole or left as it was.
std::optional<Error> saveBytes(const QByteArray& bytes, const QString& path);

// The message a user is shown (and the command line prints), naming the
// file, the camera by number (from 1) and name, and the field.
QString errorMessage(const Error& error, Language language);

} // namespace SiteFile
