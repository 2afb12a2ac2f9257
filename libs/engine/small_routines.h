#pragma once
// Small pure routines that several engine operations share.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::engine {

enum class SignatureImageErrorKind {
    UnsupportedImage,
    ImageTooLarge,
    TooLargeToPreview,
    ReadFailed,
    DecodeFailed
};
struct SignatureImageError {
    SignatureImageErrorKind kind = SignatureImageErrorKind::UnsupportedImage;
    // The file-system or codec error's text for the last two kinds.
    std::string detail;
};
std::string signature_image_error_text(const SignatureImageError& error);

// The encoding an XML declaration at the start of `text` names, lower-cased.
std::optional<std::string> xml_declared_encoding(std::string_view text);

// The export value of the first option whose export value or display text
// equals `value`, else the value itself. Options are (export, display).
std::string choice_export_value(const std::vector<std::pair<std::string, std::string>>& options,
                                const std::string& value);

}  // namespace kv::engine
