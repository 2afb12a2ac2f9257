#include "desktop-ui/app/list_helpers.h"

#include <cmath>

#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

constexpr std::string_view kEllipsis = "\u2026";

std::string without_trailing_ellipses(std::string_view text) {
    while (text.ends_with(kEllipsis)) text.remove_suffix(kEllipsis.size());
    return std::string(text);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> command_shortcut_rows(
    std::span<const CommandSpec> table, const Translator& tr) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : table) {
        if (!row.shortcut) continue;
        out.emplace_back(menus::shortcut_label(tr, *row.shortcut),
                         without_trailing_ellipses(tr.tr(row.label)));
    }
    return out;
}

std::vector<kv::engine::DocumentEdit> document_info_edits(
    const std::array<std::string, 4>& new_texts, const InfoLookup& current) {
    std::vector<kv::engine::DocumentEdit> out;
    for (std::size_t i = 0; i < kDocumentInfoKeys.size(); ++i) {
        const auto key = kDocumentInfoKeys[i];
        const std::string old_text = current ? current(key).value_or(std::string()) : std::string();
        if (trim_white_space(old_text) == trim_white_space(new_texts[i])) continue;
        kv::engine::DocumentEdit edit;
        edit.kind = kv::engine::EditKind::SetDocumentInfo;
        edit.key = std::string(key);
        edit.value = new_texts[i];
        out.push_back(std::move(edit));
    }
    return out;
}

std::vector<std::string> fields_in_name_list(std::span<const FieldWidgets> fields,
                                             std::span<const std::string> names) {
    std::vector<std::string> out;
    if (names.empty()) return out;
    for (const auto& field : fields) {
        const std::string_view full = field.full_name;
        for (const auto& name : names) {
            if (full == name ||
                (full.size() > name.size() && full.starts_with(name) && full[name.size()] == '.')) {
                out.push_back(field.full_name);
                break;
            }
        }
    }
    return out;
}

std::vector<std::tuple<std::string, std::string, std::string, bool>> ocr_language_choices(
    std::span<const OcrLanguageRecord> records, OcrQuality chosen, bool keep_other) {
    std::vector<std::tuple<std::string, std::string, std::string, bool>> out;
    for (const auto& r : records) {
        if (r.code == "osd") continue;
        const bool take = r.quality == OcrQuality::Other ? keep_other : r.quality == chosen;
        if (take) out.emplace_back(r.code, r.name, r.native_name, r.flag);
    }
    return out;
}

std::vector<std::tuple<std::string, std::string, std::string>> comment_replies(
    std::span<const ReplyRow> rows, const std::optional<std::string>& shown_name) {
    std::vector<std::tuple<std::string, std::string, std::string>> out;
    if (!shown_name) return out;
    for (const auto& row : rows) {
        if (!row.in_reply_to || *row.in_reply_to != *shown_name || !row.state) continue;
        out.emplace_back(*row.state, row.author.value_or(std::string()),
                         row.modified.value_or(std::string()));
    }
    return out;
}

std::vector<kv::engine::DocumentEdit> field_rect_edits(std::span<const PlacedWidgetRect> placed,
                                                       std::span<const FieldWidgets> fields) {
    std::vector<kv::engine::DocumentEdit> out;
    for (const auto& p : placed) {
        if (!p.field) continue;
        const FieldWidgets* field = nullptr;
        for (const auto& f : fields) {
            if (f.full_name == *p.field) {
                field = &f;
                break;
            }
        }
        if (field == nullptr || p.widget >= field->widget_rects.size()) continue;
        const auto& now = field->widget_rects[p.widget];
        bool moved = false;
        for (std::size_t i = 0; i < 4; ++i) {
            // A NaN difference compares false and so counts as no difference.
            if (std::abs(now[i] - p.rect[i]) > kWidgetRectTolerance) moved = true;
        }
        if (!moved) continue;
        kv::engine::DocumentEdit edit;
        edit.kind = kv::engine::EditKind::SetFieldProperties;
        edit.name = field->full_name;
        edit.target = p.widget;
        edit.rect = p.rect;
        out.push_back(std::move(edit));
    }
    return out;
}

}  // namespace desktop_ui
