#pragma once

// Lexer and object parser: PDF bytes to Object values, tolerant of the damage common in
// real files (wrong or indirect /Length, missing endobj, junk between dictionary entries,
// doubled signs in numbers). Every failure is CosError::Syntax with a byte position.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tl/expected.hpp>

#include "cos/error.h"
#include "cos/object.h"

namespace kv::cos {

// NUL, TAB, LF, FF, CR, SP.
bool is_whitespace(std::uint8_t b);
// % ( ) / < > [ ] { }
bool is_delimiter(std::uint8_t b);
// Everything else, bytes 0x80 and above included.
inline bool is_regular(std::uint8_t b) {
    return !is_whitespace(b) && !is_delimiter(b);
}

// A read position over a byte sequence (a whole file, or the decoded data of an object
// stream or content stream). Positions in errors are offsets into these bytes.
class Lexer {
  public:
    explicit Lexer(std::span<const std::uint8_t> bytes, std::size_t position = 0)
        : bytes_(bytes), pos_(position < bytes.size() ? position : bytes.size()) {}

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t position() const { return pos_; }
    // Clamped to the end of the bytes.
    void set_position(std::size_t p) { pos_ = p < bytes_.size() ? p : bytes_.size(); }
    bool at_end() const { return pos_ >= bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    // The byte `ahead` bytes past the position, if there is one.
    std::optional<std::uint8_t> peek(std::size_t ahead = 0) const {
        if (ahead >= remaining()) return std::nullopt;
        return bytes_[pos_ + ahead];
    }
    void advance(std::size_t n = 1) { set_position(pos_ + (n < remaining() ? n : remaining())); }

    // Skips whitespace and comments (% up to, not including, the next CR or LF).
    void skip_whitespace();
    // The run of regular characters at the position (possibly empty); moves past it.
    std::span<const std::uint8_t> regular_token();
    // Skips whitespace and comments, then consumes `word` when it stands there as a whole
    // token (followed by whitespace, a delimiter or the end). On failure the position stays
    // after the skipped whitespace.
    bool match_keyword(std::string_view word);

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_;
};

// Answers the value of an indirect /Length while an indirect object is being read, or
// nothing; the parser then finds the body by searching for endstream. An empty function
// never answers.
using LengthResolver = std::function<std::optional<std::int64_t>(ObjectId)>;

// A resolver that never answers, for readers that have no document to ask.
inline std::optional<std::int64_t> no_length(ObjectId) {
    return std::nullopt;
}

// The result of reading an "N G obj" frame.
struct IndirectObject {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    Object object;

    ObjectId id() const { return ObjectId{number, generation}; }
};

// One object at `depth` (0 for a top-level object; containers parse their items one level
// deeper). Objects deeper than kMaxNesting are refused with "nesting too deep".
tl::expected<Object, CosError> parse_object(Lexer& lexer, std::uint32_t depth = 0);

// The indirect object whose header starts at or after `start` in `bytes`. `shared` holds
// the same bytes as `bytes` (the document's file buffer) or is null: with it, stream bodies
// view the buffer; without it, each body is copied into a buffer of its own.
// The keywords after the object (endstream, endobj) are neither required nor consumed.
tl::expected<IndirectObject, CosError> parse_indirect_object(
    std::span<const std::uint8_t> bytes, const std::shared_ptr<const Bytes>& shared,
    std::uint64_t start, const LengthResolver& resolver);

// The same over a shared buffer, whose bodies then view it.
inline tl::expected<IndirectObject, CosError> parse_indirect_object(
    const std::shared_ptr<const Bytes>& shared, std::uint64_t start,
    const LengthResolver& resolver) {
    const std::span<const std::uint8_t> bytes =
        shared ? std::span<const std::uint8_t>(*shared) : std::span<const std::uint8_t>();
    return parse_indirect_object(bytes, shared, start, resolver);
}

}  // namespace kv::cos
