#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_set>

#include "organize/destination_repair.h"
#include "organize/page_labels.h"
#include "organize/page_operations.h"
#include "organize/pages.h"

namespace kv::organize {
namespace {

// Article threads longer than this are not relinked (a bead chain of a
// damaged file may never close).
constexpr std::size_t kMaxBeadsPerThread = 1'000'000;
// Structure elements visited at most, and their nesting when written inline.
constexpr std::size_t kMaxStructureElements = 10'000'000;
constexpr std::size_t kMaxInlineStructureDepth = 64;

bool refers_to(const cos::Object* value, const ObjectIdSet& ids) {
    const auto ref = value ? value->as_reference() : std::nullopt;
    return ref && ids.contains(*ref);
}

void unlink_widgets(cos::Document& document, const std::vector<cos::ObjectId>& removed,
                    std::optional<OrganizeError>& error) {
    std::vector<cos::ObjectId> work;
    for (const cos::ObjectId page_id : removed) {
        const cos::SharedObject page = document.get_object(page_id.number);
        const cos::Dictionary* dict = page->dict_of();
        const cos::Object* annots = dict ? dict->get("Annots") : nullptr;
        if (annots == nullptr) continue;
        const cos::SharedObject list = document.resolve(*annots);
        const cos::Array* items = list->as_array();
        if (items == nullptr) continue;
        for (const cos::Object& item : *items) {
            const auto ref = item.as_reference();
            if (!ref) continue;
            const cos::SharedObject annot = document.get_object(ref->number);
            const cos::Dictionary* a = annot->dict_of();
            if (a && a->get("Subtype") && a->get("Subtype")->is_name("Widget"))
                work.push_back(*ref);
        }
    }
    const auto catalog_id = document.trailer().get_reference("Root");
    while (!work.empty() && !error) {
        const cos::ObjectId w = work.back();
        work.pop_back();
        const cos::SharedObject object = document.get_object(w.number);
        const cos::Dictionary* dict = object->dict_of();
        const auto parent = dict ? dict->get_reference("Parent") : std::nullopt;
        if (parent) {
            const cos::SharedObject p = document.get_object(parent->number);
            const cos::Dictionary* pd = p->dict_of();
            if (pd == nullptr) continue;
            const cos::SharedObject kids =
                pd->get("Kids") ? document.resolve(*pd->get("Kids")) : nullptr;
            auto left = array_without_reference(kids.get(), w);
            if (!left) continue;
            if (left->empty()) work.push_back(*parent);
            cos::Object stored = *document.get_object(parent->number);
            cos::Dictionary* sd = dict_of_mut(stored);
            if (sd == nullptr) {
                error = OrganizeError::not_dictionary(*parent);
                return;
            }
            sd->set("Kids", cos::Object::array(std::move(*left)));
            document.set_object(parent->number, parent->generation, std::move(stored));
            continue;
        }
        if (!catalog_id) continue;
        cos::Object catalog = *document.get_object(catalog_id->number);
        cos::Dictionary* cd = dict_of_mut(catalog);
        const cos::Object* form = cd ? cd->get("AcroForm") : nullptr;
        if (form == nullptr) continue;
        if (const auto form_ref = form->as_reference()) {
            cos::Object stored = *document.get_object(form_ref->number);
            cos::Dictionary* fd = dict_of_mut(stored);
            if (fd == nullptr) continue;
            const cos::SharedObject fields =
                fd->get("Fields") ? document.resolve(*fd->get("Fields")) : nullptr;
            auto left = array_without_reference(fields.get(), w);
            if (!left) continue;
            fd->set("Fields", cos::Object::array(std::move(*left)));
            document.set_object(form_ref->number, form_ref->generation, std::move(stored));
        } else if (const cos::Dictionary* direct = form->as_dictionary()) {
            cos::Dictionary fd = *direct;
            const cos::SharedObject fields =
                fd.get("Fields") ? document.resolve(*fd.get("Fields")) : nullptr;
            auto left = array_without_reference(fields.get(), w);
            if (!left) continue;
            fd.set("Fields", cos::Object::array(std::move(*left)));
            cd->set("AcroForm", cos::Object::dictionary(std::move(fd)));
            document.set_object(catalog_id->number, catalog_id->generation, std::move(catalog));
        }
    }
}

// Structure elements whose content sat on a removed page lose that page (and
// the marked-content numbers that only make sense on it); marked-content and
// object references to removed pages leave their element.
struct StructureCleaner {
    cos::Document& document;
    const ObjectIdSet& removed;
    std::vector<cos::ObjectId> work;
    ObjectIdSet visited;

    // True when a kid (one /K item) must go.
    bool drop_kid(cos::Object& kid, bool element_page_gone, std::size_t depth, bool& changed) {
        if (kid.is_integer()) return element_page_gone;
        if (const auto ref = kid.as_reference()) {
            work.push_back(*ref);
            return false;
        }
        cos::Dictionary* dict = dict_of_mut(kid);
        if (dict == nullptr) return false;
        const auto type = dict->get_name("Type");
        if (type == "MCR" || type == "OBJR") {
            if (dict->get("Pg") != nullptr) return refers_to(dict->get("Pg"), removed);
            return element_page_gone;
        }
        if (depth < kMaxInlineStructureDepth) changed |= clean(*dict, depth + 1);
        return false;
    }

    bool clean(cos::Dictionary& element, std::size_t depth) {
        bool changed = false;
        const bool page_gone = refers_to(element.get("Pg"), removed);
        if (page_gone) {
            element.remove("Pg");
            changed = true;
        }
        cos::Object* k = element.get_mut("K");
        if (k == nullptr) return changed;
        if (cos::Array* items = k->as_array_mut()) {
            cos::Array kept;
            for (cos::Object& item : *items) {
                bool item_changed = false;
                if (drop_kid(item, page_gone, depth, item_changed)) {
                    changed = true;
                    continue;
                }
                changed |= item_changed;
                kept.push_back(std::move(item));
            }
            if (kept.empty()) {
                element.remove("K");
            } else {
                *items = std::move(kept);
            }
        } else {
            bool item_changed = false;
            if (drop_kid(*k, page_gone, depth, item_changed)) {
                element.remove("K");
                return true;
            }
            changed |= item_changed;
        }
        return changed;
    }

    void run(const cos::Object& root_value) {
        const cos::SharedObject root = document.resolve(root_value);
        const cos::Dictionary* dict = root->dict_of();
        if (dict == nullptr || dict->get("K") == nullptr) return;
        if (const auto ref = dict->get("K")->as_reference()) work.push_back(*ref);
        if (const cos::Array* items = dict->get("K")->as_array()) {
            for (const cos::Object& item : *items)
                if (const auto ref = item.as_reference()) work.push_back(*ref);
        }
        while (!work.empty() && visited.size() < kMaxStructureElements) {
            const cos::ObjectId id = work.back();
            work.pop_back();
            if (!visited.insert(id).second) continue;
            cos::Object object = *document.get_object(id.number);
            cos::Dictionary* element = dict_of_mut(object);
            if (element == nullptr) continue;
            if (clean(*element, 0))
                document.set_object(id.number, id.generation, std::move(object));
        }
    }
};

// Beads on removed pages leave their thread's circular chain; a thread with
// no bead left leaves the catalog's /Threads.
void unlink_article_beads(cos::Document& document, const cos::Dictionary& catalog,
                          cos::ObjectId catalog_id, const ObjectIdSet& removed) {
    const cos::Object* threads_value = catalog.get("Threads");
    if (threads_value == nullptr) return;
    const auto threads_ref = threads_value->as_reference();
    const cos::SharedObject threads = document.resolve(*threads_value);
    const cos::Array* list = threads->as_array();
    if (list == nullptr) return;
    cos::Array kept_threads;
    bool threads_changed = false;
    for (const cos::Object& thread_value : *list) {
        const auto thread_id = thread_value.as_reference();
        const cos::SharedObject thread = document.resolve(thread_value);
        const cos::Dictionary* td = thread->dict_of();
        const auto first = td ? td->get_reference("F") : std::nullopt;
        if (!thread_id || !first) {
            kept_threads.push_back(thread_value);
            continue;
        }
        std::vector<cos::ObjectId> beads, kept;
        ObjectIdSet seen;
        for (std::optional<cos::ObjectId> bead = first;
             bead && beads.size() < kMaxBeadsPerThread && seen.insert(*bead).second;) {
            const cos::SharedObject b = document.get_object(bead->number);
            const cos::Dictionary* bd = b->dict_of();
            if (bd == nullptr) break;
            beads.push_back(*bead);
            if (!refers_to(bd->get("P"), removed)) kept.push_back(*bead);
            bead = bd->get_reference("N");
        }
        if (kept.size() == beads.size()) {
            kept_threads.push_back(thread_value);
            continue;
        }
        if (kept.empty()) {
            threads_changed = true;
            continue;
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            cos::Object bead = *document.get_object(kept[i].number);
            cos::Dictionary* bd = dict_of_mut(bead);
            if (bd == nullptr) continue;
            bd->set("N", cos::Object::reference(kept[(i + 1) % kept.size()]));
            bd->set("V", cos::Object::reference(kept[(i + kept.size() - 1) % kept.size()]));
            if (i == 0) bd->set("T", cos::Object::reference(*thread_id));
            document.set_object(kept[i].number, kept[i].generation, std::move(bead));
        }
        cos::Object stored = *document.get_object(thread_id->number);
        if (cos::Dictionary* sd = dict_of_mut(stored)) {
            sd->set("F", cos::Object::reference(kept.front()));
            document.set_object(thread_id->number, thread_id->generation, std::move(stored));
        }
        kept_threads.push_back(thread_value);
    }
    if (!threads_changed) return;
    if (threads_ref) {
        document.set_object(threads_ref->number, threads_ref->generation,
                            cos::Object::array(std::move(kept_threads)));
        return;
    }
    cos::Object stored = *document.get_object(catalog_id.number);
    if (cos::Dictionary* sd = dict_of_mut(stored)) {
        sd->set("Threads", cos::Object::array(std::move(kept_threads)));
        document.set_object(catalog_id.number, catalog_id.generation, std::move(stored));
    }
}

}  // namespace

std::optional<cos::Array> array_without_reference(const cos::Object* value, cos::ObjectId id) {
    const cos::Array* items = value ? value->as_array() : nullptr;
    if (items == nullptr) return std::nullopt;
    cos::Array kept;
    for (const cos::Object& item : *items) {
        if (item.as_reference() != id) kept.push_back(item);
    }
    if (kept.size() == items->size()) return std::nullopt;
    return kept;
}

tl::expected<void, OrganizeError> delete_pages(cos::Document& document,
                                               const std::vector<std::uint64_t>& indexes) {
    auto pages = collect_pages(document);
    if (!pages) return tl::unexpected(pages.error());
    for (std::uint64_t index : indexes) {
        if (index >= pages->size())
            return tl::unexpected(OrganizeError::page_does_not_exist(index));
    }
    const std::unordered_set<std::uint64_t> listed(indexes.begin(), indexes.end());
    if (listed.size() >= pages->size()) return tl::unexpected(OrganizeError::must_keep_one_page());

    std::vector<PageItem> kept;
    std::vector<std::optional<std::uint64_t>> old_index;
    ObjectIdSet kept_ids;
    for (std::uint64_t i = 0; i < pages->size(); ++i) {
        if (listed.contains(i)) continue;
        kept.push_back((*pages)[i]);
        old_index.push_back(i);
        kept_ids.insert((*pages)[i].id);
    }
    // Labels are read in the old page order, before the tree changes.
    const bool labels_readable = read_page_labels(document).has_value();
    if (auto done = write_flat_page_tree(document, kept); !done) return done;

    std::vector<cos::ObjectId> removed;
    for (const PageItem& page : *pages) {
        if (!kept_ids.contains(page.id)) removed.push_back(page.id);
    }
    const ObjectIdSet removed_set(removed.begin(), removed.end());

    std::optional<OrganizeError> error;
    unlink_widgets(document, removed, error);
    if (error) return tl::unexpected(*error);
    if (auto done = repair_destinations(document, removed, kept); !done) return done;
    // A label tree the reader refuses is left as it is rather than failing
    // the deletion.
    if (labels_readable) {
        if (auto done = shift_page_labels(document, old_index); !done) return done;
    }
    if (const auto catalog_id = document.trailer().get_reference("Root")) {
        const cos::Object catalog = *document.get_object(catalog_id->number);
        if (const cos::Dictionary* dict = catalog.dict_of()) {
            if (const cos::Object* tree = dict->get("StructTreeRoot"))
                StructureCleaner{document, removed_set, {}, {}}.run(*tree);
            unlink_article_beads(document, *dict, *catalog_id, removed_set);
        }
    }
    for (const cos::ObjectId id : removed) {
        const std::uint16_t next = id.generation == std::numeric_limits<std::uint16_t>::max()
                                       ? id.generation
                                       : id.generation + 1;
        document.delete_object(id.number, next);
    }
    return {};
}

}  // namespace kv::organize
