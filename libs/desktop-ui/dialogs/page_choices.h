#pragma once
// The plain rules behind the page dialogs: split plans and their file
// counts, page labels and the numbering preview, page-box margins and the
// pages they apply to, the replace-pages clamps, the extract name and the
// rotate choices. Pages are counted from 1 in the dialogs' fields and from 0
// in the edits.

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop-ui/dialogs/dialog_requests.h"
#include "desktop-ui/dialogs/dialog_states.h"
#include "engine/document_edit.h"

namespace kv::cos {
class Document;
}

namespace desktop_ui::dialogs {

// ---- Split

// Consecutive [first, end) page ranges of n pages that start at 0 and at each
// listed start page (duplicates and pages outside 1..n-1 ignored).
std::vector<std::pair<std::uint64_t, std::uint64_t>> split_ranges(
    std::uint64_t n, const std::vector<std::uint64_t>& starts);

// Megabytes to a byte count: negative and NaN give 0, too large the largest.
std::uint64_t megabytes_to_bytes(double megabytes);

struct SplitSummary {
    std::optional<SplitPlan> plan;       // none: "Split" stays disabled
    std::optional<std::uint64_t> files;  // none in file-size mode
    std::string text;                    // English template, placeholders {n} and {f}
};

// What the split dialog shows and hands on for the state and the document
// (n pages, the Organize selection and the top-level bookmarks' pages, all
// counted from 0). A selection mode without a selection falls back to the
// page-count mode (written back into the state).
SplitSummary split_summary(SplitDialogState& state, std::uint64_t n,
                           const std::set<std::uint64_t>& selected,
                           const std::vector<std::uint64_t>& bookmark_pages);

// ---- Number pages

// The list order of the styles and their texts ("None (prefix only)" is the
// only one translated).
struct LabelStyleEntry {
    LabelStyle style;
    std::string_view text;
};
const std::array<LabelStyleEntry, 6>& label_style_list();

// The prefix followed by the number in the style; the decimal digits when
// the styled text would exceed the label limit.
std::string page_label_text(LabelStyle style, std::string_view prefix, std::int64_t number);

// Pulls the range into the document's 1..n pages (0 counts as 1).
void clamp_number_range(NumberPagesState& state, std::uint64_t n);

// "1", or "1, 2 … 9" for a longer range.
std::string numbering_preview(const NumberPagesState& state);

// The page-label edit of the state: the range's pages (from 0), the prefix in
// `name`, the start number in `target` and the style's name in `key`.
kv::engine::DocumentEdit page_labels_edit(const NumberPagesState& state);

// ---- Page boxes

// One page's five boxes in the order MediaBox, CropBox, BleedBox, TrimBox,
// ArtBox, inherited and missing ones filled in.
using PageBoxes = std::array<std::array<double, 4>, 5>;

std::vector<PageBoxes> read_page_boxes(const kv::cos::Document& document);

// The margins of the box inside the media box, each at least 0 and rounded
// to two decimals (left, bottom, right, top).
std::array<double, 4> box_margins(const PageBoxes& boxes, std::uint8_t box_kind);

// Recomputes the margins when the box or the page changed (or nothing is
// cached); a page beyond the pages read leaves them.
void refresh_box_margins(PageBoxesState& state, std::uint64_t current_page,
                         const std::vector<PageBoxes>& pages);

// The pages (from 0) the dialog applies to.
std::vector<std::uint64_t> page_box_targets(const PageBoxesState& state, std::uint64_t current_page,
                                            std::uint64_t page_count);

// The edit that sets the chosen box on the target pages: one change per page
// (each page's own media box inset by the margins); all-zero margins make the
// box the media box again.
std::optional<kv::engine::DocumentEdit> page_boxes_edit(const PageBoxesState& state,
                                                        const std::vector<PageBoxes>& pages,
                                                        const std::vector<std::uint64_t>& targets);

// ---- Replace pages

struct ReplaceRun {
    std::uint64_t length = 1;  // pages replaced
    std::uint64_t highest_start = 1;
    bool enough_pages = true;  // the replacement file has the run
};

// Clamps the fields in place for a document of n pages.
ReplaceRun clamp_replace(ReplacePagesState& state, std::uint64_t n);

// ---- Extract and rotate

// The document's name without a final ".pdf" in any case.
std::string extract_file_name(std::string_view document_name);

// The pages (from 0) the rotation takes: all, the selection (the current page
// without one) or the range, then those of the parity and orientation asked.
// `landscape` holds each page's orientation as shown.
std::vector<std::uint64_t> rotation_targets(const RotateSettings& settings,
                                            const std::vector<bool>& landscape,
                                            const std::set<std::uint64_t>& selected,
                                            std::uint64_t current_page);

std::int32_t rotation_degrees(RotateDirection direction);

}  // namespace desktop_ui::dialogs
