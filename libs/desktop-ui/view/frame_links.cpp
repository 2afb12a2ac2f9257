#include "desktop-ui/view/frame_links.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/frame_status.h"
#include "desktop-ui/view/render_cache.h"

namespace desktop_ui::view {
namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

bool confirmation_pending(const LinkPrompts& prompts) {
    return prompts.linked_file.has_value() || prompts.address.has_value();
}

void linked_failure(AppState& state, const std::string& reason) {
    frame_status(
        state, fill_placeholders(tr("Couldn't follow linked PDF: {reason}"), {{"reason", reason}}));
}

}  // namespace

void apply_link_activation(AppState& state, DocView& view, const std::vector<ViewPage>& pages,
                           LinkPrompts& prompts, const LinkActivation& activation,
                           const LinkServices& services) {
    std::visit(Overloaded{
                   [&](const LinkActivation::GoTo& go) {
                       go_to_page_with_view(view, go.page, go.destination, pages);
                   },
                   [&](const LinkActivation::Address& a) {
                       const std::string requester(tr("A link"));
                       if (services.address_refusal) {
                           if (auto why = services.address_refusal(a.address)) {
                               frame_status(state, fill_placeholders(
                                                       tr("{who} in this document tried to open an "
                                                          "address Kelvora PDF won't open: {e}."),
                                                       {{"who", requester}, {"e", *why}}));
                               return;
                           }
                       }
                       if (confirmation_pending(prompts)) return;
                       prompts.address = AddressRequest{a.address, requester};
                   },
                   [&](const LinkActivation::Layers& l) {
                       if (services.set_layer_states && services.set_layer_states(l.changes))
                           reset_render_cache(view);
                   },
                   [&](const LinkActivation::LinkedPdf&) {},
                   [&](const LinkActivation::Unsupported& u) {
                       frame_status(
                           state, fill_placeholders(tr("This PDF uses the unsupported {s} action."),
                                                    {{"s", u.kind}}));
                   },
               },
               activation.action);
}

void follow_linked_pdf(AppState& state, const DocView& view, LinkPrompts& prompts,
                       const LinkActivation::LinkedPdf& link, const LinkServices& services) {
    if (confirmation_pending(prompts)) return;
    if (!services.resolve_linked_file) {
        linked_failure(state, "linked files cannot be followed here");
        return;
    }
    auto path = services.resolve_linked_file(link.file_spec, services.document_path);
    if (!path) {
        linked_failure(state, path.error());
        return;
    }
    // Absolute or relative, the file is only opened once the user agreed.
    prompts.linked_file =
        LinkedFileRequest{view.doc_id, std::move(*path), link.page, link.destination};
}

std::optional<LinkedFileRequest> answer_linked_file_prompt(LinkPrompts& prompts, bool confirmed) {
    auto request = std::move(prompts.linked_file);
    prompts.linked_file.reset();
    if (!confirmed) return std::nullopt;
    return request;
}

}  // namespace desktop_ui::view
