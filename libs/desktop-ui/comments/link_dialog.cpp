#include "desktop-ui/comments/link_dialog.h"

#include <algorithm>
#include <memory>

#include "engine/comment_edit_data.h"

namespace desktop_ui::comments {

LinkDialogState new_link_dialog(std::uint64_t page, std::array<double, 4> rect,
                                std::uint64_t page_count) {
    LinkDialogState s;
    s.create = true;
    s.page = page;
    s.rect = rect;
    s.page_count = std::max<std::uint64_t>(page_count, 1);
    s.target_page = std::min(page + 1, s.page_count);
    return s;
}

LinkDialogState edit_link_dialog(const kv::render::LinkEntry& link, std::uint64_t page_count) {
    LinkDialogState s;
    s.create = false;
    s.page = link.page;
    s.link = link.annotation_index;
    s.rect = {link.rect[0], link.rect[1], link.rect[2], link.rect[3]};
    s.page_count = std::max<std::uint64_t>(page_count, 1);
    s.target_page = std::min(link.page + 1, s.page_count);
    if (const auto* d = std::get_if<kv::render::Destination>(&link.target)) {
        s.action = LinkAction::Page;
        s.target_page = std::clamp<std::uint64_t>(d->page + 1, 1, s.page_count);
    } else if (const auto* uri = std::get_if<std::string>(&link.target)) {
        s.action = LinkAction::WebAddress;
        s.address = *uri;
    } else {
        s.action = LinkAction::Other;
    }
    return s;
}

bool link_dialog_valid(const LinkDialogState& s) {
    switch (s.action) {
        case LinkAction::Page:
            return s.target_page >= 1 && s.target_page <= s.page_count;
        case LinkAction::WebAddress:
            return std::any_of(s.address.begin(), s.address.end(),
                               [](char c) { return c != ' ' && c != '\t'; });
        case LinkAction::Other:
            return !s.create;
    }
    return false;
}

const char* link_dialog_title(const LinkDialogState& s) {
    return s.create ? "Create Link" : "Link Properties";
}

const char* link_thickness_label(double width) {
    if (width <= 1) return "Thin";
    if (width <= 2) return "Medium";
    return "Thick";
}

kv::engine::DocumentEdit build_link_edit(const LinkDialogState& s) {
    auto data = std::make_shared<kv::engine::AnnotationEditData>();
    data->page = s.page;
    data->comment = s.link;
    data->link_style = s.style;
    if (s.action == LinkAction::Page) {
        data->link_target = kv::annot::LinkPage{static_cast<std::size_t>(s.target_page - 1)};
    } else if (s.action == LinkAction::WebAddress) {
        data->link_target = kv::annot::LinkWebAddress{s.address};
    }
    kv::engine::DocumentEdit edit;
    edit.pages = {s.page};
    if (s.create) {
        edit.kind = kv::engine::EditKind::AddLink;
        data->link_rect = s.rect;
    } else {
        edit.kind = kv::engine::EditKind::SetLinkProperties;
        edit.objects = {s.link};
    }
    edit.annotation = std::move(data);
    return edit;
}

}  // namespace desktop_ui::comments
