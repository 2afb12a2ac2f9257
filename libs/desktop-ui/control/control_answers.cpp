// The answers of ui.state, ui.commands, ui.command, ui.set, ui.open, ui.quit
// and ui.screenshot.

#include <cmath>

#include "desktop-ui/app/autosave.h"
#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/ui_options.h"
#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/control/control_frame.h"
#include "desktop-ui/dock_json.h"
#include "desktop-ui/locale.h"
#include "desktop-ui/workspace_setting_values.h"
#include "desktop-ui/workspace_signature_image.h"
#include "engine/shortcut_text.h"
#include "imageio/page_image.h"

namespace desktop_ui {
namespace {

using json = nlohmann::json;
using Error = tl::unexpected<std::string>;

json real(double value) {
    return std::isfinite(value) ? json(value) : json(nullptr);
}

json rect(const view::ScreenRect& r) {
    return json::array({real(r.min_x), real(r.min_y), real(r.max_x), real(r.max_y)});
}

std::string_view side_panel_name(SidePanel panel) {
    return debug_form(panel);
}

json active_answer(const view::DocView& v) {
    json out;
    out["doc"] = v.doc_id;
    out["page"] = v.current_page + 1;
    const float percent = std::round(v.zoom * 100.0F);
    out["zoom_percent"] = real(static_cast<double>(percent));
    out["fit"] = std::string(debug_form(v.fit_mode));
    out["layout"] = std::string(debug_form(v.layout));
    out["organize"] = v.organize;
    out["grid_zoom"] = real(static_cast<double>(v.grid_zoom));
    json pages = json::array();
    for (auto page : v.selected_pages) pages.push_back(page + 1);
    out["selected_pages"] = std::move(pages);
    out["auto_scrolling"] = false;
    std::uint64_t page_bytes = 0, thumb_bytes = 0, tile_bytes = 0;
    for (const auto& [k, image] : v.page_images)
        page_bytes = view::saturating_add(page_bytes, view::image_bytes(image));
    for (const auto& [k, image] : v.thumbnails)
        thumb_bytes = view::saturating_add(thumb_bytes, view::image_bytes(image));
    for (const auto& [k, image] : v.tiles)
        tile_bytes = view::saturating_add(tile_bytes, view::image_bytes(image));
    out["raster_memory"] = {{"page_bytes", page_bytes},
                            {"page_count", v.page_images.size()},
                            {"pending_requests", v.pending_requests.size()},
                            {"thumbnail_bytes", thumb_bytes},
                            {"thumbnail_count", v.thumbnails.size()},
                            {"thumbnail_demand", v.thumbnail_demand.size()},
                            {"tile_bytes", tile_bytes},
                            {"tile_count", v.tiles.size()}};
    out["viewport"] = rect(v.viewport_rect);
    out["find_open"] = v.find_open;
    json errors = json::array();
    for (const auto& [page, error] : v.page_errors)
        errors.push_back({{"error", error}, {"page", page + 1}});
    out["page_errors"] = std::move(errors);
    json on_screen = json::array();
    for (const auto& p : v.pages_on_screen)
        on_screen.push_back({{"page", p.page + 1}, {"rect", rect(p.rect)}});
    out["pages_on_screen"] = std::move(on_screen);
    out["selected_comment"] = nullptr;
    if (v.selected_comment) {
        out["selected_comment"] = {{"index", v.selected_comment->annotation + 1},
                                   {"page", v.selected_comment->page + 1}};
    }
    out["comment_composer_open"] = false;
    return out;
}

// The processing preview and the line-art dialog are not part of this
// build; their members report the idle state.
json lineart_answer() {
    return {{"apply_to", "whole"}, {"converting", false}, {"current_page", nullptr},
            {"detail", 50},        {"error", nullptr},    {"keep_text_solid", true},
            {"pages", ""},         {"pending", false},    {"preview_ready", false},
            {"result", nullptr}};
}

json processing_preview_answer() {
    return {{"cache_bytes", 0},
            {"cache_entries", 0},
            {"divider", 0.5},
            {"error", nullptr},
            {"generation", 0},
            {"mode", "Side"},
            {"operation", "None"},
            {"options_rect", nullptr},
            {"page", 1},
            {"pages", 0},
            {"pan", json::array({0.0, 0.0})},
            {"panes", json::array()},
            {"pending", false},
            {"quality", nullptr},
            {"ready", false},
            {"workers", 0},
            {"zoom", nullptr}};
}

std::string quick_tool_name(std::uint8_t tool) {
    return tool == 1 ? "hand" : "select";
}

json json_setting(const json& value) {
    return value;
}

bool command_enabled(AppState& state, const CommandSpec& spec) {
    EnableContext context;
    DocumentFacts facts;
    const bool combine_showing = !state.active_tab && state.combine_open && state.combine_showing;
    const view::DocView* v = combine_showing ? nullptr : active_view(state);
    if (v) {
        if (const auto* doc = engine_document(state, v->doc_id)) {
            facts.read_only = !doc->document.has_value();
            facts.encrypted = doc->inspection.encrypted;
            if (doc->document && doc->document->read_security()) {
                const auto& handler = *doc->document->read_security();
                if (handler.restricted)
                    facts.permissions = static_cast<std::uint32_t>(handler.dictionary.p);
            }
            facts.comment_count = doc->inspection.comments.size();
            facts.field_count = doc->inspection.fields.size();
            facts.can_undo = !doc->undo.empty();
            facts.can_redo = !doc->redo.empty();
            context.document = &facts;
        }
        context.two_page_layout = v->layout == PageLayoutKind::TwoUp;
    }
    context.combine_page_current = combine_showing;
    return is_enabled(spec, context);
}

std::string quoted_id(std::string_view id) {
    std::string out = "\"";
    for (char c : id) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

json control_state_answer(AppState& state) {
    json out;
    const auto& settings = state.settings;
    const bool tab_active = state.active_tab && *state.active_tab < state.tabs.size();
    out["docking"] = write_workspace(settings.docking);
    json documents = json::array();
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        const auto* doc = engine_document(state, state.tabs[i].doc_id);
        if (!doc || !find_app_document(state, state.tabs[i].doc_id)) continue;
        documents.push_back({{"active", tab_active && *state.active_tab == i},
                             {"dirty", doc->modified},
                             {"doc", doc->id},
                             {"name", doc->name},
                             {"pages", doc->inspection.pages.size()},
                             {"path", doc->path ? json(*doc->path) : json(nullptr)},
                             {"tab", i}});
    }
    out["documents"] = std::move(documents);
    json pending = json::array();
    for (const auto& p : state.pending_opens) {
        pending.push_back({{"name", p.name},
                           {"path", p.path ? json(*p.path) : json(nullptr)},
                           {"token", p.token}});
    }
    out["pending_opens"] = std::move(pending);
    out["active"] = tab_active ? active_answer(state.tabs[*state.active_tab]) : json(nullptr);
    const bool combine_showing = state.combine_open && state.combine_showing && !tab_active;
    out["combine"] = {{"expanded", json::array()},
                      {"files", json::array()},
                      {"preview", nullptr},
                      {"selected", json::array()},
                      {"showing", combine_showing},
                      {"thumbnails", json::array()},
                      {"view", settings.combine_view == CombineView::List ? "list" : "grid"},
                      {"zoom", real(settings.combine_zoom)}};
    out["quick_tool"] = quick_tool_name(state.quick_tool);
    out["home"] = !tab_active;
    out["mode"] = std::string(debug_form(state.workspace.workspace_mode));
    out["default_mode"] = json_setting(to_setting_value(settings.default_mode));
    out["left_panel"] = state.left_panel_open ? json(debug_form(state.left_panel)) : json(nullptr);
    out["tools_side"] = tools_panel_on_right(settings.docking) ? "right" : "left";
    out["right_panel"] = state.workspace.side_panel
                             ? json(std::string(side_panel_name(*state.workspace.side_panel)))
                             : json(nullptr);
    out["dialog"] =
        state.dialog ? json(debug_form(*state.dialog, state.dialog_detail)) : json(nullptr);
    out["lineart"] = lineart_answer();
    out["processing_preview"] = processing_preview_answer();
    out["palette_open"] = state.palette_open;
    out["theme"] = state.dark_mode ? "Dark" : "Light";
    out["theme_preference"] = json_setting(to_setting_value(settings.theme));
    out["language"] = std::string(current_locale().code);
    out["notice"] = state.status ? json(*state.status) : json(nullptr);
    out["progress"] = state.progress ? json{{"fraction", real(state.progress->second)},
                                            {"label", state.progress->first}}
                                     : json(nullptr);
    out["password_prompt"] = state.password_prompt.has_value();
    out["close_prompt"] = state.close_prompt.has_value();
    return out;
}

json control_command_list(AppState& state) {
    json commands = json::array();
    for (const auto& spec : command_table()) {
        json entry;
        entry["id"] = std::string(spec.id);
        entry["label"] = std::string(spec.label);
        entry["menu"] = spec.group ? json(std::string(*spec.group)) : json(nullptr);
        entry["enabled"] = command_enabled(state, spec);
        entry["shortcut"] = nullptr;
        if (spec.shortcut) {
            kv::engine::Shortcut shortcut{std::string(spec.shortcut->key), spec.shortcut->command,
                                          spec.shortcut->shift, spec.shortcut->ctrl};
            entry["shortcut"] = kv::engine::shortcut_text(shortcut, false);
        }
        commands.push_back(std::move(entry));
    }
    commands.push_back({{"enabled", true},
                        {"id", "ui.dock"},
                        {"label", "Arrange Panel"},
                        {"params",
                         "action, or operation/panel; move: target/zone/before; "
                         "float/moveFloating: rect; resizeSplit: "
                         "path/size; setStackOpen: open; resizeStack: height"}});
    return {{"commands", std::move(commands)}};
}

ControlAnswer control_run_command(AppState& state, const std::string& id) {
    const CommandSpec* spec = find_command(id);
    if (!spec) return Error("unknown command " + quoted_id(id) + " (see ui.commands)");
    if (!command_enabled(state, *spec)) return Error(id + " is disabled right now");
    if (state.hooks.run_command) state.hooks.run_command(state, id);
    return json{{"ran", id}};
}

ControlAnswer control_set_option(AppState& state, const std::string& key,
                                 const std::string& value) {
    if (auto refused = apply_ui_state_option(state, key, value)) return Error(*refused);
    return json{{"set", key}, {"value", value}};
}

ControlAnswer control_open_path(AppState& state, const std::string& path) {
    const std::size_t tabs = state.tabs.size();
    const auto active_before = state.active_tab;
    state.status.reset();
    open_document_path(state, path);
    // A file that is open already brings its tab forward: that is opened too.
    const bool brought_forward = state.tabs.size() == tabs && state.active_tab != active_before &&
                                 state.active_tab && state.pending_opens.empty();
    if (state.tabs.size() > tabs || state.password_prompt || brought_forward) {
        return json{{"opened", path}, {"password_prompt", state.password_prompt.has_value()}};
    }
    for (const auto& pending : state.pending_opens) {
        if (pending.path && *pending.path == path)
            return json{{"accepted", path}, {"pending", true}};
    }
    // Already open and already the active tab.
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        const auto* doc = engine_document(state, state.tabs[i].doc_id);
        if (doc && doc->path && *doc->path == path && state.active_tab == i) {
            return json{{"opened", path}, {"password_prompt", false}};
        }
    }
    if (state.status) return Error(*state.status);
    return Error("couldn't open " + path);
}

bool control_quit(AppState& state, FrameContext& ctx) {
    if (any_unsaved_work(state)) {
        state.close_prompt = ClosePrompt{};
        ctx.request_repaint(0.0);
        return false;
    }
    clear_session_recovery(state);
    state.close_confirmed = true;
    ctx.close_window();
    return true;
}

ControlAnswer screenshot_answer(const FrameContext::Screenshot& shot,
                                const std::optional<ControlRegion>& region,
                                float pixels_per_point) {
    std::int64_t x0 = 0, y0 = 0, x1 = shot.width, y1 = shot.height;
    if (region) {
        auto px = [&](float v, std::int64_t limit) {
            const double p = std::round(static_cast<double>(v) * pixels_per_point);
            return std::clamp<std::int64_t>(p < 0 ? 0 : static_cast<std::int64_t>(p), 0, limit);
        };
        x0 = px(region->x0, shot.width);
        x1 = px(region->x1, shot.width);
        y0 = px(region->y0, shot.height);
        y1 = px(region->y1, shot.height);
    }
    if (x0 >= x1 || y0 >= y1) return Error(std::string("the region is outside the window"));
    const auto w = static_cast<std::uint32_t>(x1 - x0);
    const auto h = static_cast<std::uint32_t>(y1 - y0);
    std::vector<std::uint32_t> crop;
    crop.reserve(static_cast<std::size_t>(w) * h);
    for (std::int64_t y = y0; y < y1; ++y) {
        const auto* row = shot.pixels.data() + static_cast<std::size_t>(y) * shot.width;
        crop.insert(crop.end(), row + x0, row + x1);
    }
    // The encoder writes straight alpha from premultiplied pixels.
    auto png = imageio::encode_page_image(crop, w, h, imageio::ImageFormat::Png);
    if (!png) return Error(png.error());
    json out;
    out["height"] = h;
    out["pixels_per_point"] = real(pixels_per_point);
    out["png_base64"] = base64_encode(*png);
    out["width"] = w;
    return ControlAnswer(std::move(out));
}

}  // namespace desktop_ui
