// A child for the site file tests: saves two sites by turns to the file it
// is given, until killed. It says "ready" once the first save is done.
#include "site/sitefile.h"

#include <cstdio>

namespace {

Site::Document siteOf(const QString& name, int cameras) {
    Site::Document site;
    site.name = name;
    for (int i = 0; i < cameras; ++i) {
        Site::Camera c;
        c.name = QStringLiteral("%1 %2").arg(name).arg(i + 1);
        c.focalMm = 2.8 + i % 40;
        c.targetGroundM = 5 + i % 50;
        c.xM = i * 0.5;
        c.panDeg = i % 360;
        site.cameras.push_back(c);
    }
    return site;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const Site::Document sites[2] = {siteOf(QStringLiteral("first"), 3000),
                                     siteOf(QStringLiteral("second"), 2000)};
    if (SiteFile::saveSite(sites[0], path)) return 1;
    std::puts("ready");
    std::fflush(stdout);
    for (int turn = 1;; ++turn)
        if (SiteFile::saveSite(sites[turn % 2], path)) return 1;
}
