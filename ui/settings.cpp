#include "ui/settings.h"

#include <cmath>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QStringList>

namespace {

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

} // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback) {
    // Cleared on reading too, so that a start after a killed run already
    // leaves the lock as a normal close expects it.
    removeDeadLock(SettingsLockPath(application));
    QSettings store(QSettings::IniFormat, QSettings::UserScope, application, application);
    store.beginGroup(section);
    if (!store.contains(key)) return fallback;
    const QVariant value = store.value(key);
    // A hand-edited value with a bare comma reads back as a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool SaveSettingSections(const QString& application, const QList<SettingsSection>& sections) {
    removeDeadLock(SettingsLockPath(application));
    QSettings store(QSettings::IniFormat, QSettings::UserScope, application, application);
    for (const SettingsSection& section : sections) {
        store.beginGroup(section.name);
        for (const auto& [key, value] : section.values)
            store.setValue(key, value);
        store.endGroup();
    }
    // The one write: QSettings replaces the whole file through a temporary
    // file and a rename.
    store.sync();
    return store.status() == QSettings::NoError;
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
