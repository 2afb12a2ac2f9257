#include "desktop-ui/canvas/area_tool_choice.h"

#include "desktop-ui/canvas/image_pick_frame.h"
#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/commands/document_service.h"
#include "desktop-ui/view/frame_tools.h"

namespace desktop_ui::page_tools {

RectangleTool rectangle_tool_of(std::uint8_t tool) {
    if (tool == view::frame_tool::kMarqueeZoom || tool == view::frame_tool::kSnapshot)
        return RectangleTool::ZoomOrSnapshot;
    if (tool == view::frame_tool::kCrop) return RectangleTool::Crop;
    return RectangleTool::None;
}

bool crop_allowed_in_tab(const AppState& state, std::size_t tab) {
    const kv::engine::OpenDocument* doc = tab_document(state, tab);
    const CommandSpec* crop = find_command("page.crop");
    if (!doc || !crop) return false;
    const DocumentFacts facts = facts_of(*doc);
    return command_state(crop->availability, &facts);
}

std::optional<view::FinishedDrag> take_finished_area(PageToolsState& tools) {
    if (!tools.area) return std::nullopt;
    const view::FinishedDrag drag{tools.area->screen, tools.area->page, tools.area->page_area};
    tools.area.reset();
    return drag;
}

}  // namespace desktop_ui::page_tools
