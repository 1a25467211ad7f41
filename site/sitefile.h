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
#include <QStringList>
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
inline constexpr int MaxDetailLength = Site::MaxDetailChars; // client, address, author, revision
inline constexpr double MaxPlanM = Site::PositionBounds.high;
inline constexpr double MaxPanDeg = Site::PanBounds.high;
// The plan's drawing and walls. Wall corners lie within the plan's bounds
// like the cameras; the counts keep a file's walls to what a view can draw.
inline constexpr int MaxImagePathLength = 4096;
inline constexpr double MinMetresPerPixel = 1e-6;
inline constexpr double MaxMetresPerPixel = 1e4;
inline constexpr double MaxOriginPx = 1e7;
inline constexpr int MaxPdfPage = 10000;
inline constexpr double MinPdfDpi = 30;
inline constexpr double MaxPdfDpi = 600;
inline constexpr int MaxWalls = 10000;
inline constexpr int MaxWallPoints = 10000;     // in one wall
inline constexpr int MaxAllWallPoints = 100000; // in all walls together

// What stopped a file from being read or written. `camera`, `wall` and
// `point` count from 0 and are empty for faults of the file as a whole.
// Keys inside the plan are named as "plan.key".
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
        UnknownChoice,   // a key none of a list's (a codec, a scene, a RAID); `choices` lists them
        UnknownLevelSet, // a set named that is none of the built-in ones
        BadLevelSet,     // a set written out in full that breaks its checks
        NotFinite,
        OutOfRange,
        Mounting,          // a mounting the density window refuses
        TooManyWalls,      // over MaxWalls
        WallTooLong,       // a wall of over MaxWallPoints points
        TooManyWallPoints, // over MaxAllWallPoints in all walls
        WallTooShort,      // a wall of fewer than two points
        Unwritable,        // saving failed (kept last)
    };
    Kind kind = Kind::Unreadable;
    QString file; // as given by the caller
    std::optional<int> camera;
    QString cameraName;
    std::optional<int> wall;
    std::optional<int> point; // within `wall`
    QString field;            // the JSON key at fault
    QString detail;           // the value, the range allowed or the system's reason;
                              // for WrongType the type wanted: number, integer,
                              // string, boolean, array, object or range
    // For OutOfRange: the figure at fault and the bounds it must lie within
    // (for NotJson, `value` is the line of the fault). Which figure: the
    // field's own value, the line of sight the target's place gives, the
    // length of a name (or of the plan's image path), a camera's name that
    // is empty or only spaces, or the plan's image path that is empty.
    enum class Bound { Value, LineOfSight, NameLength, BlankName, BlankPath };
    Bound bound = Bound::Value;
    double value = 0;
    double low = 0;
    double high = 0;
    QStringList choices; // for UnknownChoice
};

using ReadResult = std::variant<Site::Document, Error>;

// The parser on bytes already in memory; `file` only names them in errors.
// The plan's image is left as the file holds it, relative or absolute.
ReadResult readSite(const QByteArray& bytes, const QString& file);
// Opens and reads a file, refusing one over MaxFileBytes before reading it.
// The plan's image comes back absolute, resolved against the file's folder.
ReadResult loadSite(const QString& path);

// The file's bytes. Given the path it will be written to, a plan's image in
// that file's folder or below is written relative to it (so the folder can
// be moved or sent whole), any other absolute; without, as held.
QByteArray siteJson(const Site::Document& site, const QString& siteFilePath = {});
// Writes the whole file with QSaveFile, the image relative to `path` as
// above; empty on success.
std::optional<Error> saveSite(const Site::Document& site, const QString& path);
// The same for any bytes (the CSV, say): replaced whole or left as it was.
std::optional<Error> saveBytes(const QByteArray& bytes, const QString& path);

// The message a user is shown (and the command line prints), naming the
// file, the camera by number (from 1) and name, and the field.
QString errorMessage(const Error& error, Language language);

} // namespace SiteFile

namespace Site {

// The plan's image file as a path to open: an absolute one as it is, a
// relative one against the folder of the site file (the current folder for
// a site never saved).
QString planImagePath(const Plan& plan, const QString& siteFilePath);

} // namespace Site
