#include "cos/file_scan.h"
#include "cos/parser.h"

namespace kv::cos {

bool is_whitespace(std::uint8_t b) {
    return scan::is_whitespace(b);
}

bool is_delimiter(std::uint8_t b) {
    return scan::is_delimiter(b);
}

void Lexer::skip_whitespace() {
    pos_ = scan::skip_whitespace(bytes_, pos_);
}

std::span<const std::uint8_t> Lexer::regular_token() {
    const std::size_t begin = pos_;
    while (pos_ < bytes_.size() && is_regular(bytes_[pos_])) ++pos_;
    return bytes_.subspan(begin, pos_ - begin);
}

bool Lexer::match_keyword(std::string_view word) {
    skip_whitespace();
    if (remaining() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (bytes_[pos_ + i] != static_cast<std::uint8_t>(word[i])) return false;
    }
    const std::size_t after = pos_ + word.size();
    if (after < bytes_.size() && is_regular(bytes_[after])) return false;
    pos_ = after;
    return true;
}

}  // namespace kv::cos
