#pragma once
// What the dialog hub knows of each dialog kind: the width of its card, the
// heading it draws first, and whether the hub draws it at all (four kinds
// live in windows of their own).

#include <optional>
#include <string_view>

#include "desktop-ui/app/ui_enums.h"

namespace desktop_ui::dialogs {

// The width every kind gets unless it names its own, in interface points.
inline constexpr float kDefaultDialogWidth = 520.0F;

struct DialogSpec {
    // Content width in points; 0 for the kinds the hub does not draw.
    float width = kDefaultDialogWidth;
    // The English heading; empty when the dialog draws its own first line or
    // when the heading depends on the payload byte.
    std::string_view heading;
    bool drawn_by_hub = true;
};

DialogSpec dialog_spec(DialogKind kind);

// The heading of the open dialog, payload included (the decoration or export
// format); empty when the dialog's own body gives its first line.
std::string_view dialog_heading(DialogKind kind, std::uint8_t detail);

}  // namespace desktop_ui::dialogs
