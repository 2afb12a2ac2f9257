#pragma once
// Why a docking layout or a docking operation is refused.

#include <cstdint>
#include <string_view>

namespace mardel_ui {

enum class DockError : std::uint8_t {
    LimitExceeded,
    DuplicatePanel,
    MissingSource,
    MissingDestination,
    ActiveOutOfBounds,
    InvalidGeometry,
    UnsupportedPlacement,
    NotAllowed,
};

// The fixed English text of each kind; callers embed it in translated templates.
std::string_view message(DockError error);

}  // namespace mardel_ui
