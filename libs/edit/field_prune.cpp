#include "edit/field_prune.h"

#include <map>

#include "cos/page_tree.h"

namespace kv::edit {

namespace {

// One walk over a field tree. A field reached again (the same kid listed
// twice, or a cycle through Kids) is judged once: without this a small
// hostile tree makes the walk exponential.
struct PruneWalk {
    cos::Document& document;
    const ObjectIdSet& removed;
    const ObjectIdSet* live;
    std::map<cos::ObjectId, bool> judged;
    ObjectIdSet open;

    bool judge(cos::ObjectId field, std::size_t depth) {
        if (depth > kMaxFieldDepth) return true;
        if (removed.contains(field)) return false;
        if (auto it = judged.find(field); it != judged.end()) return it->second;
        if (open.contains(field)) return true;
        open.insert(field);
        const bool stays = judge_fresh(field, depth);
        open.erase(field);
        judged.emplace(field, stays);
        return stays;
    }

    bool judge_fresh(cos::ObjectId field, std::size_t depth) {
        const cos::SharedObject object = document.get_object(field.number);
        const cos::Dictionary* dict = object ? object->dict_of() : nullptr;
        if (dict == nullptr) return true;
        const cos::Object* kids_value = dict->get("Kids");
        const cos::SharedObject kids_resolved =
            kids_value ? document.resolve(*kids_value) : nullptr;
        const cos::Array* kids = kids_resolved ? kids_resolved->as_array() : nullptr;
        if (kids == nullptr) return live == nullptr || live->contains(field);

        cos::Array remaining;
        for (const cos::Object& kid : *kids) {
            const auto id = kid.as_reference();
            if (!id || judge(*id, depth + 1)) remaining.push_back(kid);
        }
        const bool stays = !remaining.empty();
        if (remaining.size() != kids->size()) {
            cos::Object changed = *document.get_object(field.number);
            cos::Dictionary* target =
                changed.is_stream() ? &changed.as_stream_mut()->dict : changed.as_dictionary_mut();
            target->set("Kids", cos::Object::array(std::move(remaining)));
            document.set_object(field.number, field.generation, std::move(changed));
        }
        return stays;
    }
};

}  // namespace

bool prune_field(cos::Document& document, cos::ObjectId field, const ObjectIdSet& removed,
                 const ObjectIdSet* live, std::size_t depth) {
    PruneWalk walk{document, removed, live, {}, {}};
    return walk.judge(field, depth);
}

tl::expected<void, EditError> update_fields_after_flatten(cos::Document& document,
                                                          const ObjectIdSet& removed_widgets,
                                                          bool whole_document) {
    if (!whole_document && removed_widgets.empty()) return {};
    ObjectIdSet live;
    if (whole_document) {
        for (const cos::PageEntry& page : cos::walk_page_tree(document)) {
            const cos::Object* annots = page.dictionary.get("Annots");
            if (annots == nullptr) continue;
            const cos::SharedObject list = document.resolve(*annots);
            if (!list || !list->is_array()) continue;
            for (const cos::Object& item : *list->as_array()) {
                if (auto id = item.as_reference()) live.insert(*id);
            }
        }
    }

    const auto root = document.trailer_root();
    if (!root) return {};
    const cos::SharedObject catalog = document.get_object(root->number);
    const cos::Dictionary* catalog_dict = catalog ? catalog->dict_of() : nullptr;
    if (catalog_dict == nullptr) return {};
    const cos::Object* acroform_value = catalog_dict->get("AcroForm");
    if (acroform_value == nullptr) return {};
    cos::Dictionary acroform = document.resolve_dict(*acroform_value).value_or(cos::Dictionary());
    cos::Array fields;
    if (const cos::Object* value = acroform.get("Fields")) {
        const cos::SharedObject resolved = document.resolve(*value);
        if (resolved && resolved->is_array()) fields = *resolved->as_array();
    }

    PruneWalk walk{document, removed_widgets, whole_document ? &live : nullptr, {}, {}};
    cos::Array remaining;
    for (const cos::Object& field : fields) {
        const auto id = field.as_reference();
        if (!id || walk.judge(*id, 0)) remaining.push_back(field);
    }

    // With no field left, a viewer must not draw the form again over the
    // flattened content: the XFA form and the request to regenerate
    // appearances go with the fields.
    // A form that never had AcroForm fields (XFA alone) keeps its XFA.
    const bool had_fields = !fields.empty() || !removed_widgets.empty();
    const bool drop_form_drawing =
        remaining.empty() && had_fields &&
        (acroform.contains_key("XFA") || acroform.contains_key("NeedAppearances"));
    if (remaining.size() == fields.size() && removed_widgets.empty() && !drop_form_drawing)
        return {};
    acroform.set("Fields", cos::Object::array(std::move(remaining)));
    if (drop_form_drawing) {
        acroform.remove("XFA");
        acroform.remove("NeedAppearances");
    }

    if (const auto id = acroform_value->as_reference()) {
        document.set_object(id->number, id->generation,
                            cos::Object::dictionary(std::move(acroform)));
        return {};
    }
    cos::Object changed = *document.get_object(root->number);
    cos::Dictionary* target =
        changed.is_stream() ? &changed.as_stream_mut()->dict : changed.as_dictionary_mut();
    if (target == nullptr)
        return tl::unexpected(EditError::cos(cos::CosError::not_dictionary(*root)));
    target->set("AcroForm", cos::Object::dictionary(std::move(acroform)));
    document.set_object(root->number, root->generation, std::move(changed));
    return {};
}

}  // namespace kv::edit
