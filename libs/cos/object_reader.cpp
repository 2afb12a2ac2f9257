// Reading one indirect object out of the file bytes: at its recorded offset,
// at that offset shifted by the header offset, or wherever a scan of the file
// finds its header. Every failure reads as none; the caller decides.
#include <algorithm>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "cos/file_scan.h"
#include "cos/object_crypt.h"
#include "cos/parser.h"

namespace kv::cos {

namespace {

// Decrypts an object just read from the file unless it is the encryption
// dictionary itself.
Object decrypt_read(const Document& document, Object object, const IndirectObject& header) {
    const auto& security = document.read_security();
    if (!security || detail::Internals::encrypt_object(document) == header.number) return object;
    return crypt_object(object, *security, header.number, header.generation,
                        crypt::Direction::Decrypt);
}

}  // namespace

std::optional<Object> detail::DocumentInternals::read_object_at(const Document& d,
                                                                std::uint64_t offset,
                                                                std::uint32_t expected) {
    const LengthResolver resolver = [&d](ObjectId id) { return resolve_length(d, id); };
    auto parsed = parse_indirect_object(std::span<const std::uint8_t>(*d.file_bytes_),
                                        d.file_bytes_, offset, resolver);
    if (!parsed || parsed->number != expected) return std::nullopt;
    return decrypt_read(d, std::move(parsed->object), *parsed);
}

std::optional<Object> detail::DocumentInternals::retry_at_header_offset(
    const Document& d, std::optional<Object> earlier, std::uint64_t offset,
    std::uint32_t expected) {
    if (earlier) return earlier;
    if (d.header_offset_ == 0) return std::nullopt;
    std::uint64_t shifted = offset + d.header_offset_;
    if (shifted < offset) shifted = UINT64_MAX;
    return read_object_at(d, shifted, expected);
}

std::optional<Object> detail::DocumentInternals::scan_for_object(const Document& d,
                                                                 std::optional<Object> earlier,
                                                                 std::uint32_t expected) {
    if (earlier) return earlier;
    // The header positions are indexed once per file and reused by every later
    // miss, instead of searching the whole file again for each missing object.
    HeaderIndex& index = *d.header_index_;
    std::call_once(index.built, [&] {
        index.headers = scan::index_object_headers(std::span<const std::uint8_t>(*d.file_bytes_));
    });
    std::optional<std::optional<std::uint64_t>> known;
    {
        std::lock_guard lock(index.found_mutex);
        if (auto it = index.found.find(expected); it != index.found.end()) known = it->second;
    }
    std::optional<std::uint64_t> position;
    tl::expected<IndirectObject, CosError> parsed =
        tl::unexpected(CosError::missing_object(expected));
    if (known) {
        position = *known;
        if (position) {
            parsed = parse_indirect_object(std::span<const std::uint8_t>(*d.file_bytes_),
                                           d.file_bytes_, *position, LengthResolver{});
        }
    } else {
        auto [first, last] =
            std::equal_range(index.headers.begin(), index.headers.end(),
                             std::pair<std::uint32_t, std::uint64_t>{expected, 0},
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        // The last definition in the file wins: try candidates from the end.
        for (auto it = last; it != first && !position;) {
            --it;
            parsed = parse_indirect_object(std::span<const std::uint8_t>(*d.file_bytes_),
                                           d.file_bytes_, it->second, LengthResolver{});
            if (parsed && parsed->number == expected) position = it->second;
        }
        std::lock_guard lock(index.found_mutex);
        index.found.insert_or_assign(expected, position);
    }
    if (!position || !parsed || parsed->number != expected) return std::nullopt;
    return decrypt_read(d, std::move(parsed->object), *parsed);
}

std::optional<std::int64_t> detail::DocumentInternals::resolve_length(const Document& d,
                                                                      ObjectId id) {
    if (auto cached = detail::cached_length(id.number)) return *cached;
    std::optional<std::int64_t> answer;
    if (auto loaded = d.load_object(id.number)) answer = detail::whole_number_of(**loaded);
    // Outside a load nothing would empty the cache again, so only loads fill it.
    if (detail::LoadGuard::active()) detail::store_length(id.number, answer);
    return answer;
}

}  // namespace kv::cos
