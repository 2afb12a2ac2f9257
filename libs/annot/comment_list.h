#pragma once
// Every comment of a document in reading order: page by page, and on a page from the top
// edge down. The entries are the one comment record the whole system lists comments in.

#include <vector>

#include "cos/document.h"
#include "inspect/inspect_structure.h"

namespace kv::annot {

// Never fails: a document without a page tree has no comments, unreadable annotations
// are skipped (their position still counts). /M is given as stored.
std::vector<render::CommentEntry> list_comments(const cos::Document& document);

}  // namespace kv::annot
