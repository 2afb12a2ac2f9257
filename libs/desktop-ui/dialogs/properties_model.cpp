#include "desktop-ui/dialogs/properties_model.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::dialogs {
namespace {

using kv::organize::InitialViewSettings;
using kv::organize::NavigationPanel;
using kv::organize::OpeningMagnification;
using MagKind = OpeningMagnification::Kind;

constexpr std::array<double, 5> kPresetPercentages = {50, 75, 125, 150, 200};
constexpr std::uint64_t kKilobyte = 1024;
constexpr std::uint64_t kMegabyte = 1024 * 1024;

const kv::engine::OpenDocument* active_doc(const AppState& state) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return nullptr;
    return session_document(state, state.tabs[*state.active_tab].doc_id);
}

std::optional<DocId> active_doc_id(const AppState& state) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return std::nullopt;
    return state.tabs[*state.active_tab].doc_id;
}

InitialViewSettings document_initial_view(const kv::engine::OpenDocument& doc) {
    return doc.document ? kv::organize::read_viewer_preferences(*doc.document)
                        : InitialViewSettings{};
}

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The length of a white-space character (ASCII and the Unicode spaces that
// UTF-8 writes in two or three bytes) at the start of `text`, or 0.
std::size_t space_at(std::string_view text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (is_space(b0)) return 1;
    if (text.size() >= 2 && b0 == 0xC2) {
        const auto b1 = static_cast<unsigned char>(text[1]);
        if (b1 == 0x85 || b1 == 0xA0) return 2;
    }
    if (text.size() >= 3) {
        const auto b1 = static_cast<unsigned char>(text[1]);
        const auto b2 = static_cast<unsigned char>(text[2]);
        if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;  // U+1680
        if (b0 == 0xE2 && b1 == 0x80 && (b2 <= 0x8A || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF))
            return 3;                                          // U+2000..200A, 2028, 2029, 202F
        if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
        if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // U+3000
    }
    return 0;
}

std::size_t space_before(std::string_view text) {
    for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
        if (space_at(text.substr(text.size() - n)) == n) return n;
    }
    return 0;
}

}  // namespace

void refresh_properties_copies(AppState& state) {
    const auto* doc = active_doc(state);
    const auto id = active_doc_id(state);
    if (doc == nullptr || !id) return;
    auto& s = state.dialog_states;
    if (s.properties && s.properties->doc == *id && s.initial_view && s.initial_view->doc == *id)
        return;
    const auto& info = doc->inspection;
    s.properties = PropertiesWorkingCopy{*id, info.title.value_or(""), info.author.value_or(""),
                                         info.subject.value_or(""), info.keywords.value_or("")};
    s.initial_view = InitialViewWorkingCopy{*id, document_initial_view(*doc)};
}

bool initial_view_differs(const InitialViewSettings& a, const InitialViewSettings& b) {
    if (a.magnification.kind != b.magnification.kind) return true;
    if (a.magnification.kind == MagKind::Percentage &&
        a.magnification.percentage != b.magnification.percentage)
        return true;
    return a.navigation != b.navigation || a.full_screen != b.full_screen || a.layout != b.layout ||
           a.fit_window != b.fit_window || a.center_window != b.center_window ||
           a.display_title != b.display_title || a.hide_menubar != b.hide_menubar ||
           a.hide_toolbar != b.hide_toolbar || a.hide_window_ui != b.hide_window_ui ||
           a.binding != b.binding || a.language.value_or("") != b.language.value_or("") ||
           a.page != b.page;
}

std::optional<std::vector<kv::engine::DocumentEdit>> pending_property_edits(const AppState& state) {
    const auto& copy = state.dialog_states.properties;
    if (!copy) return std::nullopt;
    std::vector<kv::engine::DocumentEdit> edits;
    const auto* doc = active_doc(state);
    if (doc == nullptr || active_doc_id(state) != copy->doc) return edits;
    const auto& info = doc->inspection;
    const std::pair<const char*, std::pair<const std::string*, const std::optional<std::string>*>>
        fields[] = {{"Title", {&copy->title, &info.title}},
                    {"Author", {&copy->author, &info.author}},
                    {"Subject", {&copy->subject, &info.subject}},
                    {"Keywords", {&copy->keywords, &info.keywords}}};
    for (const auto& [key, values] : fields) {
        if (*values.first == values.second->value_or("")) continue;
        kv::engine::DocumentEdit edit;
        edit.kind = kv::engine::EditKind::SetDocumentInfo;
        edit.key = key;
        if (!values.first->empty()) edit.value = *values.first;
        edits.push_back(std::move(edit));
    }
    const auto& view = state.dialog_states.initial_view;
    if (view && view->doc == copy->doc && doc->document &&
        initial_view_differs(view->settings, document_initial_view(*doc))) {
        kv::engine::DocumentEdit edit;
        edit.kind = kv::engine::EditKind::SetInitialView;
        edit.initial_view = view->settings;
        edits.push_back(std::move(edit));
    }
    return edits;
}

bool can_edit_properties(const kv::engine::OpenDocument& document) {
    if (!document.document) return false;
    const auto& security = document.document->security_changed()
                               ? document.document->write_security()
                               : document.document->read_security();
    if (!security || !security->restricted) return true;
    return (static_cast<std::uint32_t>(security->dictionary.p) & permission::kModify) != 0;
}

std::string security_method_text(const kv::crypt::EncryptionDictionary& d) {
    if (d.v >= 1 && d.v <= 3) return d.length <= 40 ? "RC4, 40-bit" : "RC4, 128-bit";
    for (const auto& filter : d.crypt_filters) {
        if (filter.name != d.stm_f) continue;
        switch (filter.method) {
            case kv::crypt::CryptMethod::Rc4:
                return "RC4, 128-bit";
            case kv::crypt::CryptMethod::AesV2:
                return "AES, 128-bit";
            case kv::crypt::CryptMethod::AesV3:
                return "AES, 256-bit";
            case kv::crypt::CryptMethod::Identity:
                return "Attachments only";
        }
    }
    return "Attachments only";
}

std::optional<SecuritySummary> security_summary(const kv::engine::OpenDocument& document) {
    if (!document.document) return std::nullopt;
    const auto& cos = *document.document;
    const bool pending = cos.security_changed();
    const auto& security = pending ? cos.write_security() : cos.read_security();
    if (!security) return std::nullopt;
    SecuritySummary s;
    s.method = security_method_text(security->dictionary);
    s.permissions = security->dictionary.p;
    s.protection_pending = pending;
    s.restrictions_in_force = !pending && security->restricted;
    s.full_access = !pending && !security->restricted;
    return s;
}

std::vector<PropertyText> permission_rows(const SecuritySummary& s) {
    const auto p = static_cast<std::uint32_t>(s.permissions);
    auto has = [&](std::uint32_t bits) { return s.full_access || (p & bits) != 0; };
    auto allowed = [](bool yes) -> std::string_view { return yes ? "Allowed" : "Not allowed"; };
    std::string_view printing = "High resolution";
    if (!s.full_access) {
        if ((p & permission::kPrint) == 0)
            printing = "Not allowed";
        else if ((p & permission::kPrintHigh) == 0)
            printing = "Low resolution";
    }
    return {
        {"Printing", printing},
        {"Changing the document", allowed(has(permission::kModify))},
        {"Document assembly", allowed(has(permission::kModify | permission::kAssemble))},
        {"Content copying", allowed(has(permission::kCopy))},
        {"Content copying for accessibility", allowed(has(permission::kExtract))},
        {"Commenting", allowed(has(permission::kAnnotate))},
        {"Filling of form fields", allowed(has(permission::kAnnotate | permission::kFillForms))},
    };
}

bool unlock_offered(const SecuritySummary& s) {
    constexpr std::uint32_t kLiftable = 0xF3C;
    return s.restrictions_in_force &&
           (static_cast<std::uint32_t>(s.permissions) & kLiftable) != kLiftable;
}

std::string file_size_text(std::uint64_t n) {
    const std::string full = plural(n, "{n} byte", "{n} bytes");
    std::string short_size;
    if (n < kKilobyte)
        short_size = full;
    else if (n < kMegabyte)
        short_size = fmt::format("{:.1f} KB", static_cast<double>(n) / kKilobyte);
    else
        short_size = fmt::format("{:.1f} MB", static_cast<double>(n) / kMegabyte);
    return short_size + " (" + full + ")";
}

std::string page_size_text(double w, double h, UnitChoice units) {
    constexpr const char* kTimes = " \xC3\x97 ";
    switch (units) {
        case UnitChoice::Inches:
            return fmt::format("{:.2f}{}{:.2f} in", w / 72, kTimes, h / 72);
        case UnitChoice::Millimetres:
            return fmt::format("{:.1f}{}{:.1f} mm", w * 25.4 / 72, kTimes, h * 25.4 / 72);
        case UnitChoice::Centimetres:
            return fmt::format("{:.2f}{}{:.2f} cm", w * 2.54 / 72, kTimes, h * 2.54 / 72);
        case UnitChoice::Points:
            break;
    }
    return fmt::format("{:.1f}{}{:.1f} pt", w, kTimes, h);
}

std::string font_value_text(const kv::render::FontEntry& font) {
    constexpr std::string_view kDot = " \xC2\xB7 ";
    std::string out = font.subtype;
    if (font.encoding) out.append(kDot).append(*font.encoding);
    out.append(kDot);
    out.append(font.subset     ? "Embedded subset"
               : font.embedded ? "Embedded"
                               : "Not embedded (substituted)");
    return out;
}

std::span<const std::string_view> navigation_list_texts() {
    static constexpr std::array<std::string_view, 5> kTexts = {
        "Page Only", "Bookmarks Panel and Page", "Pages Panel and Page",
        "Attachments Panel and Page", "Layers Panel and Page"};
    return kTexts;
}

std::string_view navigation_closed_text(NavigationPanel panel) {
    switch (panel) {
        case NavigationPanel::Bookmarks:
            return "Bookmarks";
        case NavigationPanel::Pages:
            return "Pages Panel and Page";
        case NavigationPanel::Attachments:
            return "Attachments";
        case NavigationPanel::Layers:
            return "Layers";
        case NavigationPanel::Page:
            break;
    }
    return "Page Only";
}

std::span<const std::string_view> layout_texts() {
    static constexpr std::array<std::string_view, 7> kTexts = {"Default",
                                                               "Single Page",
                                                               "Single Page Continuous",
                                                               "Two-Up (Facing)",
                                                               "Two-Up Continuous (Facing)",
                                                               "Two-Up (Cover Page)",
                                                               "Two-Up Continuous (Cover Page)"};
    return kTexts;
}

std::vector<MagnificationEntry> magnification_entries() {
    static constexpr std::array<std::pair<MagKind, std::string_view>, 6> kNamed = {
        {{MagKind::Default, "Default"},
         {MagKind::Actual, "Actual Size"},
         {MagKind::FitPage, "Fit Page"},
         {MagKind::FitWidth, "Fit Width"},
         {MagKind::FitHeight, "Fit Height"},
         {MagKind::FitVisible, "Fit Visible"}}};
    std::vector<MagnificationEntry> out;
    for (const auto& [kind, text] : kNamed) out.push_back({{kind, 100}, std::string(text)});
    for (const double p : kPresetPercentages)
        out.push_back({{MagKind::Percentage, p}, fmt::format("{}%", static_cast<int>(p))});
    return out;
}

bool magnification_entry_selected(const MagnificationEntry& entry,
                                  const OpeningMagnification& current) {
    if (entry.value.kind != current.kind) return false;
    return current.kind != MagKind::Percentage || entry.value.percentage == current.percentage;
}

std::string magnification_text(const OpeningMagnification& value) {
    if (value.kind == MagKind::Percentage) {
        // Ties to even, as the default floating-point rounding does.
        const double rounded = std::nearbyint(value.percentage);
        return fmt::format("{:.0f}%", rounded);
    }
    for (const auto& entry : magnification_entries())
        if (entry.value.kind == value.kind) return entry.text;
    return "Default";
}

std::optional<std::string> trimmed_language(std::string_view text) {
    while (const std::size_t n = space_at(text)) text.remove_prefix(n);
    while (const std::size_t n = space_before(text)) text.remove_suffix(n);
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

}  // namespace desktop_ui::dialogs
