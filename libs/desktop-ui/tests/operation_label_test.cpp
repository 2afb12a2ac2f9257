#include "desktop-ui/operation_label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop-ui/translate.h"

namespace desktop_ui {
namespace {

const LocaleInfo& locale(std::string_view code) {
    return *locale_by_code(code);
}

Catalog catalog_of(std::string_view code, std::string_view text) {
    auto parsed = parse_catalog(text, locale(code).plural_form_count());
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    return parsed.catalog;
}

TEST(OperationLabel, GermanUndoAndRedo) {
    const Catalog de = catalog_of("de",
                                  "\tUndo {action}\t{action} rückgängig machen\n"
                                  "\tFill in {name}\t{name} ausfüllen\n"
                                  "\tRedo\tWiederholen\n"
                                  "\tChange {key}\t{key} ändern\n"
                                  "\tKeywords\tStichwörter\n"
                                  "\tUndo\tRückgängig\n"
                                  "\tImport {name}\t{name} importieren\n");
    const Translator t(locale("de"), de);
    EXPECT_EQ(undo_redo_label(t, "Undo Fill in Amount"), "Amount ausfüllen rückgängig machen");
    EXPECT_EQ(undo_redo_label(t, "Redo Change Keywords"), "Wiederholen Stichwörter ändern");
    EXPECT_EQ(undo_redo_label(t, "Redo Change Colour"), "Wiederholen Change Colour");
    EXPECT_EQ(undo_redo_label(t, "Undo"), "Rückgängig");
    EXPECT_EQ(undo_redo_label(t, "Undo "), " rückgängig machen");
    // The document-supplied name is never translated, even when it is a known word.
    EXPECT_EQ(translate_operation_label(t, "Import Keywords"), "Keywords importieren");
    EXPECT_EQ(translate_operation_label(t, "Import "), " importieren");
    EXPECT_EQ(t.tr_id("edit.undo", "Undo Fill in Amount"), "Amount ausfüllen rückgängig machen");
}

TEST(OperationLabel, EnglishGivesTheLabelBack) {
    const Catalog empty;
    const Translator t(english_locale(), empty);
    for (const char* label : {"Undo Fill in Amount", "Redo Change Keywords", "Undo Delete 3 fields",
                              "Undo ", "Redo Insert pages from a.pdf", "Undo Delete 1 field"}) {
        EXPECT_EQ(undo_redo_label(t, label), label);
    }
}

TEST(OperationLabel, DeleteFieldsCounts) {
    const Catalog pl = catalog_of(
        "pl",
        "@plural\tDelete {n} field|Delete {n} fields\tUsuń {n} pole|Usuń {n} pola|Usuń {n} pól\n"
        "\tDelete + fields\tcały\n"
        "\tDelete 1 field\tUsuń jedno pole\n");
    const Translator t(locale("pl"), pl);
    const std::pair<const char*, const char*> cases[] = {
        {"Delete 3 fields", "Usuń 3 pola"},
        {"Delete +12 fields", "Usuń 12 pól"},
        {"Delete 22 fields", "Usuń 22 pola"},
        {"Delete + fields", "cały"},
        {"Delete - fields", "Delete - fields"},
        {"Delete 3a fields", "Delete 3a fields"},
        {"Delete 1234567890123456789012345 fields", "Delete 1234567890123456789012345 fields"},
        {"Delete 1 field", "Usuń jedno pole"},
        {"Delete fields", "Delete fields"},
    };
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(translate_operation_label(t, label), expected) << label;
}

TEST(OperationLabel, UndoEntries) {
    const Catalog de =
        catalog_of("de", "\tRotate {pages}\t{pages} drehen\n\tAdd a note\tNotiz hinzufügen\n");
    const Translator t(locale("de"), de);
    EXPECT_EQ(undo_label_text(t, {"{batch}", std::nullopt}), "{batch}");
    EXPECT_EQ(undo_label_text(t, {"{batch}", "Add a note"}), "Notiz hinzufügen");
    EXPECT_EQ(undo_label_text(t, {"Rotate {pages}", "2 Seiten"}), "2 Seiten drehen");
    EXPECT_EQ(undo_label_text(t, {"Rotate {pages}", std::nullopt}), "{pages} drehen");
    EXPECT_EQ(fill_undo_name({"x", "N"}, "a } b { c"), "a } b { c");
}

TEST(OperationLabel, LowercaseUnlessGerman) {
    const Catalog empty;
    EXPECT_EQ(lowercase_unless_german(Translator(locale("fr"), empty), "Note Surlignée"),
              "note surlignée");
    EXPECT_EQ(lowercase_unless_german(Translator(locale("de"), empty), "Notiz"), "Notiz");
    EXPECT_EQ(lowercase_unless_german(Translator(locale("el"), empty), "ΟΔΟΣ ΣΑΣ"), "οδος σας");
}

TEST(OperationLabel, SafeFileStem) {
    const std::string long_name(300, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {"  Report.PDF ", "Report"},
        {"con.txt", "_con.txt"},
        {"LPT1", "_LPT1"},
        {"COM10", "COM10"},
        {"nul", "_nul"},
        {". . ..", ""},
        {long_name, long_name.substr(0, 200)},
        {"a/b:c*d?\"e\"<f>|g\\h\x01i", "a_b_c_d__e__f__g_h_i"},
        {"name.pdf.", "name.pdf"},
        {std::string(199, 'a') + "é", std::string(199, 'a')},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(safe_file_stem(name), expected) << name;
}

TEST(OperationLabel, ReadNamedFile) {
    const auto dir = std::filesystem::temp_directory_path() / "kv-named-file-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "doc.pdf";
    std::ofstream(file, std::ios::binary) << "%PDF-1.7";

    const auto good = read_named_file(file);
    EXPECT_EQ(good.name, "doc.pdf");
    ASSERT_TRUE(good.content);
    EXPECT_EQ(std::string(good.content->begin(), good.content->end()), "%PDF-1.7");

    const auto missing = read_named_file(dir / "missing.pdf");
    EXPECT_EQ(missing.name, "missing.pdf");
    ASSERT_FALSE(missing.content);
    EXPECT_EQ(missing.content.error(), "No such file or directory");

    const auto root = read_named_file("/");
    EXPECT_EQ(root.name, "file.pdf");
    EXPECT_FALSE(root.content);
    EXPECT_EQ(read_named_file("a/\xff.pdf").name, "\xEF\xBF\xBD.pdf");
    EXPECT_EQ(read_named_file("a/b/").name, "b");
    EXPECT_EQ(read_named_file("a/b/..").name, "file.pdf");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace desktop_ui
