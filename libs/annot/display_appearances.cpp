#include "annot/display_appearances.h"

#include "annot/appearance/fallback_fonts.h"
#include "annot/appearance/generator.h"
#include "annot/comment_edits.h"
#include "annot/page_annotations.h"
#include "annot/page_ids.h"
#include "annot/regeneration.h"
#include "cos/writer.h"

namespace kv::annot {

namespace {

inline constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

std::uint64_t stream_size(const cos::Object& object) {
    const cos::Stream* stream = object.as_stream();
    return stream != nullptr ? stream->bytes.size() : 0;
}

bool has_normal_appearance(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* ap = dict.get("AP");
    if (ap == nullptr) return false;
    const cos::SharedObject resolved = document.resolve(*ap);
    const cos::Dictionary* ap_dict = resolved ? resolved->dict_of() : nullptr;
    return ap_dict != nullptr && ap_dict->contains_key("N");
}

bool needs_fallback_text(const cos::Dictionary& dict) {
    if (dict.get_name("Subtype") != std::optional<std::string_view>("FreeText")) return false;
    const cos::Object* contents = dict.get("Contents");
    const cos::PdfString* text = contents != nullptr ? contents->as_string() : nullptr;
    return text != nullptr && needs_fallback_font(cos::decode_text_string(*text));
}

// A cached stream handed out: its dictionary copied, its data shared.
cos::Object cached_copy(const cos::Object& stream) {
    return stream;
}

}  // namespace

std::size_t AppearanceKeyHash::operator()(const AppearanceKey& key) const {
    std::uint64_t h = key.fingerprint;
    h ^= (static_cast<std::uint64_t>(key.number) << 16 | key.generation) + 0x9e3779b97f4a7c15ULL +
         (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
}

std::uint64_t dictionary_fingerprint(const cos::Dictionary& dict) {
    cos::Bytes written;
    cos::write_dictionary(dict, written);
    std::uint64_t h = kFnvOffset;
    for (const std::uint8_t byte : written) {
        h ^= byte;
        h *= kFnvPrime;
    }
    return h;
}

std::optional<cos::Document> document_with_generated_appearances(const cos::Document& document,
                                                                 AppearanceCache& cache) {
    auto pages = collect_page_ids(document);
    if (!pages) return std::nullopt;
    std::optional<cos::Document> copy;
    const auto ensure_copy = [&]() -> cos::Document& {
        if (!copy) copy.emplace(document);
        return *copy;
    };
    for (const cos::ObjectId page : *pages) {
        for (const cos::Object& element : page_annotations(document, page)) {
            const auto ref = element.as_reference();
            if (!ref) continue;
            const cos::SharedObject object = document.get_object(ref->number);
            const cos::Dictionary* found = object ? object->dict_of() : nullptr;
            if (found == nullptr) continue;
            const cos::Dictionary dict = *found;
            const auto subtype = dict.get_name("Subtype");
            if (!subtype || *subtype == "Popup" || *subtype == "Link" || *subtype == "Widget")
                continue;
            if (has_normal_appearance(document, dict)) continue;

            std::optional<cos::Object> stream;
            if (needs_fallback_text(dict)) {
                // Fonts are embedded into the copy; such streams are never cached.
                stream = generate_appearance(dict, &ensure_copy());
                if (!stream) continue;
            } else {
                const AppearanceKey key{ref->number, ref->generation, dictionary_fingerprint(dict)};
                if (const auto hit = cache.entries.find(key); hit != cache.entries.end()) {
                    stream = cached_copy(hit->second);
                    cache.hits += 1;
                } else {
                    stream = generate_oriented_appearance(document, dict);
                    if (!stream) continue;
                    cache.misses += 1;
                    if (cache.entries.size() >= kMaxCachedAppearances) cache = AppearanceCache{};
                    const std::uint64_t size = stream_size(*stream);
                    const std::uint64_t sum = cache.total_bytes + size < cache.total_bytes
                                                  ? UINT64_MAX
                                                  : cache.total_bytes + size;
                    if (sum <= kMaxCachedAppearanceBytes) {
                        cache.entries.emplace(key, *stream);
                        cache.total_bytes = sum;
                    }
                }
            }
            // A comment whose appearance can't be stored is shown without one.
            (void)set_normal_appearance(ensure_copy(), *ref, dict, std::move(*stream));
        }
    }
    return copy;
}

}  // namespace kv::annot
