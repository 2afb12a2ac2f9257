#pragma once
// Reading and writing a page's content streams for the editing code: the page by
// index, its streams with their decoded bytes, the joined form that edits splice
// into, and storing new Contents. A changed stream always becomes a new object,
// so pages that share the old stream keep it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "content/content.h"
#include "content/geometry.h"
#include "cos/document.h"
#include "cos/page_tree.h"
#include "edit/edit_error.h"

namespace kv::edit {

using content::MatrixValues;
using content::RectValues;

// Page-space coordinates and offsets are accepted up to this magnitude.
inline constexpr double kMaxPageCoordinate = 1e9;
// Matrix values and translations in an object's own space.
inline constexpr double kMaxMatrixValue = 1e12;
// A determinant smaller than this in magnitude means the mapping has no area.
inline constexpr double kMinDeterminant = 1e-12;
// Decoding limit for one content stream read for editing.
inline constexpr std::uint64_t kContentDecodeLimit = 1ull << 30;

inline constexpr MatrixValues kIdentity{1, 0, 0, 1, 0, 0};

// A applied first, then B.
MatrixValues multiply(const MatrixValues& a, const MatrixValues& b);
// None when the determinant is below kMinDeterminant in magnitude or not finite.
std::optional<MatrixValues> invert(const MatrixValues& m);
bool all_within(std::span<const double> values, double limit);

// The page at a zero-based index, with its inherited attributes.
tl::expected<cos::PageEntry, EditError> page_at(const cos::Document& document, std::uint64_t index);

// One element of a page's Contents as stored (usually a reference) and its
// decoded bytes (empty when it is not a stream or cannot be decoded).
struct ContentStreamData {
    cos::Object source;
    cos::Bytes data;
};

// Never fails; no Contents gives an empty list.
std::vector<ContentStreamData> page_content_data(const cos::Document& document,
                                                 const cos::Dictionary& page);

// The page's new Contents value: unchanged streams keep their element, changed
// ones become new Flate streams with the old dictionary less Length.
cos::Object write_page_content(cos::Document& document,
                               const std::vector<ContentStreamData>& streams,
                               const std::vector<cos::Bytes>& new_bytes);

tl::expected<void, EditError> set_page_contents(cos::Document& document, cos::ObjectId page,
                                                cos::Object contents);
// One item is stored by itself, several as an array; `resources`, when given,
// becomes the page's own direct Resources.
tl::expected<void, EditError> set_page_contents_and_resources(
    cos::Document& document, cos::ObjectId page, std::vector<cos::Object> items,
    std::optional<cos::Dictionary> resources);

// The streams joined in order, each followed by one line feed, and the offset
// just past each line feed.
struct JoinedContent {
    cos::Bytes content;
    std::vector<std::size_t> stream_ends;
};
JoinedContent join_content_streams(const std::vector<std::span<const std::uint8_t>>& parts);
JoinedContent join_content_streams(const std::vector<ContentStreamData>& streams);

// The last six operands as a matrix when there are at least six and each is a number.
std::optional<MatrixValues> matrix_from_operands(std::span<const cos::Object> operands);

// True for tab, line feed, form feed, carriage return and space.
bool is_content_space(std::uint8_t byte);

// Puts "q", "N cm" before operation `first` and "Q" after operation `last`,
// writing those two operations anew and leaving every other byte alone. Gives
// one byte string per stream.
std::vector<cos::Bytes> wrap_operations_in_transform(const JoinedContent& joined,
                                                     const std::vector<content::Operation>& ops,
                                                     std::size_t first, std::size_t last,
                                                     const MatrixValues& n);

enum class WrapPosition { After, Before };

// Adds `bytes` as a new content stream marked /OVMark /`label`. After the
// existing content, that content is first enclosed between two marked streams
// holding `open_text` and `close_text` (once: an enclosed page is not enclosed
// again). Contents becomes an array of references.
tl::expected<void, EditError> wrap_page_contents(cos::Document& document, cos::ObjectId page,
                                                 std::string_view label, const cos::Bytes& bytes,
                                                 WrapPosition position, std::string_view open_text,
                                                 std::string_view close_text);

// Group selection reads every content stream of a page under these bounds.
inline constexpr std::size_t kMaxSelectionStreams = 10'000;
inline constexpr std::uint64_t kSelectionDecodeBudget = 128ull << 20;
inline constexpr std::uint64_t kSelectionStreamLimit = 64ull << 20;
inline constexpr std::uint64_t kMaxSelectionOperations = 100'000;
inline constexpr std::size_t kMaxSelectionNesting = 1024;

// The page's content streams for group selection, strictly: every element must
// be a decodable stream and the whole page must stay within the bounds above.
tl::expected<std::vector<ContentStreamData>, EditError> selection_content_streams(
    const cos::Document& document, std::uint64_t page_index);

// The dictionary of a value after following one reference: a Dictionary, or a
// Stream's dictionary; none for other kinds.
std::optional<cos::Dictionary> dictionary_of(const cos::Document& document,
                                             const cos::Object* value);

}  // namespace kv::edit
