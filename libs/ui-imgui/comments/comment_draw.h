#pragma once
// Drawing of the comment tools: the shape being drawn on its page and the
// composer pop-up in which the text of a new comment is typed.

#include <imgui.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/canvas/comment_create.h"
#include "desktop-ui/canvas/comment_select.h"
#include "desktop-ui/canvas/link_tool.h"
#include "desktop-ui/settings_record.h"
#include "desktop-ui/view/doc_view.h"

namespace ui_imgui {

// The shape in progress, as the comment tool leaves it for the frame.
void draw_comment_preview(ImDrawList* draw, const desktop_ui::page_tools::CommentPreview& preview,
                          float zoom);

// The hover outline, the selection outline and the resize handles of
// existing comments.
void draw_comment_outlines(ImDrawList* draw, const desktop_ui::page_tools::CommentOutlines& o);
std::optional<ImGuiMouseCursor> comment_pointer_cursor(
    desktop_ui::page_tools::CommentPointerCursor cursor);

// The link tool's outlines of the page's links and the new link's rectangle.
void draw_link_tool(ImDrawList* draw, const std::vector<desktop_ui::page_tools::LinkOutline>& links,
                    const std::optional<desktop_ui::view::ScreenRect>& new_link);

// Draws the view's open composer next to its place on the page and acts on
// Post and Cancel (the posted comment becomes the view's pending edit).
// Nothing is drawn while the draft's page is not on the screen.
void comment_composer(desktop_ui::view::DocView& view,
                      const std::vector<desktop_ui::view::ViewPage>& pages,
                      const std::vector<desktop_ui::CommentStyle>& styles,
                      const std::string& author);

}  // namespace ui_imgui
