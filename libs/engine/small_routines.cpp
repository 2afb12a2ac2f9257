#include "engine/small_routines.h"

namespace kv::engine {
namespace {

// Only the start of a data file is looked at for its declaration.
constexpr std::size_t kDeclarationWindow = 256;

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string signature_image_error_text(const SignatureImageError& error) {
    switch (error.kind) {
        case SignatureImageErrorKind::UnsupportedImage:
            return "Choose a PNG or JPEG image.";
        case SignatureImageErrorKind::ImageTooLarge:
            return "Choose an image smaller than 4 MiB and 32 megapixels (at most 8192 pixels per "
                   "side).";
        case SignatureImageErrorKind::TooLargeToPreview:
            return "This signature image is larger than 4 megapixels (or 4096 pixels per side), so "
                   "it can't be previewed.";
        case SignatureImageErrorKind::ReadFailed:
            return "Couldn't read the signature image: " + error.detail;
        case SignatureImageErrorKind::DecodeFailed:
            return "Couldn't decode the signature image: " + error.detail;
    }
    return {};
}

std::optional<std::string> xml_declared_encoding(std::string_view text) {
    if (text.size() > kDeclarationWindow) {
        // Byte 256 must start a character, or the window would split one.
        if ((static_cast<unsigned char>(text[kDeclarationWindow]) & 0xC0) == 0x80)
            return std::nullopt;
        text = text.substr(0, kDeclarationWindow);
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
    if (text.substr(0, 5) != "<?xml") return std::nullopt;
    text.remove_prefix(5);
    const auto end = text.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view declaration = text.substr(0, end);
    const auto key = declaration.find("encoding=");
    if (key == std::string_view::npos) return std::nullopt;
    std::string_view rest = declaration.substr(key + 9);
    if (rest.empty()) return std::nullopt;
    const char quote = rest.front();
    rest.remove_prefix(1);
    const auto close = rest.find(quote);
    std::string value(trim(close == std::string_view::npos ? rest : rest.substr(0, close)));
    for (char& c : value) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return value;
}

std::string choice_export_value(const std::vector<std::pair<std::string, std::string>>& options,
                                const std::string& value) {
    for (const auto& [export_value, display] : options) {
        if (export_value == value || display == value) return export_value;
    }
    return value;
}

}  // namespace kv::engine
