#include "desktop-ui/once_values.h"

#include "desktop-ui/bidi.h"
#include "desktop-ui/locale.h"
#include "desktop-ui/once_value.h"
#include "desktop-ui/translate.h"
#include "fonts/face.h"
#include "fonts/font_packs.h"

namespace desktop_ui {

namespace {

// Calls `visit` with each line of a text, a carriage return before the line
// feed dropped.
template <class Visit>
void for_each_line(std::string_view text, Visit&& visit) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!last && line.ends_with('\r')) line.remove_suffix(1);
        if (!visit(line)) return;
        start = end + 1;
    }
}

}  // namespace

std::string pdf_filter_label(std::string_view catalogue_text) {
    constexpr std::string_view kPrefix = "\tPDF documents\t";
    std::string label = "PDF documents";
    for_each_line(catalogue_text, [&](std::string_view line) {
        if (!line.starts_with(kPrefix)) return true;
        label.assign(line.substr(kPrefix.size()));
        return false;
    });
    return label;
}

const std::vector<std::pair<std::string_view, std::string>>& pdf_filter_labels() {
    static OnceValue<std::vector<std::pair<std::string_view, std::string>>> slot;
    return slot.get([] {
        std::vector<std::pair<std::string_view, std::string>> labels;
        for (const auto& locale : locales())
            labels.emplace_back(locale.code, pdf_filter_label(locale.catalogue_text()));
        return labels;
    });
}

std::vector<UpdateNotice> arabic_update_notice_lines(std::string_view catalogue_text) {
    std::vector<UpdateNotice> notices;
    for_each_line(catalogue_text, [&](std::string_view line) {
        const size_t tab1 = line.find('\t');
        if (tab1 != 0) return true;  // the context column must be empty
        const size_t tab2 = line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) return true;
        const auto source = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const size_t tab3 = line.find('\t', tab2 + 1);
        const auto translation = line.substr(
            tab2 + 1, tab3 == std::string_view::npos ? std::string_view::npos : tab3 - tab2 - 1);
        for (const auto notice : kUpdateNotices) {
            if (source == notice) {
                notices.push_back({display_rtl(translation), std::string(translation)});
                break;
            }
        }
        return true;
    });
    return notices;
}

const std::vector<UpdateNotice>& arabic_update_notices() {
    static OnceValue<std::vector<UpdateNotice>> slot;
    return slot.get(
        [] { return arabic_update_notice_lines(locale_by_code("ar")->catalogue_text()); });
}

std::chrono::steady_clock::time_point clock_origin() {
    static OnceValue<std::chrono::steady_clock::time_point> slot;
    return slot.get([] { return std::chrono::steady_clock::now(); });
}

double seconds_since_clock_origin() {
    const auto origin = clock_origin();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
}

std::map<std::string, std::pair<std::string, std::string>> ocr_language_names_from(
    std::span<const OcrNameRecord> languages, std::span<const OcrNameRecord> scripts) {
    std::map<std::string, std::pair<std::string, std::string>> names;
    for (const auto& language : languages)
        names[language.code] = {language.name_en, language.name_ar};
    for (const auto& script : scripts)
        names["script/" + script.code] = {script.name_en, script.name_ar};
    return names;
}

std::string font_credit_line(std::string_view first, std::string_view second,
                             std::string_view third) {
    return std::string(second) + " \xE2\x80\x94 " + std::string(first) + " (" + std::string(third) +
           ")";
}

std::vector<std::string> font_credit_lines(std::span<const fonts::FontFace> faces,
                                           std::span<const fonts::FaceProvenance> provenance) {
    std::vector<std::string> lines;
    lines.reserve(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        // The pack manifest's first three fields: family, style and the font file.
        const std::string file =
            i < provenance.size() ? provenance[i].font_file.filename().string() : std::string();
        lines.push_back(font_credit_line(faces[i].family, faces[i].style, file));
    }
    return lines;
}

const std::vector<std::string>& installed_font_credits() {
    static const std::vector<std::string> credits =
        font_credit_lines(fonts::installed_faces(), fonts::installed_face_provenance());
    return credits;
}

std::optional<std::string> portable_mode_notice(const PortableMode& mode) {
    if (!mode.reason) return std::nullopt;
    const std::string folder = mode.reason->data_folder.string();
    return fill_placeholders(tr("Portable mode is off: {folder} can't be written ({error}). "
                                "Settings are kept in your user folder "
                                "instead."),
                             {{"folder", folder}, {"error", mode.reason->error}});
}

std::string language_choice_label(std::string_view language_setting) {
    if (const auto* locale = locale_by_code(language_setting))
        return std::string(locale->native_name);
    return std::string(tr("Auto"));
}

}  // namespace desktop_ui
