#pragma once
// Smaller process-wide values derived from the catalogues and the clock,
// each computed on first use and kept until exit, and the start-up notice
// of portable mode.

#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop-ui/portable.h"

namespace fonts {
struct FontFace;
struct FaceProvenance;
}  // namespace fonts

namespace desktop_ui {

// The label of the PDF file filter in one catalogue text: the rest of the
// first line that begins "\tPDF documents\t", read without escapes;
// "PDF documents" when there is none.
std::string pdf_filter_label(std::string_view catalogue_text);

// (code, label) for each locale, in table order.
const std::vector<std::pair<std::string_view, std::string>>& pdf_filter_labels();

// The three update-check notices whose Arabic translations the wrapping
// layout needs in logical order.
inline constexpr std::array<std::string_view, 3> kUpdateNotices = {
    "Updates come from Kelvora Launcher, Kelvora's signed installer. Nothing is downloaded or "
    "installed "
    "automatically.",
    "The Kelvora PDF product page opened in your browser. Get Kelvora Launcher there to check for "
    "updates.",
    "Kelvora Launcher opened. Select Kelvora PDF there to check for updates.",
};

struct UpdateNotice {
    std::string display;  // display order, as the catalogue lookup gives it
    std::string logical;  // as written in the catalogue
};

// The update notices' translations in a catalogue text, in line order.
std::vector<UpdateNotice> arabic_update_notice_lines(std::string_view catalogue_text);

// Those of the embedded Arabic catalogue.
const std::vector<UpdateNotice>& arabic_update_notices();

// The monotonic instant of first use; frame times are seconds since it.
std::chrono::steady_clock::time_point clock_origin();
double seconds_since_clock_origin();

// One language or script of the pinned OCR language catalogue, as far as
// its display names go.
struct OcrNameRecord {
    std::string code;
    std::string name_en;
    std::string name_ar;
};

// Code -> (English name, Arabic name); scripts under "script/" + code. A
// key given twice keeps the later entry.
std::map<std::string, std::pair<std::string, std::string>> ocr_language_names_from(
    std::span<const OcrNameRecord> languages, std::span<const OcrNameRecord> scripts);

// The credit line of an installed font face from its first three
// descriptive fields: "second — first (third)".
std::string font_credit_line(std::string_view first, std::string_view second,
                             std::string_view third);

// The credit lines of installed font-pack faces, in pack order, from the faces and
// where each came from (parallel lists).
std::vector<std::string> font_credit_lines(std::span<const fonts::FontFace> faces,
                                           std::span<const fonts::FaceProvenance> provenance);
// Those of the installed font packs, computed once.
const std::vector<std::string>& installed_font_credits();

// The message shown at start-up when portable mode was refused, translated
// in the calling thread's locale; none otherwise.
std::optional<std::string> portable_mode_notice(const PortableMode& mode);

// What the interface-language choice shows: the translated "Auto" while the
// setting names no language, else the language's native name.
std::string language_choice_label(std::string_view language_setting);

}  // namespace desktop_ui
