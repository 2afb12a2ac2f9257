#include "ui-imgui/menus/main_chrome.h"

#include <cfloat>

#include "desktop-ui/menus/tab_actions.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/autosave.h"
#include "imgui.h"
#include "imgui_internal.h"

namespace ui_imgui {

using namespace desktop_ui;
using namespace desktop_ui::menus;

namespace {

constexpr float kTabStripHeight = 38.0F;
constexpr float kMenuBarHeight = 26.0F;
constexpr float kModeBarHeight = 48.0F;
constexpr ImGuiWindowFlags kPanelFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
    ImGuiWindowFlags_NoBringToFrontOnFocus;

CommandFacts facts_of(const AppState& state, const ChromeServices& services) {
    return services.command_facts ? services.command_facts(state) : CommandFacts{};
}

void begin_panel(const char* id, float y, float height, ImVec2 padding) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos({vp->Pos.x, vp->Pos.y + y});
    ImGui::SetNextWindowSize({vp->Size.x, height});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, padding);
    ImGui::Begin(id, nullptr, kPanelFlags);
    ImGui::PopStyleVar();
}

void carry_out(AppState& state, ChromeMemory&, const MenuAction& action,
               const ChromeServices& services) {
    MenuServices ms{services.run_command, services.open_path};
    if (apply_menu_action(state, action, ms)) return;
    const auto& view = std::get<ViewMenuAction>(action);
    if (auto app = app_view_action(view.action); app && services.view_action)
        services.view_action(state, *app);
}

void run_available(AppState& state, const ChromeServices& services, std::string_view command) {
    if (services.command_availability) {
        services.command_availability(state, command);
    } else if (services.run_command) {
        services.run_command(state, command);
    }
}

std::vector<TabView> tab_views(const AppState& state) {
    std::vector<TabView> out;
    for (size_t i = 0; i < state.tabs.size(); ++i) {
        const auto* doc = find_app_document(state, state.tabs[i].doc_id);
        if (doc == nullptr) continue;
        TabView t;
        t.doc_id = doc->id;
        t.index = i;
        t.title = doc->doc.name;
        t.file_name = doc->doc.path ? std::filesystem::path(*doc->doc.path).filename().string()
                                    : doc->doc.name;
        t.modified = doc->doc.modified;
        t.has_path = doc->doc.path.has_value();
        out.push_back(std::move(t));
    }
    return out;
}

}  // namespace

bool chrome_keys_blocked(const AppState& state, const ChromeMemory& memory) {
    return modal_state_present(state) || state.palette_open ||
           universal_search_focused(memory.search);
}

MenuEntryKeys menu_entry_keys(int f10_key_index, bool blocked) {
    const ImGuiIO& io = ImGui::GetIO();
    MenuEntryKeys keys;
    const bool modifiers = io.KeyCtrl || io.KeyShift || io.KeySuper;
    keys.alt_down = io.KeyAlt;
    keys.other_modifier = modifiers;
    keys.f10 = !blocked && f10_key_index >= 0 && f10_key_index < IM_ARRAYSIZE(io.KeysDown) &&
               ImGui::IsKeyPressed(f10_key_index, true) && !modifiers && !io.KeyAlt;
    if (keys.f10) {
        // Taken: no later widget of this frame sees the press (nor a repeat
        // while it stays held).
        ImGui::GetIO().KeysDownDuration[f10_key_index] = FLT_MIN;
    }
    bool other = !io.InputQueueCharacters.empty() || ImGui::IsMouseClicked(0) ||
                 ImGui::IsMouseClicked(1) || ImGui::IsMouseClicked(2);
    for (int k = 0; k < IM_ARRAYSIZE(io.KeysDown) && !other; ++k) {
        if (k != f10_key_index && io.KeysDown[k] && io.KeysDownDuration[k] == 0.0F) other = true;
    }
    keys.other_input = other;
    keys.blocked = blocked;
    keys.focused = ImGui::GetIO().AppFocusLost == false;
    return keys;
}

Rect draw_chrome_top(AppState& state, ChromeMemory& memory, const ChromeServices& services,
                     const MenuEntryKeys& keys, WidgetTreeBuilder* tree) {
    const Translator tr = Translator::current();
    const bool rtl = tr.right_to_left();
    float y = 0;

    // Title row and tab strip.
    begin_panel("tab_strip", y, kTabStripHeight, {8, 4});
    TabStripInput in;
    in.tabs = tab_views(state);
    in.active_tab = state.active_tab;
    in.combine_open = state.combine_open;
    in.combine_active = state.combine_showing;
    in.closed_count = memory.closed_tab_paths.size();
    in.theme = static_cast<std::uint8_t>(state.settings.theme);
    in.right_to_left = rtl;
    in.window = services.window_control;
    const auto tabs = draw_tab_strip(memory.tabs, in, tr, tree);
    ImGui::End();
    y += kTabStripHeight;
    if (tabs.home) {
        state.active_tab.reset();
        state.combine_showing = false;
    }
    if (tabs.select) state.active_tab = *tabs.select;
    if (tabs.select_combine) {
        state.combine_open = true;
        state.combine_showing = true;
        state.active_tab.reset();
    }
    if (tabs.move) move_tab(state.tabs, state.active_tab, tabs.move->first, tabs.move->second);
    TabServices ts{services.drop_snapshot, services.open_path, services.reveal_in_file_manager};
    if (!ts.drop_snapshot)
        ts.drop_snapshot = [](AppState& s, DocId doc) { view::drop_recovery_snapshot(s, doc); };
    if (tabs.action) apply_tab_action(state, *tabs.action, memory.closed_tab_paths, ts);
    if (tabs.close_combine) {
        const bool was_selected = !state.active_tab && state.combine_showing;
        state.combine_open = false;
        state.combine_showing = false;
        if (was_selected && !state.tabs.empty()) state.active_tab = state.tabs.size() - 1;
    }
    if (tabs.start_window_move && services.start_window_move) services.start_window_move();
    if (tabs.toggle_maximised && services.toggle_maximised) services.toggle_maximised();
    if (tabs.open_file && services.open_file_dialog) services.open_file_dialog(state);
    if (tabs.run_command && services.run_command) services.run_command(state, *tabs.run_command);
    if (tabs.show_shortcuts) state.dialog = DialogKind::Shortcuts;
    if (tabs.appearance_settings && services.view_action) {
        services.view_action(state, ViewAction{ViewActionKind::Appearance, {}});
    }

    // Menu bar with its keyboard entry.
    const auto ctx = menu_context(state, tr, facts_of(state, services));
    if (memory.bar.visible) {
        menu_keyboard_entry(memory.bar, keys);
        begin_panel("kv_menu_bar", y, kMenuBarHeight, {6, 2});
        const auto bar = draw_menu_bar(memory.bar, ctx, rtl, tree);
        ImGui::End();
        y += kMenuBarHeight;
        if (bar.action) carry_out(state, memory, *bar.action, services);
    }

    // Mode bar with the search field at its far end.
    begin_panel("mode_bar", y, kModeBarHeight, {10, 8});
    const auto mode = draw_mode_bar(
        memory.widgets, state.workspace.workspace_mode, memory.bar.visible, rtl, ctx,
        [&] {
            ImGui::SameLine(std::max(ImGui::GetWindowWidth() - 280, 0.0F));
            draw_search_field(memory.search, tr, modal_state_present(state), tree);
        },
        tree);
    ImGui::End();
    y += kModeBarHeight;
    if (mode.mode && services.set_mode) services.set_mode(state, *mode.mode);
    if (mode.action) carry_out(state, memory, *mode.action, services);

    const ImGuiViewport* vp = ImGui::GetMainViewport();
    return {vp->Pos.x, vp->Pos.y + y, vp->Pos.x + vp->Size.x, vp->Pos.y + vp->Size.y};
}

void draw_chrome_overlays(AppState& state, ChromeMemory& memory, const ChromeServices& services,
                          WidgetTreeBuilder* tree) {
    const Translator tr = Translator::current();
    const bool rtl = tr.right_to_left();
    const auto facts = facts_of(state, services);

    // Universal search drop-down.
    search::SearchSources sources;
    sources.tools = services.tools;
    sources.tasks = services.tasks;
    sources.commands = search_commands(tr, facts);
    sources.document_active = active_document_tab(state).has_value();
    sources.menu_bar_visible = memory.bar.visible;
    SearchFrame frame;
    frame.modal_pending = modal_state_present(state);
    if (auto tab = active_document_tab(state)) frame.active_document = state.tabs[*tab].doc_id;
    frame.right_to_left = rtl;
    frame.sources = &sources;
    frame.language = std::string(tr.locale().code);
    for (const auto& t : services.tools) frame.tool_keys.push_back(t.key);
    const auto outcome = show_universal_search(memory.search, frame, tr, tree);
    if (outcome.choice && !modal_state_present(state)) {
        const auto& c = *outcome.choice;
        switch (c.kind) {
            case search::SearchChoice::Kind::RunCommand:
                run_available(state, services, c.command);
                break;
            case search::SearchChoice::Kind::OpenTool:
                if (state.workspace.workspace_mode == WorkspaceMode::Read && services.set_mode) {
                    services.set_mode(state, WorkspaceMode::All);
                }
                if (services.open_tool) services.open_tool(state, c.tool);
                break;
            case search::SearchChoice::Kind::ChooseSidePanel:
                apply_menu_action(state, ViewMenuAction{c.number}, {});
                break;
            case search::SearchChoice::Kind::Preferences:
                if (services.run_command) services.run_command(state, "app.preferences");
                if (services.open_preferences)
                    services.open_preferences(state, c.number, c.ocr_page, c.preference);
                break;
            case search::SearchChoice::Kind::Nothing:
                break;
        }
    }

    // Command palette.
    if (!state.palette_open) return;
    search::PaletteSources ps;
    ps.commands = palette_commands(tr, facts, memory.bar.visible);
    ps.tool_detail = std::string(tr.tr("Tool"));
    for (const auto& t : services.tools) {
        search::PaletteTool tool;
        tool.id = t.key;
        tool.english_label = t.label;
        tool.label = std::string(tr.tr(t.label));
        tool.available = true;
        for (const auto& task : services.tasks) {
            if (task.tool_label != t.label) continue;
            tool.tasks.push_back(
                {std::string(tr.tr(task.label)), task.label, "", task.command_id, task.available});
        }
        ps.tools.push_back(std::move(tool));
    }
    const auto result = draw_command_palette(memory.palette, state.palette_query, ps, rtl, tree);
    if (result.close) state.palette_open = false;
    if (result.clear_query) state.palette_query.clear();
    if (result.chosen) {
        if (result.chosen->tool_id && services.open_tool)
            services.open_tool(state, *result.chosen->tool_id);
        if (result.chosen->command_id && services.run_command)
            services.run_command(state, *result.chosen->command_id);
    }
}

}  // namespace ui_imgui
