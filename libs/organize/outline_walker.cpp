#include "organize/outline_walker.h"

#include <limits>

#include "organize/outline_editor.h"

namespace kv::organize {

OutlineWalker OutlineWalker::over(const cos::Document& document, cos::ObjectId root,
                                  std::uint64_t max_depth) {
    OutlineWalker walker;
    walker.document = &document;
    walker.max_depth = max_depth;
    walker.visited.insert(root);
    const cos::SharedObject object = document.get_object(root.number);
    const cos::Dictionary* dict = object->dict_of();
    walker.stack.push_back({dict ? dict->get_reference("First") : std::nullopt, 0});
    return walker;
}

OutlineWalker OutlineWalker::over_document(const cos::Document& document, std::uint64_t max_depth) {
    if (const auto root = outline_root(document)) return over(document, *root, max_depth);
    OutlineWalker walker;
    walker.document = &document;
    walker.max_depth = max_depth;
    return walker;
}

std::optional<cos::ObjectId> next_outline_item(OutlineWalker& walker) {
    if (walker.pending_child) {
        walker.stack.push_back({walker.pending_child, 0});
        walker.pending_child.reset();
    }
    while (!walker.stack.empty()) {
        const std::optional<cos::ObjectId> item = walker.stack.back().item;
        walker.stack.back().item.reset();
        if (!item) {
            walker.stack.pop_back();
            continue;
        }
        if (!walker.visited.insert(*item).second) continue;
        const cos::SharedObject object = walker.document->get_object(item->number);
        const cos::Dictionary* dict = object->dict_of();
        if (dict == nullptr) continue;
        OutlineLevel& level = walker.stack.back();
        level.item = dict->get_reference("Next");
        if (level.count != std::numeric_limits<std::uint64_t>::max()) ++level.count;
        const std::uint64_t depth = walker.stack.size() - 1;
        if (depth < walker.max_depth) walker.pending_child = dict->get_reference("First");
        return item;
    }
    return std::nullopt;
}

}  // namespace kv::organize
