#include "inspect/inspect_destinations.h"

namespace kv::render {
namespace {

void collect_named(const DocumentAccess& doc, const ObjDict& node, NodeSet& visited, int depth,
                   std::map<std::string, Obj>& named) {
    if (depth > kMaxNameTreeDepth || !visited.insert(&node).second) return;
    Obj names = resolved_entry(doc, node, "Names");
    if (names && names->as_array() != nullptr) {
        const ObjArray& items = *names->as_array();
        for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
            Obj key = resolve_or_self(doc, items[i]);
            if (auto bytes = key->name_or_string_bytes())
                named.emplace(std::string(*bytes), items[i + 1]);
        }
    }
    Obj kids = resolved_entry(doc, node, "Kids");
    if (kids && kids->as_array() != nullptr) {
        for (const Obj& kid : *kids->as_array()) {
            if (const ObjDict* d = dictionary_of(doc, kid))
                collect_named(doc, *d, visited, depth + 1, named);
        }
    }
}

std::optional<float> number_of(const Obj& object) {
    if (const std::int64_t* i = object->as_integer()) return static_cast<float>(*i);
    if (const float* r = object->as_real()) return *r;
    return std::nullopt;
}

}  // namespace

DestinationIndex build_destination_index(const DocumentAccess& doc) {
    return build_destination_index(doc, doc.page_ids());
}

DestinationIndex build_destination_index(const DocumentAccess& doc, std::vector<ObjectId> pages) {
    DestinationIndex index;
    index.doc = &doc;
    index.pages = std::move(pages);
    // A page listed twice is found at its first place; a page written inside
    // its parent's /Kids (number 0) cannot be the target of a reference.
    for (std::size_t i = 0; i < index.pages.size(); ++i) {
        if (index.pages[i].number != 0) index.page_index.emplace(index.pages[i], i);
    }
    auto cat = doc.catalog();
    if (!cat) return index;
    const ObjDict* names =
        dictionary_of(doc, resolved_entry(doc, *(*cat)->as_dictionary(), "Names"));
    if (names == nullptr) return index;
    const ObjDict* dests = dictionary_of(doc, resolved_entry(doc, *names, "Dests"));
    if (dests == nullptr) return index;
    NodeSet visited;
    collect_named(doc, *dests, visited, 0, index.named);
    return index;
}

std::vector<NameTreeEntry> walk_name_tree(const DocumentAccess& doc, const ObjDict& node,
                                          NodeSet& visited, int depth) {
    std::vector<NameTreeEntry> out;
    // Iterative pre-order with an explicit stack keeps deep trees off the call stack.
    std::vector<std::pair<const ObjDict*, int>> stack{{&node, depth}};
    while (!stack.empty()) {
        auto [current, d] = stack.back();
        stack.pop_back();
        if (d > kMaxNameTreeDepth || !visited.insert(current).second) continue;
        Obj names = resolved_entry(doc, *current, "Names");
        if (names && names->as_array() != nullptr) {
            const ObjArray& items = *names->as_array();
            for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
                Obj key = resolve_or_self(doc, items[i]);
                std::string text;
                if (const ObjString* s = key->as_string()) text = decode_pdf_text_string(s->bytes);
                out.push_back({std::move(text), items[i + 1]});
            }
        }
        Obj kids = resolved_entry(doc, *current, "Kids");
        if (kids && kids->as_array() != nullptr) {
            const ObjArray& items = *kids->as_array();
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                if (const ObjDict* kd = dictionary_of(doc, *it)) stack.emplace_back(kd, d + 1);
            }
        }
    }
    return out;
}

std::optional<std::size_t> first_page_listing(const DestinationIndex& index,
                                              const std::set<ObjectId>& ids) {
    const DocumentAccess& doc = *index.doc;
    if (!index.annotation_pages) {
        std::map<ObjectId, std::size_t> first;
        for (std::size_t i = 0; i < index.pages.size(); ++i) {
            auto page = doc.dictionary(index.pages[i]);
            if (!page) continue;
            Obj annots = resolved_entry(doc, *(*page)->as_dictionary(), "Annots");
            if (!annots || annots->as_array() == nullptr) continue;
            for (const Obj& a : *annots->as_array()) {
                if (const ObjectId* id = a->as_reference()) first.emplace(*id, i);
            }
        }
        index.annotation_pages = std::move(first);
    }
    std::optional<std::size_t> best;
    for (const ObjectId& id : ids) {
        auto it = index.annotation_pages->find(id);
        if (it != index.annotation_pages->end() && (!best || it->second < *best)) best = it->second;
    }
    return best;
}

std::optional<std::uint64_t> destination_page_index(const DestinationIndex& index,
                                                    const Obj& element) {
    if (const ObjectId* id = element->as_reference()) {
        auto it = index.page_index.find(*id);
        if (it != index.page_index.end()) return it->second;
        return std::nullopt;
    }
    if (const std::int64_t* i = element->as_integer(); i != nullptr && *i >= 0) {
        return static_cast<std::uint64_t>(*i);
    }
    return std::nullopt;
}

std::array<std::optional<float>, 4> destination_operands(const DocumentAccess& doc,
                                                         const ObjArray& items, std::size_t first) {
    std::array<std::optional<float>, 4> ops;
    for (std::size_t k = 0; k < 4 && first + k < items.size(); ++k) {
        ops[k] = number_of(resolve_or_self(doc, items[first + k]));
    }
    return ops;
}

std::optional<Destination> resolve_destination(const DestinationIndex& index, const Obj& object,
                                               int depth) {
    if (depth > kMaxDestinationDepth || !object) return std::nullopt;
    const DocumentAccess& doc = *index.doc;
    Obj obj = resolve_or_self(doc, object);
    if (auto bytes = obj->name_or_string_bytes()) {
        std::string key(*bytes);
        if (!index.named.empty()) {
            if (auto it = index.named.find(key); it != index.named.end()) {
                return resolve_destination(index, it->second, depth + 1);
            }
        }
        auto cat = doc.catalog();
        if (!cat) return std::nullopt;
        const ObjDict* dests =
            dictionary_of(doc, resolved_entry(doc, *(*cat)->as_dictionary(), "Dests"));
        if (dests == nullptr) return std::nullopt;
        const Obj* entry = dests->get(key);
        if (entry == nullptr) return std::nullopt;
        return resolve_destination(index, *entry, depth + 1);
    }
    if (const ObjArray* items = obj->as_array()) {
        if (items->empty()) return std::nullopt;
        auto page = destination_page_index(index, (*items)[0]);
        if (!page) return std::nullopt;
        Destination dest;
        dest.page = *page;
        if (items->size() == 1) {
            dest.view = parse_destination_view(std::nullopt, {});
            return dest;
        }
        Obj fit = resolve_or_self(doc, (*items)[1]);
        std::optional<std::string_view> fit_name;
        if (const ObjName* n = fit->as_name()) fit_name = n->bytes;
        dest.view = parse_destination_view(fit_name, destination_operands(doc, *items, 2));
        return dest;
    }
    if (const ObjDict* dict = obj->as_dictionary()) {
        const Obj* d = dict->get("D");
        if (d == nullptr) return std::nullopt;
        return resolve_destination(index, *d, depth + 1);
    }
    return std::nullopt;
}

}  // namespace kv::render
