#include "desktop-ui/operation_label.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <fstream>
#include <system_error>

#include "desktop-ui/translate.h"
#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

struct PrefixForm {
    std::string_view prefix;
    std::string_view templ;
};

constexpr std::array<PrefixForm, 5> kPrefixForms = {{
    {"Insert pages from ", "Insert pages from {name}"},
    {"Fill in ", "Fill in {name}"},
    {"Set the image of ", "Set the image of {name}"},
    {"Edit script of ", "Edit script of {name}"},
    {"Import ", "Import {name}"},
}};

constexpr std::array<std::string_view, 6> kPropertyKeys = {"Title",   "Author",   "Subject",
                                                           "Creator", "Keywords", "Producer"};

// The count of "Delete N fields": digits after an optional "+", within 64 bits.
std::optional<uint64_t> field_count(std::string_view middle) {
    if (middle.starts_with('+')) middle.remove_prefix(1);
    if (middle.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char c : middle) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool is_utf8_boundary(std::string_view text, size_t at) {
    return at == text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80;
}

char ascii_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string fill_undo_name(const UndoEntry& entry, std::string_view label) {
    if (!entry.name) return std::string(label);
    const size_t open = label.find('{');
    if (open == std::string_view::npos) return std::string(label);
    const size_t close = label.find('}', open);
    if (close == std::string_view::npos) return std::string(label);
    std::string out(label.substr(0, open));
    out += *entry.name;
    out += label.substr(close + 1);
    return out;
}

std::string translate_operation_label(const Translator& t, std::string_view label) {
    for (const auto& form : kPrefixForms) {
        if (label.starts_with(form.prefix)) {
            const auto rest = label.substr(form.prefix.size());
            return t.fill_placeholders(t.tr(form.templ), {{"name", rest}});
        }
    }
    if (label.starts_with("Change ")) {
        const auto key = label.substr(7);
        for (const auto property : kPropertyKeys) {
            if (key == property)
                return t.fill_placeholders(t.tr("Change {key}"), {{"key", t.tr(key)}});
        }
    }
    constexpr std::string_view kDelete = "Delete ";
    constexpr std::string_view kFields = " fields";
    if (label.size() > kDelete.size() + kFields.size() && label.starts_with(kDelete) &&
        label.ends_with(kFields)) {
        const auto middle =
            label.substr(kDelete.size(), label.size() - kDelete.size() - kFields.size());
        if (const auto count = field_count(middle)) {
            return t.plural(*count, "Delete {n} field", "Delete {n} fields");
        }
    }
    return std::string(t.tr(label));
}

std::string undo_redo_label(const Translator& t, std::string_view label) {
    std::string_view verb;
    std::string_view templ;
    if (label.starts_with("Undo ")) {
        verb = "Undo";
        templ = "Undo {action}";
    } else if (label.starts_with("Redo ")) {
        verb = "Redo";
        templ = "Redo {action}";
    } else {
        return std::string(t.tr(label));
    }
    const std::string action = translate_operation_label(t, label.substr(5));
    (void)t.tr(templ);  // lets a text collector see the template
    if (const auto translated = catalog_lookup(t.catalog(), templ)) {
        return t.fill_placeholders(*translated, {{"action", action}});
    }
    return std::string(t.tr(verb)) + " " + action;
}

std::string undo_label_text(const Translator& t, const UndoEntry& entry) {
    if (entry.label == "{batch}" && entry.name) return std::string(t.tr(*entry.name));
    return fill_undo_name(entry, t.tr(entry.label));
}

std::string lowercase_unless_german(const Translator& t, std::string_view text) {
    if (t.locale().code == "de") return std::string(text);
    // The root locale's full mapping, with the final form of Greek sigma.
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

std::string translate_operation_label(std::string_view label) {
    return translate_operation_label(Translator::current(), label);
}
std::string undo_redo_label(std::string_view label) {
    return undo_redo_label(Translator::current(), label);
}
std::string undo_label_text(const UndoEntry& entry) {
    return undo_label_text(Translator::current(), entry);
}
std::string lowercase_unless_german(std::string_view text) {
    return lowercase_unless_german(Translator::current(), text);
}

NamedFile read_named_file(const std::filesystem::path& path) {
    NamedFile result{"file.pdf", tl::make_unexpected(std::string())};
    // The last named component: "a/b/" and "a/b/." name "b"; a root or a
    // path ending in ".." names nothing.
    std::filesystem::path last;
    for (const auto& part : path.relative_path()) {
        if (!part.empty() && part != ".") last = part;
    }
    if (!last.empty() && last != "..") {
        const std::string raw = last.string();
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(raw);  // invalid bytes become U+FFFD
        result.name.clear();
        u.toUTF8String(result.name);
    }

    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        result.content =
            tl::make_unexpected(std::error_code(EISDIR, std::generic_category()).message());
        return result;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int err = errno != 0 ? errno : ENOENT;
        result.content =
            tl::make_unexpected(std::error_code(err, std::generic_category()).message());
        return result;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.content =
            tl::make_unexpected(std::error_code(EIO, std::generic_category()).message());
        return result;
    }
    result.content = std::move(bytes);
    return result;
}

std::string safe_file_stem(std::string_view name) {
    std::string_view trimmed = trim_white_space(name);
    if (trimmed.size() >= 4 && is_utf8_boundary(trimmed, trimmed.size() - 4)) {
        std::string tail(trimmed.substr(trimmed.size() - 4));
        for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".pdf") trimmed.remove_suffix(4);
    }

    std::string cleaned;
    cleaned.reserve(trimmed.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(trimmed.data());
    const auto length = static_cast<int32_t>(trimmed.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        const bool control = (c >= 0 && c <= 0x1F) || (c >= 0x7F && c <= 0x9F);
        const bool reserved = c == '"' || c == '*' || c == '/' || c == ':' || c == '<' ||
                              c == '>' || c == '?' || c == '\\' || c == '|';
        if (control || reserved) {
            cleaned.push_back('_');
        } else if (c < 0) {
            cleaned += "\xEF\xBF\xBD";  // keep the name valid UTF-8
        } else {
            cleaned.append(
                trimmed.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
        }
    }

    if (cleaned.size() > kSafeStemMaxBytes) {
        size_t cut = kSafeStemMaxBytes;
        while (cut > 0 && !is_utf8_boundary(cleaned, cut)) --cut;
        cleaned.resize(cut);
    }
    std::string stem(trim_white_space(cleaned));
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' ')) stem.pop_back();

    const std::string base = stem.substr(0, stem.find('.'));
    std::string upper;
    for (const char c : base) upper.push_back(ascii_upper(c));
    const bool device =
        upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL" ||
        (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9');
    return device ? "_" + stem : stem;
}

}  // namespace desktop_ui
