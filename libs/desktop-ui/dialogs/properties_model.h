#pragma once
// The plain rules of the document properties dialog: the working copies and
// the edits they make, whether the document may be changed, the security
// summary and its permission rows, and the texts of the Advanced, Fonts and
// Initial View tabs.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/measurement.h"
#include "engine/document_edit.h"
#include "engine/session.h"
#include "organize/viewer_preferences.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::dialogs {

// ---- Working copies and pending edits

// Fills both working copies from the active document when they are missing
// or belong to another document; leaves them otherwise.
void refresh_properties_copies(AppState& state);

// Whether the edited initial view differs from the document's: the custom
// percentage only counts when both are custom, the language as text.
bool initial_view_differs(const kv::organize::InitialViewSettings& edited,
                          const kv::organize::InitialViewSettings& current);

// None without a working copy; otherwise the edits that would make the
// active document match the working copies (possibly none).
std::optional<std::vector<kv::engine::DocumentEdit>> pending_property_edits(const AppState& state);

// The document may be changed: it has an engine document, and either no
// restrictions are in force or its permissions allow changing it.
bool can_edit_properties(const kv::engine::OpenDocument& document);

// ---- Security

struct SecuritySummary {
    std::string method;  // "AES, 256-bit" and the like; never translated
    std::int32_t permissions = -1;
    bool full_access = false;
    bool protection_pending = false;
    bool restrictions_in_force = false;
};

// None for a document without protection in force or pending.
std::optional<SecuritySummary> security_summary(const kv::engine::OpenDocument& document);

// The method name of an encryption dictionary.
std::string security_method_text(const kv::crypt::EncryptionDictionary& dictionary);

struct PropertyText {
    std::string_view label;  // English
    std::string_view value;  // English, translated when shown
    bool operator==(const PropertyText&) const = default;
};

// "Printing", "Changing the document" and the other permission rows.
std::vector<PropertyText> permission_rows(const SecuritySummary& summary);

// Restrictions in force with one of the liftable permissions denied.
bool unlock_offered(const SecuritySummary& summary);

// ---- Advanced and Fonts tabs

// "2.0 MB (2097152 bytes)"; the byte count through the plural catalogue.
std::string file_size_text(std::uint64_t bytes);

// "8.50 × 11.00 in" in the chosen units.
std::string page_size_text(double width, double height, UnitChoice units);

// "TrueType · WinAnsiEncoding · Embedded subset".
std::string font_value_text(const kv::render::FontEntry& font);

// ---- Initial View tab

// The texts of the open navigation list, in value order.
std::span<const std::string_view> navigation_list_texts();
// The closed box's text for a navigation value.
std::string_view navigation_closed_text(kv::organize::NavigationPanel panel);
std::span<const std::string_view> layout_texts();

// The magnification list: six named entries, then the preset percentages.
struct MagnificationEntry {
    kv::organize::OpeningMagnification value;
    std::string text;  // English for the named ones; "150%" for a percentage
};
std::vector<MagnificationEntry> magnification_entries();
bool magnification_entry_selected(const MagnificationEntry& entry,
                                  const kv::organize::OpeningMagnification& current);
// The closed box's text: the named entry's English text, or the percentage
// rounded to a whole number (ties to even) and "%".
std::string magnification_text(const kv::organize::OpeningMagnification& value);

// The language as edited: white space around it removed, none when empty.
std::optional<std::string> trimmed_language(std::string_view text);

}  // namespace desktop_ui::dialogs
