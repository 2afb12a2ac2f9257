#include "organize/copy_objects.h"

#include "cos/page_tree.h"

namespace kv::organize {
namespace {

bool is_annotation(const cos::Dictionary& dict) {
    if (const cos::Object* type = dict.get("Type")) return type->is_name("Annot");
    return dict.contains_key("Subtype") && dict.contains_key("Rect");
}

bool is_field(const cos::Dictionary& dict) {
    return dict.contains_key("FT") || (dict.contains_key("T") && dict.contains_key("Kids"));
}

bool is_page_node(ImportContext& context, cos::ObjectId id, const cos::Object& object) {
    if (const cos::Dictionary* dict = object.dict_of()) {
        const auto type = dict->get_name("Type");
        if (type == "Page" || type == "Pages") return true;
    }
    if (!context.source_pages) {
        context.source_pages.emplace();
        for (const cos::PageEntry& page : cos::walk_page_tree(*context.source))
            context.source_pages->insert(page.id);
    }
    return context.source_pages->contains(id);
}

// A value of the source with one reference followed.
cos::Object load_source(const ImportContext& context, const cos::Object& value) {
    if (const auto ref = value.as_reference()) return *context.source->get_object(ref->number);
    return value;
}

void drain(ImportContext& context, cos::Document& target) {
    if (context.draining) return;
    context.draining = true;
    while (!context.pending.empty()) {
        const auto [source_id, target_id] = context.pending.back();
        context.pending.pop_back();
        const cos::SharedObject object = context.source->get_object(source_id.number);
        cos::Object copy = copy_object(context, target, *object, target_id);
        target.set_object(target_id.number, target_id.generation, std::move(copy));
    }
    context.draining = false;
}

// A copied action for /A: a go-to action becomes a two-entry action to the
// copied page (none when its page was not copied); any other action is copied
// whole, through a context of its own so nothing met inside it is recorded.
std::optional<cos::Object> copy_action(ImportContext& context, cos::Document& target,
                                       const cos::Object& value) {
    const cos::Object action = load_source(context, value);
    const cos::Dictionary* dict = action.dict_of();
    const cos::Object* kind = dict ? dict->get("S") : nullptr;
    if (kind != nullptr && kind->is_name("GoTo")) {
        const cos::Object* d = dict->get("D");
        if (d == nullptr) return std::nullopt;
        auto resolved = resolve_copied_destination(context, load_source(context, *d), 0);
        if (!resolved) return std::nullopt;
        cos::Dictionary go_to;
        go_to.set("S", cos::Object::name("GoTo"));
        go_to.set("D", std::move(*resolved));
        return cos::Object::dictionary(std::move(go_to));
    }
    // Pages the copy selected stay reachable from inside the action; the
    // others become null like everywhere else.
    ImportContext temporary(context.source);
    temporary.earlier_copies = &context.object_map;
    temporary.page_map = context.page_map;
    temporary.source_pages = context.source_pages;
    const cos::Object whole = dict ? cos::Object::dictionary(*dict) : action;
    return copy_object(temporary, target, whole);
}

// /Dest and /A of an annotation dictionary, turned into values of the target.
void fix_targets(ImportContext& context, cos::Document& target, cos::Dictionary& entries) {
    if (const cos::Object* dest = entries.get("Dest")) {
        auto resolved = resolve_copied_destination(context, load_source(context, *dest), 0);
        if (resolved) {
            entries.set("Dest", std::move(*resolved));
        } else {
            entries.remove("Dest");
        }
    }
    if (const cos::Object* action = entries.get("A")) {
        auto copied = copy_action(context, target, *action);
        if (copied) {
            entries.set("A", std::move(*copied));
        } else {
            entries.remove("A");
        }
    }
}

}  // namespace

std::optional<cos::ObjectId> import_object(ImportContext& context, cos::Document& target,
                                           cos::ObjectId id) {
    if (const auto it = context.object_map.find(id); it != context.object_map.end())
        return it->second;
    if (context.earlier_copies != nullptr) {
        if (const auto it = context.earlier_copies->find(id); it != context.earlier_copies->end())
            return it->second;
    }
    if (const auto it = context.page_map.find(id); it != context.page_map.end()) return it->second;
    const cos::SharedObject object = context.source->get_object(id.number);
    if (is_page_node(context, id, *object)) return std::nullopt;
    const cos::ObjectId copy = target.add_object(cos::Object::null());
    context.object_map.emplace(id, copy);
    if (const cos::Dictionary* dict = object->dict_of()) {
        if (const auto type = dict->get_name("Type"); type == "OCG")
            context.ocgs.emplace_back(id, copy);
    }
    context.pending.emplace_back(id, copy);
    drain(context, target);
    return copy;
}

cos::Object copy_object(ImportContext& context, cos::Document& target, const cos::Object& value,
                        std::optional<cos::ObjectId> owner) {
    cos::Object result;
    switch (value.kind()) {
        case cos::Object::Kind::Array: {
            cos::Array items;
            items.reserve(value.as_array()->size());
            for (const cos::Object& item : *value.as_array())
                items.push_back(copy_object(context, target, item));
            result = cos::Object::array(std::move(items));
            break;
        }
        case cos::Object::Kind::Dictionary:
            result = cos::Object::dictionary(
                copy_dictionary(context, target, *value.as_dictionary(), owner));
            break;
        case cos::Object::Kind::Stream: {
            const cos::Stream& stream = *value.as_stream();
            result = cos::Object::stream(
                cos::Stream(copy_dictionary(context, target, stream.dict), stream.bytes));
            break;
        }
        case cos::Object::Kind::Reference: {
            // Mapping only: the referenced object is copied from the work
            // list, not from inside this call.
            const bool was_draining = context.draining;
            context.draining = true;
            const auto mapped = import_object(context, target, *value.as_reference());
            context.draining = was_draining;
            result = mapped ? cos::Object::reference(*mapped) : cos::Object::null();
            break;
        }
        default:
            result = value;
            break;
    }
    drain(context, target);
    return result;
}

cos::Dictionary copy_dictionary(ImportContext& context, cos::Document& target,
                                const cos::Dictionary& entries,
                                std::optional<cos::ObjectId> owner) {
    const bool annotation = is_annotation(entries);
    cos::Dictionary copy;
    for (const auto& [key, value] : entries) {
        if (annotation) {
            if (key == "P" || key == "StructParent") continue;
            if (key == "A" || key == "Dest") {
                copy.set(key, value);
                continue;
            }
        }
        copy.set(key, copy_object(context, target, value));
    }
    if (annotation) {
        if (owner) {
            context.annotations.push_back(*owner);
        } else {
            // Nobody fixes an annotation that is not its own object later:
            // its targets would keep naming source objects.
            fix_targets(context, target, copy);
        }
    }
    if (owner && is_field(entries) && !entries.contains_key("Parent"))
        context.root_fields.push_back(*owner);
    return copy;
}

std::optional<cos::Object> resolve_copied_destination(ImportContext& context,
                                                      const cos::Object& value, std::size_t depth) {
    if (depth > kMaxDestinationIndirections) return std::nullopt;
    switch (value.kind()) {
        case cos::Object::Kind::String:
        case cos::Object::Kind::Name: {
            const bool is_string = value.is_string();
            const std::string bytes =
                is_string ? std::string(value.as_string()->view()) : std::string(*value.as_name());
            auto found = lookup_named_destination(
                *context.source, context.source_destinations, bytes,
                is_string ? DestinationNameKind::String : DestinationNameKind::Name);
            if (!found) return std::nullopt;
            return resolve_copied_destination(context, *found, depth + 1);
        }
        case cos::Object::Kind::Array: {
            const cos::Array& items = *value.as_array();
            if (items.empty()) return std::nullopt;
            const auto page = items.front().as_reference();
            if (!page) return std::nullopt;
            const auto mapped = context.page_map.find(*page);
            if (mapped == context.page_map.end()) return std::nullopt;
            cos::Array copy = items;
            copy.front() = cos::Object::reference(mapped->second);
            return cos::Object::array(std::move(copy));
        }
        case cos::Object::Kind::Dictionary: {
            const cos::Object* d = value.as_dictionary()->get("D");
            if (d == nullptr) return std::nullopt;
            return resolve_copied_destination(context, *d, depth + 1);
        }
        case cos::Object::Kind::Reference:
            return resolve_copied_destination(
                context, *context.source->get_object(value.as_reference()->number), depth + 1);
        default:
            return std::nullopt;
    }
}

void fix_imported_annotations(
    ImportContext& context, cos::Document& target,
    const std::unordered_map<cos::ObjectId, cos::ObjectId, ObjectIdHash>& annotation_pages) {
    for (const cos::ObjectId id : context.annotations) {
        const cos::SharedObject object = target.get_object(id.number);
        const cos::Dictionary* dict = object->dict_of();
        if (dict == nullptr) continue;
        cos::Dictionary entries = *dict;
        if (const auto page = annotation_pages.find(id); page != annotation_pages.end())
            entries.set("P", cos::Object::reference(page->second));
        fix_targets(context, target, entries);
        target.set_object(id.number, id.generation, cos::Object::dictionary(std::move(entries)));
    }
}

}  // namespace kv::organize
