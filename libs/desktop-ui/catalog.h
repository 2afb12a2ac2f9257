#pragma once
// The interface-text catalogue: its in-memory tables and the parser of the
// catalogue text (one tab-separated entry per line).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>
#include <vector>

namespace desktop_ui {

// Hashing that lets std::string-keyed tables be probed with a string_view
// without building a temporary string.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

// One language's translations, keyed by exact text (byte equality).
struct Catalog {
    TextMap<std::string> plain;                 // context empty
    TextMap<TextMap<std::string>> contexts;     // context -> source -> translation
    TextMap<std::string> ids;                   // "@id": command id -> translation
    TextMap<std::vector<std::string>> plurals;  // "@plural": "one|other" -> forms
};

struct ParsedCatalog {
    Catalog catalog;
    // One text per refused line, in line order: "line N: message".
    std::vector<std::string> errors;
};

// Parses a catalogue text for a language with `plural_forms` forms. Never
// fails as a whole: each malformed line is reported and left out.
ParsedCatalog parse_catalog(std::string_view text, uint64_t plural_forms);

// Resolves \n, \t and \\ in one column; the error text otherwise.
tl::expected<std::string, std::string> unescape_column(std::string_view column);

// The placeholder names of a text ("{name}"), sorted by byte order, with
// repetitions.
std::vector<std::string> placeholder_names(std::string_view text);

// Raw lookups on one catalogue; none when there is no entry.
std::optional<std::string_view> catalog_lookup(const Catalog& catalog, std::string_view source);
std::optional<std::string_view> catalog_lookup_ctx(const Catalog& catalog, std::string_view context,
                                                   std::string_view source);
std::optional<std::string_view> catalog_lookup_id(const Catalog& catalog,
                                                  std::string_view command_id);
const std::vector<std::string>* catalog_lookup_plural(const Catalog& catalog, std::string_view one,
                                                      std::string_view other);

// A text written between double quotes with \" \\ \t \r \n escaped and other
// non-printable characters as \u{hex}, as error messages quote user text.
std::string quote_text(std::string_view text);

}  // namespace desktop_ui
