#pragma once
// What the document view computes around the organise grid of a tab: whether
// the pages may be reorganised, the grid's keyboard commands, the insertion
// point of files dragged over it and its indicator, the grid zoom with the
// cell kept in place, which cells need a page image of their own beyond the
// thumbnail, and leaving the mode when a page is opened. The cells and the
// two strips themselves belong to the organise-pages interface.

#include <cstdint>
#include <optional>
#include <vector>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/view_geometry.h"

namespace desktop_ui::view {

inline constexpr float kGridZoomMin = 0.5f;
inline constexpr float kGridZoomMax = 3.0f;
inline constexpr float kGridZoomKeyStep = 1.25f;
// Thumbnails together stay within this many bytes.
inline constexpr std::uint64_t kThumbnailBudgetBytes = 24ull * 1024 * 1024;
// A 240 × 320 thumbnail at four bytes per pixel.
inline constexpr double kThumbnailBoxBytes = 307200.0;

// The document's security as reorganising reads it.
struct ReorganiseSecurity {
    bool restrictions_in_force = false;
    std::uint32_t permissions = 0xFFFFFFFF;
};

// Open in the engine, and unrestricted or allowed to assemble or change.
bool can_reorganise(bool engine_open, const std::optional<ReorganiseSecurity>& security);

// The selected pages ascending, or the current page alone.
std::vector<std::uint64_t> pages_to_act_on(const DocView& view);

// Width and height of a grid cell, interface points.
Point grid_cell_size(float grid_zoom);

// This frame's key presses (without modifiers) and clipboard events.
struct OrganiseKeys {
    bool copy = false, cut = false, paste = false;
    bool delete_key = false, backspace = false, escape = false;
};

enum class PageCommand : std::uint8_t { None, Copy, Cut, Paste };

struct OrganiseKeyOutcome {
    PageCommand command = PageCommand::None;
    bool delete_consumed = false;
    bool escape_consumed = false;
};

// The grid's keyboard commands: copy, cut, paste; Delete deletes the pages
// to act on (never every page); Escape empties the selection. Only while the
// pages may be reorganised, the keyboard is free and no widget has focus.
OrganiseKeyOutcome organise_keys(DocView& view, bool can_reorganise, bool keyboard_free,
                                 bool widget_focused, const OrganiseKeys& keys);

struct GridCell {
    std::uint64_t page = 0;
    ScreenRect rect;
};

// The insertion index for a pointer over the grid: the nearest cell (squared
// distance to its rectangle, zero inside, first of equals); its page when the
// pointer is left of its centre, else the next page. None without cells.
std::optional<std::uint64_t> grid_insertion_index(const std::vector<GridCell>& cells, Point p);

// The drop indicator over the grid while files hover the window.
struct DropIndicator {
    // A vertical line 3 points wide.
    std::optional<ScreenRect> line;
    // A filled circle with a plus sign, centred here.
    std::optional<Point> badge;
};
inline constexpr float kDropBadgeRadius = 9;
DropIndicator drop_indicator(const std::vector<GridCell>& shown,
                             std::optional<std::uint64_t> target, std::optional<Point> pointer,
                             bool pointer_over_grid);

struct GridZoomInputs {
    // The wheel zoom factor of this frame.
    float wheel_factor = 1;
    bool pointer_over_grid = false;
    bool pan_involved = false;
    std::optional<Point> pointer;
    ScreenRect grid_area;
    std::vector<GridCell> cells;
};

// Applies a wheel or key zoom of the grid, keeping a cell in place; true
// when the zoom changed (another frame is wanted).
bool update_grid_zoom(DocView& view, const GridZoomInputs& in);

// The thumbnail scale for the number of wanted thumbnails.
float grid_thumbnail_scale(float pixels_per_point, std::size_t thumbnail_demand);
// The thumbnail's width in pixels of a page of w × h points.
std::uint32_t grid_thumbnail_width(float w, float h, float scale);

struct ShownCell {
    std::uint64_t page = 0;
    float drawn_width = 0;  // device pixels
};

// The shown cells whose thumbnail would look too coarse; drops the other
// grid images and keeps the grid's render demands of the kept cells.
std::vector<std::uint64_t> keep_grid_images(DocView& view, const std::vector<ShownCell>& shown,
                                            const std::vector<ViewPage>& pages,
                                            float pixels_per_point,
                                            const std::vector<RenderDemand>& grid_demands);

// The grid asked to open a page: leaves organise mode at that page.
void open_page_from_grid(DocView& view, std::uint64_t page);

}  // namespace desktop_ui::view
