#include "desktop-ui/panels/document_history.h"

#include "desktop-ui/translate.h"

namespace desktop_ui {

std::vector<std::uint32_t> revision_buttons_shown(std::uint32_t revision_count) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t n = revision_count; n > 1 && out.size() < kMaxRevisionButtons; --n)
        out.push_back(n - 1);
    return out;
}

std::string view_revision_label(std::uint32_t revision) {
    return fill_placeholders(tr("View revision {n}"), {{"n", std::to_string(revision)}});
}

}  // namespace desktop_ui
