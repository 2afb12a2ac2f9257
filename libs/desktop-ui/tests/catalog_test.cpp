#include "desktop-ui/catalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "desktop-ui/locale.h"

namespace desktop_ui {
namespace {

std::vector<std::string> errors_of(std::string_view text, uint64_t forms = 2) {
    return parse_catalog(text, forms).errors;
}

TEST(CatalogParse, TablesAndLineEnds) {
    const auto parsed = parse_catalog(
        "# comment\r\n"
        "\t \t\r\n"
        "\tOpen\tÖffnen\r\n"
        "key\tEsc\tEsc-Taste\n"
        "@id\tfile.open\tDatei öffnen {x}\n"
        "@plural\t{n} page|{n} pages\t{n} Seite|{n} Seiten\n"
        "\tLine\\nTab\\t\\\\n\tZeile\\nTab\\t\\\\n",
        2);
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    const auto& c = parsed.catalog;
    EXPECT_EQ(catalog_lookup(c, "Open"), "Öffnen");
    EXPECT_EQ(catalog_lookup_ctx(c, "key", "Esc"), "Esc-Taste");
    EXPECT_EQ(catalog_lookup_ctx(c, "key", "Open"), std::nullopt);
    EXPECT_EQ(catalog_lookup_id(c, "file.open"), "Datei öffnen {x}");
    const auto* forms = catalog_lookup_plural(c, "{n} page", "{n} pages");
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(*forms, (std::vector<std::string>{"{n} Seite", "{n} Seiten"}));
    // The final line has no line feed and still counts; escapes are resolved.
    EXPECT_EQ(catalog_lookup(c, "Line\nTab\t\\n"), "Zeile\nTab\t\\n");
}

TEST(CatalogParse, LineErrors) {
    struct Case {
        const char* text;
        uint64_t forms;
        const char* error;
    };
    const Case cases[] = {
        {" #\t{x}\ty", 2, "line 1: placeholders differ from the English source"},
        {" # x", 2, "line 1: expected `context<TAB>source<TAB>translation`"},
        {"\ta\tb\tc", 2, "line 1: expected `context<TAB>source<TAB>translation`"},
        {"\nx\\q\ta\tb", 2, "line 2: unknown escape \\q; use \\n, \\t or \\\\"},
        {"\ta\tb\\", 2, "line 1: trailing backslash; use \\\\ for a literal backslash"},
        {"\ta\t", 2, "line 1: source and translation must be nonempty"},
        {"\tOpen…\tÖffnen", 2, "line 1: trailing ellipsis differs from the English source"},
        {"\tOpen\tÖffnen…", 2, "line 1: trailing ellipsis differs from the English source"},
        {"\tRead {name}\tLesen", 2, "line 1: placeholders differ from the English source"},
        {"\t{a} and {a}\t{a}", 2, "line 1: placeholders differ from the English source"},
        {"@Plural\ta\tb", 2, "line 1: unknown reserved context \"@Plural\""},
        {"@\ta\tb", 2, "line 1: unknown reserved context \"@\""},
        {"@plural\ta|b|c\tx|y", 2, "line 1: plural source must be one|other"},
        {"@plural\t{n} page|pages\tx|y", 2,
         "line 1: English plural forms must be nonempty and have matching placeholders"},
        {"@plural\t{n} page|{n} pages\t{n} Seite", 2, "line 1: expected 2 nonempty plural forms"},
        {"@plural\t{n} page|{n} pages\t{n} x|", 2, "line 1: expected 2 nonempty plural forms"},
        {"@plural\t{n} page|{n} pages\tSeite|Seiten", 2,
         "line 1: plural placeholders differ from the English source"},
        {"@plural\t{n} in {f}|{n} in {f}\tone in {f}|{n} in {f}|a|b|c|d", 6,
         "line 1: plural placeholders differ from the English source"},
        {"\ta\tb\n\ta\tc", 2, "line 2: duplicate key \"\" / \"a\""},
        {"ctx\"\ta\\tb\tx\nctx\"\ta\\tb\ty", 2, "line 2: duplicate key \"ctx\\\"\" / \"a\\tb\""},
    };
    for (const auto& c : cases) {
        const auto errors = errors_of(c.text, c.forms);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0], c.error) << c.text;
    }
}

TEST(CatalogParse, AcceptedEdgeCases) {
    // Placeholder order does not matter; @id is not checked; a context is ordinary.
    EXPECT_TRUE(errors_of("\t{a} to {b}\t{b} nach {a}\n@id\tx.y\t{z}\nkey\tEsc\tEsc").empty());
    // Arabic: five forms keep {n}, one spells the number out.
    EXPECT_TRUE(
        errors_of("@plural\t{n} page|{n} pages\tلا صفحات|صفحة واحدة|{n} ص|{n} ص|{n} ص|{n} ص", 6)
            .empty());
    EXPECT_EQ(errors_of("@plural\t{n} page|{n} pages\ta|b|c|d|e|f", 6).size(), 1u);
}

TEST(CatalogParse, DuplicatesKeepTheFirstAndRefusedEntriesDoNotCount) {
    const auto parsed = parse_catalog("\ta\tfirst\n\ta\tsecond\n\t{x}\tbad\n\t{x}\t{x} good\n", 2);
    EXPECT_EQ(parsed.errors,
              (std::vector<std::string>{"line 2: duplicate key \"\" / \"a\"",
                                        "line 3: placeholders differ from the English source"}));
    EXPECT_EQ(catalog_lookup(parsed.catalog, "a"), "first");
    EXPECT_EQ(catalog_lookup(parsed.catalog, "{x}"), "{x} good");
}

TEST(CatalogParse, PlaceholderNames) {
    EXPECT_EQ(placeholder_names("{b} {a} {b}"), (std::vector<std::string>{"a", "b", "b"}));
    EXPECT_EQ(placeholder_names("{{a}} {"), (std::vector<std::string>{"{a"}));
    EXPECT_TRUE(placeholder_names("no } braces {").empty());
}

TEST(CatalogParse, HostileInputIsBounded) {
    std::string junk;
    for (int i = 0; i < 2000; ++i) junk += "\\\t{{{|\xff\xfe@plural\t\n";
    const auto parsed = parse_catalog(junk, 6);
    EXPECT_EQ(parsed.errors.size(), 2000u);
}

TEST(CatalogFiles, ShippedCataloguesParseCleanly) {
    for (const auto& locale : locales()) {
        if (locale.code == "en") continue;
        const std::string path = std::string(KV_SOURCE_DIR) + "/libs/desktop-ui/i18n/" +
                                 std::string(locale.code) + ".tsv";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        std::stringstream buffer;
        buffer << in.rdbuf();
        EXPECT_EQ(buffer.str(), locale.catalogue_text()) << "embedded copy is stale: " << path;
        EXPECT_TRUE(parse_catalog(buffer.str(), locale.plural_form_count()).errors.empty()) << path;
    }
}

}  // namespace
}  // namespace desktop_ui
