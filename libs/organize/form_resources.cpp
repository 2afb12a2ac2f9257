#include "organize/form_resources.h"

#include <map>
#include <set>
#include <string>

#include "content/content.h"
#include "organize/field_renames.h"

namespace kv::organize {

using cos::Dictionary;
using cos::Object;
using cos::ObjectId;

namespace {

using FontRenames = std::map<std::string, std::string>;

std::optional<Dictionary> catalog_form(const cos::Document& document, std::optional<ObjectId>* id) {
    const auto root = document.trailer().get_reference("Root");
    if (!root) return std::nullopt;
    const cos::SharedObject catalog = document.get_object(root->number);
    const Dictionary* dict = catalog->dict_of();
    if (dict == nullptr) return std::nullopt;
    const Object* form = dict->get("AcroForm");
    if (form == nullptr) return std::nullopt;
    if (id != nullptr) *id = form->as_reference();
    return document.resolve_dict(*form);
}

// The /DA text with its font names renamed; none when nothing changed.
std::optional<cos::PdfString> renamed_appearance(const cos::PdfString& da,
                                                 const FontRenames& renames) {
    content::Content parsed = content::parse_content(da.bytes);
    bool changed = false;
    for (content::Operation& op : parsed.operations) {
        if (op.operator_name != "Tf" || op.operands.empty()) continue;
        const auto name = op.operands.front().as_name();
        if (!name) continue;
        const auto it = renames.find(std::string(*name));
        if (it == renames.end()) continue;
        op.operands.front() = Object::name(it->second);
        changed = true;
    }
    if (!changed) return std::nullopt;
    // One line, operations separated by a blank, as appearance strings are written.
    cos::Bytes text;
    for (const content::Operation& op : parsed.operations) {
        cos::Bytes one;
        op.write(one);
        while (!one.empty() && (one.back() == '\n' || one.back() == ' ')) one.pop_back();
        if (!text.empty()) text.push_back(' ');
        text.insert(text.end(), one.begin(), one.end());
    }
    return cos::PdfString(std::move(text));
}

// The font names that /DA strings set with Tf.
void add_appearance_fonts(const cos::PdfString& da, std::set<std::string>& fonts) {
    for (const content::Operation& op : content::parse_content(da.bytes).operations) {
        if (op.operator_name != "Tf" || op.operands.empty()) continue;
        if (const auto name = op.operands.front().as_name()) fonts.emplace(*name);
    }
}

void collect_appearance_fonts(const cos::Document& target, ObjectId id, ObjectIdSet& visited,
                              std::uint64_t depth, std::set<std::string>& fonts) {
    if (depth > kMaxFieldDepth || !visited.insert(id).second) return;
    const cos::SharedObject field = target.get_object(id.number);
    const Dictionary* dict = field->dict_of();
    if (dict == nullptr) return;
    if (const Object* da = dict->get("DA"); da != nullptr && da->is_string()) {
        add_appearance_fonts(*da->as_string(), fonts);
    }
    if (const Object* value = dict->get("Kids")) {
        const cos::SharedObject items = target.resolve(*value);
        if (const cos::Array* array = items->as_array()) {
            for (const Object& kid : *array) {
                if (auto ref = kid.as_reference()) {
                    collect_appearance_fonts(target, *ref, visited, depth + 1, fonts);
                }
            }
        }
    }
}

void rename_in_fields(cos::Document& target, ObjectId id, const FontRenames& renames,
                      ObjectIdSet& visited, std::uint64_t depth) {
    if (depth > kMaxFieldDepth || !visited.insert(id).second) return;
    Object field = *target.get_object(id.number);
    Dictionary* dict = dict_of_mut(field);
    if (dict == nullptr) return;
    std::vector<ObjectId> kids;
    if (const Object* value = dict->get("Kids"); value != nullptr) {
        const cos::SharedObject items = target.resolve(*value);
        if (const cos::Array* array = items->as_array()) {
            for (const Object& kid : *array) {
                if (auto ref = kid.as_reference()) kids.push_back(*ref);
            }
        }
    }
    if (const Object* da = dict->get("DA"); da != nullptr && da->is_string()) {
        if (auto renamed = renamed_appearance(*da->as_string(), renames)) {
            dict->set("DA", Object::string(std::move(*renamed)));
            target.set_object(id.number, id.generation, std::move(field));
        }
    }
    for (ObjectId kid : kids) rename_in_fields(target, kid, renames, visited, depth + 1);
}

std::string free_name(const Dictionary& fonts, const std::string& name) {
    for (std::uint32_t n = 1;; ++n) {
        std::string candidate = name + "_" + std::to_string(n);
        if (!fonts.contains_key(candidate)) return candidate;
    }
}

}  // namespace

void merge_form_resources(cos::Document& target, ImportContext& context,
                          const std::vector<ObjectId>& roots) {
    if (roots.empty()) return;
    const auto source_form = catalog_form(*context.source, nullptr);
    if (!source_form) return;
    std::optional<ObjectId> form_id;
    auto target_form = catalog_form(target, &form_id);
    if (!target_form || !form_id) return;

    // Only the fonts the imported fields' appearances name come along, not every font of
    // the source form.
    std::set<std::string> wanted_fonts;
    {
        ObjectIdSet visited;
        for (ObjectId root : roots)
            collect_appearance_fonts(target, root, visited, 0, wanted_fonts);
        if (const Object* da = source_form->get("DA"); da != nullptr && da->is_string()) {
            add_appearance_fonts(*da->as_string(), wanted_fonts);
        }
    }
    FontRenames renames;
    if (const Object* source_dr_value = source_form->get("DR")) {
        if (auto source_dr = context.source->resolve_dict(*source_dr_value)) {
            std::optional<ObjectId> dr_id;
            Dictionary target_dr;
            if (const Object* value = target_form->get("DR")) {
                dr_id = value->as_reference();
                if (auto resolved = target.resolve_dict(*value)) target_dr = std::move(*resolved);
            }
            for (const auto& [category, value] : *source_dr) {
                auto names = context.source->resolve_dict(value);
                if (!names) continue;
                Dictionary merged;
                if (const Object* mine = target_dr.get(category)) {
                    if (auto resolved = target.resolve_dict(*mine)) merged = std::move(*resolved);
                }
                for (const auto& [name, item] : *names) {
                    if (category == "Font" && !wanted_fonts.contains(name)) continue;
                    Object copied = copy_object(context, target, item);
                    const Object* present = merged.get(name);
                    if (present == nullptr) {
                        merged.set(name, std::move(copied));
                    } else if (!(*present == copied) && category == "Font") {
                        std::string fresh = free_name(merged, name);
                        renames.emplace(name, fresh);
                        merged.set(fresh, std::move(copied));
                    }
                }
                if (merged.empty() && !target_dr.contains_key(category)) continue;
                target_dr.set(category, Object::dictionary(std::move(merged)));
            }
            if (dr_id) {
                target.set_object(dr_id->number, dr_id->generation,
                                  Object::dictionary(std::move(target_dr)));
            } else {
                target_form->set("DR", Object::dictionary(std::move(target_dr)));
            }
        }
    }

    // The default appearance that the imported fields were made with.
    std::optional<cos::PdfString> source_da;
    if (const Object* da = source_form->get("DA"); da != nullptr && da->is_string()) {
        source_da = *da->as_string();
        if (auto renamed = renamed_appearance(*source_da, renames)) source_da = std::move(renamed);
    }
    const Object* target_da = target_form->get("DA");
    if (source_da && target_da == nullptr) {
        target_form->set("DA", Object::string(*source_da));
    } else if (source_da && !(target_da->is_string() && *target_da->as_string() == *source_da)) {
        for (ObjectId root : roots) {
            Object field = *target.get_object(root.number);
            Dictionary* dict = dict_of_mut(field);
            if (dict == nullptr || dict->contains_key("DA")) continue;
            dict->set("DA", Object::string(*source_da));
            target.set_object(root.number, root.generation, std::move(field));
        }
    }
    target.set_object(form_id->number, form_id->generation,
                      Object::dictionary(std::move(*target_form)));

    if (renames.empty()) return;
    ObjectIdSet visited;
    for (ObjectId root : roots) rename_in_fields(target, root, renames, visited, 0);
}

}  // namespace kv::organize
