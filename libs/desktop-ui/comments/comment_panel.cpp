#include "desktop-ui/comments/comment_panel.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/comment_edit_data.h"

namespace desktop_ui::comments {

namespace {

bool answers(const kv::render::CommentEntry& reply, const kv::render::CommentEntry& parent) {
    return parent.name && reply.in_reply_to && *reply.in_reply_to == *parent.name &&
           reply.page == parent.page;
}

std::shared_ptr<kv::engine::AnnotationEditData> addressed(CommentKey key) {
    auto data = std::make_shared<kv::engine::AnnotationEditData>();
    data->page = key.page;
    data->comment = key.annotation;
    return data;
}

kv::engine::DocumentEdit edit_of(kv::engine::EditKind kind, CommentKey key,
                                 std::shared_ptr<kv::engine::AnnotationEditData> data) {
    kv::engine::DocumentEdit edit;
    edit.kind = kind;
    edit.pages = {key.page};
    edit.objects = {key.annotation};
    edit.annotation = std::move(data);
    return edit;
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

CommentKey key_of(const kv::render::CommentEntry& comment) {
    return {comment.page, comment.annotation_index};
}

CommentRow comment_row(const kv::render::CommentEntry& c) {
    CommentRow row;
    row.subtype = c.subtype;
    row.intent = c.intent;
    row.author = c.author;
    row.contents = c.contents;
    row.name = c.name;
    row.in_reply_to = c.in_reply_to;
    row.state = c.state;
    row.colour = c.colour;
    return row;
}

PanelRows comment_panel_rows(std::span<const kv::render::CommentEntry> comments,
                             const CommentFilter& filter) {
    PanelRows out;
    std::vector<CommentRow> rows;
    rows.reserve(comments.size());
    std::map<std::uint64_t, std::size_t> per_page;
    for (const auto& c : comments) {
        rows.push_back(comment_row(c));
        if (!c.in_reply_to && c.subtype != "Popup") ++per_page[c.page];
    }
    if (per_page.empty()) {
        out.no_comments = true;
        return out;
    }
    std::vector<const kv::render::CommentEntry*> shown;
    for (const CommentRow* row : filtered_comments(rows, filter)) {
        const auto index = static_cast<std::size_t>(row - rows.data());
        if (comments[index].subtype != "Popup") shown.push_back(&comments[index]);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto* a, const auto* b) { return a->page < b->page; });
    if (shown.empty()) {
        out.none_match = true;
        return out;
    }
    std::optional<std::uint64_t> page;
    for (const auto* c : shown) {
        if (c->page != page) {
            out.rows.emplace_back(PageHeader{c->page, per_page[c->page]});
            page = c->page;
        }
        CommentCard card;
        card.comment = c;
        for (const auto& r : comments) {
            if (!answers(r, *c)) continue;
            if (!r.state) {
                card.replies.push_back(&r);
            } else if (*r.state == "Marked") {
                card.marked = true;
            } else if (*r.state == "Unmarked") {
                card.marked = false;
            } else {
                card.review_state = *r.state;
            }
        }
        out.rows.emplace_back(std::move(card));
    }
    return out;
}

std::string_view comment_kind_icon(std::string_view subtype) {
    struct Entry {
        std::string_view subtype, icon;
    };
    static constexpr Entry kIcons[] = {
        {"Text", "message-square-text"},
        {"FreeText", "type"},
        {"Highlight", "highlighter"},
        {"Underline", "underline"},
        {"StrikeOut", "strikethrough"},
        {"Squiggly", "spline"},
        {"Ink", "pencil"},
        {"Line", "move-right"},
        {"Square", "square"},
        {"Circle", "circle"},
        {"Polygon", "pen-tool"},
        {"PolyLine", "pen-tool"},
        {"Caret", "text-select"},
        {"Stamp", "stamp"},
        {"Redact", "rectangle-horizontal"},
        {"FileAttachment", "paperclip"},
    };
    for (const auto& e : kIcons)
        if (e.subtype == subtype) return e.icon;
    return "message-square-text";
}

std::string page_header_text(std::uint64_t page, std::span<const std::string> labels) {
    const std::string label =
        page < labels.size() && !labels[page].empty() ? labels[page] : std::to_string(page + 1);
    return "Page " + label;
}

kv::engine::DocumentEdit delete_comment_edit(CommentKey key) {
    return edit_of(kv::engine::EditKind::DeleteComment, key, addressed(key));
}

kv::engine::DocumentEdit comment_contents_edit(CommentKey key, std::string text) {
    auto data = addressed(key);
    data->text = std::move(text);
    return edit_of(kv::engine::EditKind::EditComment, key, std::move(data));
}

std::optional<kv::engine::DocumentEdit> reply_edit(CommentKey key, std::string_view text,
                                                   const std::string& author) {
    const auto body = trimmed(text);
    if (body.empty()) return std::nullopt;
    auto data = addressed(key);
    data->text = std::string(body);
    data->author = author;
    return edit_of(kv::engine::EditKind::ReplyToComment, key, std::move(data));
}

kv::engine::DocumentEdit review_state_edit(CommentKey key, kv::engine::ReviewStatus status,
                                           const std::string& author) {
    auto data = addressed(key);
    data->author = author;
    auto edit = edit_of(kv::engine::EditKind::SetReviewStatus, key, std::move(data));
    edit.status = status;
    return edit;
}

kv::engine::DocumentEdit checkmark_edit(CommentKey key, bool marked, const std::string& author) {
    auto data = addressed(key);
    data->author = author;
    auto edit = edit_of(kv::engine::EditKind::SetCheckmark, key, std::move(data));
    edit.flag = marked;
    return edit;
}

std::span<const ReviewChoice> review_choices() {
    using kv::engine::ReviewStatus;
    static constexpr ReviewChoice kChoices[] = {{ReviewStatus::None, "None"},
                                                {ReviewStatus::Accepted, "Accepted"},
                                                {ReviewStatus::Rejected, "Rejected"},
                                                {ReviewStatus::Cancelled, "Cancelled"},
                                                {ReviewStatus::Completed, "Completed"}};
    return kChoices;
}

}  // namespace desktop_ui::comments
