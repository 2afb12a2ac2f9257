#include "desktop-ui/translate.h"

#include <gtest/gtest.h>

#include "desktop-ui/bidi.h"
#include "desktop-ui/rtl_registry.h"

namespace desktop_ui {
namespace {

const LocaleInfo& locale(std::string_view code) {
    return *locale_by_code(code);
}

Catalog catalog_of(std::string_view code, std::string_view text) {
    return parse_catalog(text, locale(code).plural_form_count()).catalog;
}

TEST(Translate, EnglishShowsTheProgramsText) {
    set_current_locale(english_locale());
    EXPECT_EQ(tr("Open…"), "Open…");
    EXPECT_EQ(tr_ctx("scroll speed", "Fast"), "Fast");
    EXPECT_EQ(tr_key("Ctrl"), "Ctrl");
    EXPECT_EQ(tr_id("file.open", "Open…"), "Open…");
    EXPECT_EQ(plural(1, "{n} page", "{n} pages"), "1 page");
    EXPECT_EQ(plural(0, "{n} page", "{n} pages"), "0 pages");
    EXPECT_EQ(plural(2, "{n} page", "{n} pages"), "2 pages");
    EXPECT_EQ(plural(18446744073709551615ull, "{n} page", "{n} pages"),
              "18446744073709551615 pages");
}

TEST(Translate, ContextsFallBackToPlainButKeysDoNot) {
    const Catalog c = catalog_of("de",
                                 "\tOn\tEin\n"
                                 "animation effects\tOn\tAn\n"
                                 "\tCtrl\tSteuerung\n"
                                 "key\tShift\tUmschalt\n"
                                 "@id\tedit.copy\tKopieren (Auswahl)\n"
                                 "\tCopy\tKopieren\n");
    const Translator t(locale("de"), c);
    EXPECT_EQ(t.tr_ctx("animation effects", "On"), "An");
    EXPECT_EQ(t.tr_ctx("scroll speed", "On"), "Ein");
    EXPECT_EQ(t.tr_ctx("scroll speed", "Off"), "Off");
    EXPECT_EQ(t.tr_key("Ctrl"), "Ctrl");
    EXPECT_EQ(t.tr_key("Shift"), "Umschalt");
    EXPECT_EQ(t.tr_id("edit.copy", "Copy"), "Kopieren (Auswahl)");
    EXPECT_EQ(t.tr_id("edit.copy_text", "Copy"), "Kopieren");
    EXPECT_EQ(t.tr_bilingual("Copy", "نسخ"), "Kopieren");
}

TEST(Translate, FillPlaceholders) {
    struct Case {
        const char* templ;
        const char* expected;
    };
    const Placeholders values = {{"name", "a.pdf"}, {"e", "no {e} here"}, {"name", "second"}};
    const Case cases[] = {
        {"Couldn't read {name}: {e}", "Couldn't read a.pdf: no {e} here"},
        {"{missing} and {name}", "{missing} and a.pdf"},
        {"{{name}}", "{{name}}"},
        {"open {", "open {"},
        {"{name} ends {", "a.pdf ends {"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill_placeholders(c.templ, values), c.expected) << c.templ;
}

TEST(Translate, FilledRightToLeftMessagesAreRegistered) {
    const Catalog empty;
    const Translator arabic(locale("ar"), empty);
    const std::string done = arabic.fill_placeholders("تم {n}", {{"n", "7"}});
    EXPECT_TRUE(is_registered_rtl_text(done));
    const std::string open = arabic.fill_placeholders("ملف {", {});
    EXPECT_FALSE(is_registered_rtl_text(open));
}

TEST(Translate, PluralFormsByLanguage) {
    const Catalog pl =
        catalog_of("pl", "@plural\t{n} file|{n} files\t{n} plik|{n} pliki|{n} plików\n");
    const Translator polish(locale("pl"), pl);
    EXPECT_EQ(polish.plural(1, "{n} file", "{n} files"), "1 plik");
    EXPECT_EQ(polish.plural(22, "{n} file", "{n} files"), "22 pliki");
    EXPECT_EQ(polish.plural(25, "{n} file", "{n} files"), "25 plików");
    EXPECT_EQ(polish.plural(1, "{n} page", "{n} pages"), "1 page");  // no entry: English

    // A list shorter than the rule's index uses its last form.
    Catalog short_list;
    short_list.plurals["{n} file|{n} files"] = {"one {n}", "few {n}"};
    const Translator arabic(locale("ar"), short_list);
    EXPECT_EQ(arabic.plural(11, "{n} file", "{n} files"), "few 11");
    EXPECT_EQ(arabic.plural(1, "{n} file", "{n} files"), "few 1");
}

TEST(Translate, RightToLeftCatalogueIsPutInDisplayOrder) {
    const std::string text = "\tOpen file\tفتح ملف\n\tbroken {x}\tمكسور\n";
    const Catalog ar = load_locale_catalog(locale("ar"), text);

    EXPECT_EQ(catalog_lookup(ar, "Open file"), display_rtl("فتح ملف"));
    EXPECT_EQ(catalog_lookup(ar, "Open file"), "ملف فتح");
    EXPECT_TRUE(is_registered_rtl_text("ملف فتح"));
    EXPECT_EQ(catalog_lookup(ar, "broken {x}"), std::nullopt);
    EXPECT_EQ(catalog_warning_text(locale("ar"), parse_catalog(text, 6).errors.at(0)),
              "ar interface catalog: line 2: placeholders differ from the English source; that "
              "entry shows in English");

    // The logical-order copy keeps the typed order.
    EXPECT_EQ(catalog_lookup(parse_catalog(text, 6).catalog, "Open file"), "فتح ملف");
    // The shipped Arabic copy loads, in typing order.
    EXPECT_EQ(catalog_lookup(arabic_catalog(), "Open file"), "فتح ملف");

    const Translator t(locale("ar"), ar);
    EXPECT_EQ(t.tr("Open file"), "ملف فتح");
    const std::string bilingual = t.tr_bilingual("Open file", "فتح ملف");
    EXPECT_EQ(bilingual, "ملف فتح");
}

TEST(Translate, CurrentLocaleDrivesTheFreeFunctions) {
    set_current_locale(locale("ar"));
    EXPECT_EQ(tr_bilingual("Open", "فتح ملف"), "ملف فتح");
    EXPECT_EQ(tr("Open"), "فتح");
    EXPECT_EQ(tr("No such text"), "No such text");
    set_current_locale(english_locale());
    EXPECT_EQ(tr_bilingual("Open", "فتح ملف"), "Open");
}

TEST(Translate, CollectorWritesATemplate) {
    CatalogueTemplate collected;
    install_text_collector(&collected);
    (void)tr("Open…");
    (void)tr("Open…");
    (void)tr_ctx("scroll speed", "Fast");
    (void)tr_key("Ctrl");
    (void)plural(3, "{n} page", "{n} pages");
    (void)tr("Line\tbreak\n");
    install_text_collector(nullptr);
    (void)tr("not recorded");
    EXPECT_EQ(collected.text(),
              "\tLine\\tbreak\\n\t\n"
              "\tOpen…\t\n"
              "@plural\t{n} page|{n} pages\t\n"
              "key\tCtrl\t\n"
              "scroll speed\tFast\t\n");
}

}  // namespace
}  // namespace desktop_ui

#include <fstream>
#include <set>
#include <sstream>

#include "desktop-ui/once_values.h"
#include "desktop-ui/operation_label.h"

namespace desktop_ui {
namespace {

std::set<std::pair<std::string, std::string>> template_entries() {
    std::ifstream in(std::string(KV_SOURCE_DIR) + "/libs/desktop-ui/i18n/template.tsv",
                     std::ios::binary);
    std::set<std::pair<std::string, std::string>> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 + 1);
        entries.emplace(line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1));
    }
    return entries;
}

TEST(TranslationTemplate, ListsTheTextsOfTheCode) {
    CatalogueTemplate collected;
    install_text_collector(&collected);
    for (const char* label :
         {"Undo Insert pages from a", "Redo Fill in b", "Undo Set the image of c",
          "Undo Edit script of d", "Undo Import e", "Undo Change Title", "Undo Change Author",
          "Undo Change Subject", "Undo Change Creator", "Undo Change Keywords",
          "Undo Change Producer", "Undo Delete 2 fields"}) {
        (void)undo_redo_label(label);
    }
    (void)portable_mode_notice(PortableMode{std::nullopt, PortableRefusal{"m", "d", "e"}});
    (void)language_choice_label("auto");
    install_text_collector(nullptr);

    const auto listed = template_entries();
    std::istringstream lines(collected.text());
    std::string line;
    size_t checked = 0;
    while (std::getline(lines, line)) {
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 + 1);
        const std::pair<std::string, std::string> entry{line.substr(0, tab1),
                                                        line.substr(tab1 + 1, tab2 - tab1 - 1)};
        EXPECT_TRUE(listed.count(entry))
            << "missing from template.tsv: " << entry.first << " / " << entry.second;
        ++checked;
    }
    EXPECT_GE(checked, 19u);
    EXPECT_TRUE(listed.count({"", "PDF documents"}));
    for (const auto notice : kUpdateNotices)
        EXPECT_TRUE(listed.count({"", std::string(notice)})) << notice;
}

}  // namespace
}  // namespace desktop_ui
