#include "desktop-ui/view/frame_area_tools.h"

#include <algorithm>
#include <cmath>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/frame_status.h"
#include "desktop-ui/view/frame_tools.h"
#include "desktop-ui/view/view_navigation.h"
#include "desktop-ui/view/view_zoom.h"

namespace desktop_ui::view {

void apply_finished_drag(AppState& state, DocView& view, std::uint8_t tool,
                         const FinishedDrag& drag, const std::optional<CopySecurity>& security,
                         const CopyPageArea& copy_page_area) {
    if (tool == frame_tool::kSnapshot) {
        const float w = std::fabs(drag.page_rect[2] - drag.page_rect[0]);
        const float h = std::fabs(drag.page_rect[3] - drag.page_rect[1]);
        if (!(w >= kSnapshotMinPoints && h >= kSnapshotMinPoints)) return;
        if (!copy_permission_message(state, security)) return;
        if (!copy_page_area) return;
        auto copied = copy_page_area(drag.page, drag.page_rect);
        if (copied) {
            const std::string ws = std::to_string(copied->first);
            const std::string hs = std::to_string(copied->second);
            frame_status(
                state, fill_placeholders(tr("The selected area has been copied ({w} × {h} pixels)"),
                                         {{"w", ws}, {"h", hs}}));
        } else {
            frame_status(state, fill_placeholders(tr("Couldn't take the snapshot: {e}"),
                                                  {{"e", copied.error()}}));
        }
    } else if (tool == frame_tool::kMarqueeZoom) {
        if (drag.screen.width() < kMarqueeClickPixels ||
            drag.screen.height() < kMarqueeClickPixels) {
            const float x = (drag.screen.min_x + drag.screen.max_x) * 0.5f;
            const float y = (drag.screen.min_y + drag.screen.max_y) * 0.5f;
            set_zoom_at(view, std::min(view.zoom * kMarqueeClickFactor, kMaxZoom), x, y);
        } else {
            zoom_to_rectangle(view, drag.screen);
        }
    }
}

}  // namespace desktop_ui::view
