#include "desktop-ui/dock/window_control.h"

#include <algorithm>

namespace desktop_ui {

PointerResize::PointerResize(std::optional<ResizeDirection> direction, WindowRect start,
                             int pointer_x, int pointer_y, int min_width, int min_height)
    : direction_(direction),
      start_(start),
      press_x_(pointer_x),
      press_y_(pointer_y),
      min_width_(std::max(min_width, 1)),
      min_height_(std::max(min_height, 1)) {}

WindowRect PointerResize::follow(int pointer_x, int pointer_y) const {
    const long dx = static_cast<long>(pointer_x) - press_x_;
    const long dy = static_cast<long>(pointer_y) - press_y_;
    WindowRect r = start_;
    if (!direction_) {
        r.x = static_cast<int>(start_.x + dx);
        r.y = static_cast<int>(start_.y + dy);
        return r;
    }
    bool west = false, east = false, north = false, south = false;
    switch (*direction_) {
        case ResizeDirection::North:
            north = true;
            break;
        case ResizeDirection::South:
            south = true;
            break;
        case ResizeDirection::East:
            east = true;
            break;
        case ResizeDirection::West:
            west = true;
            break;
        case ResizeDirection::NorthEast:
            north = east = true;
            break;
        case ResizeDirection::SouthEast:
            south = east = true;
            break;
        case ResizeDirection::NorthWest:
            north = west = true;
            break;
        case ResizeDirection::SouthWest:
            south = west = true;
            break;
    }
    const long right = static_cast<long>(start_.x) + start_.width;
    const long bottom = static_cast<long>(start_.y) + start_.height;
    if (east) r.width = static_cast<int>(std::max<long>(start_.width + dx, min_width_));
    if (south) r.height = static_cast<int>(std::max<long>(start_.height + dy, min_height_));
    if (west) {
        r.width = static_cast<int>(std::max<long>(start_.width - dx, min_width_));
        r.x = static_cast<int>(right - r.width);
    }
    if (north) {
        r.height = static_cast<int>(std::max<long>(start_.height - dy, min_height_));
        r.y = static_cast<int>(bottom - r.height);
    }
    return r;
}

}  // namespace desktop_ui
