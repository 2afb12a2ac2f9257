#include "desktop-ui/panels/view_shortcuts.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/frame/frame_context.h"
#include "desktop-ui/view/view_navigation.h"
#include "desktop-ui/view/view_selection.h"
#include "desktop-ui/view/view_zoom.h"

namespace desktop_ui {
namespace {

// Takes the first press of `key` with at least the given modifiers.
bool consume(std::vector<ViewKeyPress>& presses, ViewKey key, bool shift) {
    for (auto it = presses.begin(); it != presses.end(); ++it) {
        if (it->key == key && it->ctrl && (!shift || it->shift)) {
            presses.erase(it);
            return true;
        }
    }
    return false;
}

bool pressed(const std::vector<ViewKeyPress>& presses, ViewKey key) {
    return std::any_of(presses.begin(), presses.end(),
                       [&](const ViewKeyPress& p) { return p.key == key; });
}

void scroll_to_current(DocView& view) {
    view.scroll_request = view::ScrollRequest{view.current_page, 0};
}

std::uint64_t page_step_forward(const DocView& view) {
    return view::page_step_target(view, true);
}

std::uint64_t page_step_back(const DocView& view) {
    return view::page_step_target(view, false);
}

}  // namespace

ViewOperations view_operations() {
    ViewOperations ops;
    ops.go_to_page = [](DocView& v, std::uint64_t page) { view::go_to_page(v, page); };
    ops.history_step = [](DocView& v, bool forward) { view::history_step(v, forward); };
    ops.zoom_step = [](DocView& v, bool zoom_in) { view::zoom_step(v, zoom_in); };
    ops.set_zoom_at = [](DocView& v, float zoom, float x, float y) {
        view::set_zoom_at(v, zoom, x, y);
    };
    ops.reveal_find_hit = [](DocView& v, std::uint64_t page) { view::scroll_to_find_hit(v, page); };
    return ops;
}

ViewOperations frame_view_operations() {
    ViewOperations ops = view_operations();
    ops.scroll_by = [](DocView& v, float points) { v.pending_key_scroll += points; };
    ops.set_grid_zoom_target = [](DocView& v, float target) { v.grid_zoom_request = target; };
    ops.clear_object_selection = [](DocView&) {};
    return ops;
}

std::vector<ViewKeyPress> frame_view_key_presses(const FrameContext& ctx) {
    static constexpr std::array<std::pair<std::string_view, ViewKey>, 19> kKeys = {{
        {"F", ViewKey::F},
        {"Plus", ViewKey::Plus},
        {"Equals", ViewKey::Equals},
        {"Minus", ViewKey::Minus},
        {"0", ViewKey::Zero},
        {"1", ViewKey::One},
        {"2", ViewKey::Two},
        {"G", ViewKey::G},
        {"OpenBracket", ViewKey::BracketLeft},
        {"CloseBracket", ViewKey::BracketRight},
        {"Escape", ViewKey::Escape},
        {"Home", ViewKey::Home},
        {"End", ViewKey::End},
        {"Left", ViewKey::Left},
        {"Right", ViewKey::Right},
        {"Up", ViewKey::Up},
        {"Down", ViewKey::Down},
        {"PageUp", ViewKey::PageUp},
        {"PageDown", ViewKey::PageDown},
    }};
    const KeyMods mods = ctx.modifiers();
    std::vector<ViewKeyPress> presses;
    for (const auto& [name, key] : kKeys) {
        if (ctx.key_pressed(name)) presses.push_back({key, mods.ctrl, mods.shift, mods.alt});
    }
    return presses;
}

void active_tab_view_keys(AppState& state, FrameContext& ctx, std::size_t tab) {
    if (tab >= state.tabs.size()) return;
    std::vector<ViewKeyPress> presses = frame_view_key_presses(ctx);
    if (presses.empty()) return;
    ShortcutContext context;
    context.widget_has_focus = ctx.widget_has_focus();
    context.ctrl_held = ctx.modifiers().ctrl;
    document_view_shortcuts(state.tabs[tab], std::move(presses), context, frame_view_operations());
    ctx.request_repaint(0.0);
}

float wheel_zoom_factor(float pinch_factor, float wheel_zoom) {
    if (pinch_factor != 1.0f) return pinch_factor;
    return wheel_zoom;
}

void document_view_shortcuts(DocView& view, std::vector<ViewKeyPress> presses,
                             const ShortcutContext& context, const ViewOperations& ops) {
    if (consume(presses, ViewKey::F, false)) {
        if (!view.find_open) {
            view.find_open = true;
            view.find_query.clear();
            view.find_hits.clear();
            view.find_current.reset();
        }
        view.find_focus_request = true;
    }
    if (context.widget_has_focus) return;

    if (consume(presses, ViewKey::Plus, true) || consume(presses, ViewKey::Equals, true)) {
        view.rotation = static_cast<std::uint16_t>((view.rotation + 90) % 360);
        scroll_to_current(view);
    }
    if (consume(presses, ViewKey::Minus, true)) {
        view.rotation = static_cast<std::uint16_t>((view.rotation + 270) % 360);
        scroll_to_current(view);
    }
    const bool zoom_in =
        consume(presses, ViewKey::Plus, false) || consume(presses, ViewKey::Equals, false);
    const bool zoom_out = consume(presses, ViewKey::Minus, false);
    const bool reset = consume(presses, ViewKey::Zero, false);
    if (view.organize) {
        if (zoom_in) ops.set_grid_zoom_target(view, view.grid_zoom * kGridZoomStep);
        if (zoom_out) ops.set_grid_zoom_target(view, view.grid_zoom / kGridZoomStep);
        if (reset) ops.set_grid_zoom_target(view, 1.0f);
    } else {
        if (zoom_in) ops.zoom_step(view, true);
        if (zoom_out) ops.zoom_step(view, false);
        if (reset) {
            view.fit_mode = FitMode::Page;
            scroll_to_current(view);
        }
    }
    if (consume(presses, ViewKey::One, false)) {
        const auto& r = view.viewport_rect;
        const bool empty = r.is_empty();
        ops.set_zoom_at(view, 1.0f, empty ? 0 : (r.min_x + r.max_x) / 2,
                        empty ? 0 : (r.min_y + r.max_y) / 2);
    }
    if (consume(presses, ViewKey::Two, false)) {
        view.fit_mode = FitMode::Width;
        scroll_to_current(view);
    }
    const bool previous = consume(presses, ViewKey::G, true);
    const bool next = !previous && consume(presses, ViewKey::G, false);
    if ((previous || next) && view.find_open && !view.find_hits.empty()) {
        const std::size_t n = view.find_hits.size();
        const std::size_t c = view.find_current.value_or(0);
        const std::size_t hit = previous ? (c + n - 1) % n : (c + 1) % n;
        view.find_current = hit;
        ops.reveal_find_hit(view, view.find_hits[hit].page);
    }
    if (consume(presses, ViewKey::BracketLeft, false)) ops.history_step(view, false);
    if (consume(presses, ViewKey::BracketRight, false)) ops.history_step(view, true);

    if (pressed(presses, ViewKey::Escape)) {
        if (context.object_selected) {
            ops.clear_object_selection(view);
        } else if (!view.text_selection) {
            view.find_open = false;
            view.find_hits.clear();
            view.find_current.reset();
        } else {
            view.text_selection.reset();
        }
    }
    if (pressed(presses, ViewKey::Home)) ops.go_to_page(view, 0);
    if (pressed(presses, ViewKey::End))
        ops.go_to_page(view, view.page_count == 0 ? 0 : view.page_count - 1);

    const bool ctrl = context.ctrl_held;
    const bool continuous = view.continuous;
    if (pressed(presses, ViewKey::Right)) {
        ops.go_to_page(view, page_step_forward(view));
    } else if (pressed(presses, ViewKey::PageDown) && (!continuous || ctrl)) {
        ops.go_to_page(view, page_step_forward(view));
    }
    bool stop = false;
    if (pressed(presses, ViewKey::Left)) {
        ops.go_to_page(view, page_step_back(view));
        stop = ctrl;
    } else if (pressed(presses, ViewKey::PageUp)) {
        if (ctrl) {
            ops.go_to_page(view, page_step_back(view));
            stop = true;
        } else if (!continuous) {
            ops.go_to_page(view, page_step_back(view));
        }
    } else {
        stop = ctrl;
    }
    if (stop) return;

    const float page_step = std::max(view.viewport_height - kArrowScrollStep, kArrowScrollStep);
    const std::pair<ViewKey, float> scrolls[] = {{ViewKey::Down, kArrowScrollStep},
                                                 {ViewKey::Up, -kArrowScrollStep},
                                                 {ViewKey::PageDown, page_step},
                                                 {ViewKey::PageUp, -page_step}};
    for (const auto& [key, amount] : scrolls) {
        if (!pressed(presses, key)) continue;
        if (continuous) {
            ops.scroll_by(view, amount);
            continue;
        }
        if (key == ViewKey::PageDown || key == ViewKey::PageUp) continue;
        const auto& edges = view.scroll_edges;
        const bool stale =
            edges.at_top == view::EdgeState::Unknown || edges.first_page != view.current_page;
        if (view.scroll_request || stale) {
            ops.scroll_by(view, amount);
            continue;
        }
        if (key == ViewKey::Up && edges.at_top == view::EdgeState::Yes) {
            const std::uint64_t before = view.current_page;
            ops.go_to_page(view, page_step_back(view));
            if (view.current_page != before)
                view.scroll_request = view::ScrollRequest{view.current_page, 1};
            view.scroll_edges.at_top = view::EdgeState::Unknown;
        } else if (key == ViewKey::Down && edges.at_bottom) {
            ops.go_to_page(view, page_step_forward(view));
            view.scroll_edges.at_top = view::EdgeState::Unknown;
        } else {
            ops.scroll_by(view, amount);
        }
    }
}

}  // namespace desktop_ui
