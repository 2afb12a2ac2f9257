#pragma once
// The rules of the password-protection dialog: how strong a new password is,
// whether the dialog's state may be applied, and the document edit the state
// becomes (applied when the document is next saved).

#include <cstdint>
#include <optional>
#include <string_view>

#include "desktop-ui/dialogs/dialog_states.h"
#include "engine/document_edit.h"

namespace desktop_ui::dialogs {

enum class PasswordStrength : std::uint8_t { Weak, Medium, Strong };

PasswordStrength password_strength(std::string_view password);
// "Weak", "Medium" or "Strong" (English) and the colour each is shown in.
std::string_view strength_name(PasswordStrength strength);
std::uint32_t strength_rgb(PasswordStrength strength);

// None when the state may be applied, else the English reason.
std::optional<std::string_view> validate_new_password(const ProtectDialogState& state);

// The opening values, as every opening and every successful apply leaves them.
inline ProtectDialogState fresh_protect_state() {
    return {};
}

// Keeps the one invariant of the state: the RC4 levels always encrypt the
// metadata.
void enforce_protect_invariants(ProtectDialogState& state);

// The permission bits (the /P layout) the options allow.
std::int32_t protect_permissions(const ProtectDialogState& state);

// The password-protection edit the state describes: the open password when
// "Viewing" is chosen, else the permissions password with the restrictions.
kv::engine::DocumentEdit protect_edit(const ProtectDialogState& state);

}  // namespace desktop_ui::dialogs
