#include "platform/save_paths.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Each byte that does not start or continue a well-formed UTF-8 sequence
// becomes U+FFFD.
std::string utf8_lossy(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80             ? 1
                        : (b & 0xE0) == 0xC0 ? 2
                        : (b & 0xF0) == 0xE0 ? 3
                        : (b & 0xF8) == 0xF0 ? 4
                                             : 0;
        bool ok = n > 0 && i + n <= s.size();
        std::uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; ok && k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (ok && n > 1) {
            const bool overlong =
                (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
            ok = !overlong && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!ok) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

bool is_mail_cache_path(std::string_view path) {
    std::string folded(path);
    for (char& c : folded) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    constexpr std::array<std::string_view, 3> kMarkers = {
        "/inetcache/content.outlook/", "/temporary internet files/content.outlook/",
        "/microsoft.outlookforwindows"};
    return std::any_of(kMarkers.begin(), kMarkers.end(),
                       [&](std::string_view m) { return folded.find(m) != std::string::npos; });
}

std::string file_display_name(const std::filesystem::path& path) {
    const std::string name = path.filename().native();
    if (name.empty() || name == "." || name == "..") return utf8_lossy(path.native());
    return utf8_lossy(name);
}

}  // namespace platform
