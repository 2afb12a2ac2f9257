#include "organize/dedup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "crypt/primitives.h"
#include "organize/id_hash.h"

namespace kv::organize {

using cos::Array;
using cos::Dictionary;
using cos::Object;
using cos::ObjectId;
using cos::SharedObject;

namespace {

using ReplacementMap = std::unordered_map<ObjectId, ObjectId, IdHash>;
using IdSet = std::unordered_set<ObjectId, IdHash>;

constexpr std::array<std::uint8_t, 16> kFingerprintKey{};

// The resource categories whose directly named objects become eligible.
constexpr std::array<std::string_view, 6> kResourceCategories = {
    "ExtGState", "ColorSpace", "Pattern", "Shading", "XObject", "Font"};
constexpr std::array<std::string_view, 7> kResourceDictTypes = {
    "Font", "CMap", "Pattern", "Encoding", "Halftone", "ExtGState", "FontDescriptor"};
constexpr std::array<std::string_view, 8> kColourSpaceFamilies = {
    "Lab", "CalRGB", "Indexed", "DeviceN", "CalGray", "Pattern", "ICCBased", "Separation"};

template <std::size_t N>
bool is_one_of(std::string_view value, const std::array<std::string_view, N>& list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool is_scalar(const Object& o) {
    return o.is_bool() || o.is_integer() || o.is_real() || o.is_string() || o.is_name();
}

struct Candidate {
    ObjectId id;
    SharedObject object;
};

// The state shared by fingerprinting, comparing and rewriting.
class Merger {
  public:
    explicit Merger(cos::Document& document) : document_(document) {}

    ReplacementMap& replacements() { return replacements_; }

    ObjectId final_id(ObjectId id) const {
        for (auto it = replacements_.find(id); it != replacements_.end();
             it = replacements_.find(id)) {
            id = it->second;
        }
        return id;
    }

    // The object a reference stands for when it loads as a plain value, or none.
    const Object* scalar_behind(ObjectId id) {
        auto it = scalars_.find(id.number);
        if (it == scalars_.end()) {
            SharedObject loaded = document_.get_object(id.number);
            std::optional<Object> value;
            if (is_scalar(*loaded)) value = *loaded;
            it = scalars_.emplace(id.number, std::move(value)).first;
        }
        return it->second ? &*it->second : nullptr;
    }

    std::uint64_t fingerprint(const Object& object, std::uint64_t stream_hash) {
        cos::Bytes out;
        serialise(object, out, stream_hash);
        return crypt::siphash13(kFingerprintKey, out);
    }

    bool equivalent(const Object& a, const Object& b) {
        const Object* x = &a;
        const Object* y = &b;
        std::optional<ObjectId> xr;
        std::optional<ObjectId> yr;
        if (auto r = a.as_reference()) {
            const ObjectId id = final_id(*r);
            if (const Object* s = scalar_behind(id))
                x = s;
            else
                xr = id;
        }
        if (auto r = b.as_reference()) {
            const ObjectId id = final_id(*r);
            if (const Object* s = scalar_behind(id))
                y = s;
            else
                yr = id;
        }
        if (xr || yr) return xr && yr && *xr == *yr;
        if (x->kind() != y->kind()) return false;
        switch (x->kind()) {
            case Object::Kind::Null:
                return true;
            case Object::Kind::Real: {
                return std::bit_cast<std::uint64_t>(*x->as_real()) ==
                       std::bit_cast<std::uint64_t>(*y->as_real());
            }
            case Object::Kind::String:
                return x->as_string()->bytes == y->as_string()->bytes;
            case Object::Kind::Array: {
                const Array& p = *x->as_array();
                const Array& q = *y->as_array();
                if (p.size() != q.size()) return false;
                for (std::size_t i = 0; i < p.size(); ++i) {
                    if (!equivalent(p[i], q[i])) return false;
                }
                return true;
            }
            case Object::Kind::Dictionary:
                return dictionaries_equivalent(*x->as_dictionary(), *y->as_dictionary());
            case Object::Kind::Stream: {
                const cos::Stream& p = *x->as_stream();
                const cos::Stream& q = *y->as_stream();
                return cos::SharedBytes::eq(p.bytes, q.bytes) &&
                       dictionaries_equivalent(p.dict, q.dict);
            }
            default:  // Boolean, Integer, Name
                return *x == *y;
        }
    }

    bool refers_to_replaced(const Object& object) const {
        switch (object.kind()) {
            case Object::Kind::Reference:
                return replacements_.contains(*object.as_reference());
            case Object::Kind::Array:
                for (const Object& item : *object.as_array()) {
                    if (refers_to_replaced(item)) return true;
                }
                return false;
            case Object::Kind::Dictionary:
            case Object::Kind::Stream:
                for (const auto& entry : *object.dict_of()) {
                    if (refers_to_replaced(entry.second)) return true;
                }
                return false;
            default:
                return false;
        }
    }

    Object rewrite_references(const Object& object) const {
        switch (object.kind()) {
            case Object::Kind::Reference:
                return Object::reference(final_id(*object.as_reference()));
            case Object::Kind::Array: {
                Array items;
                items.reserve(object.as_array()->size());
                for (const Object& item : *object.as_array()) {
                    items.push_back(rewrite_references(item));
                }
                return Object(std::move(items));
            }
            case Object::Kind::Dictionary:
                return Object(rewrite_dictionary(*object.as_dictionary()));
            case Object::Kind::Stream: {
                cos::Stream stream = *object.as_stream();
                stream.dict = rewrite_dictionary(stream.dict);
                return Object(std::move(stream));
            }
            default:
                return object.clone();
        }
    }

  private:
    bool dictionaries_equivalent(const Dictionary& a, const Dictionary& b) {
        if (a.size() != b.size()) return false;
        for (const auto& [key, value] : a) {
            const Object* other = b.get(key);
            if (other == nullptr || !equivalent(value, *other)) return false;
        }
        return true;
    }

    Dictionary rewrite_dictionary(const Dictionary& dict) const {
        Dictionary out = dict;
        for (auto& entry : out.entries_mut()) entry.second = rewrite_references(entry.second);
        return out;
    }

    static void put_u64(cos::Bytes& out, std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    static void put_bytes(cos::Bytes& out, std::string_view bytes) {
        put_u64(out, bytes.size());
        out.insert(out.end(), bytes.begin(), bytes.end());
    }

    // Equal serialisations for equivalent objects: references that stand for plain values
    // are written as those values, dictionaries hash their entries in any order, and a
    // stream's data enters through its own hash (computed once by the caller).
    void serialise(const Object& object, cos::Bytes& out, std::uint64_t stream_hash) {
        const Object* o = &object;
        if (auto r = object.as_reference()) {
            const ObjectId id = final_id(*r);
            if (const Object* s = scalar_behind(id)) {
                o = s;
            } else {
                out.push_back(9);
                for (int i = 0; i < 4; ++i)
                    out.push_back(static_cast<std::uint8_t>(id.number >> (8 * i)));
                out.push_back(static_cast<std::uint8_t>(id.generation));
                out.push_back(static_cast<std::uint8_t>(id.generation >> 8));
                return;
            }
        }
        out.push_back(static_cast<std::uint8_t>(o->kind()));
        switch (o->kind()) {
            case Object::Kind::Null:
                break;
            case Object::Kind::Boolean:
                out.push_back(*o->as_bool() ? 1 : 0);
                break;
            case Object::Kind::Integer:
                put_u64(out, static_cast<std::uint64_t>(*o->as_integer()));
                break;
            case Object::Kind::Real:
                put_u64(out, std::bit_cast<std::uint64_t>(*o->as_real()));
                break;
            case Object::Kind::String:
                put_bytes(out, o->as_string()->view());
                break;
            case Object::Kind::Name:
                put_bytes(out, *o->as_name());
                break;
            case Object::Kind::Array:
                put_u64(out, o->as_array()->size());
                for (const Object& item : *o->as_array()) serialise(item, out, 0);
                break;
            case Object::Kind::Dictionary:
                serialise_dictionary(*o->as_dictionary(), out);
                break;
            case Object::Kind::Stream:
                serialise_dictionary(o->as_stream()->dict, out);
                put_u64(out, o->as_stream()->bytes.size());
                put_u64(out, stream_hash);
                break;
            case Object::Kind::Reference:
                break;
        }
    }

    void serialise_dictionary(const Dictionary& dict, cos::Bytes& out) {
        put_u64(out, dict.size());
        std::uint64_t sum = 0;
        cos::Bytes entry;
        for (const auto& [key, value] : dict) {
            entry.clear();
            put_bytes(entry, key);
            serialise(value, entry, 0);
            sum += crypt::siphash13(kFingerprintKey, entry);
        }
        put_u64(out, sum);
    }

    cos::Document& document_;
    ReplacementMap replacements_;
    std::unordered_map<std::uint32_t, std::optional<Object>> scalars_;
};

// Adds to `resources` the ids that a Resources dictionary (at any depth of `object`'s
// direct values) names directly in its resource categories.
void collect_resource_refs(const cos::Document& document, const Object& object, IdSet& resources,
                           int depth) {
    if (depth > static_cast<int>(cos::kMaxNesting)) return;
    const auto walk_entries = [&](const Dictionary& dict) {
        for (const auto& [key, value] : dict) {
            if (key != "Resources") {
                if (value.is_array() || value.is_dictionary()) {
                    collect_resource_refs(document, value, resources, depth + 1);
                }
                continue;
            }
            SharedObject res = document.resolve(value);
            if (auto id = value.as_reference()) resources.insert(*id);
            const Dictionary* res_dict = res->dict_of();
            if (res_dict == nullptr) continue;
            for (std::string_view category : kResourceCategories) {
                const Object* entry = res_dict->get(category);
                if (entry == nullptr) continue;
                SharedObject sub = document.resolve(*entry);
                const Dictionary* sub_dict = sub->dict_of();
                if (sub_dict == nullptr) continue;
                for (const auto& named : *sub_dict) {
                    if (auto id = named.second.as_reference()) resources.insert(*id);
                }
            }
        }
    };
    if (const Array* items = object.as_array()) {
        for (const Object& item : *items) {
            if (item.is_array() || item.is_dictionary()) {
                collect_resource_refs(document, item, resources, depth + 1);
            }
        }
    } else if (const Dictionary* dict = object.dict_of()) {
        walk_entries(*dict);
    }
}

bool eligible(const Candidate& c, const IdSet& resources) {
    const Object& o = *c.object;
    bool by_kind = false;
    if (const cos::Stream* s = o.as_stream()) {
        auto type = s->dict.get_name("Type");
        by_kind = !(type && (*type == "ObjStm" || *type == "XRef"));
    } else if (const Dictionary* d = o.as_dictionary()) {
        auto type = d->get_name("Type");
        by_kind = (type && is_one_of(*type, kResourceDictTypes)) ||
                  d->contains_key("ShadingType") || d->contains_key("FunctionType");
    } else if (const Array* a = o.as_array()) {
        by_kind = !a->empty() && a->front().is_name() &&
                  is_one_of(*a->front().as_name(), kColourSpaceFamilies);
    } else if (o.is_null()) {
        return false;
    }
    return by_kind || resources.contains(c.id);
}

}  // namespace

std::vector<ObjectId> all_object_ids(const cos::Document& document) {
    std::vector<ObjectId> ids;
    for (std::uint32_t number : document.object_numbers()) {
        ids.push_back(ObjectId{number, document.generation_of(number)});
    }
    return ids;
}

std::size_t deduplicate_objects(cos::Document& document, const std::vector<ObjectId>& replaceable,
                                ExistingObjects existing) {
    const IdSet replaceable_set(replaceable.begin(), replaceable.end());
    std::vector<ObjectId> sorted = replaceable;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ObjectId& a, const ObjectId& b) { return a.number < b.number; });

    std::vector<Candidate> candidates;
    if (existing == ExistingObjects::Include) {
        for (std::uint32_t number : document.object_numbers()) {
            const ObjectId id{number, document.generation_of(number)};
            if (replaceable_set.contains(id)) continue;
            candidates.push_back({id, document.get_object(number)});
        }
    }
    for (const ObjectId& id : sorted) candidates.push_back({id, document.get_object(id.number)});
    if (replaceable.empty()) return 0;

    IdSet resources;
    for (const Candidate& c : candidates) collect_resource_refs(document, *c.object, resources, 0);
    std::erase_if(candidates, [&](const Candidate& c) { return !eligible(c, resources); });

    Merger merger(document);
    ReplacementMap& replacements = merger.replacements();
    // A stream's data never changes between passes: hash it once.
    std::vector<std::optional<std::uint64_t>> data_hashes(candidates.size());
    for (int pass = 0; pass < kMaxDedupPasses; ++pass) {
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> buckets;
        bool merged = false;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const Candidate& c = candidates[i];
            if (replacements.contains(c.id)) continue;
            std::uint64_t data_hash = 0;
            if (const cos::Stream* s = c.object->as_stream()) {
                if (!data_hashes[i])
                    data_hashes[i] = crypt::siphash13(kFingerprintKey, s->bytes.data());
                data_hash = *data_hashes[i];
            }
            std::vector<std::size_t>& bucket = buckets[merger.fingerprint(*c.object, data_hash)];
            std::optional<std::size_t> match;
            for (std::size_t j : bucket) {
                if (merger.equivalent(*candidates[j].object, *c.object)) {
                    match = j;
                    break;
                }
            }
            if (match && replaceable_set.contains(c.id)) {
                replacements.emplace(c.id, candidates[*match].id);
                merged = true;
            } else {
                bucket.push_back(i);
            }
        }
        if (!merged) break;
    }
    if (replacements.empty()) return 0;

    for (const ObjectId& id : sorted) {
        if (replacements.contains(id)) continue;
        SharedObject object = document.get_object(id.number);
        if (merger.refers_to_replaced(*object)) {
            document.set_object(id.number, id.generation, merger.rewrite_references(*object));
        }
    }
    for (const auto& [id, survivor] : replacements) {
        const std::uint16_t generation = id.generation == UINT16_MAX
                                             ? UINT16_MAX
                                             : static_cast<std::uint16_t>(id.generation + 1);
        document.delete_object(id.number, generation);
    }
    return replacements.size();
}

}  // namespace kv::organize
