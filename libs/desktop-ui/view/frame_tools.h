#pragma once
// The application's page tools as the document view frame reads them: the
// current tool is one byte shared by all tabs, the value of its ToolKind.

#include <cstdint>

#include "desktop-ui/canvas/tool_kind.h"

namespace desktop_ui::view::frame_tool {

constexpr std::uint8_t byte_of(ToolKind kind) {
    return static_cast<std::uint8_t>(kind);
}

inline constexpr std::uint8_t kDefault = byte_of(ToolKind::Select);
inline constexpr std::uint8_t kHand = byte_of(ToolKind::Hand);
inline constexpr std::uint8_t kComment = byte_of(ToolKind::Comment);
inline constexpr std::uint8_t kCrop = byte_of(ToolKind::Crop);
inline constexpr std::uint8_t kForms = byte_of(ToolKind::AddField);
inline constexpr std::uint8_t kRedactionMarks = byte_of(ToolKind::Redact);
inline constexpr std::uint8_t kAddText = byte_of(ToolKind::AddText);
inline constexpr std::uint8_t kContent = byte_of(ToolKind::EditContent);
inline constexpr std::uint8_t kStamp = byte_of(ToolKind::PlaceCustomStamp);
inline constexpr std::uint8_t kLink = byte_of(ToolKind::Link);
inline constexpr std::uint8_t kSignaturePlacement = byte_of(ToolKind::SignatureField);
inline constexpr std::uint8_t kMarqueeZoom = byte_of(ToolKind::ZoomMarquee);
inline constexpr std::uint8_t kSnapshot = byte_of(ToolKind::Snapshot);
inline constexpr std::uint8_t kColumnSelect = byte_of(ToolKind::ColumnSelect);

}  // namespace desktop_ui::view::frame_tool
