#pragma once
// The application's current page tool, shared by all tabs.

#include <cstdint>

namespace desktop_ui {

enum class ToolKind : std::uint8_t {
    Select = 0,
    Hand = 1,
    Comment = 2,
    Measure = 3,
    Crop = 4,
    EnhanceCamera = 5,
    FillSign = 6,
    AddField = 7,
    Redact = 8,
    AddText = 9,
    EditContent = 10,
    Stamp = 11,
    PlaceCustomStamp = 12,
    Link = 13,
    SignatureField = 14,
    ZoomMarquee = 15,
    Snapshot = 16,
    ColumnSelect = 17,
};

}  // namespace desktop_ui
