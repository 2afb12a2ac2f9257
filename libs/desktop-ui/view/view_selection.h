#pragma once
// Page selection, the find bar's search over cached page texts, and the text
// selection of a view.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui::view {

struct ClickModifiers {
    bool shift = false;
    // Ctrl (the command modifier).
    bool command = false;
};

void click_page(DocView& view, std::uint64_t page, ClickModifiers modifiers, bool include_current);
void select_pages(DocView& view, const std::vector<std::uint64_t>& pages);
bool select_all(DocView& view);

// Runs the find bar's query over the page texts cached now; pages whose text
// arrives later get their hits from the render intake.
void find_in_view(DocView& view);
void select_find_hit(DocView& view, std::size_t hit);
void scroll_to_find_hit(DocView& view, std::uint64_t page);

// The page's text arrived (or failed, `text` null): its hits are renewed and
// the current hit kept when it still exists. Used by the render intake.
void refresh_find_hits_for_page(DocView& view, std::uint64_t page, const SharedPageText& text);

// The text of `text_selection` as copied (in logical order, whatever the
// selection kind); none when empty or its page text is not cached.
std::optional<std::string> selected_text(const DocView& view);

// The shapes of `text_selection` in the page's PDF user space.
std::optional<std::pair<std::uint64_t, std::vector<Quad>>> selection_highlight_rects(
    const DocView& view, const std::vector<ViewPage>& pages);

// What a selection covers on a page text (the page tools' reading of the
// selection kinds); the text none when empty.
std::optional<std::string> selection_text(const TextSelection& selection,
                                          const kv::render::PageText& text);
std::vector<kv::render::TextBox> selection_rects(const TextSelection& selection,
                                                 const kv::render::PageText& text);

}  // namespace desktop_ui::view
