#pragma once
// Links on the page: the pointing hand and the hover text over a link (or,
// with no link under the pointer, a comment's title and contents), the click
// that hands the link's action to the document view, and what running that
// action means.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop-ui/canvas/select_input.h"
#include "desktop-ui/canvas/select_mapping.h"
#include "inspect/inspect_structure.h"

namespace desktop_ui::page_tools {

// Where the hover text is shown: at the pointer plus this offset, wrapped at
// this width, in the floating layer with this id.
inline constexpr float kHoverOffsetX = 14.0f;
inline constexpr float kHoverOffsetY = 16.0f;
inline constexpr float kHoverWrapWidth = 320.0f;
inline constexpr const char* kHoverLayerId = "canvas-hover";

struct HoverText {
    Point at;
    std::string text;
};

// The two slots the link layer fills for the document view; the view empties
// both at the start of every frame.
struct LinkSlots {
    std::optional<HoverText> hover;
    std::optional<kv::render::LinkTarget> pending_action;
};

// The tool and view state the link layer looks at.
struct LinkGate {
    bool fill_sign_tool = false;   // links neither show nor act
    bool select_tool = false;      // only the default tool activates links
    bool pointer_claimed = false;  // another tool took the pointer this frame
    bool links_suspended = false;  // a dialog or prompt owns the interface
    bool comment_being_created = false;
    bool comment_draw_or_erase = false;  // the comment tool with the drawing or eraser kind
};

struct LinkPage {
    std::uint64_t page = 0;
    PageMapping map;
    view::ViewPage geometry;
};

// The hover text of an action; `page_labels` is the view's page list.
std::string link_hover_text(const kv::render::LinkTarget& target,
                            const std::vector<std::string>& page_labels);

// The pointer lies on one of the page's links.
bool pointer_over_link(const std::vector<kv::render::LinkEntry>& links, const LinkPage& page,
                       Point pointer);

// Runs the link and comment hover for one drawn page. True when the pointer
// is over a link (the cursor becomes the pointing hand).
bool link_hover_step(LinkSlots& slots, const std::vector<kv::render::LinkEntry>& links,
                     const std::vector<kv::render::CommentEntry>& comments,
                     const std::vector<std::string>& page_labels, const LinkPage& page,
                     const PagePointer& input, const LinkGate& gate);

// What the document view does with a clicked link.
struct GoToPage {
    kv::render::Destination destination;
};
struct AskToOpenAddress {
    std::string address;  // a web or mail address, opened once the user agrees
};
struct SetLayers {
    kv::render::LayerStateAction changes;
};
// A link to another PDF: never opened (and none of its scripts run) before
// the user confirms the resolved file.
struct AskToOpenLinkedPdf {
    std::filesystem::path file;
    kv::render::RemoteDestination destination;
};
struct LinkStatus {
    std::string message;  // for the status line
};
using LinkRun = std::variant<GoToPage, AskToOpenAddress, SetLayers, AskToOpenLinkedPdf, LinkStatus>;

// `document_path`: the current document's file, none when it has none.
LinkRun plan_link_action(const kv::render::LinkTarget& target,
                         const std::optional<std::string>& document_path);

// Web (http, https) and mail (mailto) addresses pass; the error names why
// another one is refused.
std::optional<std::string> address_refusal(const std::string& address);

// The file of a link to another PDF, resolved against the current
// document's folder and normalised so the prompt shows where it leads.
std::optional<std::filesystem::path> resolve_linked_file(
    const std::string& file, const std::optional<std::string>& document_path, std::string* error);

}  // namespace desktop_ui::page_tools
