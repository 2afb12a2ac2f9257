#include "cos/parser.h"

namespace kv::cos {

bool is_whitespace(std::uint8_t b) {
  return b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D || b == 0x20;
}

bool is_delimiter(std::uint8_t b) {
  switch (b) {
    case '%': case '(': case ')': case '/': case '<': case '>': case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

void Lexer::skip_whitespace() {
  while (pos_ < bytes_.size()) {
    const std::uint8_t b = bytes_[pos_];
    if (is_whitespace(b)) {
      ++pos_;
    } else if (b == '%') {
      while (pos_ < bytes_.size() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
    } else {
      break;
    }
  }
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
