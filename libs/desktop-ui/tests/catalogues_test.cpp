// The shipped interface catalogues against the template of the program's
// texts: every language loads cleanly and translates every text.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "desktop-ui/app/ui_enums.h"
#include "desktop-ui/catalog.h"
#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/dock_panel.h"
#include "desktop-ui/menus/menu_model.h"
#include "desktop-ui/panels/rail_model.h"
#include "desktop-ui/panels/tool_catalogue_model.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/workspace_mode.h"

namespace desktop_ui {
namespace {

// Languages whose catalogue is still being written; their entries are
// checked for soundness but may be missing. Must end up empty.
const std::set<std::string_view> kNotTranslatedYet = {};

using Key = std::pair<std::string, std::string>;

struct Line {
    Key key;
    std::string translation;
    size_t number = 0;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string i18n_path(std::string_view name) {
    return std::string(KV_SOURCE_DIR) + "/libs/desktop-ui/i18n/" + std::string(name) + ".tsv";
}

// The raw (still escaped) columns of a catalogue text.
std::vector<Line> raw_lines(const std::string& text) {
    std::vector<Line> out;
    std::istringstream in(text);
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos) continue;
        out.push_back({{line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1)},
                       line.substr(tab2 + 1),
                       number});
    }
    return out;
}

std::vector<Key> template_keys() {
    std::vector<Key> keys;
    for (auto& line : raw_lines(read_file(i18n_path("template")))) keys.push_back(line.key);
    return keys;
}

bool translated(const Catalog& c, const std::string& context, const std::string& source) {
    if (context.empty()) return catalog_lookup(c, source).has_value();
    if (context == "@id") return catalog_lookup_id(c, source).has_value();
    if (context == "@plural") {
        const size_t bar = source.find('|');
        return catalog_lookup_plural(c, source.substr(0, bar), source.substr(bar + 1)) != nullptr;
    }
    return catalog_lookup_ctx(c, context, source).has_value();
}

std::vector<std::string> escapes_of(std::string_view column) {
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < column.size(); ++i) {
        if (column[i] == '\\') {
            out.emplace_back(column.substr(i, 2));
            ++i;
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<const LocaleInfo*> translated_locales() {
    std::vector<const LocaleInfo*> out;
    for (const auto& locale : locales()) {
        if (!locale.catalogue_text().empty() || locale.code != "en") {
            if (locale.code != "en") out.push_back(&locale);
        }
    }
    return out;
}

TEST(Catalogues, EveryLanguageLoadsWithoutWarnings) {
    const auto languages = translated_locales();
    ASSERT_EQ(languages.size(), 21u);
    for (const auto* locale : languages) {
        // The embedded copy is the file in the source tree.
        EXPECT_EQ(locale->catalogue_text(), read_file(i18n_path(locale->code))) << locale->code;
        const auto parsed = parse_catalog(locale->catalogue_text(), locale->plural_form_count());
        for (const auto& error : parsed.errors)
            ADD_FAILURE() << catalog_warning_text(*locale, error);
    }
}

TEST(Catalogues, EveryTemplateEntryIsTranslated) {
    const auto keys = template_keys();
    ASSERT_GT(keys.size(), 500u);
    const std::set<Key> listed(keys.begin(), keys.end());
    for (const auto* locale : translated_locales()) {
        const std::string file = std::string(locale->code) + ".tsv";
        const auto parsed = parse_catalog(locale->catalogue_text(), locale->plural_form_count());
        if (!kNotTranslatedYet.count(locale->code)) {
            for (const auto& [context, source] : keys) {
                auto unescaped = [](const std::string& s) { return unescape_column(s).value(); };
                if (!translated(parsed.catalog, unescaped(context), unescaped(source)))
                    ADD_FAILURE() << file << ": no translation for context " << quote_text(context)
                                  << ", source " << quote_text(source);
            }
        }
        // Nothing stale: every entry of the file is a text of the program.
        for (const auto& line : raw_lines(std::string(locale->catalogue_text()))) {
            EXPECT_TRUE(listed.count(line.key))
                << file << " line " << line.number << ": not in the template: context "
                << quote_text(line.key.first) << ", source " << quote_text(line.key.second);
        }
    }
}

// The loader refuses changed placeholders and plural form counts; escapes
// and a plural form's own text are checked here.
TEST(Catalogues, TranslationsKeepEscapesAndPluralForms) {
    for (const auto* locale : translated_locales()) {
        const std::string file = std::string(locale->code) + ".tsv";
        for (const auto& line : raw_lines(std::string(locale->catalogue_text()))) {
            const auto& [context, source] = line.key;
            const auto where = [&] {
                return file + " line " + std::to_string(line.number) + " (" + source + ")";
            };
            if (context == "@plural") {
                const size_t forms =
                    std::count(line.translation.begin(), line.translation.end(), '|') + 1;
                EXPECT_EQ(forms, locale->plural_form_count()) << where();
                continue;
            }
            if (context == "@id") continue;
            EXPECT_EQ(escapes_of(source), escapes_of(line.translation)) << where();
            EXPECT_EQ(placeholder_names(source), placeholder_names(line.translation)) << where();
        }
    }
}

// The tables translated where they are drawn, walked with a collector: every
// text they give to the catalogue is in the template.
TEST(TranslationTemplate, ListsTheTextsOfTheTables) {
    CatalogueTemplate collected;
    install_text_collector(&collected);
    for (const auto& spec : command_table()) {
        (void)tr_id(spec.id, spec.label);
        if (spec.group) (void)tr(*spec.group);
    }
    for (const auto& menu : menus::top_menus()) (void)tr(menu.title);
    for (menus::ViewNumber n = 0; n < 64; ++n) {
        const auto label = menus::view_action_label(n);
        if (!label.empty()) (void)tr(label);
    }
    for (const auto& tool : tool_catalogue_list()) {
        (void)tr(tool.label);
        if (!tool.note.empty()) (void)tr(tool.note);
        (void)tool_card_entries(tool);
        (void)tool_row_hover_text(tool, true);
        if (tool.status == ToolStatus::Planned) (void)planned_label(tool);
    }
    (void)all_tools_link(true);
    (void)all_tools_link(false);
    for (const auto& button : rail_buttons(true)) (void)tr(button.hover);
    for (int p = 0; p <= static_cast<int>(SidePanel::Compare); ++p)
        (void)tr(side_panel_label(static_cast<SidePanel>(p)));
    for (const auto panel : {PanelId::canvas, PanelId::tools, PanelId::inspector})
        (void)tr(panel_title_source(panel));
    for (const auto mode : kWorkspaceModes) (void)tr(workspace_mode_label(mode));
    install_text_collector(nullptr);

    const auto keys = template_keys();
    const std::set<Key> listed(keys.begin(), keys.end());
    std::istringstream lines(collected.text());
    std::string line;
    size_t checked = 0;
    while (std::getline(lines, line)) {
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 + 1);
        const Key entry{line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1)};
        EXPECT_TRUE(listed.count(entry))
            << "missing from template.tsv (run tools/i18n_template.py): " << entry.first << " / "
            << entry.second;
        ++checked;
    }
    EXPECT_GT(checked, 300u);
}

}  // namespace
}  // namespace desktop_ui
