#include "desktop-ui/search/universal_search.h"

#include <algorithm>

#include "desktop-ui/catalog.h"
#include "desktop-ui/search/command_aliases.h"
#include "desktop-ui/search/search_text.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::search {

const PanelEntry kSearchPanels[11] = {
    {"comments", "Comments", 0},
    {"bookmarks", "Bookmarks", 1},
    {"pages", "Page thumbnails", 2},
    {"fields", "Form fields", 3},
    {"layers", "Layers", 4},
    {"attachments", "Attachments", 5},
    {"signatures", "Signatures", 6},
    {"accessibility", "Accessibility Checker", 7},
    {"tags", "Tags", 8},
    {"search", "Advanced search", 9},
    {"compare", "Compare files", 10},
};

const PreferenceEntry kSearchPreferences[11] = {
    {"Interface language", 4}, {"Interface size", 3},     {"Tools panel side", 0}, {"OCR", 5},
    {"Appearance", 3},         {"Documents and view", 1}, {"Reading colours", 3},  {"Identity", 2},
    {"Fill & Sign", 2},        {"Date format", 2},        {"JavaScript", 9},
};

TextPair search_label_pair(const Translator& tr, std::string_view id, std::string_view english) {
    TextPair pair{std::string(english), {}};
    if (!id.empty()) {
        if (auto t = catalog_lookup_id(tr.catalog(), id)) {
            pair.translated = std::string(*t);
            return pair;
        }
    }
    if (auto t = catalog_lookup(tr.catalog(), english)) {
        pair.translated = std::string(*t);
    } else {
        pair.translated = pair.english;
    }
    return pair;
}

SearchEntry make_search_entry(const Translator& tr, std::string_view id, std::string_view label,
                              std::string_view detail, SearchGroup group, bool enabled) {
    SearchEntry entry;
    entry.id = std::string(id);
    entry.label = search_label_pair(tr, id, label);
    entry.detail = search_label_pair(tr, {}, detail);
    entry.aliases = entry_aliases(id);
    entry.enabled = enabled;
    entry.group = group;
    return entry;
}

std::vector<SearchEntry> build_search_entries(const SearchSources& sources, const Translator& tr) {
    std::vector<SearchEntry> entries;
    for (const auto& tool : sources.tools) {
        entries.push_back(make_search_entry(tr, "tool:" + tool.key, tool.label, "All tools",
                                            SearchGroup::Tools, true));
    }
    for (const auto& command : sources.commands) {
        if (command.id == "view.palette") continue;
        std::string detail = "Commands";
        if (sources.menu_bar_visible && command.menu_title) {
            detail = *command.menu_title;
        } else if (command.table_menu) {
            detail = *command.table_menu;
        }
        auto entry = make_search_entry(tr, command.id, command.label, detail, SearchGroup::Commands,
                                       command.enabled);
        entry.shortcut = command.shortcut;
        entries.push_back(std::move(entry));
    }
    for (const auto& task : sources.tasks) {
        entries.push_back(make_search_entry(tr, task.command_id, task.label, task.tool_label,
                                            SearchGroup::Commands, task.available));
    }
    for (const auto& panel : kSearchPanels) {
        entries.push_back(make_search_entry(tr, "panel:" + std::string(panel.key), panel.label,
                                            "Panels", SearchGroup::Panels,
                                            sources.document_active));
    }
    for (const auto& pref : kSearchPreferences) {
        entries.push_back(make_search_entry(tr, "setting:" + std::string(pref.label), pref.label,
                                            "Preferences", SearchGroup::Preferences, true));
    }
    return entries;
}

std::vector<SearchItem> search_items(const std::vector<SearchEntry>& entries) {
    std::vector<SearchItem> items;
    items.reserve(entries.size());
    for (const auto& e : entries) {
        SearchItem item;
        item.id = e.id;
        item.label = e.label.english;
        item.label_localized = e.label.translated;
        item.category = e.detail.english;
        item.category_localized = e.detail.translated;
        item.keywords = e.aliases;
        item.enabled = e.enabled;
        item.kind = static_cast<std::uint8_t>(e.group);
        items.push_back(std::move(item));
    }
    return items;
}

namespace {

bool names_an_entry(const SearchIndex& index, const std::string& normalised) {
    for (const auto& p : index.prepared()) {
        if (p.label == normalised || p.label_localized == normalised) return true;
        if (std::find(p.keywords.begin(), p.keywords.end(), normalised) != p.keywords.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string choose_query_text(std::string_view query, const SearchIndex& index) {
    const auto normalised = normalize_query(query);
    if (normalised.empty() || names_an_entry(index, normalised)) return std::string(query);
    for (auto variant : {latin_keys_to_arabic(query), arabic_keys_to_latin(query)}) {
        const auto n = normalize_query(variant);
        if (!n.empty() && names_an_entry(index, n)) return variant;
    }
    return std::string(query);
}

std::vector<size_t> flatten_results(std::vector<ResultGroup> groups) {
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ResultGroup& a, const ResultGroup& b) { return a.kind < b.kind; });
    std::vector<size_t> rows;
    for (const auto& g : groups) {
        for (const auto& h : g.hits) rows.push_back(h.item);
    }
    return rows;
}

void push_recent(std::vector<std::string>& recents, std::string_view id) {
    recents.erase(std::remove(recents.begin(), recents.end(), id), recents.end());
    recents.insert(recents.begin(), std::string(id));
    if (recents.size() > kMaxSearchRecents) recents.resize(kMaxSearchRecents);
}

size_t clamp_selected(size_t selected, size_t rows) {
    return rows == 0 ? 0 : std::min(selected, rows - 1);
}

Rect dropdown_rect(const Rect& available, const Rect& field, bool right_to_left, size_t rows,
                   size_t headers) {
    const float w = std::clamp(available.width() - 16.0F, 1.0F, 500.0F);
    float left = right_to_left ? field.x0 : field.x1 - w;
    const float lo = available.x0 + 4.0F;
    const float hi = std::max(available.x1 - w - 4.0F, lo);
    left = std::clamp(left, lo, hi);
    const float top = field.y1 + 4.0F;
    const float limit = std::clamp(available.y1 - top - 20.0F, 48.0F, 520.0F);
    const float height =
        std::clamp(50.0F * static_cast<float>(rows) + 25.0F * static_cast<float>(headers) + 32.0F,
                   48.0F, limit);
    return {left, top, left + w, top + height};
}

SearchChoice classify_choice(std::string_view id, const std::vector<std::string>& tool_keys,
                             bool document_active) {
    SearchChoice choice;
    constexpr std::string_view kTool = "tool:";
    constexpr std::string_view kPanel = "panel:";
    constexpr std::string_view kSetting = "setting:";
    if (id.substr(0, kTool.size()) == kTool) {
        const auto key = id.substr(kTool.size());
        if (key == "combine") {
            choice.kind = SearchChoice::Kind::RunCommand;
            choice.command = "page.combine";
        } else if (std::find(tool_keys.begin(), tool_keys.end(), key) != tool_keys.end()) {
            choice.kind = SearchChoice::Kind::OpenTool;
            choice.tool = std::string(key);
        }
        return choice;
    }
    if (id.substr(0, kPanel.size()) == kPanel) {
        if (!document_active) return choice;
        const auto key = id.substr(kPanel.size());
        for (const auto& panel : kSearchPanels) {
            if (panel.key != key) continue;
            if (panel.side_panel == 9) {
                choice.kind = SearchChoice::Kind::RunCommand;
                choice.command = "edit.advanced_search";
            } else {
                choice.kind = SearchChoice::Kind::ChooseSidePanel;
                choice.number = panel.side_panel;
            }
        }
        return choice;
    }
    if (id.substr(0, kSetting.size()) == kSetting) {
        const auto label = id.substr(kSetting.size());
        for (const auto& pref : kSearchPreferences) {
            if (pref.label != label) continue;
            choice.kind = SearchChoice::Kind::Preferences;
            choice.number = pref.section;
            choice.ocr_page = label == "OCR";
            if (!choice.ocr_page) choice.preference = std::string(label);
        }
        return choice;
    }
    choice.kind = SearchChoice::Kind::RunCommand;
    choice.command = std::string(id);
    return choice;
}

std::string collapse_white_space(std::string_view text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            if (!space) out.push_back(' ');
            space = true;
            continue;
        }
        space = false;
        out.push_back(c);
    }
    return out;
}

std::string document_hit_title(const Translator& tr, size_t page_index, std::string_view snippet) {
    std::string_view tmpl = "Page {label}";
    if (tr.locale().code == "ar") {
        if (auto t = catalog_lookup(tr.catalog(), tmpl)) tmpl = *t;
    }
    const auto number = std::to_string(page_index + 1);
    auto label = tr.fill_placeholders(tmpl, {{"label", number}});
    return label + " · " + std::string(snippet);
}

std::uint64_t search_index_signature(std::string_view language, const SearchSources& sources,
                                     std::optional<std::uint64_t> document) {
    Signature sig;
    sig.add(language);
    sig.add_byte(0xFF);
    for (const auto& c : sources.commands) {
        sig.add_byte(c.enabled ? 1 : 0);
        sig.add(c.label);
        sig.add_byte(0xFF);
    }
    sig.add_u64(document ? 1 : 0);
    if (document) sig.add_u64(*document);
    return sig.value();
}

void Signature::add(std::string_view bytes) {
    for (unsigned char c : bytes) add_byte(c);
}

void Signature::add_byte(std::uint8_t b) {
    h_ ^= b;
    h_ *= 0x100000001b3ULL;
}

void Signature::add_u64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) add_byte(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace desktop_ui::search
