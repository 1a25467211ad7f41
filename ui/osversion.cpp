#include "ui/osversion.h"

#include <QRegularExpression>
#include <sys/utsname.h>

void ParseKernelRelease(const QString& release, OsVersionInfo& info) {
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const auto m = numbers.match(release);
    if (!m.hasMatch()) return;
    info.major = m.captured(1).toInt();
    info.minor = m.captured(2).toInt();
    info.build = m.captured(3).toInt();
}

void QueryOsVersion(OsVersionInfo& info) {
    utsname name{};
    if (uname(&name) != 0) return;
    info.platform = 2; // an NT-class system: protected, multi-user
    ParseKernelRelease(QString::fromLocal8Bit(name.release), info);
}
