// The per-user store of the choices that outlive a run: an INI file in the
// user's configuration folder. Everything saved at the end of a run goes out
// in one atomic write of the whole file, so a kill or a full disk leaves
// either the old file or the new one, never a mix.
#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <utility>

namespace SettingsKeys {
inline constexpr char Application[] = "Pellora";
inline constexpr char Section[] = "STARTUP";
inline constexpr char Metric[] = "Metric";
inline constexpr char Language[] = "Language";
inline constexpr char Psdb[] = "PSDB";
} // namespace SettingsKeys

// The pixel-density tool window's own section of the same file. The camera is
// stored as "1920x1080" and the format by its inch name without the inch sign
// ("1/2.8"), so the file stays readable and free of quoting; Follow is "True"
// or "False".
namespace DensityKeys {
inline constexpr char Section[] = "DENSITY";
inline constexpr char Resolution[] = "Resolution";
inline constexpr char Format[] = "Format";
inline constexpr char Follow[] = "Follow";
// The mounting: heights in metres whatever the units shown, Aim "True" or
// "False", and the tilt in degrees when not aiming.
inline constexpr char CameraHeight[] = "CameraHeight";
inline constexpr char TargetHeight[] = "TargetHeight";
inline constexpr char Aim[] = "Aim";
inline constexpr char Tilt[] = "Tilt";
// The level set in use, by name.
inline constexpr char LevelSet[] = "LevelSet";
// The window's place and size and the split between its figures and its
// side view, as Qt writes them (base64).
inline constexpr char Geometry[] = "Geometry";
inline constexpr char Splitter[] = "Splitter";
} // namespace DensityKeys

// The site window's section: the files opened last (Recent1 the latest), the
// folder of the last file chosen, and the window's place and split.
namespace SiteKeys {
inline constexpr char Section[] = "SITE";
inline constexpr char Recent[] = "Recent"; // Recent1 .. Recent<RecentCount>
inline constexpr int RecentCount = 5;
inline constexpr char Folder[] = "Folder";
inline constexpr char Geometry[] = "Geometry";
inline constexpr char Splitter[] = "Splitter";
inline constexpr char PlanSplitter[] = "PlanSplitter"; // the schedule beside the plan
inline constexpr char Panel[] = "Panel";               // "True": the camera panel shows under the schedule
} // namespace SiteKeys

// The user's own observation level sets (winsys/levelsetlibrary.h), at most
// MaxCustomSets of them, one key per set and one per level, so that no value
// comes near MaxValueChars: "Set1=My site" and
// "Set1.Level2=62.5;#2e9e4f;Observe" (density in px/m, colour, then the name,
// which may hold anything, ';' included). A name keeps '%' and the
// characters the file cannot hold as %XX of their UTF-8 bytes.
namespace LevelSetKeys {
inline constexpr char Section[] = "LEVELSETS";
inline constexpr char Set[] = "Set";      // Set1 .. Set<MaxCustomSets>
inline constexpr char Level[] = ".Level"; // Set1.Level1 .. Set1.Level<LevelSets::MaxLevels + 1>
inline constexpr int MaxCustomSets = 5;
} // namespace LevelSetKeys

// Bounds on what is read from the file and written back. The file is the
// program's own, but anything may end up in it (a hand edit, another
// program, a damaged disk); whatever it holds, reading it stays quick and the
// file written back stays small and parseable. A file larger than
// MaxFileBytes is not parsed at all: every setting reads as its default and
// the next save replaces the file. Of a file that is read, a save keeps the
// other sections and keys that fit the bounds below (names of letters,
// digits, '_', '-' and '.'; values without control characters) and drops the
// rest. What a save can write always fits within MaxFileBytes.
namespace SettingsBounds {
inline constexpr qint64 MaxFileBytes = 512 * 1024;
inline constexpr int MaxSections = 8;
// The level sets need the most: a name and up to eleven level keys (one past
// the most a set may have, so that a set with too many is seen) for each.
inline constexpr int MaxKeysPerSection = 64;
inline constexpr int MaxNameChars = 64;   // a section's or a key's name
inline constexpr int MaxValueChars = 256; // a value that is longer reads as absent
} // namespace SettingsBounds

// The text stored under (application, section, key), or fallback when absent.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback);

// One section of the file and the texts to store in it, in writing order.
struct SettingsSection {
    QString name;
    QList<std::pair<QString, QString>> values;
};

// Stores every section in one write of the file, with what is kept of the
// file's other sections (see SettingsBounds); returns false when the store
// could not be written (the previous file then stays as it was).
bool SaveSettingSections(const QString& application, const QList<SettingsSection>& sections);

// "True"/"False" (any case), or a finite number that is true unless zero;
// anything else (nan and inf included) has no Boolean meaning.
std::optional<bool> SettingToBool(const QString& text);

inline QString BoolWord(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Where the store lives, for messages and tests.
QString SettingsFilePath(const QString& application);

// The lock that guards the file while it is read or replaced.
QString SettingsLockPath(const QString& application);
