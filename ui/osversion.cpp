#include "ui/osversion.h"

#include <sys/utsname.h>

void ParseKernelRelease(const QString& release, OsVersionInfo& info) {
    // Up to three numbers joined by dots at the start. Read by hand: a regular
    // expression would bring its whole engine into memory for this one line.
    int fields[3] = {};
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i) {
        qsizetype start = at;
        if (i > 0) {
            if (at >= release.size() || release[at] != QLatin1Char('.')) break;
            ++start;
        }
        qsizetype end = start;
        while (end < release.size() && release[end].isDigit())
            ++end;
        if (end == start) {
            if (i == 0) return;
            break;
        }
        fields[i] = release.mid(start, end - start).toInt();
        at = end;
    }
    info.major = fields[0];
    info.minor = fields[1];
    info.build = fields[2];
}

void QueryOsVersion(OsVersionInfo& info) {
    utsname name{};
    if (uname(&name) != 0) return;
    info.platform = 2; // an NT-class system: protected, multi-user
    ParseKernelRelease(QString::fromLocal8Bit(name.release), info);
}
