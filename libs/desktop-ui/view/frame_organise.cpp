#include "desktop-ui/view/frame_organise.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <set>

#include "desktop-ui/view/view_navigation.h"

namespace desktop_ui::view {
namespace {

constexpr std::uint32_t kMayModify = 0x8;
constexpr std::uint32_t kMayAssemble = 0x400;

bool contains(const ScreenRect& r, Point p) {
    return p.x >= r.min_x && p.x <= r.max_x && p.y >= r.min_y && p.y <= r.max_y;
}

float squared_distance(const ScreenRect& r, Point p) {
    const float dx = std::max({r.min_x - p.x, 0.0f, p.x - r.max_x});
    const float dy = std::max({r.min_y - p.y, 0.0f, p.y - r.max_y});
    return dx * dx + dy * dy;
}

}  // namespace

bool can_reorganise(bool engine_open, const std::optional<ReorganiseSecurity>& security) {
    if (!engine_open) return false;
    if (!security || !security->restrictions_in_force) return true;
    return (security->permissions & (kMayAssemble | kMayModify)) != 0;
}

std::vector<std::uint64_t> pages_to_act_on(const DocView& view) {
    if (view.selected_pages.empty()) return {view.current_page};
    return {view.selected_pages.begin(), view.selected_pages.end()};
}

Point grid_cell_size(float grid_zoom) {
    return {grid_zoom * 146 + 44, grid_zoom * 194 + 88};
}

OrganiseKeyOutcome organise_keys(DocView& view, bool can_reorganise, bool keyboard_free,
                                 bool widget_focused, const OrganiseKeys& keys) {
    OrganiseKeyOutcome out;
    if (!can_reorganise || !keyboard_free || widget_focused) return out;
    if (keys.paste) {
        out.command = PageCommand::Paste;
    } else if (keys.cut) {
        out.command = PageCommand::Cut;
    } else if (keys.copy) {
        out.command = PageCommand::Copy;
    }
    if (keys.delete_key || keys.backspace) {
        out.delete_consumed = true;
        auto pages = pages_to_act_on(view);
        if (pages.size() < view.page_count) {
            kv::engine::DocumentEdit edit;
            edit.kind = kv::engine::EditKind::DeletePages;
            edit.pages = std::move(pages);
            view.pending_edit = std::move(edit);
        }
    }
    if (keys.escape) {
        out.escape_consumed = true;
        view.selected_pages.clear();
    }
    return out;
}

std::optional<std::uint64_t> grid_insertion_index(const std::vector<GridCell>& cells, Point p) {
    const GridCell* best = nullptr;
    float best_distance = 0;
    for (const auto& cell : cells) {
        const float d = squared_distance(cell.rect, p);
        if (!best || d < best_distance) {
            best = &cell;
            best_distance = d;
        }
    }
    if (!best) return std::nullopt;
    const float centre = (best->rect.min_x + best->rect.max_x) * 0.5f;
    return p.x < centre ? best->page : best->page + 1;
}

DropIndicator drop_indicator(const std::vector<GridCell>& shown,
                             std::optional<std::uint64_t> target, std::optional<Point> pointer,
                             bool pointer_over_grid) {
    DropIndicator out;
    if (target && !shown.empty()) {
        auto it = std::find_if(shown.begin(), shown.end(),
                               [&](const GridCell& c) { return c.page == *target; });
        const GridCell& cell = it != shown.end() ? *it : shown.back();
        const float x = it != shown.end() ? cell.rect.min_x + 3 : cell.rect.max_x - 3;
        out.line = ScreenRect{x - 1.5f, cell.rect.min_y + 10, x + 1.5f, cell.rect.max_y - 10};
    }
    if (pointer_over_grid && pointer) out.badge = Point{pointer->x + 16, pointer->y + 16};
    return out;
}

bool update_grid_zoom(DocView& view, const GridZoomInputs& in) {
    std::optional<float> zoom;
    if (in.pointer_over_grid && !in.pan_involved && std::fabs(in.wheel_factor - 1.0f) > 0.001f) {
        zoom = view.grid_zoom * in.wheel_factor;
        view.grid_zoom_request.reset();
    } else {
        zoom = view.grid_zoom_request;
        view.grid_zoom_request.reset();
    }
    if (!zoom || !std::isfinite(*zoom)) return false;
    const float before = view.grid_zoom;
    view.grid_zoom = std::clamp(*zoom, kGridZoomMin, kGridZoomMax);
    if (view.grid_zoom == before) return false;

    const GridCell* anchor = nullptr;
    if (in.pointer_over_grid && in.pointer) {
        for (const auto& c : in.cells) {
            if (contains(c.rect, *in.pointer)) {
                anchor = &c;
                break;
            }
        }
    } else {
        for (const auto& c : in.cells) {
            if (c.rect.max_y > in.grid_area.min_y) {
                anchor = &c;
                break;
            }
        }
    }
    if (anchor) {
        view.grid_zoom_anchor =
            std::make_pair(anchor->page, anchor->rect.min_y - in.grid_area.min_y);
    } else {
        view.grid_zoom_anchor.reset();
    }
    return true;
}

float grid_thumbnail_scale(float pixels_per_point, std::size_t thumbnail_demand) {
    const std::uint64_t n = std::bit_ceil(std::max<std::uint64_t>(thumbnail_demand, 1));
    const double budget = static_cast<double>(kThumbnailBudgetBytes) / static_cast<double>(n);
    const double by_budget = 0.98 * std::sqrt(budget / kThumbnailBoxBytes);
    return static_cast<float>(
        std::min<double>(std::clamp(pixels_per_point, 0.25f, 4.0f), by_budget));
}

std::uint32_t grid_thumbnail_width(float w, float h, float scale) {
    const double pw = std::max(1.0f, w), ph = std::max(1.0f, h);
    const double v = std::ceil(pw * std::min(240.0 / pw, 320.0 / ph) * scale - 0.01);
    if (!std::isfinite(v)) return 1;
    return static_cast<std::uint32_t>(std::clamp(v, 1.0, 4294967295.0));
}

std::vector<std::uint64_t> keep_grid_images(DocView& view, const std::vector<ShownCell>& shown,
                                            const std::vector<ViewPage>& pages,
                                            float pixels_per_point,
                                            const std::vector<RenderDemand>& grid_demands) {
    const float scale = grid_thumbnail_scale(pixels_per_point, view.thumbnail_demand.size());
    std::vector<std::uint64_t> kept;
    for (const auto& cell : shown) {
        if (cell.page >= pages.size()) continue;
        const auto& page = pages[cell.page];
        if (0.9f * cell.drawn_width >
            static_cast<float>(grid_thumbnail_width(page.width, page.height, scale)))
            kept.push_back(cell.page);
    }
    const std::set<std::uint64_t> keep(kept.begin(), kept.end());
    std::erase_if(view.grid_images, [&](const auto& entry) { return !keep.count(entry.first); });
    for (const auto& demand : grid_demands) {
        if (keep.count(demand.page)) view.render_demands.push_back(demand);
    }
    return kept;
}

void open_page_from_grid(DocView& view, std::uint64_t page) {
    view.organize = false;
    go_to_page(view, page);
}

}  // namespace desktop_ui::view
