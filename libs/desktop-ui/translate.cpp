#include "desktop-ui/translate.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "desktop-ui/bidi.h"
#include "desktop-ui/log_targets.h"
#include "desktop-ui/once_value.h"
#include "desktop-ui/operation_label.h"
#include "desktop-ui/rtl_registry.h"
#include "logging/log.h"

namespace desktop_ui {

namespace {

std::atomic<TextCollector*> g_collector{nullptr};

void collect(std::string_view context, std::string_view source) {
    if (auto* collector = g_collector.load(std::memory_order_acquire))
        collector->record(context, source);
}

void to_display_order(std::string& text) {
    text = display_rtl(text);
    register_rtl_text(text);
}

}  // namespace

std::string catalog_warning_text(const LocaleInfo& locale, std::string_view error) {
    return std::string(locale.code) + " interface catalog: " + std::string(error) +
           "; that entry shows in English";
}

Catalog load_locale_catalog(const LocaleInfo& locale, std::string_view catalogue_text) {
    auto parsed = parse_catalog(catalogue_text, locale.plural_form_count());
    for (const auto& error : parsed.errors)
        logging::warn(kLogI18n, "{}", catalog_warning_text(locale, error));
    Catalog& catalog = parsed.catalog;
    if (locale.right_to_left) {
        for (auto& [source, translation] : catalog.plain) to_display_order(translation);
        for (auto& [context, table] : catalog.contexts) {
            for (auto& [source, translation] : table) to_display_order(translation);
        }
        for (auto& [id, translation] : catalog.ids) to_display_order(translation);
        for (auto& [key, forms] : catalog.plurals) {
            for (auto& form : forms) to_display_order(form);
        }
    }
    return std::move(parsed.catalog);
}

const Catalog& locale_catalog(const LocaleInfo& locale) {
    static std::array<OnceValue<Catalog>, kLocaleCount> slots;
    return slots[locale.index].get(
        [&] { return load_locale_catalog(locale, locale.catalogue_text()); });
}

const Catalog& arabic_catalog() {
    static OnceValue<Catalog> slot;
    return slot.get([] {
        const auto* arabic = locale_by_code("ar");
        return parse_catalog(arabic->catalogue_text(), arabic->plural_form_count()).catalog;
    });
}

Translator Translator::current() {
    const auto& locale = current_locale();
    return Translator(locale, locale_catalog(locale));
}

std::string_view Translator::tr(std::string_view english) const {
    collect({}, english);
    return catalog_lookup(*catalog_, english).value_or(english);
}

std::string_view Translator::tr_ctx(std::string_view context, std::string_view english) const {
    collect(context, english);
    if (auto found = catalog_lookup_ctx(*catalog_, context, english)) return *found;
    return catalog_lookup(*catalog_, english).value_or(english);
}

std::string_view Translator::tr_key(std::string_view key_name) const {
    collect("key", key_name);
    return catalog_lookup_ctx(*catalog_, "key", key_name).value_or(key_name);
}

std::string Translator::tr_id(std::string_view command_id, std::string_view english_label) const {
    collect("@id", command_id);
    if (auto found = catalog_lookup_id(*catalog_, command_id)) return std::string(*found);
    return undo_redo_label(*this, english_label);
}

std::string Translator::tr_bilingual(std::string_view english, std::string_view arabic) const {
    if (locale_->code == "ar") {
        std::string shown = display_rtl(arabic);
        register_rtl_text(shown);
        return shown;
    }
    return std::string(tr(english));
}

std::string Translator::fill_placeholders(std::string_view text, const Placeholders& values) const {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        const size_t open = text.find('{', pos);
        if (open == std::string_view::npos) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, open - pos));
        const size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) {
            // An unmatched brace is ordinary text, and such a result is not registered.
            out.append(text.substr(open));
            return out;
        }
        const auto name = text.substr(open + 1, close - open - 1);
        const auto match = std::find_if(values.begin(), values.end(),
                                        [&](const auto& v) { return v.first == name; });
        if (match != values.end()) {
            out.append(match->second);
        } else {
            out.append(text.substr(open, close - open + 1));
        }
        pos = close + 1;
    }
    if (locale_->right_to_left) register_rtl_text_once(out);
    return out;
}

std::string Translator::plural(uint64_t count, std::string_view one, std::string_view other) const {
    if (g_collector.load(std::memory_order_acquire) != nullptr) {
        collect("@plural", std::string(one) + "|" + std::string(other));
    }
    const uint32_t index = locale_->plural_rule(count);
    std::string_view chosen = count == 1 ? one : other;
    if (const auto* forms = catalog_lookup_plural(*catalog_, one, other);
        forms != nullptr && !forms->empty()) {
        chosen = (*forms)[std::min<size_t>(index, forms->size() - 1)];
    }
    const std::string digits = std::to_string(count);
    return fill_placeholders(chosen, {{"n", digits}});
}

std::string_view tr(std::string_view english) {
    return Translator::current().tr(english);
}
std::string_view tr_ctx(std::string_view context, std::string_view english) {
    return Translator::current().tr_ctx(context, english);
}
std::string_view tr_key(std::string_view key_name) {
    return Translator::current().tr_key(key_name);
}
std::string tr_id(std::string_view command_id, std::string_view english_label) {
    return Translator::current().tr_id(command_id, english_label);
}
std::string tr_bilingual(std::string_view english, std::string_view arabic) {
    return Translator::current().tr_bilingual(english, arabic);
}
std::string fill_placeholders(std::string_view text, const Placeholders& values) {
    // Filling reads only the locale, so it does not load the catalogue.
    const auto& locale = current_locale();
    static const Catalog kEmpty;
    return Translator(locale, kEmpty).fill_placeholders(text, values);
}
std::string plural(uint64_t count, std::string_view one, std::string_view other) {
    return Translator::current().plural(count, one, other);
}

void install_text_collector(TextCollector* collector) {
    g_collector.store(collector, std::memory_order_release);
}

std::string escape_column(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

void CatalogueTemplate::record(std::string_view context, std::string_view source) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::pair<std::string, std::string> entry{std::string(context), std::string(source)};
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
    if (at == entries_.end() || *at != entry) entries_.insert(at, std::move(entry));
}

std::string CatalogueTemplate::text() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    for (const auto& [context, source] : entries_) {
        out += escape_column(context) + "\t" + escape_column(source) + "\t\n";
    }
    return out;
}

size_t CatalogueTemplate::size() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace desktop_ui
