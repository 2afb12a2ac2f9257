#pragma once
// Copying objects from one document into another. Every indirect object the
// copy reaches gets a new number in the target and is copied once; what the
// caller must still wire up (annotations, top-level form fields, optional
// content groups) is listed in the context.
//
// Pages are never dragged along: a reference to a page that is not part of
// the copy (through an action, /IRT, a bead, /Parent) becomes null, so
// copying a selection of pages can't carry the rest of the source's pages.
// References are followed through a work list, not recursion, so long
// reference chains (/Next, /Parent) cost no stack.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cos/document.h"
#include "organize/named_destinations.h"
#include "organize/object_ids.h"

namespace kv::organize {

// Named destinations, /D entries and references followed before a copied
// destination must have reached its array.
inline constexpr std::size_t kMaxDestinationIndirections = 4;

struct ImportContext {
    // Target ids of annotations copied as whole objects, in copy order.
    std::vector<cos::ObjectId> annotations;
    // Target ids of copied form fields without /Parent.
    std::vector<cos::ObjectId> root_fields;
    // (source id, target id) of copied optional-content groups.
    std::vector<std::pair<cos::ObjectId, cos::ObjectId>> ocgs;
    std::shared_ptr<const cos::Document> source;
    // Source object to its target copy.
    ObjectIdMap object_map;
    // Source page to target page, filled by the caller before copying.
    ObjectIdMap page_map;
    // Objects another context already copied, reused without being copied
    // into this context's own map (read only; may be null).
    const ObjectIdMap* earlier_copies = nullptr;

    // Named destinations of the source, read on first use.
    DestinationIndex source_destinations;
    // Page objects of the source (page-tree order does not matter here), read
    // on first use.
    std::optional<ObjectIdSet> source_pages;
    // Source objects whose target number is taken but which are not copied yet.
    std::vector<std::pair<cos::ObjectId, cos::ObjectId>> pending;
    bool draining = false;

    explicit ImportContext(std::shared_ptr<const cos::Document> from) : source(std::move(from)) {}
};

// The copy of `value` for the target. `owner` names the new object whose
// whole value this is; nested values are copied without one.
cos::Object copy_object(ImportContext& context, cos::Document& target, const cos::Object& value,
                        std::optional<cos::ObjectId> owner = std::nullopt);

// The target id standing for source object `id`, copying it on first use.
// None for a page of the source that is not in the page map (or a node of
// its page tree): references to it are copied as null.
std::optional<cos::ObjectId> import_object(ImportContext& context, cos::Document& target,
                                           cos::ObjectId id);

cos::Dictionary copy_dictionary(ImportContext& context, cos::Document& target,
                                const cos::Dictionary& entries,
                                std::optional<cos::ObjectId> owner = std::nullopt);

// An explicit destination for the target (its page replaced by the copied
// page), or none when it names a page that was not copied or needs more than
// kMaxDestinationIndirections steps. Read in terms of the source.
std::optional<cos::Object> resolve_copied_destination(ImportContext& context,
                                                      const cos::Object& value,
                                                      std::size_t depth = 0);

// After all pages are in place: sets each copied annotation's /P from
// `annotation_pages` (target annotation to target page) and turns its /Dest
// and /A into destinations of the target.
void fix_imported_annotations(
    ImportContext& context, cos::Document& target,
    const std::unordered_map<cos::ObjectId, cos::ObjectId, ObjectIdHash>& annotation_pages);

}  // namespace kv::organize
