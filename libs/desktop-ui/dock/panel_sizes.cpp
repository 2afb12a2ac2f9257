#include "desktop-ui/dock/panel_sizes.h"

namespace desktop_ui {

mardel_ui::SizeLimits panel_size_limits(PanelId panel) {
    constexpr float kNone = mardel_ui::kMaxExtent;
    switch (panel) {
        case PanelId::canvas:
            return {160, 160, kNone, kNone};
        case PanelId::tools:
            return {240, 120, 520, kNone};
        case PanelId::inspector:
            return {260, 120, 520, kNone};
    }
    return {};
}

}  // namespace desktop_ui
