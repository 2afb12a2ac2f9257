#include "desktop-ui/dialogs/password_rules.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "desktop-ui/commands/command_table.h"

namespace desktop_ui::dialogs {
namespace {

constexpr std::size_t kStrongLength = 12;
constexpr std::size_t kMediumLength = 8;
constexpr int kStrongClasses = 3;
constexpr int kMediumClasses = 2;
// Bits 7, 8 and 13 to 32 are always set in the permission word.
constexpr std::uint32_t kReservedBits = 0xFFFFF0C0u;
constexpr std::uint32_t kAllAllowed = 0xFFFFFFFCu;

}  // namespace

PasswordStrength password_strength(std::string_view password) {
    std::size_t length = 0;
    bool lower = false, upper = false, digit = false, other = false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(password.data());
    const auto n = static_cast<std::int32_t>(password.size());
    for (std::int32_t i = 0; i < n;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, n, c);
        ++length;
        if (c < 0) c = 0xFFFD;
        if ((c >= 'a' && c <= 'z') || u_hasBinaryProperty(c, UCHAR_LOWERCASE)) lower = true;
        if ((c >= 'A' && c <= 'Z') || u_hasBinaryProperty(c, UCHAR_UPPERCASE)) upper = true;
        if (c >= '0' && c <= '9') digit = true;
        if (!u_hasBinaryProperty(c, UCHAR_ALPHABETIC) && !u_isdigit(c) &&
            u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) == U_NT_NONE)
            other = true;
    }
    const int classes = int(lower) + int(upper) + int(digit) + int(other);
    if (classes >= kStrongClasses && length >= kStrongLength) return PasswordStrength::Strong;
    if (classes >= kMediumClasses && length >= kMediumLength) return PasswordStrength::Medium;
    return PasswordStrength::Weak;
}

std::string_view strength_name(PasswordStrength strength) {
    switch (strength) {
        case PasswordStrength::Strong:
            return "Strong";
        case PasswordStrength::Medium:
            return "Medium";
        case PasswordStrength::Weak:
            break;
    }
    return "Weak";
}

std::uint32_t strength_rgb(PasswordStrength strength) {
    switch (strength) {
        case PasswordStrength::Strong:
            return 0x2D9D5B;
        case PasswordStrength::Medium:
            return 0xE88A1A;
        case PasswordStrength::Weak:
            break;
    }
    return 0xD32F2F;
}

std::optional<std::string_view> validate_new_password(const ProtectDialogState& state) {
    if (state.password.empty()) return "Type a password.";
    if (state.password != state.password_again) return "The passwords don't match.";
    if (state.compatibility != ProtectCompatibility::Aes256) {
        for (const char ch : state.password) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 32 || c > 126)
                return "This compatibility level supports only plain ASCII passwords.";
        }
    }
    return std::nullopt;
}

void enforce_protect_invariants(ProtectDialogState& state) {
    if (state.compatibility == ProtectCompatibility::Rc4_40 ||
        state.compatibility == ProtectCompatibility::Rc4_128)
        state.encrypt_metadata = true;
}

std::int32_t protect_permissions(const ProtectDialogState& state) {
    if (state.for_viewing) return static_cast<std::int32_t>(kAllAllowed);
    std::uint32_t p = kReservedBits;
    switch (state.print_allowed) {
        case PrintPermission::HighResolution:
            p |= permission::kPrint | permission::kPrintHigh;
            break;
        case PrintPermission::LowResolution:
            p |= permission::kPrint;
            break;
        case PrintPermission::None:
            break;
    }
    switch (state.changes_allowed) {
        case ChangesPermission::PageAssembly:
            p |= permission::kAssemble;
            break;
        case ChangesPermission::FormFillAndSign:
            p |= permission::kFillForms;
            break;
        case ChangesPermission::CommentFormFillAndSign:
            p |= permission::kAnnotate | permission::kFillForms;
            break;
        case ChangesPermission::AnyExceptExtract:
            p |= permission::kModify | permission::kAnnotate | permission::kFillForms |
                 permission::kAssemble;
            break;
        case ChangesPermission::None:
            break;
    }
    if (state.copy_allowed) p |= permission::kCopy;
    if (state.screen_reader_allowed) p |= permission::kExtract;
    return static_cast<std::int32_t>(p);
}

kv::engine::DocumentEdit protect_edit(const ProtectDialogState& state) {
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::ProtectWithPassword;
    if (state.for_viewing) {
        edit.user_password = state.password;
    } else {
        edit.user_password = std::string();
        edit.owner_password = state.password;
    }
    edit.permissions = protect_permissions(state);
    edit.encryption_method = static_cast<std::uint8_t>(state.compatibility);
    edit.encrypt_metadata = state.encrypt_metadata ||
                            state.compatibility == ProtectCompatibility::Rc4_40 ||
                            state.compatibility == ProtectCompatibility::Rc4_128;
    return edit;
}

}  // namespace desktop_ui::dialogs
