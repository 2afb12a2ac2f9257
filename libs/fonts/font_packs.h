#pragma once
// Installed font packs: the optional "fonts" folder beside the program, one sub-folder
// per pack with a manifest, font files and SIL Open Font License notices. Every pack
// file is read through read_pack_file, which keeps reads inside the pack (no links,
// no escaping paths) and charges them to one byte budget per scan.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace fonts {

// Limits of one scan of the fonts folder.
inline constexpr std::size_t kMaxPackEntries = 32;
inline constexpr std::size_t kMaxInstalledFaces = 512;
inline constexpr std::uint64_t kPackScanBudget = 256ull << 20;
// Limits of one pack.
inline constexpr std::uint64_t kMaxPackBytes = 64ull << 20;
inline constexpr std::size_t kMaxPackFaces = 128;
inline constexpr std::uint64_t kManifestLimit = 256u << 10;
inline constexpr std::uint64_t kNoticeLimit = 128u << 10;
inline constexpr std::uint64_t kPackFontLimit = 16u << 20;
inline constexpr std::size_t kMaxPackPathBytes = 1024;

struct InstalledFace {
    std::string family;
    std::string style;
    std::vector<std::string> scripts;
    std::vector<std::uint8_t> font_data;
    std::filesystem::path font_file;
    std::string attribution_family;
    std::string postscript_name;
};

struct FontPackLicence {
    std::string pack_name;
    std::string family;
    std::string notice_text;
    std::string source_url;
    std::filesystem::path notice_path;
    std::string licence_id;  // always "OFL-1.1"
};

struct InstalledFontPacks {
    std::vector<InstalledFace> faces;
    std::vector<FontPackLicence> licences;
    std::vector<std::string> messages;
};

struct PackFile {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

tl::expected<std::filesystem::path, std::string> resolve_pack_path(
    const std::filesystem::path& root, std::string_view relative);
tl::expected<PackFile, std::string> read_pack_file(const std::filesystem::path& root,
                                                   std::string_view relative, std::uint64_t limit,
                                                   std::uint64_t& budget);

struct ValidatedPack {
    std::vector<InstalledFace> faces;
    std::vector<FontPackLicence> licences;
};

tl::expected<ValidatedPack, std::string> validate_font_pack_manifest(
    const std::filesystem::path& pack, std::string_view pack_name, std::uint64_t& budget);
bool family_excluded_by_asset_policy(std::string_view name);
bool is_monotype_exception_family(std::string_view family);

class OpenFont;
tl::expected<std::string, std::string> name_table_text(const OpenFont& font, std::uint16_t name_id);

InstalledFontPacks load_installed_font_packs(const std::filesystem::path& fonts_folder);

// Where each installed face came from, parallel to installed_faces().
struct FaceProvenance {
    std::filesystem::path font_file;
    std::string family;
    std::string postscript_name;
};
const std::vector<FaceProvenance>& installed_face_provenance();
// The licence records of the installed packs (built with the installed face list).
const std::vector<FontPackLicence>& installed_font_licences();

}  // namespace fonts
