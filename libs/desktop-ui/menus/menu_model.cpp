#include "desktop-ui/menus/menu_model.h"

#include <algorithm>

#include "desktop-ui/bidi.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::menus {
namespace {

constexpr MenuNode kSub1[] = {
    {MenuNode::Kind::Command, "create.blank", 0, {}},
    {MenuNode::Kind::Command, "create.file", 0, {}},
    {MenuNode::Kind::Command, "create.multiple", 0, {}},
    {MenuNode::Kind::Command, "create.multiple_separate", 0, {}},
    {MenuNode::Kind::Command, "create.images", 0, {}},
    {MenuNode::Kind::Command, "create.clipboard", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "page.combine", 0, {}},
};

constexpr MenuNode kSub2[] = {
    {MenuNode::Kind::Command, "export.docx", 0, {}},
    {MenuNode::Kind::Command, "export.pptx", 0, {}},
    {MenuNode::Kind::Command, "export.html", 0, {}},
    {MenuNode::Kind::Command, "export.rtf", 0, {}},
    {MenuNode::Kind::Command, "export.text", 0, {}},
    {MenuNode::Kind::Command, "export.markdown", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "export.image", 0, {}},
    {MenuNode::Kind::Command, "export.all_images", 0, {}},
};

constexpr MenuNode kSub3[] = {
    {MenuNode::Kind::Command, "optimize.reduce", 0, {}},
    {MenuNode::Kind::Command, "optimize.compress_print", 0, {}},
    {MenuNode::Kind::Command, "optimize.compress_digital", 0, {}},
    {MenuNode::Kind::Command, "optimize.lineart", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "optimize.advanced", 0, {}},
};

constexpr MenuNode kSub4[] = {
    {MenuNode::Kind::Command, "protect.password", 0, {}},
    {MenuNode::Kind::Command, "protect.remove", 0, {}},
    {MenuNode::Kind::Command, "protect.unlock", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "protect.properties", 0, {}},
};

constexpr MenuNode kFile[] = {
    {MenuNode::Kind::Command, "file.open", 0, {}},
    {MenuNode::Kind::Command, "file.open_recent", 0, {}},
    {MenuNode::Kind::Command, "file.pin_folder", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Submenu, "Create a PDF", 0, kSub1},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "file.save", 0, {}},
    {MenuNode::Kind::Command, "file.save_as", 0, {}},
    {MenuNode::Kind::Command, "file.revert", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "file.close", 0, {}},
    {MenuNode::Kind::Command, "file.close_all", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Submenu, "Export to", 0, kSub2},
    {MenuNode::Kind::Submenu, "Optimize", 0, kSub3},
    {MenuNode::Kind::Submenu, "Security", 0, kSub4},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "file.properties", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "print.dialog", 0, {}},
};

constexpr MenuNode kSub5[] = {
    {MenuNode::Kind::Command, "edit.edit_text", 0, {}},
    {MenuNode::Kind::Command, "edit.text", 0, {}},
    {MenuNode::Kind::Command, "edit.image", 0, {}},
};

constexpr MenuNode kEdit[] = {
    {MenuNode::Kind::Command, "edit.undo", 0, {}},
    {MenuNode::Kind::Command, "edit.redo", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "edit.find", 0, {}},
    {MenuNode::Kind::Command, "edit.advanced_search", 0, {}},
    {MenuNode::Kind::Command, "view.palette", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "edit.column_select", 0, {}},
    {MenuNode::Kind::Command, "edit.snapshot", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Submenu, "Edit a PDF", 0, kSub5},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "app.preferences", 0, {}},
};

constexpr MenuNode kSub6[] = {
    {MenuNode::Kind::View, "", 11, {}},
    {MenuNode::Kind::View, "", 12, {}},
    {MenuNode::Kind::View, "", 13, {}},
    {MenuNode::Kind::View, "", 14, {}},
    {MenuNode::Kind::Command, "view.fit_visible", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::View, "", 15, {}},
    {MenuNode::Kind::View, "", 16, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "view.marquee_zoom", 0, {}},
    {MenuNode::Kind::Command, "view.fit_width_scrolling", 0, {}},
    {MenuNode::Kind::Command, "view.fit_one_page", 0, {}},
};

constexpr MenuNode kSub7[] = {
    {MenuNode::Kind::View, "", 17, {}},
    {MenuNode::Kind::View, "", 18, {}},
};

constexpr MenuNode kSub8[] = {
    {MenuNode::Kind::Command, "view.focus_page_input", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::View, "", 19, {}},
    {MenuNode::Kind::View, "", 20, {}},
};

constexpr MenuNode kSub9[] = {
    {MenuNode::Kind::Command, "view.layout.single", 0, {}},
    {MenuNode::Kind::Command, "view.layout.two_up", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "view.continuous", 0, {}},
    {MenuNode::Kind::Command, "view.layout.cover", 0, {}},
};

constexpr MenuNode kSub10[] = {
    {MenuNode::Kind::View, "", 0, {}},  {MenuNode::Kind::View, "", 1, {}},
    {MenuNode::Kind::View, "", 2, {}},  {MenuNode::Kind::View, "", 3, {}},
    {MenuNode::Kind::View, "", 4, {}},  {MenuNode::Kind::View, "", 5, {}},
    {MenuNode::Kind::View, "", 6, {}},  {MenuNode::Kind::View, "", 7, {}},
    {MenuNode::Kind::View, "", 8, {}},  {MenuNode::Kind::View, "", 9, {}},
    {MenuNode::Kind::View, "", 10, {}},
};

constexpr MenuNode kSub11[] = {
    {MenuNode::Kind::Command, "view.theme.system", 0, {}},
    {MenuNode::Kind::Command, "view.theme.light", 0, {}},
    {MenuNode::Kind::Command, "view.theme.dark", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::View, "", 22, {}},
};

constexpr MenuNode kView[] = {
    {MenuNode::Kind::Submenu, "Zoom", 0, kSub6},
    {MenuNode::Kind::Submenu, "Rotate view", 0, kSub7},
    {MenuNode::Kind::Submenu, "Page navigation", 0, kSub8},
    {MenuNode::Kind::Submenu, "Page display", 0, kSub9},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "view.read_mode", 0, {}},
    {MenuNode::Kind::Command, "view.full_screen", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Submenu, "Side panels", 0, kSub10},
    {MenuNode::Kind::Command, "ui.dock.reset", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Submenu, "Display theme", 0, kSub11},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "view.next_tab", 0, {}},
    {MenuNode::Kind::Command, "view.previous_tab", 0, {}},
};

constexpr MenuNode kSub12[] = {
    {MenuNode::Kind::Command, "edit.header_footer", 0, {}},
    {MenuNode::Kind::Command, "edit.header_footer.update", 0, {}},
    {MenuNode::Kind::Command, "edit.header_footer.remove", 0, {}},
};

constexpr MenuNode kSub13[] = {
    {MenuNode::Kind::Command, "edit.watermark", 0, {}},
    {MenuNode::Kind::Command, "edit.watermark.update", 0, {}},
    {MenuNode::Kind::Command, "edit.watermark.remove", 0, {}},
};

constexpr MenuNode kSub14[] = {
    {MenuNode::Kind::Command, "edit.background", 0, {}},
    {MenuNode::Kind::Command, "edit.background.update", 0, {}},
    {MenuNode::Kind::Command, "edit.background.remove", 0, {}},
};

constexpr MenuNode kDocument[] = {
    {MenuNode::Kind::Command, "page.organize", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "page.insert_blank", 0, {}},
    {MenuNode::Kind::Command, "page.insert", 0, {}},
    {MenuNode::Kind::Command, "page.replace", 0, {}},
    {MenuNode::Kind::Command, "page.extract", 0, {}},
    {MenuNode::Kind::Command, "page.split", 0, {}},
    {MenuNode::Kind::Command, "page.delete", 0, {}},
    {MenuNode::Kind::Command, "page.duplicate", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "page.cut", 0, {}},
    {MenuNode::Kind::Command, "page.copy", 0, {}},
    {MenuNode::Kind::Command, "page.paste", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "page.rotate", 0, {}},
    {MenuNode::Kind::Command, "page.rotate_ccw", 0, {}},
    {MenuNode::Kind::Command, "page.rotate_dialog", 0, {}},
    {MenuNode::Kind::Command, "page.crop", 0, {}},
    {MenuNode::Kind::Command, "page.boxes", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "page.number", 0, {}},
    {MenuNode::Kind::Command, "edit.bates", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Submenu, "Header and footer", 0, kSub12},
    {MenuNode::Kind::Submenu, "Watermark", 0, kSub13},
    {MenuNode::Kind::Submenu, "Background", 0, kSub14},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "bookmark.add", 0, {}},
    {MenuNode::Kind::Command, "bookmark.from_structure", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "edit.link", 0, {}},
    {MenuNode::Kind::Command, "edit.links_from_urls", 0, {}},
    {MenuNode::Kind::Command, "edit.remove_links", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "doc.compare", 0, {}},
};

constexpr MenuNode kSub15[] = {
    {MenuNode::Kind::Command, "comment.highlight", 0, {}},
    {MenuNode::Kind::Command, "comment.underline", 0, {}},
    {MenuNode::Kind::Command, "comment.strikeout", 0, {}},
    {MenuNode::Kind::Command, "comment.squiggly", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "comment.caret", 0, {}},
    {MenuNode::Kind::Command, "comment.replace", 0, {}},
};

constexpr MenuNode kSub16[] = {
    {MenuNode::Kind::Command, "comment.ink", 0, {}},
    {MenuNode::Kind::Command, "comment.line", 0, {}},
    {MenuNode::Kind::Command, "comment.arrow", 0, {}},
    {MenuNode::Kind::Command, "comment.square", 0, {}},
    {MenuNode::Kind::Command, "comment.circle", 0, {}},
    {MenuNode::Kind::Command, "comment.polygon", 0, {}},
    {MenuNode::Kind::Command, "comment.polyline", 0, {}},
    {MenuNode::Kind::Command, "comment.cloud", 0, {}},
    {MenuNode::Kind::Command, "comment.callout", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "comment.eraser", 0, {}},
};

constexpr MenuNode kComments[] = {
    {MenuNode::Kind::Command, "comment.note", 0, {}},
    {MenuNode::Kind::Command, "comment.freetext", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Submenu, "Markup", 0, kSub15},
    {MenuNode::Kind::Submenu, "Drawing", 0, kSub16},
    {MenuNode::Kind::Command, "comment.stamp", 0, {}},
    {MenuNode::Kind::Command, "comment.attach", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "comment.list", 0, {}},
    {MenuNode::Kind::Command, "comment.hide_all", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "comment.import", 0, {}},
    {MenuNode::Kind::Command, "comment.export", 0, {}},
    {MenuNode::Kind::Command, "comment.summarize", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "comment.flatten", 0, {}},
};

constexpr MenuNode kSub17[] = {
    {MenuNode::Kind::Command, "form.add.text", 0, {}},
    {MenuNode::Kind::Command, "form.add.checkbox", 0, {}},
    {MenuNode::Kind::Command, "form.add.radio", 0, {}},
    {MenuNode::Kind::Command, "form.add.combo", 0, {}},
    {MenuNode::Kind::Command, "form.add.list", 0, {}},
    {MenuNode::Kind::Command, "form.add.button", 0, {}},
    {MenuNode::Kind::Command, "form.add.image", 0, {}},
    {MenuNode::Kind::Command, "form.add.date", 0, {}},
    {MenuNode::Kind::Command, "form.add.signature", 0, {}},
};

constexpr MenuNode kSub18[] = {
    {MenuNode::Kind::Command, "form.tab_order.row", 0, {}},
    {MenuNode::Kind::Command, "form.tab_order.column", 0, {}},
    {MenuNode::Kind::Command, "form.tab_order.structure", 0, {}},
};

constexpr MenuNode kForms[] = {
    {MenuNode::Kind::Command, "form.prepare", 0, {}},
    {MenuNode::Kind::Command, "form.detect", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Submenu, "Add form components", 0, kSub17},
    {MenuNode::Kind::Command, "form.field.properties", 0, {}},
    {MenuNode::Kind::Submenu, "Tab order", 0, kSub18},
    {MenuNode::Kind::Command, "form.fields", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "form.import_data", 0, {}},
    {MenuNode::Kind::Command, "form.export_data", 0, {}},
    {MenuNode::Kind::Command, "form.merge_data", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "form.clear", 0, {}},
    {MenuNode::Kind::Command, "form.flatten", 0, {}},
};

constexpr MenuNode kSub19[] = {
    {MenuNode::Kind::Command, "sign.fill.text", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.check", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.cross", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.dot", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.line", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.date", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.signature", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.initials", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.signature.change", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.signature.remove", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.initials.change", 0, {}},
    {MenuNode::Kind::Command, "sign.fill.initials.remove", 0, {}},
};

constexpr MenuNode kSub20[] = {
    {MenuNode::Kind::Command, "sign.digital", 0, {}},
    {MenuNode::Kind::Command, "sign.certify", 0, {}},
    {MenuNode::Kind::Command, "sign.certify_invisible", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "sign.validate", 0, {}},
    {MenuNode::Kind::Command, "sign.panel", 0, {}},
};

constexpr MenuNode kSub21[] = {
    {MenuNode::Kind::Command, "redact.mark", 0, {}},
    {MenuNode::Kind::Command, "redact.search", 0, {}},
    {MenuNode::Kind::Command, "redact.pages", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "redact.apply", 0, {}},
    {MenuNode::Kind::Command, "redact.clear", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "redact.properties", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "redact.sanitize", 0, {}},
    {MenuNode::Kind::Command, "protect.remove_hidden", 0, {}},
};

constexpr MenuNode kSub22[] = {
    {MenuNode::Kind::Command, "ocr.recognize", 0, {}},
    {MenuNode::Kind::Command, "ocr.recognize_batch", 0, {}},
    {MenuNode::Kind::Command, "ocr.enhance_camera", 0, {}},
};

constexpr MenuNode kSub23[] = {
    {MenuNode::Kind::Command, "measure.distance", 0, {}},
    {MenuNode::Kind::Command, "measure.perimeter", 0, {}},
    {MenuNode::Kind::Command, "measure.area", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "measure.scale", 0, {}},
    {MenuNode::Kind::Command, "measure.snap", 0, {}},
    {MenuNode::Kind::Command, "measure.info", 0, {}},
    {MenuNode::Kind::Command, "measure.export", 0, {}},
};

constexpr MenuNode kSub24[] = {
    {MenuNode::Kind::Command, "a11y.check", 0, {}},
    {MenuNode::Kind::Command, "a11y.report", 0, {}},
    {MenuNode::Kind::Command, "a11y.autotag", 0, {}},
    {MenuNode::Kind::Command, "a11y.reading_options", 0, {}},
    {MenuNode::Kind::Command, "a11y.alt_text", 0, {}},
    {MenuNode::Kind::Command, "a11y.tags", 0, {}},
};

constexpr MenuNode kSub25[] = {
    {MenuNode::Kind::Command, "actions.wizard", 0, {}},
    {MenuNode::Kind::Command, "actions.distribution", 0, {}},
    {MenuNode::Kind::Command, "actions.optimize_scans", 0, {}},
};

constexpr MenuNode kSub26[] = {
    {MenuNode::Kind::Command, "tools.document_js", 0, {}},
    {MenuNode::Kind::Command, "tools.js_console", 0, {}},
};

constexpr MenuNode kTools[] = {
    {MenuNode::Kind::Submenu, "Fill & Sign", 0, kSub19},
    {MenuNode::Kind::Submenu, "Use a certificate", 0, kSub20},
    {MenuNode::Kind::Submenu, "Redact a PDF", 0, kSub21},
    {MenuNode::Kind::Submenu, "Scan & OCR", 0, kSub22},
    {MenuNode::Kind::Submenu, "Measure objects", 0, kSub23},
    {MenuNode::Kind::Submenu, "Prepare for accessibility", 0, kSub24},
    {MenuNode::Kind::Submenu, "Use guided actions", 0, kSub25},
    {MenuNode::Kind::Command, "standards.pdfa", 0, {}},
    {MenuNode::Kind::Submenu, "Use JavaScript", 0, kSub26},
};

constexpr MenuNode kHelp[] = {
    {MenuNode::Kind::Command, "help.shortcuts", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "help.app_page", 0, {}},
    {MenuNode::Kind::Command, "help.website", 0, {}},
    {MenuNode::Kind::Command, "help.discord", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::Command, "help.check_updates", 0, {}},
    {MenuNode::Kind::Separator, "", 0, {}},
    {MenuNode::Kind::View, "", 23, {}},
    {MenuNode::Kind::Command, "help.about", 0, {}},
};

}  // namespace

const std::array<TopMenu, 8>& top_menus() {
    static constexpr std::array<TopMenu, 8> kMenus = {{
        {"File", kFile},
        {"Edit", kEdit},
        {"View", kView},
        {"Document", kDocument},
        {"Comments", kComments},
        {"Forms", kForms},
        {"Tools", kTools},
        {"Help", kHelp},
    }};
    return kMenus;
}

}  // namespace desktop_ui::menus

namespace desktop_ui::menus {
namespace {

struct ViewActionInfo {
    ViewNumber action;
    std::string_view label;
    std::string_view key;  // empty: no shortcut
    bool shift;
};

constexpr ViewActionInfo kViewActions[] = {
    {11, "Actual size", "1", false},
    {12, "Zoom to page level", "0", false},
    {13, "Fit to width", "2", false},
    {14, "Fit to height", "", false},
    {15, "Zoom in", "+", false},
    {16, "Zoom out", "\u2212", false},
    {17, "Rotate view clockwise", "+", true},
    {18, "Rotate view counterclockwise", "\u2212", true},
    {19, "Previous view", "[", false},
    {20, "Next view", "]", false},
    {22, "Appearance settings\u2026", "", false},
    {23, "Open-source licences", "", false},
};

constexpr std::string_view kSidePanelLabels[11] = {
    "Comments", "Bookmarks",   "Pages",      "Fields",
    "Layers",   "Attachments", "Signatures", "Accessibility Checker",
    "Tags",     "Search",      "Compare"};

const ViewActionInfo* view_info(ViewNumber action) {
    for (const auto& info : kViewActions) {
        if (info.action == action) return &info;
    }
    return nullptr;
}

CheckState check_for(const MenuFacts& f, std::string_view id) {
    auto mark = [](bool on) { return on ? CheckState::Checked : CheckState::Unchecked; };
    auto panel = [&](std::uint8_t kind) { return mark(f.side_panel == kind); };
    if (id == "comment.list") return panel(0);
    if (id == "form.fields") return panel(3);
    if (id == "sign.panel") return panel(6);
    if (id == "a11y.tags") return panel(8);
    if (id == "view.theme.system") return mark(f.theme == 0);
    if (id == "view.theme.light") return mark(f.theme == 1);
    if (id == "view.theme.dark") return mark(f.theme == 2);
    if (!f.document_active) return CheckState::None;
    if (id == "view.layout.single") return mark(!f.two_up);
    if (id == "view.layout.two_up") return mark(f.two_up);
    if (id == "view.continuous") return mark(f.continuous);
    if (id == "view.layout.cover") return mark(f.cover_apart);
    return CheckState::None;
}

void collect_ids(std::span<const MenuNode> nodes, std::vector<std::string_view>& out) {
    for (const auto& node : nodes) {
        if (node.kind == MenuNode::Kind::Command) out.push_back(node.text);
        if (node.kind == MenuNode::Kind::Submenu) collect_ids(node.children, out);
    }
}

}  // namespace

std::string_view view_action_label(ViewNumber action) {
    if (action < 11) return kSidePanelLabels[action];
    const auto* info = view_info(action);
    return info != nullptr ? info->label : std::string_view();
}

std::optional<ShortcutKeys> view_action_shortcut(ViewNumber action) {
    const auto* info = view_info(action);
    if (info == nullptr || info->key.empty()) return std::nullopt;
    return ShortcutKeys{info->key, true, info->shift, false};
}

std::optional<desktop_ui::ViewAction> app_view_action(ViewNumber number) {
    using K = desktop_ui::ViewActionKind;
    if (number <= 10) {
        return desktop_ui::ViewAction{K::Panel, static_cast<desktop_ui::SidePanel>(number)};
    }
    static constexpr K kKinds[] = {K::ActualSize, K::PageLevel, K::FitWidth, K::FitHeight,
                                   K::ZoomIn,     K::ZoomOut,   K::RotateCw, K::RotateCcw,
                                   K::PrevView,   K::NextView};
    if (number >= 11 && number <= 20) return desktop_ui::ViewAction{kKinds[number - 11], {}};
    if (number == kAppearanceSettings) return desktop_ui::ViewAction{K::Appearance, {}};
    if (number == kOpenSourceLicences) return desktop_ui::ViewAction{K::Licences, {}};
    return std::nullopt;
}

std::string menu_action_text(const MenuAction& action) {
    struct Visitor {
        std::string operator()(const CommandAction& a) const { return a.id; }
        std::string operator()(const ViewMenuAction& a) const {
            const auto app = app_view_action(a.action);
            return app ? desktop_ui::view_action_menu_id(*app)
                       : "kv.menu.hand." + std::to_string(a.action);
        }
        std::string operator()(const OpenRecentAction& a) const {
            return "kv.menu.recent:" + a.path;
        }
        std::string operator()(const ClearRecentAction&) const { return "file.clear_recent"; }
    };
    return std::visit(Visitor{}, action);
}

bool is_separator(const MenuEntry& e) {
    return std::holds_alternative<MenuSeparator>(e.value);
}
const MenuItem* as_item(const MenuEntry& e) {
    return std::get_if<MenuItem>(&e.value);
}
const MenuSubmenu* as_submenu(const MenuEntry& e) {
    return std::get_if<MenuSubmenu>(&e.value);
}
bool is_enabled_entry(const MenuEntry& e) {
    if (const auto* item = as_item(e)) return item->enabled;
    if (const auto* sub = as_submenu(e)) return sub->enabled;
    return false;
}

std::optional<MenuEntry> menu_item_for_command(const MenuContext& ctx, std::string_view id) {
    if (!ctx.command) return std::nullopt;
    const auto info = ctx.command(id);
    if (!info) return std::nullopt;
    const auto& tr = *ctx.tr;
    std::string label = tr.tr_id(id, info->english_label);
    if (id == "file.open_recent") {
        if (ctx.facts.recent.empty()) {
            return MenuEntry{MenuItem{std::move(label), std::nullopt, std::nullopt,
                                      CommandAction{std::string(id)}, false, CheckState::None}};
        }
        MenuSubmenu sub{std::move(label), {}, true};
        for (const auto& file : ctx.facts.recent) {
            sub.children.push_back(MenuEntry{
                MenuItem{reorder_if_rtl(file.name), std::nullopt, reorder_if_rtl(file.path),
                         OpenRecentAction{file.path}, true, CheckState::None}});
        }
        sub.children.push_back(MenuEntry{MenuSeparator{}});
        sub.children.push_back(
            MenuEntry{MenuItem{std::string(tr.tr("Clear Recent Files")), std::nullopt, std::nullopt,
                               ClearRecentAction{}, true, CheckState::None}});
        return MenuEntry{std::move(sub)};
    }
    std::optional<std::string> shortcut;
    if (info->shortcut) shortcut = shortcut_label(tr, *info->shortcut, ctx.facts.shortcut_style);
    return MenuEntry{MenuItem{std::move(label), std::move(shortcut), std::nullopt,
                              CommandAction{std::string(id)}, info->enabled,
                              check_for(ctx.facts, id)}};
}

std::vector<MenuEntry> build_menu_items(const MenuContext& ctx, std::span<const MenuNode> table) {
    const auto& tr = *ctx.tr;
    const auto& f = ctx.facts;
    std::vector<MenuEntry> items;
    for (const auto& node : table) {
        switch (node.kind) {
            case MenuNode::Kind::Command:
                if (auto item = menu_item_for_command(ctx, node.text))
                    items.push_back(std::move(*item));
                break;
            case MenuNode::Kind::Separator:
                items.push_back(MenuEntry{MenuSeparator{}});
                break;
            case MenuNode::Kind::Submenu: {
                auto children = tidy_menu_separators(build_menu_items(ctx, node.children));
                const bool enabled =
                    std::any_of(children.begin(), children.end(), is_enabled_entry);
                items.push_back(MenuEntry{
                    MenuSubmenu{std::string(tr.tr(node.text)), std::move(children), enabled}});
                break;
            }
            case MenuNode::Kind::View: {
                const ViewNumber n = node.view;
                MenuItem item{std::string(tr.tr(view_action_label(n))),
                              std::nullopt,
                              std::nullopt,
                              ViewMenuAction{n},
                              true,
                              CheckState::None};
                if (n <= 10) {
                    item.check = f.side_panel == n ? CheckState::Checked : CheckState::Unchecked;
                } else if (n >= 11 && n <= 20) {
                    if (!f.document_active) break;
                    if (auto keys = view_action_shortcut(n)) {
                        item.shortcut = shortcut_label(tr, *keys, f.shortcut_style);
                    }
                    if (n == 19) item.enabled = f.back_history;
                    if (n == 20) item.enabled = f.forward_history;
                } else if (n != kAppearanceSettings && n != kOpenSourceLicences) {
                    break;
                }
                items.push_back(MenuEntry{std::move(item)});
                break;
            }
        }
    }
    return items;
}

std::vector<MenuEntry> tidy_menu_separators(std::vector<MenuEntry> items) {
    std::vector<MenuEntry> out;
    out.reserve(items.size());
    for (auto& item : items) {
        if (is_separator(item) && (out.empty() || is_separator(out.back()))) continue;
        out.push_back(std::move(item));
    }
    while (!out.empty() && is_separator(out.back())) out.pop_back();
    return out;
}

std::string_view top_menu_title(std::optional<std::string_view> menu_name) {
    if (!menu_name) return "Tools";
    for (std::string_view same :
         {"File", "Edit", "View", "Help", "Document", "Forms", "Comments"}) {
        if (*menu_name == same) return same;
    }
    if (*menu_name == "Pages") return "Document";
    return "Tools";
}

bool menu_node_contains(const MenuNode& node, std::string_view id) {
    switch (node.kind) {
        case MenuNode::Kind::Command:
            return node.text.size() == id.size() && node.text == id;
        case MenuNode::Kind::Submenu:
            for (const auto& child : node.children) {
                if (menu_node_contains(child, id)) return true;
            }
            return false;
        default:
            return false;
    }
}

std::optional<std::string_view> menu_title_for_command(
    std::string_view id,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& table) {
    for (const auto& menu : top_menus()) {
        for (const auto& node : menu.entries) {
            if (menu_node_contains(node, id)) return menu.title;
        }
    }
    if (id == "view.theme" || id == "file.clear_recent") return std::nullopt;
    for (const auto& [row_id, menu] : table) {
        if (row_id == id) {
            return top_menu_title(menu ? std::optional<std::string_view>(*menu) : std::nullopt);
        }
    }
    return std::nullopt;
}

std::vector<std::string_view> collect_menu_command_ids() {
    std::vector<std::string_view> ids;
    for (const auto& menu : top_menus()) collect_ids(menu.entries, ids);
    return ids;
}

std::vector<std::pair<std::string, std::optional<std::string>>> commands_outside_menus(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& table) {
    const auto listed = collect_menu_command_ids();
    std::vector<std::pair<std::string, std::optional<std::string>>> out;
    for (const auto& row : table) {
        if (row.first == "view.theme" || row.first == "file.clear_recent") continue;
        if (std::find(listed.begin(), listed.end(), row.first) == listed.end()) out.push_back(row);
    }
    return out;
}

std::vector<MenuEntry> menu_entries_for(const MenuContext& ctx, std::string_view title) {
    for (const auto& menu : top_menus()) {
        if (menu.title != title) continue;
        auto items = build_menu_items(ctx, menu.entries);
        bool first = true;
        for (const auto& [id, name] : commands_outside_menus(ctx.table)) {
            const auto maps_to =
                top_menu_title(name ? std::optional<std::string_view>(*name) : std::nullopt);
            if (maps_to != title) continue;
            auto item = menu_item_for_command(ctx, id);
            if (!item) continue;
            if (first) items.push_back(MenuEntry{MenuSeparator{}});
            first = false;
            items.push_back(std::move(*item));
        }
        return tidy_menu_separators(std::move(items));
    }
    return {};
}

std::vector<MenuEntry> more_menu_entries(const MenuContext& ctx, size_t first_hidden) {
    std::vector<MenuEntry> out;
    const auto& menus = top_menus();
    for (size_t j = first_hidden; j < menus.size(); ++j) {
        auto children = menu_entries_for(ctx, menus[j].title);
        const bool enabled = std::any_of(children.begin(), children.end(), is_enabled_entry);
        out.push_back(MenuEntry{
            MenuSubmenu{std::string(ctx.tr->tr(menus[j].title)), std::move(children), enabled}});
    }
    return out;
}

std::vector<MenuEntry> menu_command_entries(const MenuContext& ctx, std::string_view menu) {
    std::vector<MenuEntry> out;
    for (const auto& [id, name] : ctx.table) {
        if (!name || *name != menu) continue;
        if (auto item = menu_item_for_command(ctx, id)) out.push_back(std::move(*item));
    }
    return out;
}

}  // namespace desktop_ui::menus
