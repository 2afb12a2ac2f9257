#include <algorithm>
#include <exception>
#include <set>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/canvas/tool_kind.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/comment_tools.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/commands/open_link.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "desktop-ui/dialogs/page_jobs.h"
#include "desktop-ui/panels/home_folders.h"
#include "desktop-ui/panels/toolbar_quick_tools.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/render_cache.h"

namespace desktop_ui {
namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

std::optional<DocumentFacts> active_facts(AppState& state) {
    if (const kv::engine::OpenDocument* doc = active_session_document(state)) return facts_of(*doc);
    return std::nullopt;
}

bool has_tab(const AppState& state) {
    return state.active_tab && *state.active_tab < state.tabs.size();
}

bool combine_current(const AppState& state) {
    return !has_tab(state) && state.combine_open && state.combine_showing;
}

bool restricted(const DocumentFacts& f) {
    return !f.read_only && f.encrypted &&
           (f.permissions & permission::kRestrictionMask) != permission::kRestrictionMask;
}

void select_tool(AppState& state, ToolKind kind, std::uint8_t sub_kind = 0) {
    state.quick_tool = static_cast<std::uint8_t>(kind);
    state.quick_tool_detail = sub_kind;
}

void open_tool_panel(AppState& state, std::string tool) {
    state.left_panel = LeftPanelView::of_tool(std::move(tool));
    state.left_panel_open = true;
}

void open_dialog(AppState& state, DialogKind kind, std::uint8_t detail = 0) {
    dialogs::open_dialog(state, kind, detail);
}

void scroll_request(view::DocView& v) {
    v.scroll_request = view::ScrollRequest{v.current_page, 0.0f};
}

// The refusal for a row whose condition does not hold.
std::string_view refusal(const CommandSpec& spec, AppState& state, std::string& name_out) {
    const bool tab = has_tab(state);
    switch (spec.availability.kind) {
        case Availability::CanUndo:
            return "Nothing to undo";
        case Availability::CanRedo:
            return "Nothing to redo";
        default:
            break;
    }
    if (!tab) return "Open a document first";
    switch (spec.availability.kind) {
        case Availability::Always:
        case Availability::DocumentOpen:
            return "Open a document first";
        case Availability::CanAssemble:
        case Availability::CanModify:
        case Availability::CanAnnotate:
            return "The document's security settings don't allow this change";
        case Availability::CanCopy:
            return "The document's security settings don't allow copying text and images";
        case Availability::HasFillableFields:
            return "This document has no form fields you can fill in";
        case Availability::HasComments:
            return "This document has no comments to flatten";
        case Availability::HasFormFields:
            return "This document has no form fields to flatten";
        case Availability::HasRedactionMarks:
            return "There are no redaction marks (mark text, areas or pages first)";
        case Availability::HasMark:
            return "This document has no {kind} to change";
        case Availability::Editable:
        case Availability::HasSecurity: {
            const kv::engine::OpenDocument* doc = active_session_document(state);
            if (doc != nullptr) {
                const DocumentFacts f = facts_of(*doc);
                if (f.read_only || restricted(f)) {
                    name_out = doc->name;
                    return "{name} is read-only";
                }
            }
            return "This document isn't password-protected";
        }
        case Availability::HasRestrictions:
            return "This document has no restrictions to lift";
        case Availability::TwoPageView:
            return "Switch to two-page view first to show the cover page";
        default:
            return "Open a document first";
    }
}

std::string_view mark_name(PageMarkKind kind) {
    switch (kind) {
        case PageMarkKind::HeaderFooter:
            return "header or footer";
        case PageMarkKind::Watermark:
            return "watermark";
        case PageMarkKind::Background:
            return "background";
    }
    return "";
}

std::vector<std::uint64_t> command_page_selection(AppState& state) {
    view::DocView* v = active_view(state);
    if (v == nullptr) return {};
    if (!v->selected_pages.empty()) return {v->selected_pages.begin(), v->selected_pages.end()};
    return {v->current_page};
}

DocumentEdit page_edit(EditKind kind, std::vector<std::uint64_t> pages) {
    DocumentEdit e;
    e.kind = kind;
    e.pages = std::move(pages);
    return e;
}

// Every row's step; false when this program has no step for the id.
bool perform(AppState& state, DocumentService& documents, const CommandSpec& spec,
             const std::vector<std::uint64_t>& pages) {
    const std::string_view id = spec.id;
    view::DocView* v = active_view(state);

    // Comment tools.
    if (const std::uint8_t kind = comment_tool_for_id(id); kind != kNoCommentTool) {
        state.last_comment_tools[comment_tool_group(kind)] = kind;
        select_tool(state, ToolKind::Comment, kind);
        if (!state.workspace.side_panel && !state.workspace.comments_dismissed) {
            select_side_panel(state.workspace, SidePanel::Comments);
        }
        return true;
    }
    if (id.starts_with("measure.")) {
        open_tool_panel(state, "measure");
        if (v != nullptr) {
            if (id == "measure.distance") select_tool(state, ToolKind::Measure, 0);
            if (id == "measure.perimeter") select_tool(state, ToolKind::Measure, 1);
            if (id == "measure.area") select_tool(state, ToolKind::Measure, 2);
        }
        return true;
    }

    // File and documents.
    if (id == "file.open_recent" || id == "file.clear_recent") {
        auto& recent = state.settings.recent;
        if (recent.empty()) {
            command_status(state, "No recent files");
            return true;
        }
        if (id == "file.clear_recent") {
            recent.clear();
            return true;
        }
        const std::string path = recent.front().path;  // opening may reorder the list
        for (std::size_t i = 0; i < state.tabs.size(); ++i) {
            const kv::engine::OpenDocument* doc = session_document(state, state.tabs[i].doc_id);
            if (doc != nullptr && doc->path == path) {
                state.active_tab = i;
                return true;
            }
        }
        if (!state.commands.open_path) return false;
        state.commands.open_path(state, path);
        return true;
    }
    if (id == "file.pin_folder") {
        PickerDialog dialog{
            PickerKind::Folder, std::string(tr("Pin folder to Home…")), {}, std::nullopt};
        start_app_picker(state, std::move(dialog), DocumentGuard{},
                         [](AppState& later, const std::vector<std::string>& paths) {
                             // The home page sees the new folder in the list and
                             // scans it on its next frame.
                             FolderScanState unused;
                             std::string status;
                             pin_folder(later.settings.pinned_folders, unused, paths.front(),
                                        status);
                             set_status_text(later, std::move(status));
                         });
        return true;
    }
    if (id == "file.open" || id == "create.file") {
        if (!state.commands.open_path) return false;
        PickerDialog dialog{PickerKind::OpenOne,
                            std::nullopt,
                            {{std::string(tr("PDF")), {"pdf"}},
                             {std::string(tr("Images and text (converted to PDF)")),
                              {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "j2k",
                               "jpx", "txt", "md"}}},
                            std::nullopt};
        start_app_picker(state, std::move(dialog), DocumentGuard{},
                         [](AppState& later, const std::vector<std::string>& paths) {
                             if (!paths.empty() && later.commands.open_path) {
                                 later.commands.open_path(later, paths.front());
                             }
                         });
        return true;
    }
    if (id == "file.save" || id == "file.save_as") {
        if (has_tab(state)) {
            auto host = app_document_host(state, documents);
            save_command(*host, *state.active_tab,
                         id == "file.save" ? SaveMode::Save : SaveMode::SaveAs);
        }
        return true;
    }
    if (id == "file.close") {
        if (has_tab(state)) {
            auto host = app_document_host(state, documents);
            close_command(*host, *state.active_tab);
        }
        return true;
    }
    if (id == "file.close_all") {
        auto host = app_document_host(state, documents);
        close_all_command(*host);
        return true;
    }
    if (id == "create.images") {
        // The chosen pictures go to the image dialog, which the modal layer
        // opens with them on its next frame.
        PickerDialog dialog{PickerKind::OpenMany,
                            std::nullopt,
                            {{std::string(tr("Images")),
                              {"png", "jpg", "jpeg", "tif", "tiff", "gif", "bmp", "jp2", "jpx"}}},
                            std::nullopt};
        start_app_picker(state, std::move(dialog), DocumentGuard{},
                         [](AppState& later, const std::vector<std::string>& paths) {
                             later.create_images_paths = paths;
                         });
        return true;
    }
    if (id == "file.revert") return open_dialog(state, DialogKind::Revert), true;
    if (id == "file.properties") return open_dialog(state, DialogKind::Properties, 0), true;
    if (id == "page.combine") {
        state.combine_open = true;
        state.combine_showing = true;
        state.active_tab.reset();
        return true;
    }

    // Edit and find.
    if (id == "edit.undo" || id == "edit.redo") {
        if (combine_current(state)) return false;  // the combine list keeps its own history
        undo_redo(state, documents, id == "edit.undo");
        return true;
    }
    if (id == "edit.find" || id == "edit.advanced_search") {
        if (v == nullptr) return true;
        if (!v->find_open) {
            v->find_open = true;
            v->find_query.clear();
            v->find_searched.clear();
            v->find_hits.clear();
            v->find_current.reset();
            v->find_case_sensitive = v->find_whole_words = v->find_match_diacritics = false;
        }
        v->find_focus_request = true;
        if (id == "edit.advanced_search") {
            v->find_in_search_panel = true;
            select_side_panel(state.workspace, SidePanel::Search);
        }
        return true;
    }
    if (id == "edit.text")
        return select_tool(state, ToolKind::AddText), open_tool_panel(state, "edit"), true;
    if (id == "edit.edit_text") {
        select_tool(state, ToolKind::EditContent);
        open_tool_panel(state, "edit");
        command_status(state, "Click text or an image to edit it");
        return true;
    }
    if (id == "edit.link") {
        select_tool(state, ToolKind::Link);
        command_status(state, "Drag a rectangle to create a link; double-click a link to edit it");
        return true;
    }
    if (id == "edit.snapshot") {
        select_tool(state, ToolKind::Snapshot);
        command_status(state, "Drag a rectangle around the area to copy");
        return true;
    }
    if (id == "edit.column_select") return select_tool(state, ToolKind::ColumnSelect), true;
    if (id == "edit.remove_links") return remove_all_links(state, documents), true;
    if (id == "edit.links_from_urls") return create_links_from_text(state, documents), true;
    struct MarkRow {
        std::string_view base;
        MarkKind kind;
        kv::engine::Decoration decoration;
    };
    static constexpr MarkRow kMarks[] = {
        {"edit.header_footer", MarkKind::HeaderFooter, kv::engine::Decoration::HeaderFooter},
        {"edit.watermark", MarkKind::Watermark, kv::engine::Decoration::Watermark},
        {"edit.background", MarkKind::Background, kv::engine::Decoration::Background},
    };
    for (const auto& m : kMarks) {
        if (id == m.base || (id.starts_with(m.base) && id.substr(m.base.size()) == ".update")) {
            open_dialog(state, DialogKind::Marks, static_cast<std::uint8_t>(m.kind));
            return true;
        }
        if (id.starts_with(m.base) && id.substr(m.base.size()) == ".remove") {
            DocumentEdit e;
            e.kind = EditKind::RemovePageDecoration;
            e.decoration = m.decoration;
            apply_edit(state, documents, std::move(e));
            return true;
        }
    }
    if (id == "edit.bates") return open_dialog(state, DialogKind::Marks, 0), true;

    // View.
    if (id == "view.palette") return state.palette_open = !state.palette_open, true;
    if (id == "view.layout.single" || id == "view.layout.two_up") {
        if (v == nullptr) return true;
        const view::PageLayout layout =
            id == "view.layout.two_up" ? view::PageLayout::TwoUp : view::PageLayout::Single;
        if (v->layout != layout) {
            view::set_page_layout(*v, layout, v->continuous);
            scroll_request(*v);
        }
        return true;
    }
    if (id == "view.continuous") {
        if (v == nullptr) return true;
        view::set_page_layout(*v, v->layout, !v->continuous);
        scroll_request(*v);
        return true;
    }
    if (id == "view.layout.cover") {
        if (v == nullptr) return true;
        v->two_up_cover = !v->two_up_cover;
        scroll_request(*v);
        return true;
    }
    if (id == "view.fit_width_scrolling" || id == "view.fit_one_page") {
        if (v == nullptr) return true;
        const bool continuous = id == "view.fit_width_scrolling";
        if (v->layout != view::PageLayout::Single || v->continuous != continuous) {
            view::set_page_layout(*v, view::PageLayout::Single, continuous);
        }
        v->fit_mode = continuous ? view::FitMode::Width : view::FitMode::Page;
        scroll_request(*v);
        return true;
    }
    if (id == "view.marquee_zoom") return select_tool(state, ToolKind::ZoomMarquee), true;
    if (id == "view.full_screen") return state.full_screen = !state.full_screen, true;
    if (id == "view.read_mode") {
        set_workspace_mode(state.workspace,
                           state.workspace.workspace_mode == WorkspaceMode::Read
                               ? WorkspaceMode::All
                               : WorkspaceMode::Read,
                           false);
        return true;
    }
    if (id == "view.next_tab" || id == "view.previous_tab") {
        const TabPosition next = cycle_tab({has_tab(state) ? state.active_tab : std::nullopt,
                                            state.combine_open, state.combine_showing},
                                           state.tabs.size(), id == "view.next_tab");
        state.active_tab = next.active_tab;
        state.combine_open = next.combine_open;
        state.combine_showing = next.combine_current;
        return true;
    }
    if (id.starts_with("view.theme")) {
        ThemeChoice theme = ThemeChoice::System;
        if (id == "view.theme") theme = state.dark_mode ? ThemeChoice::Light : ThemeChoice::Dark;
        if (id == "view.theme.light") theme = ThemeChoice::Light;
        if (id == "view.theme.dark") theme = ThemeChoice::Dark;
        state.settings.theme = theme;
        if (theme != ThemeChoice::System) state.dark_mode = theme == ThemeChoice::Dark;
        return true;
    }

    // Comments.
    if (id == "comment.list") return select_side_panel(state.workspace, SidePanel::Comments), true;
    if (id == "comment.stamp") return open_tool_panel(state, "stamp"), true;
    if (id == "comment.flatten" || id == "form.flatten") {
        if (id == "form.flatten" && !commit_active_tab_edits(state, documents)) return true;
        DocumentEdit e;
        e.kind = EditKind::Flatten;
        e.flatten_comments = id == "comment.flatten";
        e.flatten_fields = id == "form.flatten";
        apply_edit(state, documents, std::move(e));
        return true;
    }
    if (id == "comment.hide_all") {
        const kv::engine::OpenDocument* doc = active_session_document(state);
        if (v == nullptr || doc == nullptr) return true;
        const bool hidden = !doc->render_options.hide_comments;
        if (documents.set_comments_hidden(v->doc_id, hidden)) {
            if (view::DocView* now = active_view(state)) view::reset_render_cache(*now);
        }
        return true;
    }
    if (id == "comment.summarize") return open_dialog(state, DialogKind::SummarizeComments), true;

    // Pages.
    if (id == "page.copy" || id == "page.cut")
        return copy_pages(state, documents, id == "page.cut"), true;
    if (id == "page.paste") return paste_pages(state, documents), true;
    if (id == "page.rotate" || id == "page.rotate_ccw") {
        if (pages.empty()) return true;
        DocumentEdit e = page_edit(EditKind::RotatePages, pages);
        e.degrees = id == "page.rotate" ? 90 : -90;
        apply_edit(state, documents, std::move(e));
        return true;
    }
    if (id == "page.delete") {
        if (!pages.empty()) apply_edit(state, documents, page_edit(EditKind::DeletePages, pages));
        return true;
    }
    if (id == "page.duplicate") {
        if (pages.empty()) return true;
        DocumentEdit e = page_edit(EditKind::DuplicatePages, pages);
        e.target = pages.back() + 1;
        apply_edit(state, documents, std::move(e));
        return true;
    }
    if (id == "page.insert") return insert_pages_default(state), true;
    if (id == "page.insert_blank") {
        const kv::engine::OpenDocument* doc = active_session_document(state);
        if (pages.empty() || doc == nullptr) return true;
        const std::uint64_t p = pages.back();
        if (p >= doc->inspection.pages.size()) return true;
        const auto& box = doc->inspection.pages[p].box;
        DocumentEdit e;
        e.kind = EditKind::InsertBlankPage;
        e.target = p + 1;
        e.width = std::max(1.0, std::abs(double(box[2]) - box[0]));
        e.height = std::max(1.0, std::abs(double(box[3]) - box[1]));
        apply_edit(state, documents, std::move(e));
        return true;
    }
    if (id == "page.rotate_dialog") return open_dialog(state, DialogKind::RotatePages), true;
    if (id == "page.crop") {
        select_tool(state, ToolKind::Crop);
        command_status(
            state, "Drag a rectangle on a page to crop it; double-click a page for Set Page Boxes");
        return true;
    }
    if (id == "page.boxes") return open_dialog(state, DialogKind::PageBoxes), true;
    if (id == "page.split") return open_dialog(state, DialogKind::Split), true;
    if (id == "page.extract") return open_dialog(state, DialogKind::Extract), true;
    if (id == "page.replace") return dialogs::choose_replacement_file(state), true;
    if (id == "page.number") return open_dialog(state, DialogKind::NumberPages), true;
    if (id == "bookmark.add") {
        // A top-level bookmark after the last one, at the current page.
        DocumentEdit e;
        e.kind = EditKind::AddBookmark;
        e.name = std::string(tr("Untitled"));
        if (v != nullptr) e.pages = {v->current_page};
        if (apply_edit(state, documents, std::move(e)))
            select_side_panel(state.workspace, SidePanel::Bookmarks);
        return true;
    }
    if (id == "bookmark.from_structure") {
        DocumentEdit e;
        e.kind = EditKind::BookmarksFromStructure;
        if (apply_edit(state, documents, std::move(e)))
            select_side_panel(state.workspace, SidePanel::Bookmarks);
        return true;
    }
    if (id == "page.organize") {
        if (v != nullptr) v->organize = !v->organize;
        return true;
    }

    // Forms.
    if (id == "form.fields") return select_side_panel(state.workspace, SidePanel::Fields), true;
    if (id == "form.clear") {
        DocumentEdit e;
        e.kind = EditKind::ClearForm;
        apply_edit(state, documents, std::move(e));
        return true;
    }
    if (id.starts_with("form.tab_order.")) {
        // The pages' tab order as the file writes it: rows, columns or structure.
        DocumentEdit e;
        e.kind = EditKind::SetPageTabOrder;
        e.key = id == "form.tab_order.row" ? "R" : id == "form.tab_order.column" ? "C" : "S";
        if (const kv::engine::OpenDocument* doc = active_session_document(state)) {
            for (std::uint64_t p = 0; p < doc->inspection.pages.size(); ++p) e.pages.push_back(p);
        }
        apply_edit(state, documents, std::move(e));
        return true;
    }
    if (id == "form.prepare") {
        open_tool_panel(state, "form");
        select_side_panel(state.workspace, SidePanel::Fields);
        return true;
    }
    if (id.starts_with("form.add.")) {
        static constexpr std::pair<std::string_view, std::string_view> kFields[] = {
            {"form.add.text", "Text field"},
            {"form.add.checkbox", "Checkbox"},
            {"form.add.radio", "Radio button"},
            {"form.add.combo", "Drop-down list"},
            {"form.add.list", "List box"},
            {"form.add.button", "Button"},
            {"form.add.image", "Image field"},
            {"form.add.date", "Date field"},
            {"form.add.signature", "Digital signature"},
        };
        for (std::uint8_t k = 0; k < std::size(kFields); ++k) {
            if (kFields[k].first != id) continue;
            select_tool(state, ToolKind::AddField, k);
            open_tool_panel(state, "form");
            command_status(state, "Click on the page to add a {tool}, or drag to set its size",
                           {{"tool", std::string(tr(kFields[k].second))}});
            return true;
        }
        return false;
    }

    // Redaction and protection.
    if (id == "redact.mark")
        return select_tool(state, ToolKind::Redact), open_tool_panel(state, "redact"), true;
    if (id == "redact.pages") {
        if (v != nullptr) open_dialog(state, DialogKind::RedactPages);
        return true;
    }
    if (id == "redact.search") return open_dialog(state, DialogKind::RedactSearch), true;
    if (id == "redact.properties") return open_dialog(state, DialogKind::RedactProps), true;
    if (id == "redact.apply") {
        const auto facts = active_facts(state);
        if (facts && facts->redaction_mark_count > 0) {
            open_dialog(state, DialogKind::RedactApply);
        } else {
            command_status(state, "There are no redaction marks to apply");
        }
        return true;
    }
    if (id == "redact.clear") {
        DocumentEdit e;
        e.kind = EditKind::RemoveRedactionMarks;
        apply_edit(state, documents, std::move(e));
        return true;
    }
    if (id == "redact.sanitize") return open_dialog(state, DialogKind::Sanitize), true;
    if (id == "protect.password" || id == "protect.remove" || id == "protect.unlock") {
        const kv::engine::OpenDocument* doc = active_session_document(state);
        const bool ask = doc != nullptr && (id == "protect.unlock" || restricted(facts_of(*doc)));
        if (ask) {
            PermissionsPrompt prompt;
            prompt.name = doc->name;
            prompt.doc = state.tabs[*state.active_tab].doc_id;
            if (id != "protect.unlock") prompt.follow_up = std::string(id);
            state.permissions_prompt = std::move(prompt);
            return true;
        }
        if (id == "protect.password") return open_dialog(state, DialogKind::Protect), true;
        DocumentEdit e;
        e.kind = EditKind::RemoveSecurity;
        if (apply_edit(state, documents, std::move(e)))
            command_status(state, "Security will be removed when you save");
        return true;
    }
    if (id == "protect.properties") return open_dialog(state, DialogKind::Properties, 2), true;

    // Signing.
    if (id == "sign.digital" || id == "sign.certify") {
        select_tool(state, ToolKind::SignatureField, id == "sign.certify" ? 1 : 0);
        command_status(state, "Drag to draw the area where the signature should appear.");
        return true;
    }
    if (id == "sign.panel" || id == "sign.validate")
        return select_side_panel(state.workspace, SidePanel::Signatures), true;
    static constexpr std::string_view kFillSign[] = {
        "sign.fill.text", "sign.fill.check", "sign.fill.cross",     "sign.fill.dot",
        "sign.fill.line", "sign.fill.date",  "sign.fill.signature", "sign.fill.initials"};
    for (std::uint8_t k = 0; k < std::size(kFillSign); ++k) {
        if (kFillSign[k] != id) continue;
        select_tool(state, ToolKind::FillSign, k);
        if ((k == 6 && !state.settings.signature) || (k == 7 && !state.settings.initials)) {
            open_dialog(state, DialogKind::Signature);
        }
        return true;
    }
    if (id == "sign.fill.signature.change" || id == "sign.fill.initials.change") {
        return open_dialog(state, DialogKind::Signature), true;
    }
    if (id == "sign.fill.signature.remove") return state.settings.signature.reset(), true;
    if (id == "sign.fill.initials.remove") return state.settings.initials.reset(), true;

    // Export, optimisation, tools.
    if (id == "export.image") return open_dialog(state, DialogKind::Export, 0), true;
    if (id == "export.text") return open_dialog(state, DialogKind::Export, 1), true;
    if (id == "export.markdown") return open_dialog(state, DialogKind::Export, 2), true;
    if (id == "export.all_images") return open_dialog(state, DialogKind::Export, 3), true;
    if (id == "optimize.reduce") {
        if (commit_active_tab_edits(state, documents) && has_tab(state))
            open_dialog(state, DialogKind::Compression);
        return true;
    }
    if (id == "optimize.lineart") return open_dialog(state, DialogKind::Lineart), true;
    if (id == "optimize.advanced") return open_dialog(state, DialogKind::Optimize), true;
    if (id == "app.preferences") return open_dialog(state, DialogKind::Preferences), true;
    if (id == "tools.js_console") return open_dialog(state, DialogKind::JsConsole), true;
    if (id == "tools.document_js") return open_dialog(state, DialogKind::DocumentJs), true;
    if (id == "ocr.recognize") return open_dialog(state, DialogKind::RecognizeText), true;
    if (id == "ocr.enhance_camera") {
        select_tool(state, ToolKind::EnhanceCamera);
        command_status(state,
                       "Drag the corners onto the document's edges, then choose Enhance page.");
        return true;
    }
    if (id == "a11y.check") return open_dialog(state, DialogKind::AccessibilityOptions), true;
    if (id == "a11y.autotag") {
        DocumentEdit e;
        e.kind = EditKind::AutoTagText;
        if (apply_edit(state, documents, std::move(e)))
            select_side_panel(state.workspace, SidePanel::Tags);
        return true;
    }
    if (id == "a11y.reading_options") return open_dialog(state, DialogKind::Properties, 4), true;
    if (id == "a11y.tags") return select_side_panel(state.workspace, SidePanel::Tags), true;
    if (id == "standards.pdfa") return open_dialog(state, DialogKind::PdfA), true;
    if (id.starts_with("actions.")) return open_dialog(state, DialogKind::ActionWizard), true;
    if (id == "doc.compare") return open_dialog(state, DialogKind::CompareFiles), true;
    if (id == "help.shortcuts") return open_dialog(state, DialogKind::Shortcuts), true;
    if (id == "help.about") return open_dialog(state, DialogKind::About), true;
    if (id == "help.discord" || id == "help.website") return open_link(kMakerWebsite), true;
    if (id == "help.app_page") return open_link(kProductPage), true;
    return false;
}

// What tells whether a command may have changed a document.
std::vector<std::pair<DocId, std::uint64_t>> document_marks(const AppState& state) {
    std::vector<std::pair<DocId, std::uint64_t>> marks;
    for (const auto& [id, d] : all_session_documents(state)) {
        marks.emplace_back(id, d->edit_counter * 2 + (d->modified ? 1 : 0));
    }
    return marks;
}

}  // namespace

bool is_command_enabled(AppState& state, const CommandSpec& spec) {
    const auto facts = has_tab(state) ? active_facts(state) : std::nullopt;
    EnableContext context;
    context.document = facts ? &*facts : nullptr;
    const view::DocView* v = active_view(state);
    context.two_page_layout = v != nullptr && v->layout == view::PageLayout::TwoUp;
    context.combine_page_current = combine_current(state);
    return is_enabled(spec, context);
}

bool dispatch_command(AppState& state, DocumentService& documents, std::string_view id) {
    const CommandSpec* spec = find_command(id);
    if (spec == nullptr) return false;
    const auto facts = has_tab(state) ? active_facts(state) : std::nullopt;
    const bool combine = combine_current(state);
    bool allowed = command_state(spec->availability, facts ? &*facts : nullptr);
    if (combine && (spec->availability.kind == Availability::CanUndo ||
                    spec->availability.kind == Availability::CanRedo)) {
        allowed = false;  // the combine list's own history is not kept here
    }
    const view::DocView* v = active_view(state);
    if (allowed && spec->availability.kind == Availability::TwoPageView && v != nullptr &&
        v->layout != view::PageLayout::TwoUp) {
        allowed = false;
    }
    if (!allowed) {
        std::string name;
        const std::string_view message = refusal(*spec, state, name);
        if (spec->availability.kind == Availability::HasMark && has_tab(state)) {
            command_status(state, message,
                           {{"kind", std::string(tr(mark_name(spec->availability.mark)))}});
        } else {
            command_status(state, message, {{"name", name}});
        }
        return false;
    }
    const std::vector<std::uint64_t> pages = command_page_selection(state);
    return perform(state, documents, *spec, pages);
}

bool run_command(AppState& state, DocumentService& documents, std::string_view id) {
    const auto before = document_marks(state);
    std::string message;
    try {
        return dispatch_command(state, documents, id);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown error";
    }
    if (message.empty()) message = "unknown error";
    // Only say the documents are unchanged when they are.
    if (document_marks(state) == before) {
        command_status(
            state,
            "That didn't work: an internal error stopped it ({m}). Your documents are unchanged.",
            {{"m", message}});
    } else {
        command_status(
            state,
            "That didn't work: an internal error stopped it ({m}). Some changes may already "
            "have been made.",
            {{"m", message}});
    }
    return true;
}

}  // namespace desktop_ui
