#include "desktop-ui/catalog.h"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <set>
#include <utility>

#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

struct Entry {
    std::string context;
    std::string source;
    std::string translation;
};

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// Decodes the next code point; invalid bytes come back negative.
UChar32 next_code_point(std::string_view text, size_t& i) {
    UChar32 c = 0;
    auto pos = static_cast<int32_t>(i);
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), pos, static_cast<int32_t>(text.size()),
            c);
    i = static_cast<size_t>(pos);
    return c;
}

// Only Unicode White_Space (an ill-formed byte is not blank).
bool is_blank_line(std::string_view line) {
    return trim_white_space(line).empty();
}

std::string with_line(uint64_t line, std::string_view message) {
    return fmt::format("line {}: {}", line, message);
}

// The English "other" placeholders must appear in at least one form; a form
// may drop every {n} (a spelled-out number) but nothing else.
bool plural_forms_keep_placeholders(const std::vector<std::string>& all,
                                    const std::vector<std::string_view>& forms) {
    std::vector<std::string> without_n;
    for (const auto& name : all) {
        if (name != "n") without_n.push_back(name);
    }
    bool some_keeps_all = false;
    for (const auto form : forms) {
        const auto names = placeholder_names(form);
        if (names == all) {
            some_keeps_all = true;
        } else if (names != without_n) {
            return false;
        }
    }
    return some_keeps_all;
}

}  // namespace

std::string quote_text(std::string_view text) {
    std::string out = "\"";
    size_t i = 0;
    while (i < text.size()) {
        const size_t start = i;
        const UChar32 c = next_code_point(text, i);
        switch (c) {
            case '"':
                out += "\\\"";
                continue;
            case '\\':
                out += "\\\\";
                continue;
            case '\t':
                out += "\\t";
                continue;
            case '\r':
                out += "\\r";
                continue;
            case '\n':
                out += "\\n";
                continue;
            default:
                break;
        }
        if (c < 0) {
            out += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(text[start]));
        } else if (!u_isprint(c) && c != ' ') {
            out += fmt::format("\\u{{{:x}}}", static_cast<uint32_t>(c));
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    out += "\"";
    return out;
}

tl::expected<std::string, std::string> unescape_column(std::string_view column) {
    std::string out;
    out.reserve(column.size());
    for (size_t i = 0; i < column.size(); ++i) {
        const char c = column[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i + 1 == column.size()) {
            return tl::make_unexpected(
                std::string("trailing backslash; use \\\\ for a literal backslash"));
        }
        const char next = column[++i];
        if (next == 'n') {
            out.push_back('\n');
        } else if (next == 't') {
            out.push_back('\t');
        } else if (next == '\\') {
            out.push_back('\\');
        } else {
            // Name the whole character after the backslash, not just its first byte.
            size_t end = i;
            next_code_point(column, end);
            return tl::make_unexpected("unknown escape \\" +
                                       std::string(column.substr(i, end - i)) +
                                       "; use \\n, \\t or \\\\");
        }
    }
    return out;
}

std::vector<std::string> placeholder_names(std::string_view text) {
    std::vector<std::string> names;
    size_t pos = 0;
    while (true) {
        const size_t open = text.find('{', pos);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        names.emplace_back(text.substr(open + 1, close - open - 1));
        pos = close + 1;
    }
    std::sort(names.begin(), names.end());
    return names;
}

ParsedCatalog parse_catalog(std::string_view text, uint64_t plural_forms) {
    ParsedCatalog result;
    std::vector<Entry> accepted;
    std::set<std::pair<std::string, std::string>> seen;

    uint64_t line_number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        if (line.ends_with('\r')) line.remove_suffix(1);

        if (is_blank_line(line) || line.front() == '#') continue;
        auto fail = [&](std::string_view message) {
            result.errors.push_back(with_line(line_number, message));
        };

        const auto columns = split(line, '\t');
        if (columns.size() != 3) {
            fail("expected `context<TAB>source<TAB>translation`");
            continue;
        }
        Entry entry;
        std::string* targets[] = {&entry.context, &entry.source, &entry.translation};
        std::optional<std::string> escape_error;
        for (size_t i = 0; i < 3 && !escape_error; ++i) {
            auto value = unescape_column(columns[i]);
            if (!value) {
                escape_error = value.error();
            } else {
                *targets[i] = std::move(*value);
            }
        }
        if (escape_error) {
            fail(*escape_error);
            continue;
        }
        if (entry.source.empty() || entry.translation.empty()) {
            fail("source and translation must be nonempty");
            continue;
        }

        const std::string& ctx = entry.context;
        if (ctx == "@id") {
            // Command ids are not English texts: nothing to compare.
        } else if (ctx == "@plural") {
            const auto english = split(entry.source, '|');
            if (english.size() != 2) {
                fail("plural source must be one|other");
                continue;
            }
            const auto other_names = placeholder_names(english[1]);
            if (english[0].empty() || english[1].empty() ||
                placeholder_names(english[0]) != other_names) {
                fail("English plural forms must be nonempty and have matching placeholders");
                continue;
            }
            const auto forms = split(entry.translation, '|');
            const bool any_empty =
                std::any_of(forms.begin(), forms.end(), [](auto f) { return f.empty(); });
            if (forms.size() != plural_forms || any_empty) {
                fail(fmt::format("expected {} nonempty plural forms", plural_forms));
                continue;
            }
            if (!plural_forms_keep_placeholders(other_names, forms)) {
                fail("plural placeholders differ from the English source");
                continue;
            }
        } else if (ctx.starts_with('@')) {
            fail("unknown reserved context " + quote_text(ctx));
            continue;
        } else {
            if (placeholder_names(entry.source) != placeholder_names(entry.translation)) {
                fail("placeholders differ from the English source");
                continue;
            }
            if (entry.source.ends_with(kEllipsis) != entry.translation.ends_with(kEllipsis)) {
                fail("trailing ellipsis differs from the English source");
                continue;
            }
        }

        if (!seen.emplace(entry.context, entry.source).second) {
            fail("duplicate key " + quote_text(entry.context) + " / " + quote_text(entry.source));
            continue;
        }
        accepted.push_back(std::move(entry));
    }

    Catalog& catalog = result.catalog;
    for (auto& entry : accepted) {
        if (entry.context.empty()) {
            catalog.plain.emplace(std::move(entry.source), std::move(entry.translation));
        } else if (entry.context == "@id") {
            catalog.ids.emplace(std::move(entry.source), std::move(entry.translation));
        } else if (entry.context == "@plural") {
            std::vector<std::string> forms;
            for (const auto form : split(entry.translation, '|')) forms.emplace_back(form);
            catalog.plurals.emplace(std::move(entry.source), std::move(forms));
        } else {
            catalog.contexts[entry.context].emplace(std::move(entry.source),
                                                    std::move(entry.translation));
        }
    }
    return result;
}

std::optional<std::string_view> catalog_lookup(const Catalog& catalog, std::string_view source) {
    const auto it = catalog.plain.find(source);
    if (it == catalog.plain.end()) return std::nullopt;
    return std::string_view(it->second);
}

std::optional<std::string_view> catalog_lookup_ctx(const Catalog& catalog, std::string_view context,
                                                   std::string_view source) {
    if (catalog.contexts.empty()) return std::nullopt;
    const auto outer = catalog.contexts.find(context);
    if (outer == catalog.contexts.end()) return std::nullopt;
    const auto inner = outer->second.find(source);
    if (inner == outer->second.end()) return std::nullopt;
    return std::string_view(inner->second);
}

std::optional<std::string_view> catalog_lookup_id(const Catalog& catalog,
                                                  std::string_view command_id) {
    if (catalog.ids.empty()) return std::nullopt;
    const auto it = catalog.ids.find(command_id);
    if (it == catalog.ids.end()) return std::nullopt;
    return std::string_view(it->second);
}

const std::vector<std::string>* catalog_lookup_plural(const Catalog& catalog, std::string_view one,
                                                      std::string_view other) {
    if (catalog.plurals.empty()) return nullptr;
    std::string key;
    key.reserve(one.size() + other.size() + 1);
    key.append(one).append("|").append(other);
    const auto it = catalog.plurals.find(key);
    return it == catalog.plurals.end() ? nullptr : &it->second;
}

}  // namespace desktop_ui
