#pragma once
// The per-frame record a dialog writes and the dialog host performs after the
// card has been drawn. A dialog never changes a document or starts work while
// it is drawn: it edits its own state and leaves its wishes here.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop-ui/app/ui_enums.h"
#include "engine/document_edit.h"

namespace desktop_ui::dialogs {

// A dialog kind with its payload byte (the open tab, decoration or format).
struct OpenDialog {
    DialogKind kind = DialogKind::CreateImages;
    std::uint8_t detail = 0;
    bool operator==(const OpenDialog&) const = default;
};

// How a split divides the document: every N pages, before each listed page
// (counted from 0), at most a byte count per file, or at each top-level
// bookmark (the job finds them itself).
struct SplitEveryN {
    std::uint64_t pages = 1;
    bool operator==(const SplitEveryN&) const = default;
};
struct SplitStartPages {
    std::vector<std::uint64_t> pages;
    bool operator==(const SplitStartPages&) const = default;
};
struct SplitByteLimit {
    std::uint64_t bytes = 0;
    bool operator==(const SplitByteLimit&) const = default;
};
struct SplitTopBookmarks {
    bool operator==(const SplitTopBookmarks&) const = default;
};
struct SplitPlan {
    std::variant<SplitEveryN, SplitStartPages, SplitByteLimit, SplitTopBookmarks> form;
    bool operator==(const SplitPlan&) const = default;
};

enum class RecoveryChoice : std::uint8_t { Undecided, Recover, Discard };

struct DialogRequests {
    bool close = false;
    // Becomes the open dialog when the dialog does not close (tab strips).
    OpenDialog next_dialog;
    // Run through the command dispatcher after the frame; an id that begins
    // with "protect." also closes the dialog.
    std::optional<std::string> command_after;
    std::optional<std::uint64_t> open_revision;
    bool create_images = false;
    std::optional<SplitPlan> split_plan;
    std::optional<SplitPlan> split_request;
    std::optional<kv::engine::DocumentEdit> page_labels_edit;
    bool apply_page_labels = false;
    bool apply_properties = false;
    RecoveryChoice recovery_choice = RecoveryChoice::Undecided;
    // The other dialogs' confirmations.
    bool apply_protect = false;
    bool apply_page_boxes = false;
    bool apply_replace_pages = false;
    bool extract_confirmed = false;
    bool rotate_confirmed = false;
    bool revert_confirmed = false;
};

// The empty record of a frame in which `open` is the open dialog.
inline DialogRequests empty_requests(OpenDialog open) {
    DialogRequests r;
    r.next_dialog = open;
    return r;
}

}  // namespace desktop_ui::dialogs
