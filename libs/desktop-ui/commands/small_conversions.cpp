#include "desktop-ui/commands/small_conversions.h"

#include <vector>

namespace desktop_ui {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

std::optional<DocumentEdit> tag_properties_edit(const TagAttributes& start,
                                                const TagAttributes& edited) {
    std::vector<DocumentEdit> edits;
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string text = edited.values[i].value_or("");
        const auto& before = start.values[i];
        DocumentEdit edit;
        edit.kind = EditKind::SetTagProperties;
        edit.objects = {edited.object, edited.generation};
        edit.target = i;  // the attribute index
        if (!text.empty()) {
            if (before && *before == text) continue;
            edit.value = text;
        } else {
            if (!before) continue;
            edit.value = std::nullopt;
        }
        edits.push_back(std::move(edit));
    }
    if (edits.empty()) return std::nullopt;
    if (edits.size() == 1) return std::move(edits.front());
    DocumentEdit group;
    group.kind = EditKind::Batch;
    group.label = "Change tag properties";
    group.members = std::move(edits);
    return group;
}

std::string_view lock_level_label_english(std::uint8_t level) {
    switch (level) {
        case 0:
            return "All";
        case 1:
            return "Included";
        case 2:
            return "Limited";
        case 3:
            return "Locked";
        default:
            return "";
    }
}

}  // namespace desktop_ui
