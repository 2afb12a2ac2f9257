#pragma once
// The built-in table of commands every entry point of the desktop program works
// from (menus, toolbars, search, shortcuts, the control channel, the
// dispatcher), and the conditions under which a command may run. The ids are
// stable: the automation layer names them from outside.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace desktop_ui {

// Kinds of page mark a document can carry; a command to update or remove one
// needs a mark of its kind to be present.
enum class PageMarkKind : std::uint8_t { HeaderFooter, Watermark, Background };

enum class Availability : std::uint8_t {
    Always,
    DocumentOpen,
    CanAssemble,
    CanModify,
    CanAnnotate,
    CanCopy,
    HasFillableFields,
    HasComments,
    HasFormFields,
    HasRedactionMarks,
    HasMark,
    Editable,
    HasSecurity,
    HasRestrictions,
    CanUndo,
    CanRedo,
    TwoPageView,
};

// The condition a command needs; `mark` only means something for HasMark.
struct CommandAvailability {
    Availability kind = Availability::Always;
    PageMarkKind mark = PageMarkKind::HeaderFooter;
    friend constexpr bool operator==(const CommandAvailability&,
                                     const CommandAvailability&) = default;
};

struct CommandShortcut {
    std::string_view key;
    bool command = false;  // the platform's command modifier (Ctrl here)
    bool shift = false;
    bool ctrl = false;  // the physical Control key
};

struct CommandSpec {
    std::optional<std::string_view> group;  // "File", "Edit", "View", "Pages" or "Help"
    std::string_view id;
    std::string_view label;  // English; the catalogue translates it
    std::string_view icon;
    std::optional<CommandShortcut> shortcut;
    CommandAvailability availability;
    // False only for undo and redo: while a text field has the focus their
    // shortcuts stay with the field instead of undoing a document step.
    bool while_typing = true;
};

inline constexpr std::size_t kCommandCount = 197;

// Every row, in table order (the order the universal search lists them).
std::span<const CommandSpec> command_table();

// Exact match on the id: same length, same bytes; no case folding or trimming.
const CommandSpec* find_command(std::string_view id);

// Permission bits of the standard security handler's P value.
namespace permission {
inline constexpr std::uint32_t kPrint = 4;
inline constexpr std::uint32_t kModify = 8;
inline constexpr std::uint32_t kCopy = 16;
inline constexpr std::uint32_t kAnnotate = 32;
inline constexpr std::uint32_t kFillForms = 256;
inline constexpr std::uint32_t kExtract = 512;
inline constexpr std::uint32_t kAssemble = 1024;
inline constexpr std::uint32_t kPrintHigh = 2048;
// A document restricting any of these has restrictions a password may lift.
inline constexpr std::uint32_t kRestrictionMask =
    kPrint | kModify | kCopy | kAnnotate | kFillForms | kExtract | kAssemble | kPrintHigh;
}  // namespace permission

// What availability looks at in the active document.
struct DocumentFacts {
    bool read_only = false;  // shown but not readable for editing
    bool encrypted = false;
    std::uint32_t permissions = 0xFFFFFFFFu;  // P; meaningful only when encrypted
    std::uint64_t comment_count = 0;
    std::uint64_t field_count = 0;
    std::uint64_t redaction_mark_count = 0;
    bool has_header_footer = false;
    bool has_watermark = false;
    bool has_background = false;
    bool can_undo = false;
    bool can_redo = false;
};

// Whether the condition holds for the document; null means no document.
// TwoPageView holds whenever a document is open: the layout check is the
// caller's (see `is_enabled`).
bool command_state(const CommandAvailability& availability, const DocumentFacts* document);

// What `is_enabled` needs besides the document.
struct EnableContext {
    const DocumentFacts* document = nullptr;  // the active tab's, or null
    bool two_page_layout = false;             // the active tab shows two pages side by side
    // The combine-files page is open and current with no document tab active;
    // undo and redo then answer from its own lists.
    bool combine_page_current = false;
    bool combine_can_undo = false;
    bool combine_can_redo = false;
};

bool is_enabled(const CommandSpec& spec, const EnableContext& context);

}  // namespace desktop_ui
