#pragma once
// The view state of one document tab: where the reader is, the zoom and page
// arrangement, the selections and find state, the one-shot requests the next
// frame consumes, and the tables of the tab's render cache. One record per
// tab, moved and never shared, read and written on the interface thread only.
//
// Page indexes are 0-based; lengths are PDF points unless a field says
// otherwise; screen values are logical pixels of the interface.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/view/cache_types.h"
#include "desktop-ui/view/view_enums.h"
#include "desktop-ui/view/view_types.h"
#include "engine/document_edit.h"

namespace desktop_ui::page_tools {
struct PageToolsState;
}

namespace desktop_ui::view {

inline constexpr float kMinZoom = 0.08f;
inline constexpr float kMaxZoom = 64.0f;
// Pages kept in the back history; older entries are dropped.
inline constexpr std::size_t kBackHistoryLimit = 200;
// Pages whose thumbnails may be wanted at once.
inline constexpr std::size_t kThumbnailDemandLimit = 256;

// The view a new tab starts with (from the settings' default zoom and layout).
struct DefaultView {
    float zoom = 1.0f;
    FitMode fit_mode = FitMode::Width;
    PageLayout layout = PageLayout::Single;
    bool continuous = true;
    bool highlight_fields = false;
    bool operator==(const DefaultView&) const = default;
};

// The overlay of the selected comment, drawn over its page by the canvas.
struct CommentOverlay {
    bool active = false;
    std::uint64_t state_key = 0;
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;
    std::vector<ViewTexture> textures;
    // An edit of the comment was applied; cleared when the page's next
    // whole-page image arrives.
    bool waiting = false;
};

struct DocView {
    // Identity and pages.
    DocId doc_id = 0;
    std::uint64_t page_count = 0;
    std::vector<float> page_heights;
    std::uint64_t current_page = 0;
    std::string page_number_text = "1";

    // Zoom and arrangement.
    float zoom = 1.0f;
    FitMode fit_mode = FitMode::Width;
    PageLayout layout = PageLayout::Single;
    bool continuous = true;
    bool two_up_cover = false;
    std::uint16_t rotation = 0;
    bool highlight_fields = false;
    bool organize = false;
    float grid_zoom = 1.0f;
    bool info_bar_dismissed = false;
    bool file_changed_on_disk = false;
    bool want_all_page_texts = false;
    bool laid_out = false;
    float viewport_width = 800;
    float viewport_height = 600;
    ScreenRect viewport_rect = ScreenRect::empty();
    // Device pixels per point of the last frame, and its key.
    float render_scale = 0;
    std::uint64_t render_scale_key = 0;
    double render_settle_until = 0;
    std::vector<PageRect> page_rects;
    std::vector<PageOnScreen> pages_on_screen;
    MiddlePan middle_pan;
    ScrollEdges scroll_edges;

    // Frame upkeep of the document view. Keyboard scrolling gathered since
    // the last frame (interface points), taken by the next frame.
    float pending_key_scroll = 0;
    // Organise grid: the cell kept in place after a grid zoom (page, offset of
    // the cell's top below the grid area's top), a zoom asked for by the keys,
    // and where files dragged over the grid would go (0 before the first page).
    std::optional<std::pair<std::uint64_t, float>> grid_zoom_anchor;
    std::optional<float> grid_zoom_request;
    std::optional<std::uint64_t> file_drop_target;

    // One-shot position requests.
    std::optional<ScrollRequest> scroll_request;
    std::optional<ZoomFocus> zoom_focus;
    std::optional<LinkAnchor> link_anchor;
    std::optional<FlashHighlight> flash_highlight;

    // History, the most recent last.
    std::vector<std::uint64_t> back_history;
    std::vector<std::uint64_t> forward_history;

    // Wheel page turning, in seconds of the input clock.
    bool wheel_gesture_pending = false;
    double wheel_gesture_start = 0;
    double wheel_last_event = -std::numeric_limits<double>::infinity();
    double wheel_last_flip = -std::numeric_limits<double>::infinity();
    float wheel_accumulator = 0;
    std::uint8_t wheel_flip_direction = 2;  // 0 towards the start, 1 towards the end, 2 none
    std::uint8_t wheel_gesture_state = 2;   // 0 may turn, 1 continuation, 2 no gesture
    double wheel_lock_until = 0;

    // Selections.
    std::set<std::uint64_t> selected_pages;
    std::optional<std::uint64_t> page_select_anchor;
    std::optional<PageTextSelection> text_selection;
    std::optional<SelectedComment> selected_comment;
    std::optional<std::vector<std::string>> selected_fields;
    std::optional<std::vector<Quad>> replacement_target;
    // What the page tools (selection clicks, image pick, rectangle drags,
    // link slots) keep between frames; made by the canvas on first use. Held
    // by pointer because the tools' own headers build on this one.
    std::shared_ptr<page_tools::PageToolsState> page_tools;

    // Find.
    bool find_open = false;
    std::optional<std::size_t> find_current;
    std::string find_query;
    std::string find_searched;
    std::vector<FindHit> find_hits;
    bool find_case_sensitive = false;
    bool find_whole_words = false;
    bool find_match_diacritics = false;
    bool find_focus_request = false;
    bool find_in_search_panel = false;

    // The one edit handed to the document after the frame.
    std::optional<kv::engine::DocumentEdit> pending_edit;
    // Pages being dragged in the Pages panel, from the press until the release.
    std::optional<std::vector<std::uint64_t>> dragged_pages;
    CommentOverlay comment_overlay;

    // Render demand upkeep: the pointer of the previous frame and the time
    // until which it counts as moving.
    float pointer_last_x = 0, pointer_last_y = 0;
    double pointer_settle_until = 0;

    // Render cache.
    std::unordered_map<std::uint64_t, CachedImage> page_images;
    std::unordered_map<std::uint64_t, CachedImage> thumbnails;
    std::unordered_map<std::uint64_t, CachedImage> grid_images;
    std::unordered_map<std::uint64_t, CachedImage> print_previews;
    std::unordered_map<TileKey, CachedImage, TileKeyHash> tiles;
    std::unordered_map<std::uint64_t, SharedPageText> page_texts;
    std::map<std::uint64_t, std::string> page_errors;
    // Page and on-screen flag, in the order pages were first wanted.
    std::vector<std::pair<std::uint64_t, bool>> thumbnail_demand;
    std::unordered_set<std::uint64_t> priority_pages;
    std::unordered_set<std::uint64_t> stale_thumbnails;
    std::unordered_set<std::uint64_t> slow_pages;
    std::unordered_set<std::uint64_t> text_failed_pages;
    std::unordered_set<std::uint64_t> awaited_pages;
    std::unordered_set<TileKey, TileKeyHash> stale_tiles;
    // Form fields whose values changed, by page.
    std::map<std::uint64_t, std::set<std::string>> changed_fields;
    std::vector<RenderDemand> render_demands;
    // What the render pool was last told.
    std::vector<RenderRequest> pending_requests;
    // Results the intake could not keep; not asked for again until the page
    // or the cache is invalidated, so a refused request cannot be rendered
    // over and over.
    std::unordered_set<RenderRequest, kv::render::RenderRequestHash> refused_requests;
};

// A new tab's view of a document with `pages`.
DocView new_document_view(DocId doc_id, const std::vector<ViewPage>& pages,
                          const DefaultView& defaults);

// The document's page list changed: follows it, marks every cached image
// stale and drops waiting position requests.
void set_view_pages(DocView& view, const std::vector<ViewPage>& pages);

// The document was reloaded: a new view that keeps the reader's place, zoom,
// history and find state, with the old images drawable until new ones come.
void rebuild_view_for_reload(DocView& view, const std::vector<ViewPage>& pages);

void set_page_layout(DocView& view, PageLayout layout, bool continuous);

// `page` + 1 in decimal digits.
std::string page_number_text(std::uint64_t page);

}  // namespace desktop_ui::view

namespace desktop_ui {
using view::DocView;
}  // namespace desktop_ui
