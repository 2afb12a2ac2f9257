#include "fonts/hb_shaping.h"

#include <algorithm>

namespace fonts {

HbShaped shape_run(hb_font_t* font, std::string_view text, bool rtl) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    HbShaped out;
    out.glyphs.reserve(count);
    for (unsigned g = 0; g < count; ++g) {
        out.glyphs.push_back(
            {info[g].codepoint, info[g].cluster, static_cast<double>(pos[g].x_offset),
             static_cast<double>(pos[g].y_offset), static_cast<double>(pos[g].x_advance)});
        out.cluster_starts.push_back(info[g].cluster);
    }
    hb_buffer_destroy(buffer);
    std::sort(out.cluster_starts.begin(), out.cluster_starts.end());
    out.cluster_starts.erase(std::unique(out.cluster_starts.begin(), out.cluster_starts.end()),
                             out.cluster_starts.end());
    return out;
}

std::string_view cluster_bytes(const HbShaped& shaped, std::string_view text,
                               std::uint32_t cluster) {
    const auto next =
        std::upper_bound(shaped.cluster_starts.begin(), shaped.cluster_starts.end(), cluster);
    const std::size_t end = next == shaped.cluster_starts.end() ? text.size() : *next;
    if (cluster > end || end > text.size()) return {};
    return text.substr(cluster, end - cluster);
}

}  // namespace fonts
