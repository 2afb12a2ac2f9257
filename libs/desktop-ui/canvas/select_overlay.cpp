#include "desktop-ui/canvas/select_overlay.h"

#include "desktop-ui/canvas/select_text.h"
#include "desktop-ui/translate.h"
#include "render/text/selection_rects.h"

namespace desktop_ui::page_tools {

namespace {

constexpr std::uint32_t kCopyPermission = 16;

view::ScreenRect grown(view::ScreenRect r, float by) {
    return {r.min_x - by, r.min_y - by, r.max_x + by, r.max_y + by};
}

}  // namespace

void add_find_hits(TextOverlays& out, const view::DocView& view, std::uint64_t page,
                   const PageMapping& map, const kv::render::PageText& text) {
    if (!view.find_open) return;
    for (std::size_t i = 0; i < view.find_hits.size(); ++i) {
        const auto& hit = view.find_hits[i];
        if (hit.page != page) continue;
        const bool current = view.find_current && *view.find_current == i;
        const std::uint64_t end = std::min<std::uint64_t>(hit.end, text.chars.size());
        if (hit.first >= end) continue;
        for (const auto& box : kv::render::char_range_rects(text, hit.first, end)) {
            out.fills.push_back(
                {grown(page_rect_to_screen(map, box.x0, box.y0, box.x1, box.y1), kFindHitGrow),
                 current ? kCurrentFindHitColour : kFindHitColour, kFindHitRounding});
        }
    }
}

TextOverlays text_overlays(const view::DocView& view, std::uint64_t page, const PageMapping& map,
                           const kv::render::PageText* text, bool dragged) {
    TextOverlays out;
    if (!text) return out;
    add_find_hits(out, view, page, map, *text);
    if (!view.text_selection || view.text_selection->page != page) return out;
    const auto& s = view.text_selection->selection;
    if (auto caret = selection_caret(s, *text)) {
        out.caret = ScreenLine{page_to_screen(map, {caret->x, caret->y0}),
                               page_to_screen(map, {caret->x, caret->y1})};
    }
    for (const auto& box : selection_rects(s, *text)) {
        out.fills.push_back({page_rect_to_screen(map, box.x0, box.y0, box.x1, box.y1),
                             kSelectionColour, kSelectionRounding});
    }
    if (s.kind == view::TextSelection::Kind::Block && dragged) {
        out.block = page_rect_to_screen(map, s.block[0], s.block[1], s.block[2], s.block[3]);
    }
    return out;
}

std::optional<std::string> view_selected_text(const view::DocView& view) {
    if (!view.text_selection) return std::nullopt;
    const auto found = view.page_texts.find(view.text_selection->page);
    if (found == view.page_texts.end() || !found->second) return std::nullopt;
    std::string text = selection_text(view.text_selection->selection, *found->second);
    if (text.empty()) return std::nullopt;
    return text;
}

std::string copy_not_allowed_message() {
    return std::string(tr("The document's security settings don't allow copying text and images"));
}

bool copy_allowed(bool encrypted, std::uint32_t permissions) {
    return !encrypted || (permissions & kCopyPermission) != 0;
}

CopyOutcome copy_selected_text(const view::DocView& view, bool encrypted,
                               std::uint32_t permissions) {
    auto text = view_selected_text(view);
    if (!text) return {};
    if (!copy_allowed(encrypted, permissions)) return {std::nullopt, copy_not_allowed_message()};
    return {std::move(text), std::nullopt};
}

}  // namespace desktop_ui::page_tools
