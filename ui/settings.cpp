#include "ui/settings.h"

#include <QSettings>
#include <QStringList>

namespace {

QSettings openStore(const QString& application) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, application, application);
}

} // namespace

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& fallback) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, application, application);
    store.beginGroup(section);
    if (!store.contains(key)) return fallback;
    const QVariant value = store.value(key);
    // A hand-edited value with a bare comma reads back as a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

bool SaveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, application, application);
    store.beginGroup(section);
    store.setValue(key, value);
    store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}

std::optional<bool> SettingToBool(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (ok) return number != 0.0;
    return std::nullopt;
}

QString SettingsFilePath(const QString& application) {
    return openStore(application).fileName();
}
