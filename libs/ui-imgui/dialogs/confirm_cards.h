#pragma once
// The bodies of the confirmation cards: a document password, unsaved changes
// before closing, a link that wants a browser or an e-mail program, and a
// local file a document wants to open. Each writes a small answer code that
// its caller reads after the frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui_imgui::dialogs {

// Password card answers: 0 confirmed, 1 cancelled, 2 none yet.
inline constexpr std::uint8_t kPasswordConfirmed = 0;
inline constexpr std::uint8_t kPasswordCancelled = 1;
inline constexpr std::uint8_t kNoAnswer = 2;

void password_prompt_body(std::string_view message, std::string_view heading, std::string& password,
                          std::uint8_t& answer, const std::optional<std::string>& error,
                          std::string_view primary_label);

// Unsaved-changes answers: 1 save, 0 close without saving, 2 cancel.
void unsaved_changes_body(std::string_view name, std::uint8_t& answer);

// Link answers: 0 cancel, 1 open.
// `who` is the translated requester ("A link", "A button", "A script").
void link_prompt_body(std::string_view who, std::string_view address, std::uint8_t& answer);
// Local file answers: 0 cancel, 1 allow.
void local_pdf_prompt_body(std::string_view path, std::uint8_t& answer);

}  // namespace ui_imgui::dialogs
