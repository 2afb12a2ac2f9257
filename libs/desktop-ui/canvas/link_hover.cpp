#include "desktop-ui/canvas/link_hover.h"

#include <algorithm>
#include <cctype>

#include "desktop-ui/overloaded.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::page_tools {

namespace {

std::array<float, 4> rect_of(const kv::render::Rect& r) {
    return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
            static_cast<float>(r[3])};
}

bool on_link(const kv::render::LinkEntry& link, const LinkPage& page, Point pointer) {
    return link.page == page.page &&
           screen_rect_contains(pdf_rect_to_screen(page.map, page.geometry, rect_of(link.rect)),
                                pointer);
}

std::string lower_ascii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string link_hover_text(const kv::render::LinkTarget& target,
                            const std::vector<std::string>& labels) {
    return std::visit(Overloaded{
                          [&](const kv::render::Destination& d) {
                              const std::string label =
                                  d.page < labels.size() ? labels[d.page] : std::string("?");
                              return fill_placeholders(tr("Go to page {p}"), {{"p", label}});
                          },
                          [](const std::string& uri) { return uri; },
                          [](const kv::render::LayerStateAction&) {
                              return std::string(tr("Set layer visibility"));
                          },
                          [](const kv::render::RemoteGoTo& r) { return r.file; },
                          [](const kv::render::LinkOther& o) {
                              return fill_placeholders(tr("{s} action"), {{"s", o.action}});
                          },
                      },
                      target);
}

bool pointer_over_link(const std::vector<kv::render::LinkEntry>& links, const LinkPage& page,
                       Point pointer) {
    return std::any_of(links.begin(), links.end(),
                       [&](const auto& l) { return on_link(l, page, pointer); });
}

bool link_hover_step(LinkSlots& slots, const std::vector<kv::render::LinkEntry>& links,
                     const std::vector<kv::render::CommentEntry>& comments,
                     const std::vector<std::string>& page_labels, const LinkPage& page,
                     const PagePointer& in, const LinkGate& gate) {
    if (gate.fill_sign_tool || gate.links_suspended || !in.pointer) return false;
    const Point pointer = *in.pointer;
    bool hand = false;
    const bool clicked = in.clicked || in.synthetic_click;
    // Overlapping links: the last one in the list wins both text and click.
    for (const auto& link : links) {
        if (!on_link(link, page, pointer)) continue;
        hand = true;
        slots.hover = HoverText{pointer, link_hover_text(link.target, page_labels)};
        if (clicked && gate.select_tool && !gate.pointer_claimed)
            slots.pending_action = link.target;
    }
    if (gate.comment_being_created || gate.comment_draw_or_erase) return hand;
    for (const auto& c : comments) {
        if (c.page != page.page || slots.hover || c.in_reply_to || c.signature_mark) continue;
        if (!screen_rect_contains(pdf_rect_to_screen(page.map, page.geometry, rect_of(c.rect)),
                                  pointer))
            continue;
        std::string text = c.author.value_or(c.subtype);
        if (c.contents && !c.contents->empty()) text += "\n" + *c.contents;
        slots.hover = HoverText{pointer, std::move(text)};
    }
    return hand;
}

std::optional<std::string> address_refusal(const std::string& address) {
    const auto colon = address.find(':');
    if (colon == std::string::npos) return std::string("the address names no scheme");
    const std::string scheme = lower_ascii(address.substr(0, colon));
    if (scheme == "http" || scheme == "https") {
        if (address.size() <= colon + 3 || address.compare(colon, 3, "://") != 0) {
            return std::string("the web address names no host");
        }
        return std::nullopt;
    }
    if (scheme == "mailto") return std::nullopt;
    return "\"" + scheme + "\" addresses are not opened";
}

std::optional<std::filesystem::path> resolve_linked_file(
    const std::string& file, const std::optional<std::string>& document_path, std::string* error) {
    if (file.empty() || file.find('\0') != std::string::npos) {
        *error = "the link names no file";
        return std::nullopt;
    }
    std::filesystem::path target(file);
    if (target.is_relative()) {
        if (!document_path || document_path->empty()) {
            *error = "the document has no folder to find the linked file in";
            return std::nullopt;
        }
        target = std::filesystem::path(*document_path).parent_path() / target;
    }
    return target.lexically_normal();
}

LinkRun plan_link_action(const kv::render::LinkTarget& target,
                         const std::optional<std::string>& document_path) {
    return std::visit(
        Overloaded{
            [](const kv::render::Destination& d) -> LinkRun { return GoToPage{d}; },
            [](const std::string& uri) -> LinkRun {
                if (auto e = address_refusal(uri)) {
                    return LinkStatus{
                        fill_placeholders(tr("{who} in this document tried to open an address "
                                             "Kelvora PDF won't open: {e}."),
                                          {{"who", tr("A link")}, {"e", *e}})};
                }
                return AskToOpenAddress{uri};
            },
            [](const kv::render::LayerStateAction& a) -> LinkRun { return SetLayers{a}; },
            [&](const kv::render::RemoteGoTo& r) -> LinkRun {
                std::string error;
                auto file = resolve_linked_file(r.file, document_path, &error);
                if (!file) {
                    return LinkStatus{fill_placeholders(tr("Couldn't follow linked PDF: {reason}"),
                                                        {{"reason", error}})};
                }
                return AskToOpenLinkedPdf{std::move(*file), r.destination};
            },
            [](const kv::render::LinkOther& o) -> LinkRun {
                return LinkStatus{fill_placeholders(tr("This PDF uses the unsupported {s} action."),
                                                    {{"s", tr(o.action)}})};
            },
        },
        target);
}

}  // namespace desktop_ui::page_tools
