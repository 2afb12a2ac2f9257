#pragma once
// The application's page tools as the document view frame reads them: the
// current tool is one byte shared by all tabs.

#include <cstdint>

namespace desktop_ui::view::frame_tool {

inline constexpr std::uint8_t kDefault = 0;
inline constexpr std::uint8_t kHand = 1;
inline constexpr std::uint8_t kComment = 2;
inline constexpr std::uint8_t kCrop = 4;
inline constexpr std::uint8_t kForms = 7;
inline constexpr std::uint8_t kRedactionMarks = 8;
inline constexpr std::uint8_t kAddText = 9;
inline constexpr std::uint8_t kContent = 10;
inline constexpr std::uint8_t kStamp = 12;
inline constexpr std::uint8_t kLink = 13;
inline constexpr std::uint8_t kSignaturePlacement = 14;
inline constexpr std::uint8_t kMarqueeZoom = 15;
inline constexpr std::uint8_t kSnapshot = 16;
inline constexpr std::uint8_t kColumnSelect = 17;

}  // namespace desktop_ui::view::frame_tool
