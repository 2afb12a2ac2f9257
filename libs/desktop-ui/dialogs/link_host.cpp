#include "desktop-ui/dialogs/link_host.h"

#include <arpa/inet.h>
#include <unicode/uidna.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <vector>

namespace desktop_ui::dialogs {
namespace {

// Errors the address rules do not count: hyphen placement and DNS lengths.
constexpr std::uint32_t kIgnoredIdnaErrors =
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;
constexpr std::size_t kMaxHostBytes = 4096;
constexpr std::string_view kAcePrefix = "xn--";

bool ascii_iequal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct IdnaDeleter {
    void operator()(UIDNA* p) const { uidna_close(p); }
};

const UIDNA* idna() {
    static const std::unique_ptr<UIDNA, IdnaDeleter> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        UIDNA* p =
            uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                                UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                            &status);
        return std::unique_ptr<UIDNA, IdnaDeleter>(U_SUCCESS(status) ? p : nullptr);
    }();
    return instance.get();
}

// Runs one direction of the conversion; none on a counted error.
std::optional<std::string> convert(const std::string& in, bool to_ascii) {
    const UIDNA* p = idna();
    if (p == nullptr) return std::nullopt;
    std::string out(in.size() * 4 + 64, '\0');
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const auto len = static_cast<std::int32_t>(in.size());
    const auto cap = static_cast<std::int32_t>(out.size());
    const std::int32_t n =
        to_ascii ? uidna_nameToASCII_UTF8(p, in.data(), len, out.data(), cap, &info, &status)
                 : uidna_nameToUnicodeUTF8(p, in.data(), len, out.data(), cap, &info, &status);
    if (U_FAILURE(status) || (info.errors & ~kIgnoredIdnaErrors) != 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(std::max(n, 0)));
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percent_decode(std::string_view in) {
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size()) {
            const int hi = hex_value(in[i + 1]);
            const int lo = hex_value(in[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(in[i]);
    }
    return out;
}

bool forbidden_domain_char(unsigned char c) {
    static constexpr std::string_view kForbidden = " #%/:<>?@[\\]^|";
    return c <= 0x20 || c == 0x7F ||
           kForbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

std::vector<std::string_view> split_labels(std::string_view host) {
    std::vector<std::string_view> labels;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = host.find('.', start);
        labels.push_back(
            host.substr(start, dot == std::string_view::npos ? host.npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return labels;
}

// A domain as the address rules serialise it; none when it cannot be one.
std::optional<std::string> serialise_domain(std::string_view candidate) {
    const std::string decoded = percent_decode(candidate);
    const bool ascii = std::all_of(decoded.begin(), decoded.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::string host;
    if (ascii) {
        host = decoded;
        std::transform(host.begin(), host.end(), host.begin(), [](char c) {
            return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        });
    } else {
        auto converted = convert(decoded, true);
        if (!converted) return std::nullopt;
        host = std::move(*converted);
    }
    if (host.empty()) return std::nullopt;
    for (const char c : host)
        if (forbidden_domain_char(static_cast<unsigned char>(c))) return std::nullopt;
    // A host whose last label is a number is an IPv4 address.
    auto labels = split_labels(host);
    if (labels.size() > 1 && labels.back().empty()) labels.pop_back();
    const std::string_view last = labels.back();
    const bool numeric =
        !last.empty() &&
        (std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
         (last.size() >= 2 && last[0] == '0' && last[1] == 'x' &&
          std::all_of(last.begin() + 2, last.end(), [](char c) { return hex_value(c) >= 0; })));
    if (numeric) {
        in_addr address{};
        if (inet_aton(host.c_str(), &address) == 0) return std::nullopt;
        std::array<char, INET_ADDRSTRLEN> text{};
        if (inet_ntop(AF_INET, &address, text.data(), text.size()) == nullptr) return std::nullopt;
        return std::string(text.data());
    }
    return host;
}

std::optional<std::string> serialise_ipv6(std::string_view bracketed) {
    const std::string inner(bracketed.substr(1, bracketed.size() - 2));
    in6_addr address{};
    if (inet_pton(AF_INET6, inner.c_str(), &address) != 1) return std::nullopt;
    std::array<char, INET6_ADDRSTRLEN> text{};
    if (inet_ntop(AF_INET6, &address, text.data(), text.size()) == nullptr) return std::nullopt;
    return "[" + std::string(text.data()) + "]";
}

using ScriptSet = std::set<int>;

// The character's scripts with the groups that Han, kana, Hangul and
// Bopomofo belong to; empty for characters common to all scripts.
ScriptSet augmented_scripts(UChar32 c) {
    std::array<UScriptCode, 32> codes{};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t n = uscript_getScriptExtensions(
        c, codes.data(), static_cast<std::int32_t>(codes.size()), &status);
    ScriptSet set;
    if (U_FAILURE(status)) return set;
    for (std::int32_t i = 0; i < n; ++i) {
        const UScriptCode s = codes[static_cast<std::size_t>(i)];
        if (s == USCRIPT_COMMON || s == USCRIPT_INHERITED) continue;
        set.insert(s);
        switch (s) {
            case USCRIPT_HAN:
                set.insert({USCRIPT_JAPANESE, USCRIPT_KOREAN, USCRIPT_HAN_WITH_BOPOMOFO});
                break;
            case USCRIPT_HIRAGANA:
            case USCRIPT_KATAKANA:
                set.insert(USCRIPT_JAPANESE);
                break;
            case USCRIPT_HANGUL:
                set.insert(USCRIPT_KOREAN);
                break;
            case USCRIPT_BOPOMOFO:
                set.insert(USCRIPT_HAN_WITH_BOPOMOFO);
                break;
            default:
                break;
        }
    }
    return set;
}

bool is_group(int s) {
    return s == USCRIPT_JAPANESE || s == USCRIPT_KOREAN || s == USCRIPT_HAN_WITH_BOPOMOFO;
}

// The intersection of the sets; none when no set took part.
std::optional<ScriptSet> intersect_all(const std::vector<ScriptSet>& sets, bool skip_latin) {
    std::optional<ScriptSet> common;
    for (const auto& set : sets) {
        if (set.empty()) continue;
        if (skip_latin && set.count(USCRIPT_LATIN)) continue;
        if (!common) {
            common = set;
            continue;
        }
        ScriptSet next;
        std::set_intersection(common->begin(), common->end(), set.begin(), set.end(),
                              std::inserter(next, next.begin()));
        common = std::move(next);
    }
    return common;
}

// Whether the label reads as one writing system (or one of the groups).
bool label_passes(std::string_view label) {
    std::vector<ScriptSet> sets;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(label.data());
    const auto n = static_cast<std::int32_t>(label.size());
    for (std::int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, n, c);
        if (c < 0) c = 0xFFFD;
        sets.push_back(augmented_scripts(c));
    }
    const auto first = intersect_all(sets, false);
    if (!first || !first->empty()) return true;
    const auto second = intersect_all(sets, true);
    if (!second) return false;
    return std::any_of(second->begin(), second->end(), is_group);
}

}  // namespace

bool is_email_address(std::string_view address) {
    return address.size() >= 7 && ascii_iequal(address.substr(0, 7), "mailto:");
}

std::optional<LinkHostCheck> check_link_host(std::string_view address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = address.substr(0, colon);
    if (!ascii_iequal(scheme, "http") && !ascii_iequal(scheme, "https")) return std::nullopt;
    if (address.substr(colon + 1, 2) != "//") return std::nullopt;
    std::string_view authority = address.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    std::string_view candidate = authority;
    if (const std::size_t at = candidate.rfind('@'); at != std::string_view::npos)
        candidate = candidate.substr(at + 1);
    std::optional<std::string> host;
    if (!candidate.empty() && candidate.front() == '[') {
        const std::size_t close = candidate.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = serialise_ipv6(candidate.substr(0, close + 1));
    } else {
        candidate = candidate.substr(0, candidate.find(':'));
        if (candidate.empty() || candidate.size() > kMaxHostBytes) return std::nullopt;
        host = serialise_domain(candidate);
    }
    if (!host) return std::nullopt;
    LinkHostCheck check;
    check.host = *host;
    const auto labels = split_labels(check.host);
    const bool international = std::any_of(labels.begin(), labels.end(), [](std::string_view l) {
        return l.size() >= kAcePrefix.size() && l.substr(0, kAcePrefix.size()) == kAcePrefix;
    });
    if (!international) return check;
    check.idn = true;
    const auto unicode = convert(check.host, false);
    if (!unicode) {
        check.mixed_scripts = true;
        return check;
    }
    for (const auto label : split_labels(*unicode)) {
        if (!label_passes(label)) {
            check.mixed_scripts = true;
            break;
        }
    }
    return check;
}

}  // namespace desktop_ui::dialogs
