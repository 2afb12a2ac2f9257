#include "desktop-ui/view/frame_sections.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/frame_tools.h"

namespace desktop_ui::view {

bool form_filling_mode(const ToolContext& tools) {
    const bool forms = tools.mode_group == std::optional<std::string>("form") ||
                       tools.active_tool == frame_tool::kForms;
    return forms && !tools.form_authoring;
}

bool text_editing_mode(const ToolContext& tools, bool edit_text_tool) {
    return tools.mode_group == std::optional<std::string>("edit") ||
           tools.active_tool == frame_tool::kAddText || edit_text_tool;
}

bool keyboard_free(const AppState& state, bool universal_search_focused) {
    const bool prompt = state.password_prompt || state.permissions_prompt || state.close_prompt ||
                        state.link_prompt || state.remote_link_prompt || state.create_pdf_prompt;
    return !state.dialog && !prompt && !state.update_window_open && !state.palette_open &&
           !universal_search_focused;
}

FrameStart begin_document_frame(AppState& state, std::size_t tab) {
    FrameStart start;
    DocView& view = state.tabs.at(tab);
    start.key_scroll = view.pending_key_scroll;
    view.pending_key_scroll = 0;
    if (view.find_open && view.find_in_search_panel &&
        state.workspace.side_panel != std::optional<SidePanel>(SidePanel::Search)) {
        view.find_in_search_panel = false;
    }
    if (!find_app_document(state, view.doc_id)) return start;
    if (view.page_count == 0) {
        view.middle_pan.active = false;
        view.middle_pan.involved = false;
        start.body = FrameBody::NoPages;
        return start;
    }
    if (state.dialog != std::optional<DialogKind>(DialogKind::Print)) view.print_previews.clear();
    start.body = view.organize ? FrameBody::Organise : FrameBody::PageArea;
    return start;
}

}  // namespace desktop_ui::view
