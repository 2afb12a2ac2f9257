#pragma once
// Carrying the embedded files of joined documents into the result under unique names.

#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

// Name trees are read this many levels below their root.
inline constexpr std::uint64_t kMaxNameTreeLeafDepth = 32;

// One leaf of a name tree: the key's string bytes and its value.
struct NameTreeEntry {
    cos::Bytes key;
    cos::Object value;
};

// Appends the leaves of `node` (a reference or a dictionary) in tree order.
void collect_name_tree_leaves(const cos::Document& document, const cos::Object& node,
                              std::uint64_t depth, std::vector<NameTreeEntry>& out);

// Appends the source's embedded files to `collection`, their values copied into the target.
// Never fails: a damaged tree gives fewer files.
void collect_embedded_files(cos::Document& target, const cos::Document& source,
                            std::vector<NameTreeEntry>& collection);

// Writes the collection as the target's /EmbeddedFiles tree. A name met again gets " (2)",
// " (3)", ... appended to its text (in the encoding its text needs). An empty collection
// writes nothing.
tl::expected<void, OrganizeError> write_embedded_files(cos::Document& target,
                                                       std::vector<NameTreeEntry> collection);

}  // namespace kv::organize
