#include "organize/destination_repair.h"

#include <algorithm>
#include <optional>

#include "organize/outline_walker.h"
#include "organize/stored_entry.h"

namespace kv::organize {
namespace {

// What pruning made of a value: left as it was, replaced, or removed (no
// value).
struct Pruned {
    bool changed = false;
    std::optional<cos::Object> value;

    static Pruned unchanged() { return {}; }
    static Pruned removed() { return {true, std::nullopt}; }
    static Pruned replaced(cos::Object v) { return {true, std::move(v)}; }
};

struct Repair {
    cos::Document& document;
    RemovedTargets targets;
    ObjectIdSet visited_actions;
    std::optional<OrganizeError> error;
};

Pruned prune_action(Repair& repair, const cos::Object& value, std::size_t depth);

// A /Next value (one action or an array of them) with its removed actions
// taken out.
Pruned prune_next(Repair& repair, const cos::Object& next, std::size_t depth) {
    if (const cos::Array* items = next.as_array()) {
        cos::Array kept;
        bool changed = false;
        for (const cos::Object& item : *items) {
            Pruned pruned = prune_action(repair, item, depth);
            changed |= pruned.changed;
            if (!pruned.changed) {
                kept.push_back(item);
            } else if (pruned.value) {
                kept.push_back(std::move(*pruned.value));
            }
        }
        if (!changed) return Pruned::unchanged();
        if (kept.empty()) return Pruned::removed();
        return Pruned::replaced(cos::Object::array(std::move(kept)));
    }
    return prune_action(repair, next, depth);
}

// An action with go-to actions to removed targets cut out of it and of its
// /Next chain. An action stored as its own object is rewritten in place.
Pruned prune_action(Repair& repair, const cos::Object& value, std::size_t depth) {
    if (depth > kMaxActionChainDepth || repair.error) return Pruned::unchanged();
    const auto ref = value.as_reference();
    if (ref && !repair.visited_actions.insert(*ref).second) return Pruned::unchanged();
    cos::Object action = ref ? *repair.document.get_object(ref->number) : value;
    cos::Dictionary* dict = dict_of_mut(action);
    if (dict == nullptr) return Pruned::unchanged();

    Pruned next;
    if (const cos::Object* n = dict->get("Next")) next = prune_next(repair, *n, depth + 1);
    const cos::Object* kind = dict->get("S");
    if (kind != nullptr && kind->is_name("GoTo") && repair.targets.matches(dict->get("D"))) {
        // The go-to goes; what followed it takes its place.
        std::optional<cos::Object> rest;
        if (next.changed) {
            rest = next.value;
        } else if (const cos::Object* n = dict->get("Next")) {
            rest = *n;
        }
        if (rest && rest->is_array()) {
            const cos::Array& items = *rest->as_array();
            rest = items.empty() ? std::nullopt : std::optional<cos::Object>(items.front());
        }
        if (!rest) return Pruned::removed();
        return Pruned::replaced(std::move(*rest));
    }
    if (!next.changed) return Pruned::unchanged();
    if (next.value) {
        dict->set("Next", std::move(*next.value));
    } else {
        dict->remove("Next");
    }
    if (ref) {
        repair.document.set_object(ref->number, ref->generation, std::move(action));
        return Pruned::unchanged();
    }
    return Pruned::replaced(std::move(action));
}

// Applies a pruning result to `key` of `holder`; true when it changed.
bool apply(cos::Dictionary& holder, std::string_view key, Pruned pruned) {
    if (!pruned.changed) return false;
    if (pruned.value) {
        holder.set(key, std::move(*pruned.value));
    } else {
        holder.remove(key);
    }
    return true;
}

// /AA: each trigger's action pruned; an emptied /AA goes.
bool repair_additional_actions(Repair& repair, cos::Dictionary& holder) {
    const cos::Object* aa = holder.get("AA");
    if (aa == nullptr) return false;
    const auto ref = aa->as_reference();
    cos::Object actions = ref ? *repair.document.get_object(ref->number) : *aa;
    cos::Dictionary* dict = dict_of_mut(actions);
    if (dict == nullptr) return false;
    bool changed = false;
    std::vector<std::string> keys;
    for (const auto& [key, value] : *dict) keys.push_back(key);
    for (const std::string& key : keys) {
        const cos::Object* value = dict->get(key);
        if (value == nullptr) continue;
        changed |= apply(*dict, key, prune_action(repair, *value, 0));
    }
    if (!changed) return false;
    if (ref) {
        repair.document.set_object(ref->number, ref->generation, std::move(actions));
        return false;
    }
    if (dict->empty()) {
        holder.remove("AA");
    } else {
        holder.set("AA", std::move(actions));
    }
    return true;
}

// /Dest, /A and /AA of an annotation, an outline item or a page.
bool repair_holder(Repair& repair, cos::Dictionary& holder) {
    bool changed = false;
    if (repair.targets.matches(holder.get("Dest"))) {
        holder.remove("Dest");
        changed = true;
    }
    if (const cos::Object* action = holder.get("A"))
        changed |= apply(holder, "A", prune_action(repair, *action, 0));
    changed |= repair_additional_actions(repair, holder);
    return changed;
}

void repair_stored(Repair& repair, cos::ObjectId id) {
    auto loaded = repair.document.load_object(id.number);
    if (!loaded) return;
    cos::Object object = **loaded;
    cos::Dictionary* dict = dict_of_mut(object);
    if (dict == nullptr) return;
    if (repair_holder(repair, *dict))
        repair.document.set_object(id.number, id.generation, std::move(object));
}

// Removes the entries of a name-to-destination dictionary that lead to a
// removed page; true when something went.
bool prune_dests_dictionary(Repair& repair, cos::Dictionary& dests) {
    std::vector<std::string> gone;
    for (const auto& [key, value] : dests) {
        if (destination_targets_pages(repair.document, value, repair.targets.pages))
            gone.push_back(key);
    }
    for (const std::string& key : gone) {
        dests.remove(key);
        repair.targets.add_name(key);
    }
    return !gone.empty();
}

// Prunes the /Names pairs of one name-tree node; true when they changed.
// Kids that are references go on the work list.
bool prune_name_tree_node(Repair& repair, cos::Dictionary& node,
                          std::vector<std::pair<cos::ObjectId, std::size_t>>& work,
                          std::size_t depth) {
    bool changed = false;
    if (const cos::Object* names = node.get("Names")) {
        const cos::SharedObject resolved = repair.document.resolve(*names);
        if (const cos::Array* items = resolved->as_array()) {
            cos::Array kept;
            std::size_t i = 0;
            for (; i + 1 < items->size(); i += 2) {
                const cos::Object& value = (*items)[i + 1];
                if (destination_targets_pages(repair.document, value, repair.targets.pages)) {
                    const cos::SharedObject key = repair.document.resolve((*items)[i]);
                    if (const cos::PdfString* s = key->as_string())
                        repair.targets.add_name(std::string(s->view()));
                    continue;
                }
                kept.push_back((*items)[i]);
                kept.push_back(value);
            }
            if (i < items->size()) kept.push_back(items->back());
            if (kept.size() < items->size()) {
                node.set("Names", cos::Object::array(std::move(kept)));
                changed = true;
            }
        }
    }
    if (depth < kMaxActionChainDepth) {
        if (const cos::Object* kids = node.get("Kids")) {
            const cos::SharedObject resolved = repair.document.resolve(*kids);
            if (const cos::Array* items = resolved->as_array()) {
                for (auto it = items->rbegin(); it != items->rend(); ++it) {
                    if (const auto ref = it->as_reference()) work.emplace_back(*ref, depth + 1);
                }
            }
        }
    }
    return changed;
}

// Prunes a name tree; returns the new root when the root is a direct
// dictionary whose own pairs changed.
std::optional<cos::Object> prune_dest_name_tree(Repair& repair, const cos::Object& root) {
    std::vector<std::pair<cos::ObjectId, std::size_t>> work;
    std::optional<cos::Object> new_root;
    if (const auto ref = root.as_reference()) {
        work.emplace_back(*ref, 0);
    } else if (root.dict_of() != nullptr) {
        cos::Object copy = root;
        if (prune_name_tree_node(repair, *dict_of_mut(copy), work, 0)) new_root = std::move(copy);
    }
    ObjectIdSet visited;
    while (!work.empty()) {
        const auto [id, depth] = work.back();
        work.pop_back();
        if (!visited.insert(id).second) continue;
        cos::Object node = *repair.document.get_object(id.number);
        cos::Dictionary* dict = dict_of_mut(node);
        if (dict == nullptr) continue;
        if (prune_name_tree_node(repair, *dict, work, depth))
            repair.document.set_object(id.number, id.generation, std::move(node));
    }
    return new_root;
}

void prune_named_destinations(Repair& repair, cos::ObjectId catalog_id) {
    const cos::Object catalog = *repair.document.get_object(catalog_id.number);
    const cos::Dictionary* dict = catalog.dict_of();
    if (dict == nullptr) return;
    if (const cos::Object* dests = dict->get("Dests")) {
        if (const auto ref = dests->as_reference()) {
            cos::Object stored = *repair.document.get_object(ref->number);
            if (cos::Dictionary* d = dict_of_mut(stored); d && prune_dests_dictionary(repair, *d))
                repair.document.set_object(ref->number, ref->generation, std::move(stored));
        } else if (const cos::Dictionary* direct = dests->as_dictionary()) {
            cos::Dictionary copy = *direct;
            if (prune_dests_dictionary(repair, copy)) {
                if (auto done = set_stored_entry(repair.document, catalog_id, "Dests",
                                                 cos::Object::dictionary(std::move(copy)));
                    !done)
                    repair.error = done.error();
            }
        }
    }
    const cos::Object* names = dict->get("Names");
    if (names == nullptr) return;
    const auto names_ref = names->as_reference();
    const cos::Object names_object =
        names_ref ? *repair.document.get_object(names_ref->number) : *names;
    const cos::Dictionary* names_dict = names_object.dict_of();
    const cos::Object* tree = names_dict ? names_dict->get("Dests") : nullptr;
    if (tree == nullptr) return;
    auto new_root = prune_dest_name_tree(repair, *tree);
    if (!new_root) return;
    if (names_ref) {
        if (auto done =
                set_stored_entry(repair.document, *names_ref, "Dests", std::move(*new_root));
            !done)
            repair.error = done.error();
        return;
    }
    cos::Dictionary copy = names_object.as_dictionary() ? *names_object.as_dictionary()
                                                        : names_object.as_stream()->dict;
    copy.set("Dests", std::move(*new_root));
    if (auto done = set_stored_entry(repair.document, catalog_id, "Names",
                                     cos::Object::dictionary(std::move(copy)));
        !done)
        repair.error = done.error();
}

// The annotations of a remaining page: stored ones are repaired in place,
// ones written inside the /Annots array are repaired in the array.
void repair_page_annotations(Repair& repair, const PageItem& page) {
    cos::Object page_object = *repair.document.get_object(page.id.number);
    cos::Dictionary* page_dict = dict_of_mut(page_object);
    if (page_dict == nullptr) return;
    bool page_changed = repair_additional_actions(repair, *page_dict);
    if (const cos::Object* annots = page_dict->get("Annots")) {
        const auto annots_ref = annots->as_reference();
        cos::Object list = annots_ref ? *repair.document.get_object(annots_ref->number) : *annots;
        if (cos::Array* items = list.as_array_mut()) {
            bool list_changed = false;
            for (cos::Object& item : *items) {
                if (const auto ref = item.as_reference()) {
                    repair_stored(repair, *ref);
                } else if (cos::Dictionary* inline_annot = dict_of_mut(item)) {
                    list_changed |= repair_holder(repair, *inline_annot);
                }
            }
            if (list_changed) {
                if (annots_ref) {
                    repair.document.set_object(annots_ref->number, annots_ref->generation,
                                               std::move(list));
                } else {
                    page_dict->set("Annots", std::move(list));
                    page_changed = true;
                }
            }
        }
    }
    if (page_changed)
        repair.document.set_object(page.id.number, page.id.generation, std::move(page_object));
}

}  // namespace

bool destination_targets_pages(const cos::Document& document, const cos::Object& value,
                               const ObjectIdSet& pages) {
    cos::SharedObject resolved = document.resolve(value);
    if (const cos::Dictionary* dict = resolved->dict_of()) {
        const cos::Object* d = dict->get("D");
        if (d == nullptr) return false;
        resolved = document.resolve(*d);
    }
    const cos::Array* items = resolved->as_array();
    if (items == nullptr || items->empty()) return false;
    const auto page = items->front().as_reference();
    return page && pages.contains(*page);
}

bool RemovedTargets::matches(const cos::Object* value) const {
    if (value == nullptr) return false;
    const cos::SharedObject resolved = document->resolve(*value);
    std::string_view bytes;
    if (const cos::PdfString* s = resolved->as_string()) {
        bytes = s->view();
    } else if (const auto n = resolved->as_name()) {
        bytes = *n;
    } else {
        return destination_targets_pages(*document, *resolved, pages);
    }
    return name_set_.contains(std::string(bytes));
}

void RemovedTargets::add_name(std::string name) {
    name_set_.insert(name);
    names.push_back(std::move(name));
}

tl::expected<void, OrganizeError> repair_destinations(cos::Document& document,
                                                      const std::vector<cos::ObjectId>& removed,
                                                      const std::vector<PageItem>& remaining) {
    if (removed.empty()) return {};
    RemovedTargets targets;
    targets.document = &document;
    targets.pages = ObjectIdSet(removed.begin(), removed.end());
    Repair repair{document, std::move(targets), {}, {}};
    const auto catalog_id = document.trailer().get_reference("Root");
    const bool has_catalog =
        catalog_id && document.get_object(catalog_id->number)->as_dictionary() != nullptr;
    if (has_catalog) prune_named_destinations(repair, *catalog_id);
    if (repair.error) return tl::unexpected(*repair.error);

    std::vector<cos::ObjectId> items;
    OutlineWalker walker = OutlineWalker::over_document(document, UINT64_MAX);
    while (const auto item = next_outline_item(walker)) items.push_back(*item);
    for (const cos::ObjectId item : items) repair_stored(repair, item);
    for (const PageItem& page : remaining) repair_page_annotations(repair, page);

    if (has_catalog) {
        cos::Object catalog = *document.get_object(catalog_id->number);
        cos::Dictionary* dict = dict_of_mut(catalog);
        if (dict == nullptr) return tl::unexpected(OrganizeError::not_dictionary(*catalog_id));
        bool changed = false;
        if (const cos::Object* open = dict->get("OpenAction")) {
            const cos::SharedObject resolved = document.resolve(*open);
            if (resolved->dict_of() != nullptr) {
                changed |= apply(*dict, "OpenAction", prune_action(repair, *open, 0));
            } else if (repair.targets.matches(open)) {
                dict->remove("OpenAction");
                changed = true;
            }
        }
        changed |= repair_additional_actions(repair, *dict);
        if (changed)
            document.set_object(catalog_id->number, catalog_id->generation, std::move(catalog));
    }
    if (repair.error) return tl::unexpected(*repair.error);
    return {};
}

}  // namespace kv::organize
