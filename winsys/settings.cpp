#include "winsys/settings.h"

#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>

namespace {

using namespace SettingsBounds;

// Each line is at most a name, '=', a value of up to three UTF-8 bytes a
// character (an escaped '\' or '"' takes two), a doubled '@', two quotes and
// a newline; each section adds its bracketed name and a blank line.
constexpr qint64 MaxWrittenBytes =
    MaxSections * (MaxNameChars + 4 + qint64(MaxKeysPerSection) * (MaxNameChars + 1 + 3 * MaxValueChars + 4));
static_assert(MaxWrittenBytes <= MaxFileBytes, "a saved file must be readable again");

QString storePath(const QString& application) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, application, application).fileName();
}

// A run killed while it held the lock can leave the lock file behind empty.
// Qt clears a lock that names a dead process at once, but waits out its
// stale-lock time (about 30 s) for one it cannot read, so that one goes here
// at once. A live writer's lock is empty only for the instant between
// creating and filling it; taking it then costs at worst one of two
// concurrent closes, and the file itself is still replaced atomically.
void removeDeadLock(const QString& lockPath) {
    if (!QFile::exists(lockPath)) return;
    qint64 pid = 0;
    QString host;
    QString app;
    if (!QLockFile(lockPath).getLockInfo(&pid, &host, &app)) QFile::remove(lockPath);
}

// Whether the file may be parsed at all: an absent file may (it is empty).
bool readable(const QString& path) {
    const QFileInfo info(path);
    return !info.exists() || info.size() <= MaxFileBytes;
}

// Names written verbatim: QSettings would percent-encode anything else, and
// "General" stands for the keys outside any section.
bool plainName(const QString& name) {
    if (name.isEmpty() || name.size() > MaxNameChars ||
        name.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('_') && c != QLatin1Char('-') &&
            c != QLatin1Char('.'))
            return false;
    return true;
}

bool plainValue(const QString& value) {
    if (value.size() > MaxValueChars) return false;
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.isSurrogate() || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

QString valueText(const QVariant& value) {
    // A hand-edited value with a bare comma reads back as a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// A value as QSettings reads it back: quoted when it holds a character that
// would end or split it, or spaces at its ends; '\' and '"' escaped; a
// leading '@' doubled (QSettings reads "@..." as a typed value).
QByteArray escapedValue(const QString& value) {
    QByteArray out;
    bool quote = value.startsWith(QLatin1Char(' ')) || value.endsWith(QLatin1Char(' '));
    for (const QChar c : value) {
        if (c == QLatin1Char(';') || c == QLatin1Char(',') || c == QLatin1Char('=') || c == QLatin1Char('#'))
            quote = true;
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) out += '\\';
        out += QString(c).toUtf8();
    }
    if (value.startsWith(QLatin1Char('@'))) out.prepend('@');
    return quote ? '"' + out + '"' : out;
}

// What is kept of the file: sections and keys within the bounds, in the
// file's order, values as the program reads them.
QList<SettingsSection> keptSections(const QString& path) {
    QList<SettingsSection> kept;
    if (!readable(path)) return kept;
    QSettings store(path, QSettings::IniFormat);
    for (const QString& group : store.childGroups()) {
        if (kept.size() == MaxSections) break;
        if (!plainName(group)) continue;
        SettingsSection section{group, {}};
        store.beginGroup(group);
        for (const QString& key : store.childKeys()) {
            if (section.values.size() == MaxKeysPerSection) break;
            const QString value = valueText(store.value(key));
            if (plainName(key) && plainValue(value)) section.values.append({key, value});
        }
        store.endGroup();
        if (!section.values.isEmpty()) kept.append(section);
    }
    return kept;
}

// The sections written: the new ones first (a new value replaces a kept
// one), then the rest of what was kept, all within the bounds.
QList<SettingsSection> merged(const QList<SettingsSection>& fresh, QList<SettingsSection> kept) {
    QList<SettingsSection> out;
    auto add = [&out](const SettingsSection& section) {
        if (!plainName(section.name)) return;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const SettingsSection& s) { return s.name == section.name; });
        if (it == out.end()) {
            if (out.size() == MaxSections) return;
            it = out.insert(out.end(), SettingsSection{section.name, {}});
        }
        for (const auto& [key, value] : section.values) {
            if (!plainName(key) || !plainValue(value)) continue;
            auto v = std::find_if(it->values.begin(), it->values.end(),
                                  [&](const auto& kv) { return kv.first == key; });
            if (v != it->values.end()) continue; // the first one given wins
            if (it->values.size() < MaxKeysPerSection) it->values.append({key, value});
        }
    };
    for (const SettingsSection& section : fresh)
        add(section);
    for (const SettingsSection& section : kept)
        add(section);
    out.removeIf([](const SettingsSection& s) { return s.values.isEmpty(); });
    return out;
}

QByteArray iniText(const QList<SettingsSection>& sections) {
    QByteArray text;
    for (const SettingsSection& section : sections) {
        if (!text.isEmpty()) text += '\n';
        text += '[' + section.name.toLatin1() + "]\n";
        for (const auto& [key, value] : section.values)
            text += key.toLatin1() + '=' + escapedValue(value) + '\n';
    }
    return text;
}

} // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback) {
    // Cleared on reading too, so that a start after a killed run already
    // leaves the lock as a normal close expects it.
    removeDeadLock(SettingsLockPath(application));
    const QString path = storePath(application);
    if (!readable(path)) return fallback;
    QSettings store(path, QSettings::IniFormat);
    store.beginGroup(section);
    if (!store.contains(key)) return fallback;
    const QString value = valueText(store.value(key));
    return value.size() <= MaxValueChars ? value : fallback;
}

bool SaveSettingSections(const QString& application, const QList<SettingsSection>& sections) {
    const QString path = storePath(application);
    const QString lockPath = SettingsLockPath(application);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    removeDeadLock(lockPath);
    QLockFile lock(lockPath);
    if (!lock.lock()) return false;
    // The one write: the whole file goes to a temporary file that then
    // replaces it, so a kill or a full disk leaves the old file or the new.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(iniText(merged(sections, keptSections(path))));
    return file.commit();
}

std::optional<bool> SettingToBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok && std::isfinite(number)) return number != 0.0;
    return std::nullopt;
}

QString SettingsFilePath(const QString& application) {
    return storePath(application);
}

QString SettingsLockPath(const QString& application) {
    return storePath(application) + QStringLiteral(".lock");
}
