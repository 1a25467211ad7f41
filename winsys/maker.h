// The maker's addresses, used by the logo link and the About box.
#pragma once

namespace Maker {
inline constexpr char Name[] = "Corvanta";
inline constexpr char WebSiteText[] = "www.corvanta.example";
inline constexpr char WebSiteUrl[] = "https://www.corvanta.example/";
inline constexpr char Email[] = "support@corvanta.example";
} // namespace Maker
