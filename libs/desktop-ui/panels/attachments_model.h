#pragma once
// The Attachments panel's cards: the details line of each file, which
// buttons it offers, the request a click leaves for the host, and the file
// name proposed when an attachment is saved.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace desktop_ui {

struct AttachmentRequest {
    enum class Kind : std::uint8_t { Save, OpenInTab };
    std::size_t index = 0;
    Kind kind = Kind::Save;
    bool operator==(const AttachmentRequest&) const = default;
};

// Size, "on page {label}" ("?" without a label) and the description, those
// that exist, joined by "  ·  ".
std::string attachment_details(std::optional<std::uint64_t> size, std::optional<std::uint64_t> page,
                               std::span<const std::string> page_labels,
                               const std::optional<std::string>& description);

// PDFs (by name, any letter case) can be opened in a new tab.
bool attachment_opens_in_tab(std::string_view name);

// The name proposed in the save dialog, safe on every file system: control
// characters and bidirectional marks removed, reserved characters replaced
// by "_", a reserved device name prefixed with "_", "attachment" when
// nothing is left.
std::string clean_attachment_file_name(std::string_view name);

}  // namespace desktop_ui
