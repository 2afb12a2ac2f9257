#pragma once
// The link properties dialog's record: a new link's area or an existing
// link's place, its look and its action (a page of the document or a web
// address), and the one edit that creates or changes the link on OK.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "annot/links/links.h"
#include "engine/document_edit.h"
#include "inspect/inspect_structure.h"

namespace desktop_ui::comments {

enum class LinkAction : std::uint8_t { Page = 0, WebAddress = 1, Other = 2 };

struct LinkDialogState {
    bool create = true;
    std::uint64_t page = 0;
    std::uint64_t link = 0;  // existing link: its position among the page's annotations
    std::array<double, 4> rect{};
    kv::annot::LinkStyle style;
    LinkAction action = LinkAction::Page;
    std::uint64_t target_page = 1;  // counted from 1
    std::uint64_t page_count = 1;
    std::string address;
};

LinkDialogState new_link_dialog(std::uint64_t page, std::array<double, 4> rect,
                                std::uint64_t page_count);
LinkDialogState edit_link_dialog(const kv::render::LinkEntry& link, std::uint64_t page_count);

// OK is enabled: a page within the document, or a web address that is not blank.
bool link_dialog_valid(const LinkDialogState& state);

// "Create Link" or "Link Properties".
const char* link_dialog_title(const LinkDialogState& state);

// Thin up to 1 point, Medium up to 2, Thick above.
const char* link_thickness_label(double width);

kv::engine::DocumentEdit build_link_edit(const LinkDialogState& state);

}  // namespace desktop_ui::comments
