// The site project file's reader on bytes from anyone: it either refuses them
// with a message or gives a site that writes out and reads back the same, and
// whose CSV can be made.
#include "site/sitecsv.h"
#include "site/sitefile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const SiteFile::ReadResult read = SiteFile::readSite(bytes, QStringLiteral("fuzz.pellora"));
    if (const auto* error = std::get_if<SiteFile::Error>(&read)) {
        for (int l = 0; l < LanguageCount; ++l)
            if (!SiteFile::errorMessage(*error, Language(l)).startsWith(QLatin1String("fuzz.pellora")))
                __builtin_trap();
        return 0;
    }
    const Site::Document& site = std::get<Site::Document>(read);
    if (site.cameras.size() > std::size_t(SiteFile::MaxCameras)) __builtin_trap();
    const SiteFile::ReadResult again = SiteFile::readSite(SiteFile::siteJson(site), QStringLiteral("again"));
    const auto* same = std::get_if<Site::Document>(&again);
    if (!same || !(*same == site)) __builtin_trap();
    const QByteArray csv = SiteCsv::csvOf(site);
    if (csv.count("\r\n") < qsizetype(site.cameras.size()) + 1) __builtin_trap();
    return 0;
}
