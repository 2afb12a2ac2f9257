// Passes over every object of a document on a copy whose caches are its own
// and are trimmed to a small working set after every load, so that a full
// pass neither holds the whole document in memory nor evicts what the
// interactive views have cached.
#include "cos/document.h"
#include "cos/document_internal.h"

namespace kv::cos {

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a + b < a ? UINT64_MAX : a + b;
}

void trim_streams(BoundedLoader& loader, std::uint32_t loaded) {
    Document& doc = *loader.document;
    ObjectStreamCache& cache = *detail::Internals::object_stream_cache(doc);
    std::optional<std::uint32_t> spared;
    if (auto it = detail::Internals::xref_index(doc)->find(loaded);
        it != detail::Internals::xref_index(doc)->end()) {
        if (const auto* where = it->second.compressed()) spared = where->stream;
    }
    std::lock_guard lock(cache.mutex);
    if (cache.poisoned || cache.map.size() == loader.seen_stream_count) return;
    std::uint64_t weight = 0;
    for (const auto& [number, stream] : cache.map) {
        const std::uint64_t table = static_cast<std::uint64_t>(stream->announced_entries) * 16;
        weight =
            saturating_add(weight, saturating_add(table, stream->data ? stream->data->size() : 0));
    }
    if (cache.map.size() > BoundedLoader::kMaxCachedEntries ||
        weight > BoundedLoader::kMaxCachedBytes) {
        for (auto it = cache.map.begin(); it != cache.map.end();) {
            it = spared == it->first || cache.is_recent(it->first) ? std::next(it)
                                                                   : cache.map.erase(it);
        }
    }
    loader.seen_stream_count = cache.map.size();
}

void trim_objects(BoundedLoader& loader) {
    Document& doc = *loader.document;
    ObjectCache& cache = *detail::Internals::object_cache(doc);
    std::lock_guard lock(cache.mutex);
    if (cache.poisoned) return;
    if (cache.map.size() > BoundedLoader::kMaxCachedEntries) {
        cache.map.clear();
        return;
    }
    std::uint64_t total = 0;
    for (const auto& [number, object] : cache.map) {
        total = saturating_add(total, object->retained_size(detail::Internals::file_bytes(doc)));
    }
    if (total > BoundedLoader::kMaxCachedBytes) cache.map.clear();
}

}  // namespace

tl::expected<SharedObject, CosError> BoundedLoader::load_object(std::uint32_t number) {
    auto result = document->load_object(number);
    trim_streams(*this, number);
    trim_objects(*this);
    return result;
}

SharedObject BoundedLoader::get_object(std::uint32_t number) {
    auto result = load_object(number);
    return result ? std::move(*result) : detail::make_null();
}

std::optional<std::pair<std::uint32_t, SharedObject>> ObjectWalk::next() {
    if (position >= numbers.size()) return std::nullopt;
    const std::uint32_t number = numbers[position++];
    return std::pair{number, loader.get_object(number)};
}

BoundedLoader Document::with_fresh_caches() const {
    auto copy = std::make_shared<Document>(*this);
    detail::Internals::object_cache(*copy) = std::make_shared<ObjectCache>();
    detail::Internals::object_stream_cache(*copy) = std::make_shared<ObjectStreamCache>();
    return BoundedLoader{std::move(copy), 0};
}

ObjectWalk Document::object_walk() const {
    return ObjectWalk{with_fresh_caches(), object_numbers(), 0};
}

}  // namespace kv::cos
