#include "desktop-ui/panels/tool_catalogue_model.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/doc_view.h"

namespace desktop_ui {

namespace {

using S = ToolStatus;

constexpr std::array<ToolSpec, 23> kTools = {{
    {S::Available, "", "export", "Export a PDF", "file-output", "", 0x3a6fe8, {}},
    {S::Available, "", "fill_sign", "Fill & Sign", "pen-line", "", 0x8e4ee6, {}},
    {S::Planned,
     "M7",
     "edit",
     "Edit a PDF",
     "file-pen-line",
     "",
     0xd63b8f,
     {"Rotate pages", "Insert pages", "Delete pages"}},
    {S::Available, "", "create", "Create a PDF", "file-plus-2", "", 0xe03e3e, {}},
    {S::Available, "", "combine", "Combine files", "files", "", 0x3a6fe8, {}},
    {S::Available,
     "",
     "organize",
     "Organize pages",
     "layout-grid",
     "",
     0x2d9d5b,
     {"Page grid", "Rotate", "Delete"}},
    {S::Available,
     "",
     "comment",
     "Add comments",
     "message-square-text",
     "",
     0xe88a1a,
     {"Sticky note", "Highlight text", "Underline"}},
    {S::Available, "", "scan", "Scan & OCR", "scan-text", "", 0x2d9d5b, {}},
    {S::Planned,
     "M8",
     "protect",
     "Protect a PDF",
     "shield-check",
     "",
     0x3a6fe8,
     {"Protect with password", "Remove hidden information", ""}},
    {S::Available, "", "redact", "Redact a PDF", "rectangle-horizontal", "", 0xe03e3e, {}},
    {S::Available, "", "compress", "Compress a PDF", "file-down", "", 0xe03e3e, {}},
    {S::Available,
     "",
     "form",
     "Prepare a form",
     "text-cursor-input",
     "",
     0x8e4ee6,
     {"Field list", "Detect form fields", "Clear form"}},
    {S::Available, "", "stamp", "Add a stamp", "stamp", "", 0x8e4ee6, {}},
    {S::Available, "", "certificate", "Use a certificate", "badge-check", "", 0x149ca8, {}},
    {S::Planned, "M11", "print_production", "Use print production", "printer", "", 0x8e4ee6, {}},
    {S::Available, "", "measure", "Measure objects", "ruler", "", 0xd63b8f, {}},
    {S::Available, "", "compare", "Compare files", "git-compare", "", 0xd63b8f, {}},
    {S::Available, "", "actions", "Use guided actions", "list-checks", "", 0x8e4ee6, {}},
    {S::Available,
     "",
     "accessibility",
     "Prepare for accessibility",
     "accessibility",
     "",
     0x8e4ee6,
     {}},
    {S::Available, "", "standards", "Apply PDF standards", "file-check", "", 0xe03e3e, {}},
    {S::Planned, "M12", "search_index", "Add search index", "file-search", "", 0x2d9d5b, {}},
    {S::Planned, "M6", "javascript", "Use JavaScript", "braces", "", 0x3a6fe8, {}},
    {S::Optional, "", "ai", "AI assistant", "sparkles", "Optional", 0xd63b8f, {}},
}};

}  // namespace

std::span<const ToolSpec> tool_catalogue_list() {
    return kTools;
}

const ToolSpec* tool_catalogue(std::string_view id) {
    for (const auto& tool : kTools) {
        if (tool.id == id) return &tool;
    }
    return nullptr;
}

std::span<const ToolSpec> all_tools_rows(bool expanded) {
    return expanded ? std::span<const ToolSpec>(kTools)
                    : std::span<const ToolSpec>(kTools).first(kShortToolList);
}

std::string all_tools_link(bool expanded) {
    return std::string(tr(expanded ? "View less" : "View more"));
}

std::string planned_label(const ToolSpec& tool) {
    return std::string(tr("Planned")) + " \u00B7 " + std::string(tool.milestone);
}

std::string tool_row_hover_text(const ToolSpec& tool, bool label_cut) {
    std::string text;
    switch (tool.status) {
        case ToolStatus::Available:
            text = std::string(tr("Available"));
            break;
        case ToolStatus::Planned:
            text = std::string(tr("Planned for milestone")) + " " + std::string(tool.milestone) +
                   " \u2014 " + std::string(tr("open to see what it will include"));
            break;
        case ToolStatus::Optional:
            text = std::string(tr("Optional: needs an AI provider you configure"));
            break;
    }
    if (label_cut) text = std::string(tr(tool.label)) + " \u2014 " + text;
    return text;
}

std::vector<search::SearchTool> search_tools() {
    std::vector<search::SearchTool> tools;
    for (const auto& tool : kTools)
        tools.push_back({std::string(tool.id), std::string(tool.label)});
    return tools;
}

std::string tool_card_entries(const ToolSpec& tool) {
    std::string out;
    for (std::string_view entry : tool.preview) {
        if (entry.empty()) continue;
        if (!out.empty()) out += " \u00B7 ";
        out += tr(entry);
    }
    return out;
}

void open_catalogue_tool(AppState& state, std::string_view id) {
    state.left_panel = LeftPanelView::of_tool(std::string(id));
    // The docking layout shows the tools panel when this is set.
    state.settings.docking_left_open = true;
    if (DocView* view = active_view(state)) view->organize = id == "organize";
}

const ToolSpec* chosen_catalogue_tool(AppState& state) {
    if (!state.left_panel.tool) return nullptr;
    const ToolSpec* tool = tool_catalogue(*state.left_panel.tool);
    if (!tool) state.left_panel = LeftPanelView::all_tools();
    return tool;
}

}  // namespace desktop_ui
