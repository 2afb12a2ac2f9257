#include "desktop-ui/commands/command_table.h"

#include <array>

namespace desktop_ui {
namespace {

constexpr CommandAvailability avail(Availability kind) {
    return CommandAvailability{kind, PageMarkKind::HeaderFooter};
}
constexpr CommandAvailability has_mark(PageMarkKind kind) {
    return CommandAvailability{Availability::HasMark, kind};
}

constexpr std::array<CommandSpec, kCommandCount> kTable{{
    {"File", "file.open", "Open…", "folder-open", CommandShortcut{"O", true, false, false},
     avail(Availability::Always), true},
    {"File", "file.open_recent", "Open Recent", "clock", std::nullopt, avail(Availability::Always),
     true},
    {std::nullopt, "file.clear_recent", "Clear Recent Files", "trash-2", std::nullopt,
     avail(Availability::Always), true},
    {"File", "file.pin_folder", "Pin folder to Home…", "folder-plus", std::nullopt,
     avail(Availability::Always), true},
    {"File", "create.blank", "New blank PDF", "file-plus-2", std::nullopt,
     avail(Availability::Always), true},
    {std::nullopt, "measure.distance", "Measure distance", "ruler", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "measure.perimeter", "Measure perimeter", "ruler", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "measure.area", "Measure area", "ruler", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "measure.scale", "Set measurement scale", "ruler", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "measure.info", "Measurement information", "ruler", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "measure.snap", "Measurement snapping", "ruler", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "measure.export", "Export measurements as CSV", "file-output", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "page.copy", "Copy pages", "copy", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "page.cut", "Cut pages", "scissors", std::nullopt,
     avail(Availability::CanAssemble), true},
    {std::nullopt, "page.paste", "Paste pages", "clipboard-paste", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"File", "create.file", "Create PDF from file…", "file-input", std::nullopt,
     avail(Availability::Always), true},
    {"File", "create.multiple", "Create PDF from multiple files…", "files", std::nullopt,
     avail(Availability::Always), true},
    {"File", "create.multiple_separate", "Create separate PDFs…", "files", std::nullopt,
     avail(Availability::Always), true},
    {"File", "create.images", "Create PDF from images…", "image", std::nullopt,
     avail(Availability::Always), true},
    {"File", "create.clipboard", "Create PDF from clipboard", "copy-plus", std::nullopt,
     avail(Availability::Always), true},
    {"File", "page.combine", "Combine files…", "files", std::nullopt, avail(Availability::Always),
     true},
    {"File", "file.save", "Save", "save", CommandShortcut{"S", true, false, false},
     avail(Availability::DocumentOpen), true},
    {"File", "file.save_as", "Save as…", "save", CommandShortcut{"S", true, true, false},
     avail(Availability::DocumentOpen), true},
    {"File", "file.close", "Close file", "x", CommandShortcut{"W", true, false, false},
     avail(Availability::DocumentOpen), true},
    {"File", "file.close_all", "Close all", "x", CommandShortcut{"W", true, true, false},
     avail(Availability::DocumentOpen), true},
    {"File", "file.revert", "Revert", "rotate-ccw", std::nullopt, avail(Availability::CanUndo),
     true},
    {"File", "print.dialog", "Print…", "printer", CommandShortcut{"P", true, false, false},
     avail(Availability::DocumentOpen), true},
    {"File", "file.properties", "Document properties…", "info",
     CommandShortcut{"D", true, false, false}, avail(Availability::DocumentOpen), true},
    {"Edit", "edit.undo", "Undo", "undo-2", CommandShortcut{"Z", true, false, false},
     avail(Availability::CanUndo), false},
    {"Edit", "edit.redo", "Redo", "redo-2", CommandShortcut{"Z", true, true, false},
     avail(Availability::CanRedo), false},
    {"Edit", "edit.find", "Find…", "search", CommandShortcut{"F", true, false, false},
     avail(Availability::DocumentOpen), true},
    {"Edit", "edit.advanced_search", "Advanced search…", "search",
     CommandShortcut{"F", true, true, false}, avail(Availability::DocumentOpen), true},
    {"View", "view.palette", "Find tools and commands…", "search",
     CommandShortcut{"K", true, false, false}, avail(Availability::Always), true},
    {std::nullopt, "view.layout.single", "Single page", "file-text", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "view.layout.two_up", "Two-page view", "columns-2", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "view.continuous", "Continuous scrolling", "arrow-up-down", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "view.layout.cover", "Show cover page in two-page view", "bookmark",
     std::nullopt, avail(Availability::TwoPageView), true},
    {std::nullopt, "view.fit_width_scrolling", "Fit to width scrolling", "arrow-left-right",
     std::nullopt, avail(Availability::DocumentOpen), true},
    {std::nullopt, "view.fit_one_page", "Fit one full page", "maximize-2", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "view.fit_visible", "Fit visible", "scan",
     CommandShortcut{"3", true, false, false}, avail(Availability::DocumentOpen), true},
    {"View", "view.marquee_zoom", "Marquee zoom", "zoom-in", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"Edit", "edit.column_select", "Column select", "text-select", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"Edit", "edit.snapshot", "Take a snapshot", "camera", std::nullopt,
     avail(Availability::CanCopy), true},
    {"View", "view.full_screen", "Full screen mode", "maximize",
     CommandShortcut{"L", true, false, false}, avail(Availability::DocumentOpen), true},
    {"View", "view.read_mode", "Read mode", "book-open", CommandShortcut{"H", true, false, true},
     avail(Availability::DocumentOpen), true},
    {"View", "view.next_tab", "Next tab", "chevron-right",
     CommandShortcut{"Tab", false, false, true}, avail(Availability::Always), true},
    {"View", "view.previous_tab", "Previous tab", "chevron-left",
     CommandShortcut{"Tab", false, true, true}, avail(Availability::Always), true},
    {"View", "view.focus_page_input", "Go to page…", "text-cursor-input",
     CommandShortcut{"N", true, true, false}, avail(Availability::DocumentOpen), true},
    {"View", "ui.dock.reset", "Reset panel layout", "settings", std::nullopt,
     avail(Availability::Always), true},
    {std::nullopt, "view.theme", "Switch light / dark theme", "moon", std::nullopt,
     avail(Availability::Always), true},
    {std::nullopt, "view.theme.system", "Use system setting", "settings", std::nullopt,
     avail(Availability::Always), true},
    {std::nullopt, "view.theme.light", "Light gray", "sun", std::nullopt,
     avail(Availability::Always), true},
    {std::nullopt, "view.theme.dark", "Dark gray", "moon", std::nullopt,
     avail(Availability::Always), true},
    {"View", "comment.list", "Comments panel", "message-square-text", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "comment.note", "Add a sticky note", "sticky-note", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.freetext", "Add a text box", "type", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.highlight", "Highlight text", "highlighter", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.underline", "Underline text", "underline", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.strikeout", "Strikethrough text", "strikethrough", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.squiggly", "Squiggly underline text", "spline", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.ink", "Draw freehand", "pencil", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.line", "Draw a line", "minus", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.arrow", "Draw an arrow", "move-right", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.square", "Draw a rectangle", "square", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.circle", "Draw an oval", "circle", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.polygon", "Draw a polygon", "pentagon", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.polyline", "Draw connected lines", "spline", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.cloud", "Draw a cloud", "cloud", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.callout", "Add a callout", "message-square-quote", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.caret", "Insert text", "text-cursor-input", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.replace", "Replace text", "replace", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.attach", "Attach a file", "paperclip", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.eraser", "Erase drawings", "eraser", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {"View", "form.fields", "Form fields panel", "list", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"Edit", "form.clear", "Clear form", "eraser", std::nullopt,
     avail(Availability::HasFillableFields), true},
    {std::nullopt, "comment.flatten", "Flatten comments", "layers", std::nullopt,
     avail(Availability::HasComments), true},
    {std::nullopt, "comment.import", "Import comments…", "file-input", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "comment.stamp", "Add a stamp", "stamp", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "comment.export", "Export all comments to data file…", "file-output",
     std::nullopt, avail(Availability::HasComments), true},
    {std::nullopt, "comment.hide_all", "Hide all comments", "eye-off", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "comment.summarize", "Summarize comments", "file-text", std::nullopt,
     avail(Availability::HasComments), true},
    {std::nullopt, "form.import_data", "Import form data…", "file-input", std::nullopt,
     avail(Availability::HasFormFields), true},
    {std::nullopt, "form.export_data", "Export form data…", "file-output", std::nullopt,
     avail(Availability::HasFormFields), true},
    {std::nullopt, "standards.pdfa", "PDF/A…", "file-check", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "actions.wizard", "Action Wizard…", "list-checks", std::nullopt,
     avail(Availability::Always), true},
    {std::nullopt, "actions.distribution", "Prepare for distribution…", "send", std::nullopt,
     avail(Availability::Always), true},
    {std::nullopt, "actions.optimize_scans", "Optimize scanned documents…", "scan-text",
     std::nullopt, avail(Availability::Always), true},
    {std::nullopt, "doc.compare", "Compare files…", "git-compare", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "form.detect", "Detect form fields", "scan", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.merge_data", "Merge data files into spreadsheet…", "file-spreadsheet",
     std::nullopt, avail(Availability::Always), true},
    {std::nullopt, "form.flatten", "Flatten form fields", "layers", std::nullopt,
     avail(Availability::HasFormFields), true},
    {std::nullopt, "form.prepare", "Prepare a form", "text-cursor-input", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.tab_order.row", "Tab order: by rows", "rows-3", std::nullopt,
     avail(Availability::HasFormFields), true},
    {std::nullopt, "form.tab_order.column", "Tab order: by columns", "columns-3", std::nullopt,
     avail(Availability::HasFormFields), true},
    {std::nullopt, "form.tab_order.structure", "Tab order: by document structure", "list",
     std::nullopt, avail(Availability::HasFormFields), true},
    {std::nullopt, "edit.text", "Add text", "type", std::nullopt, avail(Availability::CanModify),
     true},
    {std::nullopt, "edit.edit_text", "Edit text & images", "text-cursor-input", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "edit.link", "Add or edit links", "link-2", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "edit.links_from_urls", "Create links from URLs", "link-2", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "edit.remove_links", "Remove all links", "trash-2", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "edit.bates", "Add Bates numbering…", "hash", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "edit.image", "Add image…", "image-plus", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "redact.mark", "Redact text and images", "rectangle-horizontal", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "redact.pages", "Redact pages…", "file-x", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "redact.search", "Find text and redact…", "file-search", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "redact.properties", "Redaction properties…", "settings-2", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "redact.apply", "Apply redactions…", "check", std::nullopt,
     avail(Availability::HasRedactionMarks), true},
    {std::nullopt, "redact.clear", "Clear redaction marks", "eraser", std::nullopt,
     avail(Availability::HasRedactionMarks), true},
    {std::nullopt, "protect.remove_hidden", "Remove hidden information…", "eye-off", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "redact.sanitize", "Sanitize document…", "sparkles", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.field.properties", "Field properties…", "settings-2", std::nullopt,
     avail(Availability::HasFormFields), true},
    {std::nullopt, "form.add.text", "Add a text field", "text-cursor-input", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.add.checkbox", "Add a checkbox", "check-circle-2", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.add.radio", "Add a radio button", "circle", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.add.combo", "Add a drop-down list", "chevron-down", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.add.list", "Add a list box", "list", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.add.button", "Add a button", "square", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.add.image", "Add an image field", "image", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.add.date", "Add a date field", "clock-3", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "form.add.signature", "Add a digital signature field", "signature", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "sign.digital", "Digitally sign", "signature", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "sign.certify", "Certify (visible signature)", "badge-check", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "sign.certify_invisible", "Certify (invisible signature)", "badge-check",
     std::nullopt, avail(Availability::DocumentOpen), true},
    {std::nullopt, "sign.validate", "Validate all signatures", "badge-check", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"View", "sign.panel", "Signatures panel", "signature", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "sign.fill.text", "Fill & Sign: add text", "type", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "sign.fill.check", "Fill & Sign: checkmark", "check", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "sign.fill.cross", "Fill & Sign: cross", "x", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "sign.fill.dot", "Fill & Sign: dot", "circle-dot", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "sign.fill.line", "Fill & Sign: line", "minus", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "sign.fill.date", "Fill & Sign: date", "clock-3", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "sign.fill.signature", "Fill & Sign: sign", "signature", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "sign.fill.initials", "Fill & Sign: initials", "signature", std::nullopt,
     avail(Availability::CanAnnotate), true},
    {std::nullopt, "sign.fill.signature.change", "Fill & Sign: change signature", "signature",
     std::nullopt, avail(Availability::Always), true},
    {std::nullopt, "sign.fill.signature.remove", "Fill & Sign: remove saved signature", "x",
     std::nullopt, avail(Availability::Always), true},
    {std::nullopt, "sign.fill.initials.remove", "Fill & Sign: remove saved initials", "x",
     std::nullopt, avail(Availability::Always), true},
    {std::nullopt, "sign.fill.initials.change", "Fill & Sign: change initials", "signature",
     std::nullopt, avail(Availability::Always), true},
    {"File", "export.image", "Export to image…", "image", std::nullopt,
     avail(Availability::CanCopy), true},
    {"File", "optimize.reduce", "Reduce file size…", "file-down", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"File", "optimize.compress_print", "Compress for print", "printer", std::nullopt,
     avail(Availability::CanModify), true},
    {"File", "optimize.compress_digital", "Compress for screen and sharing", "file-down",
     std::nullopt, avail(Availability::CanModify), true},
    {"File", "optimize.lineart", "Black-and-white line art", "pen-line", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"File", "optimize.advanced", "Optimize PDF…", "settings-2", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"File", "export.markdown", "Export to Markdown…", "file-text", std::nullopt,
     avail(Availability::CanCopy), true},
    {"File", "export.text", "Export to text…", "type", std::nullopt, avail(Availability::CanCopy),
     true},
    {"File", "export.docx", "Export to Word…", "file-text", std::nullopt,
     avail(Availability::CanCopy), true},
    {"File", "export.pptx", "Export to PowerPoint…", "presentation", std::nullopt,
     avail(Availability::CanCopy), true},
    {"File", "export.html", "Export to HTML…", "file-symlink", std::nullopt,
     avail(Availability::CanCopy), true},
    {"File", "export.rtf", "Export to RTF…", "file-text", std::nullopt,
     avail(Availability::CanCopy), true},
    {"Edit", "app.preferences", "Preferences…", "settings",
     CommandShortcut{",", true, false, false}, avail(Availability::Always), true},
    {std::nullopt, "tools.js_console", "JavaScript console…", "square-terminal",
     CommandShortcut{"J", true, false, false}, avail(Availability::DocumentOpen), true},
    {std::nullopt, "tools.document_js", "Document JavaScripts…", "file-code", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "ocr.recognize", "Recognize text…", "scan-text", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "ocr.enhance_camera", "Enhance camera image", "camera", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "ocr.recognize_batch", "Recognize text in multiple files…", "files",
     std::nullopt, avail(Availability::Always), true},
    {std::nullopt, "a11y.check", "Check for accessibility…", "accessibility", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "a11y.autotag", "Automatically tag PDF", "tag", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "a11y.report", "Open accessibility report", "file-text", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "a11y.reading_options", "Change reading options…", "book-open", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {std::nullopt, "a11y.alt_text", "Add alternate text…", "image", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "a11y.tags", "Tags panel", "tag", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"File", "export.all_images", "Export all images…", "image", std::nullopt,
     avail(Availability::CanCopy), true},
    {std::nullopt, "edit.header_footer", "Add header & footer…", "heading", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "edit.header_footer.update", "Update header & footer…", "heading", std::nullopt,
     has_mark(PageMarkKind::HeaderFooter), true},
    {std::nullopt, "edit.header_footer.remove", "Remove header & footer", "heading", std::nullopt,
     has_mark(PageMarkKind::HeaderFooter), true},
    {std::nullopt, "edit.watermark", "Add watermark…", "stamp", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "edit.watermark.update", "Update watermark…", "stamp", std::nullopt,
     has_mark(PageMarkKind::Watermark), true},
    {std::nullopt, "edit.watermark.remove", "Remove watermark", "stamp", std::nullopt,
     has_mark(PageMarkKind::Watermark), true},
    {std::nullopt, "edit.background", "Add background…", "palette", std::nullopt,
     avail(Availability::CanModify), true},
    {std::nullopt, "edit.background.update", "Update background…", "palette", std::nullopt,
     has_mark(PageMarkKind::Background), true},
    {std::nullopt, "edit.background.remove", "Remove background", "palette", std::nullopt,
     has_mark(PageMarkKind::Background), true},
    {"File", "protect.password", "Protect using password…", "lock", std::nullopt,
     avail(Availability::Editable), true},
    {"File", "protect.remove", "Remove security", "lock-open", std::nullopt,
     avail(Availability::HasSecurity), true},
    {std::nullopt, "protect.unlock", "Enter permissions password…", "lock-open", std::nullopt,
     avail(Availability::HasRestrictions), true},
    {"File", "protect.properties", "Security properties…", "shield-check", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"Pages", "page.organize", "Organize pages", "layout-grid", std::nullopt,
     avail(Availability::DocumentOpen), true},
    {"Pages", "bookmark.add", "New bookmark", "bookmark-plus",
     CommandShortcut{"B", true, false, false}, avail(Availability::CanAssemble), true},
    {"Pages", "bookmark.from_structure", "New bookmarks from structure", "list", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.rotate", "Rotate pages clockwise", "rotate-cw", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.rotate_ccw", "Rotate pages counterclockwise", "rotate-ccw", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.delete", "Delete pages", "trash-2", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.insert_blank", "Insert blank page", "file-plus", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.rotate_dialog", "Rotate pages…", "rotate-cw", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.duplicate", "Duplicate pages", "copy-plus", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.crop", "Crop pages", "crop", std::nullopt, avail(Availability::CanAssemble),
     true},
    {"Pages", "page.boxes", "Set page boxes…", "square-dashed-mouse-pointer", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.insert", "Insert pages from file…", "file-input", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.replace", "Replace pages…", "replace", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.extract", "Extract pages…", "file-output", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.split", "Split document…", "scissors", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Pages", "page.number", "Number pages…", "hash", std::nullopt,
     avail(Availability::CanAssemble), true},
    {"Help", "help.shortcuts", "Keyboard shortcuts", "circle-help", std::nullopt,
     avail(Availability::Always), true},
    {"Help", "help.discord", "Kelvora Community", "messages-square", std::nullopt,
     avail(Availability::Always), true},
    {"Help", "help.app_page", "Kelvora PDF web page", "globe", std::nullopt,
     avail(Availability::Always), true},
    {"Help", "help.website", "Kelvora website", "external-link", std::nullopt,
     avail(Availability::Always), true},
    {"Help", "help.check_updates", "Check for updates…", "cloud", std::nullopt,
     avail(Availability::Always), true},
    {"Help", "help.about", "About Kelvora PDF", "info", std::nullopt, avail(Availability::Always),
     true},
}};

bool restricted(const DocumentFacts& d, std::uint32_t bit) {
    return d.encrypted && (d.permissions & bit) == 0;
}
bool allows(const DocumentFacts& d, std::uint32_t bits) {
    return !d.encrypted || (d.permissions & bits) != 0;
}

bool has_mark_of(const DocumentFacts& d, PageMarkKind kind) {
    switch (kind) {
        case PageMarkKind::HeaderFooter:
            return d.has_header_footer;
        case PageMarkKind::Watermark:
            return d.has_watermark;
        case PageMarkKind::Background:
            return d.has_background;
    }
    return false;
}

}  // namespace

std::span<const CommandSpec> command_table() {
    return kTable;
}

const CommandSpec* find_command(std::string_view id) {
    for (const auto& row : kTable) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

bool command_state(const CommandAvailability& availability, const DocumentFacts* document) {
    if (availability.kind == Availability::Always) return true;
    if (document == nullptr) return false;
    const DocumentFacts& d = *document;
    const bool editable = !d.read_only;
    const bool can_modify = editable && !restricted(d, permission::kModify);
    switch (availability.kind) {
        case Availability::Always:
            return true;
        case Availability::DocumentOpen:
            return true;
        case Availability::TwoPageView:
            return true;
        case Availability::CanAssemble:
            return editable && allows(d, permission::kAssemble | permission::kModify);
        case Availability::CanModify:
            return can_modify;
        case Availability::CanAnnotate:
            return editable && !restricted(d, permission::kAnnotate);
        case Availability::CanCopy:
            return d.read_only || !restricted(d, permission::kCopy);
        case Availability::HasFillableFields:
            return editable && allows(d, permission::kAnnotate | permission::kFillForms) &&
                   d.field_count > 0;
        case Availability::HasComments:
            return can_modify && d.comment_count > 0;
        case Availability::HasFormFields:
            return can_modify && d.field_count > 0;
        case Availability::HasRedactionMarks:
            return can_modify && d.redaction_mark_count > 0;
        case Availability::HasMark:
            return can_modify && has_mark_of(d, availability.mark);
        case Availability::Editable:
            return editable;
        case Availability::HasSecurity:
            return editable && d.encrypted;
        case Availability::HasRestrictions:
            return editable && d.encrypted &&
                   (d.permissions & permission::kRestrictionMask) != permission::kRestrictionMask;
        case Availability::CanUndo:
            return editable && d.can_undo;
        case Availability::CanRedo:
            return editable && d.can_redo;
    }
    return false;
}

bool is_enabled(const CommandSpec& spec, const EnableContext& context) {
    if (context.document == nullptr && context.combine_page_current) {
        if (spec.availability.kind == Availability::CanUndo) return context.combine_can_undo;
        if (spec.availability.kind == Availability::CanRedo) return context.combine_can_redo;
    }
    if (!command_state(spec.availability, context.document)) return false;
    if (spec.availability.kind == Availability::TwoPageView)
        return context.document != nullptr && context.two_page_layout;
    return true;
}

}  // namespace desktop_ui
