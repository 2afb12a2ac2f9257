#include "organize/xobject_usage.h"

#include "content/content.h"
#include "cos/limits.h"

namespace kv::organize {
namespace {

std::optional<std::pair<cos::Dictionary, XObjectDictKey>> resources_of(
    const cos::Document& document, const cos::Dictionary& holder, cos::ObjectId holder_id,
    const cos::Dictionary* inherited, XObjectDictKey inherited_key) {
    const cos::Object* value = holder.get("Resources");
    if (value == nullptr) {
        if (inherited == nullptr) return std::nullopt;
        return std::make_pair(*inherited, inherited_key);
    }
    if (const auto ref = value->as_reference()) {
        const cos::SharedObject object = document.get_object(ref->number);
        if (const cos::Dictionary* dict = object->dict_of())
            return std::make_pair(*dict, XObjectDictKey{0, *ref});
        return std::nullopt;
    }
    if (const cos::Dictionary* dict = value->dict_of())
        return std::make_pair(*dict, XObjectDictKey{1, holder_id});
    return std::nullopt;
}

// Scans a content stream object (a form, a tiling pattern, a soft-mask
// group, an appearance) that lives at `id`, with its own resources or, when
// it has none, the ones given.
void scan_stream_object(XObjectUsage& usage, cos::ObjectId id, const cos::Stream& stream,
                        const cos::Dictionary* inherited, XObjectDictKey inherited_key,
                        std::size_t depth) {
    const auto resources = resources_of(*usage.document, stream.dict, id, inherited, inherited_key);
    if (!resources) return;
    if (!usage.scanned.insert({XObjectDictKey{0, id}, resources->second}).second) return;
    auto data = stream.decoded_data(cos::kMaxDecodeLimit);
    if (data) {
        scan_content_xobjects(usage, *data, resources->first, resources->second, depth);
    } else {
        scan_type3_fonts(usage, resources->first, resources->second);
        keep_all_xobjects(usage, resources->first, resources->second);
    }
}

// Tiling patterns and soft-mask groups of a resources dictionary draw content
// of their own that may invoke the same XObject dictionary.
void scan_patterns_and_masks(XObjectUsage& usage, const cos::Dictionary& resources,
                             XObjectDictKey key, std::size_t depth) {
    const cos::Document& document = *usage.document;
    if (const cos::Object* patterns = resources.get("Pattern")) {
        const cos::SharedObject dict = document.resolve(*patterns);
        if (const cos::Dictionary* entries = dict->dict_of()) {
            for (const auto& [name, value] : *entries) {
                const auto ref = value.as_reference();
                if (!ref) continue;
                const cos::SharedObject pattern = document.get_object(ref->number);
                if (const cos::Stream* stream = pattern->as_stream())
                    scan_stream_object(usage, *ref, *stream, &resources, key, depth + 1);
            }
        }
    }
    if (const cos::Object* states = resources.get("ExtGState")) {
        const cos::SharedObject dict = document.resolve(*states);
        if (const cos::Dictionary* entries = dict->dict_of()) {
            for (const auto& [name, value] : *entries) {
                const cos::SharedObject state = document.resolve(value);
                const cos::Dictionary* gs = state->dict_of();
                const cos::Object* mask = gs ? gs->get("SMask") : nullptr;
                if (mask == nullptr) continue;
                const cos::SharedObject mask_dict = document.resolve(*mask);
                const cos::Dictionary* m = mask_dict->dict_of();
                const auto group = m ? m->get_reference("G") : std::nullopt;
                if (!group) continue;
                const cos::SharedObject form = document.get_object(group->number);
                if (const cos::Stream* stream = form->as_stream())
                    scan_stream_object(usage, *group, *stream, &resources, key, depth + 1);
            }
        }
    }
}

void visit_value(XObjectUsage& usage, const cos::Object& value,
                 std::vector<cos::ObjectId>& pending) {
    if (usage.stopped || usage.budget == 0) {
        usage.stopped = true;
        return;
    }
    --usage.budget;
    std::vector<const cos::Object*> stack{&value};
    while (!stack.empty()) {
        const cos::Object* current = stack.back();
        stack.pop_back();
        if (const cos::Array* items = current->as_array()) {
            if (items->size() > usage.budget) {
                usage.stopped = true;
                return;
            }
            usage.budget -= items->size();
            for (const cos::Object& item : *items) stack.push_back(&item);
        } else if (const cos::Dictionary* dict = current->dict_of()) {
            if (dict->size() > usage.budget) {
                usage.stopped = true;
                return;
            }
            usage.budget -= dict->size();
            for (const auto& [key, item] : *dict) stack.push_back(&item);
        } else if (const auto ref = current->as_reference()) {
            for (std::uint32_t level = 0; level < 3; ++level) usage.keep_all.insert({level, *ref});
            if (usage.followed.insert(*ref).second) pending.push_back(*ref);
        }
    }
}

}  // namespace

std::optional<std::pair<cos::Dictionary, XObjectDictKey>> find_xobject_dictionary(
    const cos::Document& document, const cos::Dictionary& resources, XObjectDictKey key) {
    const cos::Object* value = resources.get("XObject");
    if (value == nullptr) return std::nullopt;
    if (const auto ref = value->as_reference()) {
        const cos::SharedObject object = document.get_object(ref->number);
        if (const cos::Dictionary* dict = object->dict_of())
            return std::make_pair(*dict, XObjectDictKey{0, *ref});
        return std::nullopt;
    }
    if (const cos::Dictionary* dict = value->dict_of())
        return std::make_pair(*dict, XObjectDictKey{key.level + 1, key.id});
    return std::nullopt;
}

void keep_all_xobjects(XObjectUsage& usage, const cos::Dictionary& resources, XObjectDictKey key) {
    if (const auto found = find_xobject_dictionary(*usage.document, resources, key))
        usage.keep_all.insert(found->second);
}

void mark_reachable(XObjectUsage& usage, const cos::Object& value) {
    std::vector<cos::ObjectId> pending;
    visit_value(usage, value, pending);
    while (!usage.stopped && !pending.empty()) {
        const cos::ObjectId id = pending.back();
        pending.pop_back();
        const cos::SharedObject object = usage.document->get_object(id.number);
        visit_value(usage, *object, pending);
    }
}

void scan_type3_fonts(XObjectUsage& usage, const cos::Dictionary& resources, XObjectDictKey key) {
    if (usage.stopped || resources.empty()) return;
    const cos::Object* fonts_value = resources.get("Font");
    if (fonts_value == nullptr) return;
    const cos::SharedObject fonts = usage.document->resolve(*fonts_value);
    const cos::Dictionary* entries = fonts->dict_of();
    if (entries == nullptr) return;
    if (entries->size() > kMaxScannedFonts) {
        usage.stopped = true;
        return;
    }
    for (const auto& [name, value] : *entries) {
        if (usage.stopped) return;
        const cos::SharedObject font = usage.document->resolve(value);
        const cos::Dictionary* dict = font->dict_of();
        if (dict == nullptr || !(dict->get("Subtype") && dict->get("Subtype")->is_name("Type3")))
            continue;
        if (const cos::Object* own = dict->get("Resources")) {
            if (const auto ref = value.as_reference();
                ref && !usage.seen_type3_fonts.insert(*ref).second)
                continue;
            mark_reachable(usage, *own);
            continue;
        }
        keep_all_xobjects(usage, resources, key);
        for (const auto& [category, item] : resources) {
            mark_reachable(usage, item);
            if (usage.stopped) return;
        }
    }
}

void scan_content_xobjects(XObjectUsage& usage, std::span<const std::uint8_t> content,
                           const cos::Dictionary& resources, XObjectDictKey key,
                           std::size_t depth) {
    scan_type3_fonts(usage, resources, key);
    const auto xobjects = find_xobject_dictionary(*usage.document, resources, key);
    if (depth >= kMaxXObjectScanDepth) {
        if (xobjects) usage.keep_all.insert(xobjects->second);
        return;
    }
    // Patterns and masks of one resources dictionary are scanned once.
    if (usage.scanned.insert({XObjectDictKey{3, key.id}, key}).second)
        scan_patterns_and_masks(usage, resources, key, depth);
    if (!xobjects) return;
    const auto& [dict, dict_key] = *xobjects;
    const content::Content parsed = content::parse_content(content);
    for (const content::Operation& op : parsed.operations) {
        if (op.operator_name != "Do" || op.operands.empty()) continue;
        const auto name = op.operands.front().as_name();
        if (!name) continue;
        usage.used[dict_key].insert(std::string(*name));
        const cos::Object* entry = dict.get(*name);
        const auto ref = entry ? entry->as_reference() : std::nullopt;
        if (!ref) continue;
        const cos::SharedObject form = usage.document->get_object(ref->number);
        const cos::Stream* stream = form->as_stream();
        if (stream == nullptr ||
            !(stream->dict.get("Subtype") && stream->dict.get("Subtype")->is_name("Form")))
            continue;
        scan_stream_object(usage, *ref, *stream, &resources, key, depth + 1);
    }
}

void scan_page_xobjects(XObjectUsage& usage, cos::ObjectId page_id) {
    const cos::Document& document = *usage.document;
    const cos::SharedObject page = document.get_object(page_id.number);
    const cos::Dictionary* dict = page->dict_of();
    if (dict == nullptr) return;
    if (const auto resources = resources_of(document, *dict, page_id, nullptr, {})) {
        if (const cos::Object* contents = dict->get("Contents")) {
            const cos::SharedObject value = document.resolve(*contents);
            cos::Bytes joined;
            bool failed = false;
            const auto add = [&](const cos::Object& part) {
                const cos::SharedObject stream = document.resolve(part);
                if (const cos::Stream* s = stream->as_stream()) {
                    auto data = s->decoded_data(cos::kMaxDecodeLimit);
                    if (!data) {
                        failed = true;
                        return;
                    }
                    joined.insert(joined.end(), data->begin(), data->end());
                    joined.push_back('\n');
                }
            };
            if (const cos::Array* parts = value->as_array()) {
                for (const cos::Object& part : *parts) add(part);
            } else {
                add(*value);
            }
            if (failed) {
                scan_type3_fonts(usage, resources->first, resources->second);
                keep_all_xobjects(usage, resources->first, resources->second);
            } else if (!joined.empty()) {
                scan_content_xobjects(usage, joined, resources->first, resources->second, 0);
            }
        }
    }
    // Appearance streams draw with their own resources, which may be the
    // page's XObject dictionary again.
    const cos::Object* annots = dict->get("Annots");
    if (annots == nullptr) return;
    const cos::SharedObject list = document.resolve(*annots);
    const cos::Array* items = list->as_array();
    if (items == nullptr) return;
    for (const cos::Object& item : *items) {
        const cos::SharedObject annot = document.resolve(item);
        const cos::Dictionary* a = annot->dict_of();
        const cos::Object* ap = a ? a->get("AP") : nullptr;
        if (ap == nullptr) continue;
        const cos::SharedObject appearances = document.resolve(*ap);
        const cos::Dictionary* ad = appearances->dict_of();
        if (ad == nullptr) continue;
        for (const char* which : {"N", "R", "D"}) {
            const cos::Object* entry = ad->get(which);
            if (entry == nullptr) continue;
            std::vector<cos::ObjectId> streams;
            if (const auto ref = entry->as_reference()) {
                const cos::SharedObject target = document.get_object(ref->number);
                if (target->is_stream()) {
                    streams.push_back(*ref);
                } else if (const cos::Dictionary* states = target->dict_of()) {
                    for (const auto& [state, value] : *states)
                        if (const auto r = value.as_reference()) streams.push_back(*r);
                }
            } else if (const cos::Dictionary* states = entry->as_dictionary()) {
                for (const auto& [state, value] : *states)
                    if (const auto r = value.as_reference()) streams.push_back(*r);
            }
            for (const cos::ObjectId id : streams) {
                const cos::SharedObject stream = document.get_object(id.number);
                if (const cos::Stream* s = stream->as_stream())
                    scan_stream_object(usage, id, *s, nullptr, {}, 1);
            }
        }
    }
}

void prune_unused_xobjects(XObjectUsage& usage, cos::Document& document) {
    if (usage.stopped) return;
    for (const auto& [key, names] : usage.used) {
        if (usage.keep_all.contains(key)) continue;
        cos::Object holder = *document.get_object(key.id.number);
        cos::Dictionary* dict = dict_of_mut(holder);
        if (dict == nullptr) continue;
        if (key.level >= 1) {
            cos::Dictionary* level = dict;
            if (key.level == 2) {
                cos::Object* resources = level->get_mut("Resources");
                level = resources ? dict_of_mut(*resources) : nullptr;
            }
            cos::Object* xobjects = level ? level->get_mut("XObject") : nullptr;
            dict = xobjects ? dict_of_mut(*xobjects) : nullptr;
            if (dict == nullptr || xobjects->is_reference()) continue;
        }
        std::vector<std::string> unused;
        for (const auto& [name, value] : *dict) {
            if (!names.contains(name)) unused.push_back(name);
        }
        if (unused.empty()) continue;
        for (const std::string& name : unused) dict->remove(name);
        document.set_object(key.id.number, key.id.generation, std::move(holder));
    }
}

}  // namespace kv::organize
