#pragma once
// The about window's list of open-source licences, read from what the program
// actually ships with: the Debian copyright files of the packages it links or
// whose fonts it carries, the licence files of the npm packages copied into the
// data folder at build time, and the icon artwork's licence. No toolkit needed.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ui_imgui::look {

struct LicenceEntry {
    std::string name;
    std::string licence;
};

// A component and the Debian packages whose copyright file may describe it (the
// first that exists is read).
struct DebianComponent {
    std::string_view name;
    std::span<const std::string_view> packages;
};

// The components the desktop program ships, in display order.
std::span<const DebianComponent> shipped_debian_components();

struct LicenceSources {
    std::filesystem::path doc_root = "/usr/share/doc";  // <doc_root>/<package>/copyright
    std::filesystem::path npm_licence_dir;              // data folder's licences/: <name>.txt each
};
LicenceSources default_licence_sources();

// Every licence found, in display order; components whose file is missing are left
// out. Files larger than kMaxLicenceBytes are cut there.
std::vector<LicenceEntry> gather_licences(const LicenceSources& sources);
inline constexpr std::uintmax_t kMaxLicenceBytes = 512 * 1024;

// "name\n\nlicence" for each entry, joined by blank lines, no final line feed.
std::string licences_copy_text(std::span<const LicenceEntry> entries);

// Height of the scrolling list for a content area of the given height.
float licence_list_height(float content_height);

}  // namespace ui_imgui::look
