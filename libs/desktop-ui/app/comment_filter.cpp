#include "desktop-ui/app/comment_filter.h"

#include <algorithm>
#include <cmath>

#include "render/text/text_strings.h"

namespace desktop_ui {

namespace {

bool listed(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool replies_to(const CommentRow& reply, const CommentRow& parent) {
    return parent.name && reply.in_reply_to && *reply.in_reply_to == *parent.name;
}

// The replies of `row`, newest first.
std::vector<const CommentRow*> replies_newest_first(std::span<const CommentRow> rows,
                                                    const CommentRow& row) {
    std::vector<const CommentRow*> out;
    if (!row.name) return out;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (replies_to(*it, row)) out.push_back(&*it);
    }
    return out;
}

bool row_contains(const CommentRow& row, const std::string& folded_search) {
    auto has = [&](std::string_view text) {
        return kv::render::fold_for_search(text).find(folded_search) != std::string::npos;
    };
    return (row.author && has(*row.author)) || (row.contents && has(*row.contents)) ||
           has(annotation_kind_label(row));
}

}  // namespace

std::string annotation_kind_label(const CommentRow& row) {
    const std::string_view intent = row.intent ? std::string_view(*row.intent) : "";
    if (intent == "FreeTextTypewriter") return "Typewriter";
    if (intent == "FreeTextCallout") return "Callout";
    if (intent == "PolygonCloud") return "Cloud";
    if (row.subtype == "Text") return "Note";
    if (row.subtype == "FreeText") return "Text box";
    if (row.subtype == "Ink") return "Drawing";
    return row.subtype;
}

std::string comment_colour_text(const CommentRow& row) {
    if (!row.colour) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const float c : *row.colour) {
        float v = c * 255.0f;
        // NaN and out-of-range components are limited to 0..255.
        if (!(v >= 0.0f)) v = 0.0f;
        if (v > 255.0f) v = 255.0f;
        const auto byte = static_cast<unsigned>(std::trunc(v));
        out.push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
    }
    return out;
}

std::string comment_status(std::span<const CommentRow> rows, const CommentRow& row) {
    for (const auto* reply : replies_newest_first(rows, row)) {
        if (reply->state && *reply->state != "Marked" && *reply->state != "Unmarked") {
            return *reply->state;
        }
    }
    return "None";
}

std::string comment_check_mark(std::span<const CommentRow> rows, const CommentRow& row) {
    for (const auto* reply : replies_newest_first(rows, row)) {
        if (!reply->state) continue;
        if (*reply->state == "Marked") return "Checked";
        if (*reply->state == "Unmarked") return "Unchecked";
    }
    return "Unchecked";
}

std::vector<const CommentRow*> filtered_comments(std::span<const CommentRow> rows,
                                                 const CommentFilter& filter) {
    std::vector<const CommentRow*> out;
    const std::optional<std::string> folded_search =
        filter.search ? std::optional<std::string>(kv::render::fold_for_search(*filter.search))
                      : std::nullopt;
    for (const auto& row : rows) {
        if (row.in_reply_to) continue;
        if (folded_search && !row_contains(row, *folded_search)) {
            bool reply_hit = false;
            if (row.name) {
                for (const auto& other : rows) {
                    if (replies_to(other, row) && row_contains(other, *folded_search)) {
                        reply_hit = true;
                        break;
                    }
                }
            }
            if (!reply_hit) continue;
        }
        if (listed(filter.excluded_kinds, annotation_kind_label(row))) continue;
        if (listed(filter.excluded_authors, row.author ? *row.author : std::string())) continue;
        if (!filter.excluded_statuses.empty() &&
            listed(filter.excluded_statuses, comment_status(rows, row))) {
            continue;
        }
        if (listed(filter.excluded_colours, comment_colour_text(row))) continue;
        if (!filter.excluded_check_marks.empty() &&
            listed(filter.excluded_check_marks, comment_check_mark(rows, row))) {
            continue;
        }
        out.push_back(&row);
    }
    return out;
}

}  // namespace desktop_ui
