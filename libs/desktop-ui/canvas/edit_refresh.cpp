#include "desktop-ui/canvas/edit_refresh.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace desktop_ui {
namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

constexpr std::array<std::string_view, 27> kOnePageLabels = {
    "Delete comment",
    "Edit comment",
    "Reply",
    "Set status None",
    "Set status Accepted",
    "Set status Rejected",
    "Set status Cancelled",
    "Set status Completed",
    "Move comment",
    "Resize comment",
    "Change comment properties",
    "Edit text",
    "Move image",
    "Rotate image",
    "Flip image",
    "Replace image",
    "Delete image",
    "Move object",
    "Move objects",
    "Add text",
    "Add image",
    "Edit content",
    "Delete content",
    "Add stamp",
    "Add signature",
    "Add redaction mark",
    "Add file attachment",
};

constexpr std::array<std::string_view, 9> kFieldLabels = {
    "Fill in {name}",          "Clear form",      "Add field",    "Change field properties",
    "Set the image of {name}", "Duplicate field", "Delete field", "Edit script of {name}",
    "Run JavaScript",
};

}  // namespace

RefreshScope refresh_scope(std::string_view label) {
    if (std::find(kOnePageLabels.begin(), kOnePageLabels.end(), label) != kOnePageLabels.end())
        return RefreshScope::OnePage;
    // Every new comment is labelled "Add <kind>"; the page-wide additions are not.
    if (label.starts_with("Add ") && label != "Add field" && label != "Add bookmark" &&
        label != "Add measurement") {
        return RefreshScope::OnePage;
    }
    if (std::find(kFieldLabels.begin(), kFieldLabels.end(), label) != kFieldLabels.end())
        return RefreshScope::Fields;
    return RefreshScope::Reload;
}

std::optional<std::uint64_t> edited_page(const DocumentEdit& edit) {
    if (edit.pages.empty()) return std::nullopt;
    return edit.pages.front();
}

std::optional<std::vector<std::uint64_t>> selection_after_edit(const DocumentEdit& edit,
                                                               std::uint64_t count) {
    switch (edit.kind) {
        case EditKind::DeletePages:
            return std::vector<std::uint64_t>{};
        case EditKind::InsertBlankPage: {
            if (count == 0) return std::vector<std::uint64_t>{};
            return std::vector<std::uint64_t>{std::min(edit.target, count - 1)};
        }
        case EditKind::MovePages: {
            const std::set<std::uint64_t> distinct(edit.pages.begin(), edit.pages.end());
            const std::uint64_t n = distinct.size();
            if (n == 0 || n > count) return std::vector<std::uint64_t>{};
            const std::uint64_t start = std::min(edit.target, count - n);
            std::vector<std::uint64_t> out;
            for (std::uint64_t i = 0; i < n; ++i) out.push_back(start + i);
            return out;
        }
        default:
            return std::nullopt;
    }
}

FieldRefresh field_refresh(const std::vector<FieldState>& before,
                           const std::vector<FieldState>& after) {
    FieldRefresh out;
    auto find = [](const std::vector<FieldState>& list,
                   const std::string& name) -> const FieldState* {
        for (const auto& f : list) {
            if (f.name == name) return &f;
        }
        return nullptr;
    };
    auto add_pages = [&](const FieldState& f) {
        for (const auto& p : f.widget_pages) {
            if (p) out.pages.insert(*p);
        }
    };
    for (const auto& field : after) {
        const FieldState* old = find(before, field.name);
        if (old == nullptr) {
            for (const auto& p : field.widget_pages) {
                if (!p) continue;
                out.pages.insert(*p);
                out.changed.emplace_back(field.name, *p);
            }
            continue;
        }
        if (*old == field) continue;
        add_pages(field);
        add_pages(*old);
        if (old->values != field.values) {
            for (const auto& p : field.widget_pages) {
                if (p) out.changed.emplace_back(field.name, *p);
            }
        }
    }
    for (const auto& old : before) {
        if (find(after, old.name) == nullptr) add_pages(old);
    }
    return out;
}

std::string code_point_text(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

std::string_view move_failure_sentence(std::string_view e) {
    if (e == "text used as a clipping path cannot be moved in a group") {
        return "Text used as a clipping path cannot be moved with this selection.";
    }
    if (e == "vertical text cannot be moved in a group")
        return "Vertical text cannot be moved with this selection.";
    return "These objects could not be moved. Select them again and try a smaller move.";
}

}  // namespace desktop_ui
