#pragma once
// The look-alike address check of the link confirmation: which host a web
// address really names, and whether its international labels use another
// alphabet or mix alphabets the way imitations of familiar names do.

#include <optional>
#include <string>
#include <string_view>

namespace desktop_ui::dialogs {

struct LinkHostCheck {
    // Lower case, international labels in their "xn--" form, IPv6 in brackets.
    std::string host;
    bool idn = false;
    bool mixed_scripts = false;
    bool operator==(const LinkHostCheck&) const = default;
};

// None for addresses without a checkable host (other schemes, no "//", an
// unreadable host).
std::optional<LinkHostCheck> check_link_host(std::string_view address);

// Whether the address opens an e-mail program ("mailto:", any case).
bool is_email_address(std::string_view address);

}  // namespace desktop_ui::dialogs
