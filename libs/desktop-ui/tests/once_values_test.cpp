#include "desktop-ui/once_values.h"

#include <gtest/gtest.h>

#include "desktop-ui/locale.h"
#include "fonts/face.h"
#include "fonts/font_packs.h"

namespace desktop_ui {
namespace {

TEST(OnceValues, PdfFilterLabel) {
    EXPECT_EQ(pdf_filter_label(""), "PDF documents");
    EXPECT_EQ(
        pdf_filter_label(
            "x\tPDF documents\tno\n\tPDF documents\tDocuments PDF\\n\r\n\tPDF documents\tlater"),
        "Documents PDF\\n");
    EXPECT_EQ(pdf_filter_label("\tPDF documents\tfinal"), "final");
    const auto& labels = pdf_filter_labels();
    ASSERT_EQ(labels.size(), 22u);
    EXPECT_EQ(labels[0], (std::pair<std::string_view, std::string>{"en", "PDF documents"}));
    EXPECT_EQ(&labels, &pdf_filter_labels());
}

TEST(OnceValues, ArabicUpdateNotices) {
    const std::string text = "\t" + std::string(kUpdateNotices[2]) + "\tفتح المشغل\r\n" + "ctx\t" +
                             std::string(kUpdateNotices[0]) + "\tليس هذا\n" + "\tOther\tشيء\n" +
                             "\t" + std::string(kUpdateNotices[0]) + "\n";
    const auto notices = arabic_update_notice_lines(text);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].logical, "فتح المشغل");
    EXPECT_EQ(notices[0].display, "المشغل فتح");
    // The shipped Arabic catalogue translates all three notices.
    EXPECT_EQ(arabic_update_notices().size(), kUpdateNotices.size());
}

TEST(OnceValues, PortableNoticeAndLanguageChoice) {
    set_current_locale(english_locale());
    EXPECT_EQ(portable_mode_notice(PortableMode{}), std::nullopt);
    EXPECT_EQ(portable_mode_notice(PortableMode{
                  std::nullopt,
                  PortableRefusal{"/p/portable.txt", "/p/KelvoraPDFData", "Permission denied"}}),
              "Portable mode is off: /p/KelvoraPDFData can't be written (Permission denied). "
              "Settings are kept in "
              "your user folder instead.");
    EXPECT_EQ(language_choice_label("auto"), "Auto");
    EXPECT_EQ(language_choice_label("ar"), "العربية");
}

TEST(OnceValues, OcrNamesAndFontCredits) {
    const OcrNameRecord languages[] = {{"eng", "English", "الإنجليزية"},
                                       {"ara", "Arabic", "العربية"},
                                       {"eng", "English (later)", "إنجليزي"}};
    const OcrNameRecord scripts[] = {{"Latin", "Latin", "اللاتينية"}};
    const auto names = ocr_language_names_from(languages, scripts);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.begin()->first, "ara");
    EXPECT_EQ(names.at("eng").first, "English (later)");
    EXPECT_EQ(names.at("script/Latin").second, "اللاتينية");
    EXPECT_EQ(font_credit_line("Noto Sans Tamil", "Tamil", "OFL"), "Tamil — Noto Sans Tamil (OFL)");
    const std::vector<fonts::FontFace> faces = {{"Noto Sans Tamil", "Bold", {"Taml"}, nullptr},
                                                {"Gentium", "Regular", {"Latn"}, nullptr}};
    const std::vector<fonts::FaceProvenance> where = {
        {"/opt/fonts/tamil/NotoSansTamil-Bold.ttf", "", ""}};
    EXPECT_EQ(font_credit_lines(faces, where),
              (std::vector<std::string>{"Bold — Noto Sans Tamil (NotoSansTamil-Bold.ttf)",
                                        "Regular — Gentium ()"}));
    EXPECT_TRUE(installed_font_credits().empty());  // no fonts folder beside the test program
}

TEST(OnceValues, ClockOriginIsFixed) {
    const auto origin = clock_origin();
    EXPECT_EQ(origin, clock_origin());
    EXPECT_GE(seconds_since_clock_origin(), 0.0);
}

}  // namespace
}  // namespace desktop_ui
