#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "fonts/embed.h"
#include "fonts/face.h"
#include "fonts/font_packs.h"
#include "fonts/opentype.h"
#include "fonts/text_util.h"
#include "fonts/user_font.h"

namespace fonts {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSeparator = " | ";
constexpr std::string_view kDigestPrefix = "# license-sha256:";
constexpr std::size_t kMaxFaceLineBytes = 8192;
constexpr std::size_t kMaxDigestComments = 128;
constexpr std::size_t kMaxFieldBytes = 128;
constexpr std::size_t kMaxUrlBytes = 2048;
constexpr std::size_t kMaxScripts = 16;
constexpr std::size_t kMaxNameRecords = 64;
constexpr std::size_t kMaxNameTextBytes = 65536;

// The pinned release of one family whose font file carries no licence description. No
// release has been pinned yet, so the exception stays closed: an empty URL never matches
// a manifest (which needs at least "https://") and an empty digest never matches a notice.
constexpr std::string_view kPinnedFamily = "Frank Ruhl Libre";
constexpr std::string_view kPinnedSourceUrl = "";
constexpr std::string_view kPinnedNoticeDigest = "";

constexpr std::array<std::string_view, 19> kExcludedPrefixes = {
    "sourcehan",    "sourceserif", "sourcesans",   "sourcecode", "notosanscjk",
    "notoserifcjk", "notosanssc",  "notosanstc",   "notosansjp", "notosanskr",
    "notoserifsc",  "ubuntu",      "laylathuluth", "microsoft",  "adobe",
    "monotype",     "linotype",    "gess",         "dubai"};

constexpr std::array<std::string_view, 13> kMonotypeExceptions = {
    "Noto Sans Math",      "Noto Sans Mono",     "Noto Sans Tamil",    "Noto Kufi Arabic",
    "Noto Sans Syriac",    "Noto Sans Bengali",  "Noto Sans Symbols",  "Noto Sans Symbols 2",
    "Noto Nastaliq Urdu",  "Noto Sans Ethiopic", "Noto Sans Armenian", "Noto Sans Georgian",
    "Noto Sans Devanagari"};

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = line.find(kSeparator);
        fields.push_back(trim_unicode_space(line.substr(0, at)));
        if (at == std::string_view::npos) return fields;
        line = line.substr(at + kSeparator.size());
    }
}

bool is_hex64(std::string_view s) {
    return s.size() == 64 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

bool has_control(std::string_view text) {
    auto cps = decode_utf8(text);
    if (!cps) return true;
    return std::any_of(cps->begin(), cps->end(),
                       [](char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); });
}

bool valid_name_field(std::string_view s) {
    return !s.empty() && s.size() <= kMaxFieldBytes && !has_control(s);
}

std::optional<std::vector<std::string>> parse_scripts(std::string_view field) {
    std::vector<std::string> out;
    for (;;) {
        const std::size_t comma = field.find(',');
        const std::string_view code = trim_unicode_space(field.substr(0, comma));
        if (code.size() != 4 || !std::all_of(code.begin(), code.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            }))
            return std::nullopt;
        out.emplace_back(code);
        if (out.size() > kMaxScripts) return std::nullopt;
        if (comma == std::string_view::npos) return out;
        field = field.substr(comma + 1);
    }
}

bool contains(std::string_view text, std::string_view word) {
    return text.find(word) != std::string_view::npos;
}

struct ProvedNotice {
    fs::path path;
    std::string text;
    std::string digest;
};

}  // namespace

bool family_excluded_by_asset_policy(std::string_view name) {
    const std::string key = normalize_family_name(name);
    return std::any_of(kExcludedPrefixes.begin(), kExcludedPrefixes.end(),
                       [&](std::string_view p) { return key.rfind(p, 0) == 0; });
}

bool is_monotype_exception_family(std::string_view family) {
    return std::find(kMonotypeExceptions.begin(), kMonotypeExceptions.end(), family) !=
           kMonotypeExceptions.end();
}

tl::expected<std::string, std::string> name_table_text(const OpenFont& font,
                                                       std::uint16_t name_id) {
    std::string out;
    std::size_t count = 0;
    for (const NameRecord& r : font.name_records()) {
        if (r.name_id != name_id) continue;
        if (++count > kMaxNameRecords)
            return tl::unexpected(std::string("font metadata has too many localized entries"));
        if (!r.text) break;
        out += ascii_lower(*r.text);
        if (out.size() > kMaxNameTextBytes)
            return tl::unexpected(std::string("font metadata exceeds 64 KiB"));
    }
    return out;
}

tl::expected<ValidatedPack, std::string> validate_font_pack_manifest(const fs::path& pack,
                                                                     std::string_view pack_name,
                                                                     std::uint64_t& budget) {
    using Err = tl::unexpected<std::string>;
    std::error_code ec;
    const auto status = fs::symlink_status(pack, ec);
    if (ec) return Err(ec.message());
    if (!fs::is_directory(status)) return Err("pack must be a real directory, not a link");
    const fs::path root = fs::canonical(pack, ec);
    if (ec) return Err(ec.message());
    const std::uint64_t pack_start = budget;

    auto manifest = read_pack_file(root, "manifest.txt", kManifestLimit, budget);
    if (!manifest) return Err(manifest.error());
    const std::string text(manifest->bytes.begin(), manifest->bytes.end());
    if (!decode_utf8(text)) return Err("manifest must be UTF-8");
    const auto lines = split_lines(text);

    std::map<std::string, std::string> digests;
    for (std::string_view raw : lines) {
        const std::string_view line = trim_unicode_space(raw);
        if (line.rfind(kDigestPrefix, 0) != 0) continue;
        const std::string_view rest = trim_unicode_space(line.substr(kDigestPrefix.size()));
        const std::size_t at = rest.find(kSeparator);
        if (at == std::string_view::npos) return Err("malformed OFL SHA-256 comment");
        const std::string_view path = rest.substr(0, at);
        const std::string_view digest = rest.substr(at + kSeparator.size());
        if (path.size() > kMaxPackPathBytes || !is_hex64(digest) ||
            digests.size() >= kMaxDigestComments)
            return Err("invalid OFL SHA-256 comment");
        if (!digests.emplace(std::string(path), ascii_lower(digest)).second)
            return Err("duplicate OFL SHA-256 comment");
    }

    ValidatedPack result;
    std::set<std::pair<std::string, std::string>> seen_faces;
    std::set<std::string> seen_files;
    std::map<std::string, ProvedNotice> proved;
    std::set<std::string> licensed_families;
    for (std::string_view raw : lines) {
        const std::string_view line = trim_unicode_space(raw);
        if (line.empty() || line.front() == '#') continue;
        if (line.size() > kMaxFaceLineBytes || result.faces.size() >= kMaxPackFaces)
            return Err("manifest exceeds the line or face limit");
        const auto fields = split_fields(line);
        if (fields.size() != 8)
            return Err("manifest needs exactly eight mardel-fonts fields per face");
        const std::string family(fields[0]), style(fields[1]), font_file(fields[2]),
            notice(fields[5]);
        const std::string_view licence = fields[4], digest = fields[6], url = fields[7];
        if (!valid_name_field(family) || !valid_name_field(style) ||
            family_excluded_by_asset_policy(family))
            return Err("manifest family or style is invalid or excluded by the asset policy");
        if (licence != "OFL-1.1" || url.size() < 8 || url.size() > kMaxUrlBytes ||
            url.rfind("https://", 0) != 0 || has_control(url))
            return Err("installed packs require OFL-1.1 and an HTTPS source URL");
        if (!is_hex64(digest)) return Err("manifest must contain a 64-digit SHA-256");
        auto scripts = parse_scripts(fields[3]);
        if (!scripts) return Err("manifest scripts must be ISO 15924 four-letter codes");
        if (!seen_faces.emplace(ascii_lower(family), ascii_lower(style)).second ||
            !seen_files.insert(font_file).second)
            return Err("manifest repeats a face or font path");

        if (!proved.count(notice)) {
            auto notice_file = read_pack_file(root, notice, kNoticeLimit, budget);
            if (!notice_file) return Err(notice_file.error());
            std::string notice_text(notice_file->bytes.begin(), notice_file->bytes.end());
            if (!decode_utf8(notice_text)) return Err("OFL notice must be UTF-8");
            const std::string upper = ascii_upper(notice_text);
            if (!contains(upper, "SIL OPEN FONT LICENSE") || !contains(upper, "VERSION 1.1"))
                return Err("installed OFL notice is missing the SIL Open Font License 1.1 text");
            const std::string notice_digest = sha256_hex(notice_file->bytes);
            if (auto it = digests.find(notice); it != digests.end() && it->second != notice_digest)
                return Err(fmt::format("{}: OFL SHA-256 mismatch", notice));
            proved[notice] = ProvedNotice{notice_file->path, std::move(notice_text), notice_digest};
        }
        auto font = read_pack_file(root, font_file, kPackFontLimit, budget);
        if (!font) return Err(font.error());
        if (pack_start - budget > kMaxPackBytes)
            return Err("pack exceeds 64 MiB validation budget");
        if (sha256_hex(font->bytes) != ascii_lower(digest))
            return Err(fmt::format("{}: SHA-256 mismatch", font_file));
        auto proof = proved.find(notice);
        if (proof == proved.end()) return Err("validated OFL notice is unavailable");
        if (auto screened = validate_font_for_embedding(font->bytes); !screened)
            return Err(fmt::format("{}: {}", font_file, screened.error()));
        auto names = font_family_name(font->bytes);
        if (!names) return Err(fmt::format("{}: {}", font_file, names.error()));
        if (family_excluded_by_asset_policy(family) ||
            family_excluded_by_asset_policy(names->family) ||
            family_excluded_by_asset_policy(names->postscript))
            return Err(fmt::format("{}: font family is excluded by the asset policy", font_file));
        if (normalize_family_name(family) != normalize_family_name(names->family))
            return Err(fmt::format("{}: manifest family {} differs from the font's own family {}",
                                   font_file, family, names->family));
        auto opened = OpenFont::open(font->bytes);
        if (!opened) return Err(fmt::format("{}: the font program cannot be opened", font_file));
        auto copyright = name_table_text(*opened, 0);
        if (!copyright) return Err(fmt::format("{}: {}", font_file, copyright.error()));
        auto manufacturer = name_table_text(*opened, 8);
        if (!manufacturer) return Err(fmt::format("{}: {}", font_file, manufacturer.error()));
        if (contains(*copyright, "adobe") || contains(*copyright, "microsoft") ||
            contains(*copyright, "monotype") || contains(*copyright, "linotype") ||
            contains(*manufacturer, "adobe") || contains(*manufacturer, "microsoft"))
            return Err(
                fmt::format("{}: font authorship is excluded by the asset policy", font_file));
        if (contains(*manufacturer, "monotype") || contains(*manufacturer, "linotype")) {
            const bool exception = is_monotype_exception_family(family) &&
                                   contains(*copyright, "google") &&
                                   contains(*manufacturer, "monotype imaging inc.");
            if (!exception)
                return Err(fmt::format("{}: font manufacturer is excluded by the asset policy",
                                       font_file));
        }
        auto description = name_table_text(*opened, 13);
        if (!description) return Err(fmt::format("{}: {}", font_file, description.error()));
        if (!contains(*description, "sil open font license")) {
            const bool pinned = description->empty() && family == kPinnedFamily &&
                                url == kPinnedSourceUrl &&
                                proof->second.digest == kPinnedNoticeDigest &&
                                contains(*copyright, "frank ruhl libre project authors");
            if (!pinned)
                return Err(
                    fmt::format("{}: installed fonts must declare the SIL Open Font License in "
                                "their name table",
                                font_file));
        }
        if (licensed_families.insert(family).second) {
            result.licences.push_back(FontPackLicence{std::string(pack_name), family,
                                                      proof->second.text, std::string(url),
                                                      proof->second.path, "OFL-1.1"});
        }
        result.faces.push_back(InstalledFace{family, style, std::move(*scripts),
                                             std::move(font->bytes), font->path, family,
                                             names->postscript});
    }
    if (result.faces.empty()) return Err("manifest contains no font faces");
    return result;
}

}  // namespace fonts
