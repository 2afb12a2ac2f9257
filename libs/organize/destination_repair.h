#pragma once
// Cleaning navigation targets after pages left a document: named
// destinations of the removed pages are dropped, and every /Dest, go-to
// action (also inside /AA and /Next chains) and the open action that lead to
// a removed page or a removed name lose that target. Nothing is retargeted.

#include <string>
#include <tl/expected.hpp>
#include <unordered_set>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/object_ids.h"
#include "organize/pages.h"

namespace kv::organize {

// Action chains (/Next) and name trees are followed at most this deep.
inline constexpr std::size_t kMaxActionChainDepth = 64;

// True when `value` (resolved; a dictionary gives its /D) is an explicit
// destination whose first element refers to one of `pages`.
bool destination_targets_pages(const cos::Document& document, const cos::Object& value,
                               const ObjectIdSet& pages);

struct RemovedTargets {
    const cos::Document* document = nullptr;
    std::vector<std::string> names;
    ObjectIdSet pages;

    void add_name(std::string name);

    // An explicit destination of a removed page, or the name (string or name
    // object, same bytes) of a removed named destination.
    bool matches(const cos::Object* value) const;

  private:
    std::unordered_set<std::string> name_set_;
};

tl::expected<void, OrganizeError> repair_destinations(cos::Document& document,
                                                      const std::vector<cos::ObjectId>& removed,
                                                      const std::vector<PageItem>& remaining);

}  // namespace kv::organize
