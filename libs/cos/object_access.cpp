// Object access: edited objects first, then the object cache, then the file
// (at an offset or inside an object stream), with a per-thread guard against
// reference cycles. The cache locks are held only for one lookup, insert,
// snapshot or removal pass, never while parsing, decoding or decrypting.
#include <algorithm>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "cos/parser.h"

namespace kv::cos {

namespace {

// Runs `f` on the cache's map under its lock. A failure inside (an
// allocation failure) poisons the cache for good, like a thread dying while
// holding a lock would.
template <typename V, typename F>
auto locked(LockedCache<V>& cache, F&& f) -> tl::expected<decltype(f(cache.map)), CosError> {
    std::lock_guard lock(cache.mutex);
    if (cache.poisoned) return tl::unexpected(CosError::lock_poisoned());
    try {
        return f(cache.map);
    } catch (...) {
        cache.poisoned = true;
        return tl::unexpected(CosError::lock_poisoned());
    }
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a + b < a ? UINT64_MAX : a + b;
}

std::uint64_t stream_weight(const ObjectStream& stream) {
    const std::uint64_t table = stream.announced_entries > UINT64_MAX / 16
                                    ? UINT64_MAX
                                    : static_cast<std::uint64_t>(stream.announced_entries) * 16;
    return saturating_add(table, stream.data ? stream.data->size() : 0);
}

// Leaves the load guard on every way out of a load.
struct GuardExit {
    ~GuardExit() { detail::LoadGuard::leave(); }
};

tl::expected<void, CosError> trim_object_cache(const Document& doc, std::uint32_t kept,
                                               const Object& stored) {
    ObjectCache& cache = *detail::Internals::object_cache(doc);
    auto count = locked(cache, [](auto& map) { return map.size(); });
    if (!count) return tl::unexpected(count.error());
    if (*count <= Document::kMaxCachedObjects &&
        stored.retained_size(detail::Internals::file_bytes(doc)) <= Document::kLargeObjectBytes) {
        return {};
    }
    auto snapshot = locked(cache, [](auto& map) {
        return std::vector<std::pair<std::uint32_t, SharedObject>>(map.begin(), map.end());
    });
    if (!snapshot) return tl::unexpected(snapshot.error());
    std::uint64_t total = 0;
    for (const auto& [number, object] : *snapshot) {
        total = saturating_add(total, object->retained_size(detail::Internals::file_bytes(doc)));
    }
    if (snapshot->size() <= Document::kMaxCachedObjects &&
        total <= Document::kMaxCachedObjectBytes) {
        return {};
    }
    auto removed = locked(cache, [&](auto& map) {
        if (map.size() <= Document::kMaxCachedObjects) {
            std::uint64_t now = 0;
            for (const auto& [number, object] : map) {
                now =
                    saturating_add(now, object->retained_size(detail::Internals::file_bytes(doc)));
            }
            if (now <= Document::kMaxCachedObjectBytes) return false;
        }
        for (const auto& [number, object] : *snapshot) {
            if (number != kept) map.erase(number);
        }
        return true;
    });
    if (!removed) return tl::unexpected(removed.error());
    return {};
}

tl::expected<void, CosError> trim_object_stream_cache(const Document& doc, std::uint32_t kept) {
    ObjectStreamCache& cache = *detail::Internals::object_stream_cache(doc);
    auto weight = locked(cache, [](auto& map) {
        std::uint64_t total = 0;
        for (const auto& [number, stream] : map)
            total = saturating_add(total, stream_weight(*stream));
        return std::pair{total, map.size()};
    });
    if (!weight) return tl::unexpected(weight.error());
    if (weight->first <= Document::kMaxCachedObjectStreamBytes &&
        weight->second <= Document::kMaxCachedObjectStreams) {
        return {};
    }
    // The stream just stored and the one used before it stay.
    auto removed = locked(cache, [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            it = it->first == kept || cache.is_recent(it->first) ? std::next(it) : map.erase(it);
        }
        return true;
    });
    if (!removed) return tl::unexpected(removed.error());
    return {};
}

tl::expected<Object, CosError> load_compressed(const Document& doc, std::uint32_t number,
                                               const XrefEntry::Compressed& where) {
    auto stream = doc.object_stream(where.stream);
    if (!stream) return tl::unexpected(stream.error());
    const auto& entries = (*stream)->entries;
    const ObjectStream::Entry* entry = nullptr;
    if (where.index < entries.size() && entries[where.index].number == number) {
        entry = &entries[where.index];
    } else {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const auto& e) { return e.number == number; });
        if (it != entries.end()) entry = &*it;
    }
    if (entry == nullptr) return tl::unexpected(CosError::missing_object(number));
    const Bytes& data = *(*stream)->data;
    Lexer lexer{std::span<const std::uint8_t>(data)};
    lexer.set_position(
        static_cast<std::size_t>(std::min<std::uint64_t>(entry->offset, data.size())));
    return parse_object(lexer, 0);
}

tl::expected<Object, CosError> read_from_file(const Document& doc, std::uint32_t number) {
    const auto it = detail::Internals::xref_index(doc)->find(number);
    if (it == detail::Internals::xref_index(doc)->end() || it->second.is_free()) return Object();
    if (const auto* where = it->second.compressed()) return load_compressed(doc, number, *where);
    const std::uint64_t offset = it->second.in_file()->offset;
    auto object = detail::Internals::read_object_at(doc, offset, number);
    object = detail::Internals::retry_at_header_offset(doc, std::move(object), offset, number);
    object = detail::Internals::scan_for_object(doc, std::move(object), number);
    if (!object) return tl::unexpected(CosError::missing_object(number));
    return std::move(*object);
}

}  // namespace

tl::expected<SharedObject, CosError> Document::load_object(std::uint32_t number) const {
    if (auto it = edited_objects_.find(number); it != edited_objects_.end()) {
        if (const auto* replaced = it->second.replaced()) return replaced->object;
        return detail::make_null();
    }
    auto cached = locked(*object_cache_, [&](auto& map) -> SharedObject {
        auto hit = map.find(number);
        return hit == map.end() ? nullptr : hit->second;
    });
    if (!cached) return tl::unexpected(cached.error());
    if (*cached) return *cached;

    if (!detail::LoadGuard::enter(number)) {
        return tl::unexpected(
            CosError::syntax(0, "reference cycle while loading object " + std::to_string(number)));
    }
    GuardExit exit;
    auto object = read_from_file(*this, number);
    if (!object) return tl::unexpected(object.error());
    auto shared = std::make_shared<const Object>(std::move(*object));
    auto stored = locked(*object_cache_, [&](auto& map) {
        map.insert_or_assign(number, shared);
        return true;
    });
    if (!stored) return tl::unexpected(stored.error());
    if (auto trimmed = trim_object_cache(*this, number, *shared); !trimmed) {
        return tl::unexpected(trimmed.error());
    }
    return shared;
}

SharedObject Document::get_object(std::uint32_t number) const {
    auto loaded = load_object(number);
    return loaded ? std::move(*loaded) : detail::make_null();
}

SharedObject Document::resolve(const Object& object) const {
    if (auto id = object.as_reference()) return get_object(id->number);
    return std::make_shared<const Object>(object.clone());
}

std::optional<Dictionary> Document::resolve_dict(const Object& object) const {
    const SharedObject resolved = resolve(object);
    if (const Dictionary* dict = resolved->dict_of()) return *dict;
    return std::nullopt;
}

std::optional<ObjectId> Document::trailer_root() const {
    return trailer_.get_reference("Root");
}

tl::expected<SharedObjectStream, CosError> Document::object_stream(std::uint32_t number) const {
    ObjectStreamCache& cache = *object_stream_cache_;
    auto cached = locked(cache, [&](auto& map) -> SharedObjectStream {
        auto hit = map.find(number);
        if (hit == map.end()) return nullptr;
        cache.touch(number);
        return hit->second;
    });
    if (!cached) return tl::unexpected(cached.error());
    if (*cached) return *cached;

    auto loaded = load_object(number);
    if (!loaded) return tl::unexpected(loaded.error());
    const Stream* stream = (*loaded)->as_stream();
    if (stream == nullptr) return tl::unexpected(CosError::missing_object(number));
    const std::int64_t count = std::clamp<std::int64_t>(
        detail::whole_number(stream->dict, "N").value_or(0), 0, kMaxObjectStreamEntries);
    const std::int64_t first =
        std::max<std::int64_t>(detail::whole_number(stream->dict, "First").value_or(0), 0);
    auto decoded = stream->decoded_data(decode_limit_);
    if (!decoded) return tl::unexpected(decoded.error());

    auto parsed = std::make_shared<ObjectStream>();
    parsed->announced_entries = static_cast<std::size_t>(count);
    Lexer lexer{std::span<const std::uint8_t>(*decoded)};
    for (std::int64_t i = 0; i < count; ++i) {
        auto obj_number = parse_object(lexer, 0);
        if (!obj_number || !obj_number->is_integer()) break;
        auto obj_offset = parse_object(lexer, 0);
        if (!obj_offset || !obj_offset->is_integer()) break;
        const std::int64_t n = std::max<std::int64_t>(*obj_number->as_integer(), 0);
        const std::int64_t o = std::max<std::int64_t>(*obj_offset->as_integer(), 0);
        parsed->entries.push_back(
            {static_cast<std::uint32_t>(n),
             saturating_add(static_cast<std::uint64_t>(o), static_cast<std::uint64_t>(first))});
    }
    parsed->data = std::make_shared<const Bytes>(std::move(*decoded));
    SharedObjectStream shared = std::move(parsed);
    auto stored = locked(cache, [&](auto& map) {
        map.insert_or_assign(number, shared);
        cache.touch(number);
        return true;
    });
    if (!stored) return tl::unexpected(stored.error());
    if (auto trimmed = trim_object_stream_cache(*this, number); !trimmed) {
        return tl::unexpected(trimmed.error());
    }
    return shared;
}

Object Document::detach_data(Object object) const {
    Stream* stream = object.as_stream_mut();
    if (stream == nullptr || !stream->bytes.buffer || stream->bytes.buffer == file_bytes_) {
        return object;
    }
    const auto whole = stream->bytes.buffer->size();
    const bool covers_whole = stream->bytes.start == 0 && stream->bytes.end == whole;
    if (covers_whole) return object;
    const auto view = stream->bytes.data();
    stream->bytes = SharedBytes::from(Bytes(view.begin(), view.end()));
    return object;
}

}  // namespace kv::cos
