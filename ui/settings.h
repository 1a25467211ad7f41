// The per-user store of the three choices that outlive a run: an INI file in
// the user's configuration folder, written atomically so that a crash or a
// full disk never leaves it half-written.
#pragma once

#include <optional>
#include <QString>

namespace SettingsKeys {
inline constexpr char Application[] = "Pellora";
inline constexpr char Section[] = "STARTUP";
inline constexpr char Metric[] = "Metric";
inline constexpr char Language[] = "Language";
inline constexpr char Psdb[] = "PSDB";
} // namespace SettingsKeys

// The text stored under (application, section, key), or fallback when absent.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback);

// Stores the text; returns false when the store could not be written.
bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);

// "True"/"False" (any case), or a number that is true unless zero; anything
// else has no Boolean meaning.
std::optional<bool> SettingToBool(const QString& text);

inline QString BoolWord(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Where the store lives, for messages and tests.
QString SettingsFilePath(const QString& application);
