#pragma once
// Translating interface texts. Texts are English in the program and looked
// up in the catalogue of the interface locale when shown; a text without an
// entry shows in English.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop-ui/catalog.h"
#include "desktop-ui/locale.h"

namespace desktop_ui {

// The locale's catalogue, loaded once per process on first need (refused
// entries are logged and stay English; a right-to-left catalogue is put into
// display order).
const Catalog& locale_catalog(const LocaleInfo& locale);

// The Arabic catalogue a second time, in logical order and without logging,
// for searching Arabic words whatever the interface language.
const Catalog& arabic_catalog();

// The log line for a refused catalogue entry.
std::string catalog_warning_text(const LocaleInfo& locale, std::string_view error);

// Builds a locale's catalogue from a catalogue text; the refusals are logged
// under the interface-text target.
Catalog load_locale_catalog(const LocaleInfo& locale, std::string_view catalogue_text);

using Placeholders = std::vector<std::pair<std::string_view, std::string_view>>;

// Translates with one locale and one catalogue. A worker thread keeps the
// translator of the language current when it started; the free functions
// below use the calling thread's current locale.
class Translator {
  public:
    Translator(const LocaleInfo& locale, const Catalog& catalog)
        : locale_(&locale), catalog_(&catalog) {}

    // The calling thread's current locale with its catalogue.
    static Translator current();

    const LocaleInfo& locale() const { return *locale_; }
    const Catalog& catalog() const { return *catalog_; }
    bool right_to_left() const { return locale_->right_to_left; }

    // Results are views into the catalogue (alive for the process) or into
    // the caller's own text.
    std::string_view tr(std::string_view english) const;
    std::string_view tr_ctx(std::string_view context, std::string_view english) const;
    std::string_view tr_key(std::string_view key_name) const;
    // A command id's own translation, else the label's operation-label
    // translation.
    std::string tr_id(std::string_view command_id, std::string_view english_label) const;
    // Arabic interface: the inline Arabic text in display order; else tr.
    std::string tr_bilingual(std::string_view english, std::string_view arabic) const;

    std::string fill_placeholders(std::string_view text, const Placeholders& values) const;
    // The message for a count in this language, "{n}" filled with the count.
    std::string plural(uint64_t count, std::string_view one, std::string_view other) const;

  private:
    const LocaleInfo* locale_;
    const Catalog* catalog_;
};

std::string_view tr(std::string_view english);
std::string_view tr_ctx(std::string_view context, std::string_view english);
std::string_view tr_key(std::string_view key_name);
std::string tr_id(std::string_view command_id, std::string_view english_label);
std::string tr_bilingual(std::string_view english, std::string_view arabic);
std::string fill_placeholders(std::string_view text, const Placeholders& values);
std::string plural(uint64_t count, std::string_view one, std::string_view other);

// Every text looked up while a collector is installed is recorded, so that
// a run of the program can produce the template of texts to translate.
class TextCollector {
  public:
    virtual ~TextCollector() = default;
    // context is empty for plain texts, "@plural" for a plural message
    // (source "one|other") and "key" for key names.
    virtual void record(std::string_view context, std::string_view source) = 0;
};

// Installs (or with nullptr removes) the process-wide collector. The
// collector must outlive its installation.
void install_text_collector(TextCollector* collector);

// A collector that keeps the distinct entries and writes them as catalogue
// lines with an empty translation column, sorted by context and source.
class CatalogueTemplate : public TextCollector {
  public:
    void record(std::string_view context, std::string_view source) override;
    std::string text() const;
    size_t size() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Escapes a column for the catalogue text (\n, \t, \\).
std::string escape_column(std::string_view text);

}  // namespace desktop_ui
