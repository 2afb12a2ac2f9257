#include "desktop-ui/panels/rail_model.h"

#include <array>

#include "desktop-ui/translate.h"

namespace desktop_ui {

namespace {

struct KindRow {
    SidePanel kind;
    std::string_view icon;
    std::string_view hover;
    std::string_view title;
    std::string_view name;
};

constexpr std::array<KindRow, 11> kKinds = {{
    {SidePanel::Comments, "message-square-text", "Comments", "Comments", "comments"},
    {SidePanel::Bookmarks, "bookmark", "Bookmarks", "Bookmarks", "bookmarks"},
    {SidePanel::Pages, "files", "Page thumbnails", "Pages", "pages"},
    {SidePanel::Fields, "text-cursor-input", "Form fields", "Fields", "fields"},
    {SidePanel::Layers, "layers", "Layers", "Layers", "layers"},
    {SidePanel::Attachments, "paperclip", "Attachments", "Attachments", "attachments"},
    {SidePanel::Signatures, "signature", "Signatures", "Signatures", "signatures"},
    {SidePanel::Accessibility, "accessibility", "Accessibility Checker", "Accessibility Checker",
     "accessibility"},
    {SidePanel::Tags, "tag", "Tags", "Tags", "tags"},
    {SidePanel::Search, "", "", "Search", "search"},
    {SidePanel::Compare, "", "", "Compare", "compare"},
}};

const KindRow& row_of(SidePanel kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace

std::vector<RailButtonSpec> rail_buttons(bool accessibility_result) {
    std::vector<RailButtonSpec> out;
    for (const auto& row : kKinds) {
        if (row.icon.empty()) continue;
        if (row.kind == SidePanel::Accessibility && !accessibility_result) continue;
        out.push_back({row.kind, row.icon, row.hover});
    }
    return out;
}

std::string_view panel_icon(SidePanel kind) {
    return row_of(kind).icon;
}
std::string_view panel_title(SidePanel kind) {
    return row_of(kind).title;
}
std::string_view side_panel_name(SidePanel kind) {
    return row_of(kind).name;
}

std::optional<std::uint64_t> panel_count(SidePanel kind, const PanelContent& content) {
    switch (kind) {
        case SidePanel::Comments:
            return content.top_level_comments;
        case SidePanel::Pages:
            return content.pages;
        case SidePanel::Fields:
            return content.fields;
        case SidePanel::Layers:
            return content.layers;
        case SidePanel::Attachments:
            return content.attachments;
        case SidePanel::Signatures:
            return content.signed_signatures;
        case SidePanel::Compare:
            return content.compare_differences;
        default:
            return std::nullopt;
    }
}

bool panel_has_content(SidePanel kind, const PanelContent& content) {
    switch (kind) {
        case SidePanel::Comments:
            return content.top_level_comments > 0;
        case SidePanel::Bookmarks:
            return content.bookmarks > 0;
        case SidePanel::Fields:
            return content.fields > 0;
        case SidePanel::Layers:
            return content.layers > 0;
        case SidePanel::Attachments:
            return content.attachments > 0;
        case SidePanel::Signatures:
            return content.signed_signatures > 0;
        default:
            return false;
    }
}

bool rail_panel_open(const WorkspaceModeState& state, SidePanel kind, bool inspector_visible) {
    if (state.side_panel != kind) return false;
    return state.workspace_mode == WorkspaceMode::Read || inspector_visible;
}

void rail_click(WorkspaceModeState& state, SidePanel kind, bool inspector_visible) {
    if (rail_panel_open(state, kind, inspector_visible)) {
        select_side_panel(state, std::nullopt);
    } else {
        select_side_panel(state, kind);
    }
}

void close_side_panel(WorkspaceModeState& state) {
    select_side_panel(state, std::nullopt);
}

void open_panel_for_new_document(WorkspaceModeState& state, const PanelContent& content,
                                 PageModeRequest page_mode) {
    std::optional<SidePanel> requested;
    switch (page_mode) {
        case PageModeRequest::UseOutlines:
            requested = SidePanel::Bookmarks;
            break;
        case PageModeRequest::UseThumbs:
            requested = SidePanel::Pages;
            break;
        case PageModeRequest::UseOC:
            requested = SidePanel::Layers;
            break;
        case PageModeRequest::UseAttachments:
            requested = SidePanel::Attachments;
            break;
        default:
            break;
    }
    if (requested) {
        select_side_panel(state, requested);
        return;
    }
    if (state.workspace_mode == WorkspaceMode::Read || state.side_panel ||
        state.side_panel_dismissed) {
        return;
    }
    if (content.top_level_comments > 0) {
        select_side_panel(state, SidePanel::Comments);
    } else if (content.bookmarks > 0) {
        select_side_panel(state, SidePanel::Bookmarks);
    }
}

std::optional<std::string> pages_selected_note(std::size_t selected) {
    if (selected <= 1) return std::nullopt;
    const std::string n = std::to_string(selected);
    return fill_placeholders(tr("{n} pages selected"), {{"n", n}});
}

}  // namespace desktop_ui
