#pragma once
// Content streams as lists of operations: a tolerant parser that never fails
// and counts what it drops, and the writer that turns operations back into
// content syntax.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/geometry.h"
#include "cos/object.h"

namespace kv::content {

// The entries between BI and ID (keys as written, abbreviations kept) and
// the image bytes between ID and EI.
struct InlineImage {
    cos::Dictionary dictionary;
    cos::Bytes data;
};

// Byte positions [start, end) of an operation in the parsed stream; 0..0 for
// operations made in memory.
struct Span {
    std::size_t start = 0;
    std::size_t end = 0;
    bool operator==(const Span&) const = default;
};

struct Operation {
    // The operator's bytes as they stood ("cm", "Tj", any run of regular
    // characters; operators are not validated).
    std::string operator_name;
    std::vector<cos::Object> operands;
    // Only for inline images: operator "BI" and no operands.
    std::optional<InlineImage> inline_image;
    Span span;

    // An operation made in memory: no inline image, span 0..0.
    static Operation make(std::string operator_name, std::vector<cos::Object> operands);

    // Appends the operation's text: operands each followed by a space, the
    // operator and a line feed; an inline image as BI, entries, ID, data, EI.
    void write(cos::Bytes& out) const;
};

struct Content {
    std::vector<Operation> operations;
    // What the parser dropped: stray bytes, unreadable objects, the bytes of
    // failed inline images, operands left without an operator.
    std::uint64_t skipped = 0;
};

// Never fails: whatever cannot be read is skipped and counted.
Content parse_content(std::span<const std::uint8_t> bytes);

// The operations written one after another.
cos::Bytes write_operations(std::span<const Operation> operations);

// Exactly six numeric operands give the matrix a b c d e f; anything else none.
std::optional<MatrixValues> operands_to_matrix(std::span<const cos::Object> operands);

}  // namespace kv::content
