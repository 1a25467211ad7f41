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
// The window's place and size and the split between its figures and its
// side view, as Qt writes them (base64).
inline constexpr char Geometry[] = "Geometry";
inline constexpr char Splitter[] = "Splitter";
} // namespace DensityKeys

// The text stored under (application, section, key), or fallback when absent.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback);

// One section of the file and the texts to store in it, in writing order.
struct SettingsSection {
    QString name;
    QList<std::pair<QString, QString>> values;
};

// Stores every section in one write of the file; returns false when the store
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
