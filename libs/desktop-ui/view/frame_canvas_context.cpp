#include "desktop-ui/view/frame_canvas_context.h"

#include "desktop-ui/view/frame_tools.h"
#include "engine/dates_settings.h"
#include "engine/session.h"
#include "engine/session_time.h"

namespace desktop_ui::view {

CanvasPermissions canvas_permissions(bool engine_open,
                                     const std::optional<CanvasSecurity>& security) {
    if (!engine_open) return {};
    const bool restricted = security && security->restrictions_in_force;
    const std::uint32_t p = security ? security->permissions : 0xFFFFFFFF;
    const auto bit = [&](std::uint32_t mask) { return !restricted || (p & mask) != 0; };
    return {bit(0x20), bit(0x100 | 0x20), bit(0x400 | 0x8), bit(0x8)};
}

bool tool_selects_text(std::uint8_t tool, std::uint8_t comment_kind, bool form_filling) {
    switch (tool) {
        case frame_tool::kDefault:
            return !form_filling;
        case frame_tool::kComment:
            return comment_kind == 2 || comment_kind == 3 || comment_kind == 4 ||
                   comment_kind == 5 || comment_kind == 16;
        case frame_tool::kRedactionMarks:
        case frame_tool::kColumnSelect:
            return true;
        default:
            return false;
    }
}

StampTexts stamp_texts(const kv::engine::DocumentSession& session,
                       const std::optional<std::string>& date_pattern, const std::string& author) {
    StampTexts texts;
    kv::engine::DateSettings settings;
    if (session.clock) settings.clock = [&session] { return session.clock(); };
    std::optional<std::string_view> pattern;
    if (date_pattern) pattern = *date_pattern;
    texts.date = kv::engine::format_date_with_pattern(settings, pattern, std::nullopt).value_or("");
    texts.time = kv::engine::format_time_of_day(session, author);
    return texts;
}

}  // namespace desktop_ui::view
