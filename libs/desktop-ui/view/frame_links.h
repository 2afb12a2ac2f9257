#pragma once
// Carrying out a clicked link after the page canvas was drawn: a destination
// in this document, a web or mail address, layer switches, a link to another
// PDF, or an action kind the program does not support.
//
// A link to another PDF never opens the file by itself, whether its file
// specification is absolute or relative ("../x.pdf"): it becomes a request
// that the user confirms first, and only a confirmed request is opened, so
// none of the linked document's on-open scripts run before the user agreed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/view_navigation.h"
#include "inspect/inspect_structure.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::view {

// The link activation of a frame, as the canvas reports it.
struct LinkActivation {
    struct GoTo {
        std::uint64_t page = 0;
        DestinationView destination;
    };
    struct Address {
        std::string address;
    };
    struct Layers {
        kv::render::LayerStateAction changes;
    };
    struct LinkedPdf {
        std::string file_spec;
        std::uint64_t page = 0;
        DestinationView destination;
    };
    struct Unsupported {
        std::string kind;
    };
    std::variant<GoTo, Address, Layers, LinkedPdf, Unsupported> action;
};

// A linked PDF waiting for the user's confirmation.
struct LinkedFileRequest {
    DocId source = 0;
    std::filesystem::path path;
    std::uint64_t page = 0;
    DestinationView destination;
};

// An address waiting for the user's confirmation.
struct AddressRequest {
    std::string address;
    std::string requester;
};

// The two confirmation slots the modal dialogs put to the user.
struct LinkPrompts {
    std::optional<LinkedFileRequest> linked_file;
    std::optional<AddressRequest> address;
};

// What the view needs from the rest of the program to follow links.
struct LinkServices {
    // Switches layers of the view's document; true when any layer changed.
    std::function<bool(const kv::render::LayerStateAction&)> set_layer_states;
    // Why an address may not be opened; none when it may.
    std::function<std::optional<std::string>(const std::string&)> address_refusal;
    // The file a link names, relative specifications taken against the
    // source document's folder; the error text is the reason shown.
    std::function<tl::expected<std::filesystem::path, std::string>(
        const std::string& file_spec, const std::optional<std::string>& source_path)>
        resolve_linked_file;
    // The source document's file, none when it was never saved to one.
    std::optional<std::string> document_path;
};

// Carries out everything but a linked PDF (which waits until the frame's
// other requests are done; see `follow_linked_pdf`).
void apply_link_activation(AppState& state, DocView& view, const std::vector<ViewPage>& pages,
                           LinkPrompts& prompts, const LinkActivation& activation,
                           const LinkServices& services);

// A linked PDF: resolved and left as a request for the user's confirmation,
// unless a confirmation is already pending (the click is dropped).
void follow_linked_pdf(AppState& state, const DocView& view, LinkPrompts& prompts,
                       const LinkActivation::LinkedPdf& link, const LinkServices& services);

// The user answered the linked-file prompt: the request is taken, and given
// back to be opened only when it was confirmed.
std::optional<LinkedFileRequest> answer_linked_file_prompt(LinkPrompts& prompts, bool confirmed);

}  // namespace desktop_ui::view
