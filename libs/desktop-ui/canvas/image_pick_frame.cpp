#include "desktop-ui/canvas/image_pick_frame.h"

#include "crypt/records.h"
#include "desktop-ui/canvas/image_pick_placements.h"
#include "desktop-ui/canvas/select_overlay.h"
#include "desktop-ui/translate.h"
#include "engine/edit_rules.h"

namespace desktop_ui::page_tools {

namespace {

void show_status(AppState& state, std::string text) {
    state.status = std::move(text);
    state.status_age = 0.0;
}

}  // namespace

const kv::engine::OpenDocument* tab_document(const AppState& state, std::size_t view_index) {
    if (view_index >= state.tabs.size()) return nullptr;
    const AppDocument* doc = find_app_document(state, state.tabs[view_index].doc_id);
    return doc ? &doc->doc : nullptr;
}

bool copy_refused(const kv::engine::OpenDocument& document) {
    if (!document.document) return false;
    const auto& security = document.document->read_security();
    return security && security->restricted &&
           (static_cast<std::uint32_t>(security->dictionary.p) & kv::engine::kPermCopy) == 0;
}

void copy_image_of_active_tab(AppState& state, std::uint64_t page, std::uint64_t placement,
                              const std::optional<std::filesystem::path>& folder,
                              platform::SystemClipboard& clipboard) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return;
    const kv::engine::OpenDocument* doc = tab_document(state, *state.active_tab);
    if (!doc) return;
    if (copy_refused(*doc)) {
        show_status(state, copy_not_allowed_message());
        return;
    }
    const auto image = doc->document ? image_file_bytes(*doc->document, page, placement)
                                     : tl::expected<ImageFile, std::string>(
                                           tl::unexpect, std::string("the document can't be read"));
    show_status(state, copy_image_file(doc->name, page, placement, image, folder, clipboard));
}

void image_pick_frame(AppState& state, std::size_t view_index, ImagePick& pick,
                      const PickFrameInput& in, const std::optional<std::filesystem::path>& folder,
                      platform::SystemClipboard& clipboard) {
    if (view_index >= state.tabs.size() || pick.state != 1 || in.widget_has_focus) return;
    if (in.escape_pressed) {
        pick.state = 0;
        return;
    }
    if (!in.copy_event || view_selected_text(state.tabs[view_index])) return;
    const kv::engine::OpenDocument* doc = tab_document(state, view_index);
    std::optional<std::vector<Placement>> fresh;
    if (doc && doc->document) fresh = page_placements(*doc->document, pick.page);
    if (pick_copy_decision(pick, fresh) != PickCopy::Copy) {
        pick.state = 0;
        show_status(state, std::string(tr("The page has changed; select the image again")));
        return;
    }
    copy_image_of_active_tab(state, pick.page, pick.placement, folder, clipboard);
}

std::optional<std::string> text_copy_frame(AppState& state, std::size_t view_index,
                                           const PickFrameInput& in) {
    if (!in.copy_event || in.widget_has_focus || view_index >= state.tabs.size())
        return std::nullopt;
    const kv::engine::OpenDocument* doc = tab_document(state, view_index);
    const bool refused = doc && copy_refused(*doc);
    auto outcome = copy_selected_text(state.tabs[view_index], refused, refused ? 0u : ~0u);
    if (outcome.refusal) show_status(state, std::move(*outcome.refusal));
    return std::move(outcome.text);
}

}  // namespace desktop_ui::page_tools
