// Helpers shared by the document's loading and access code. Internal to
// libs/cos.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/document.h"

namespace kv::cos::detail {

// The private state of a document and the steps that read objects from the
// file bytes, for the object layer's own loading, saving and security code.
struct DocumentInternals {
    static Dictionary& trailer(Document& d) { return d.trailer_; }
    static const Dictionary& trailer(const Document& d) { return d.trailer_; }
    static std::string& version(Document& d) { return d.version_; }
    static const std::string& version(const Document& d) { return d.version_; }
    static std::optional<std::uint32_t>& encrypt_object(Document& d) { return d.encrypt_object_; }
    static const std::optional<std::uint32_t>& encrypt_object(const Document& d) {
        return d.encrypt_object_;
    }
    static std::optional<std::uint32_t>& write_encrypt_object(Document& d) {
        return d.write_encrypt_object_;
    }
    static const std::optional<std::uint32_t>& write_encrypt_object(const Document& d) {
        return d.write_encrypt_object_;
    }
    static std::shared_ptr<const Bytes>& file_bytes(Document& d) { return d.file_bytes_; }
    static const std::shared_ptr<const Bytes>& file_bytes(const Document& d) {
        return d.file_bytes_;
    }
    static std::shared_ptr<const CacheToken>& cache_token(Document& d) { return d.cache_token_; }
    static const std::shared_ptr<const CacheToken>& cache_token(const Document& d) {
        return d.cache_token_;
    }
    static std::shared_ptr<const XrefIndex>& xref_index(Document& d) { return d.xref_index_; }
    static const std::shared_ptr<const XrefIndex>& xref_index(const Document& d) {
        return d.xref_index_;
    }
    static std::shared_ptr<const std::vector<XrefSection>>& xref_sections(Document& d) {
        return d.xref_sections_;
    }
    static const std::shared_ptr<const std::vector<XrefSection>>& xref_sections(const Document& d) {
        return d.xref_sections_;
    }
    static std::shared_ptr<const std::vector<DisplacedEntry>>& displaced_entries(Document& d) {
        return d.displaced_entries_;
    }
    static const std::shared_ptr<const std::vector<DisplacedEntry>>& displaced_entries(
        const Document& d) {
        return d.displaced_entries_;
    }
    static std::shared_ptr<const std::vector<std::string>>& warnings(Document& d) {
        return d.warnings_;
    }
    static const std::shared_ptr<const std::vector<std::string>>& warnings(const Document& d) {
        return d.warnings_;
    }
    static std::shared_ptr<ObjectCache>& object_cache(Document& d) { return d.object_cache_; }
    static const std::shared_ptr<ObjectCache>& object_cache(const Document& d) {
        return d.object_cache_;
    }
    static std::shared_ptr<ObjectStreamCache>& object_stream_cache(Document& d) {
        return d.object_stream_cache_;
    }
    static const std::shared_ptr<ObjectStreamCache>& object_stream_cache(const Document& d) {
        return d.object_stream_cache_;
    }
    static std::uint64_t& decode_limit(Document& d) { return d.decode_limit_; }
    static const std::uint64_t& decode_limit(const Document& d) { return d.decode_limit_; }
    static std::map<std::uint32_t, EditedEntry>& edited_objects(Document& d) {
        return d.edited_objects_;
    }
    static const std::map<std::uint32_t, EditedEntry>& edited_objects(const Document& d) {
        return d.edited_objects_;
    }
    static std::uint64_t& header_offset(Document& d) { return d.header_offset_; }
    static const std::uint64_t& header_offset(const Document& d) { return d.header_offset_; }
    static std::shared_ptr<const crypt::SecurityHandler>& read_security(Document& d) {
        return d.read_security_;
    }
    static const std::shared_ptr<const crypt::SecurityHandler>& read_security(const Document& d) {
        return d.read_security_;
    }
    static std::shared_ptr<const crypt::SecurityHandler>& write_security(Document& d) {
        return d.write_security_;
    }
    static const std::shared_ptr<const crypt::SecurityHandler>& write_security(const Document& d) {
        return d.write_security_;
    }
    static std::uint32_t& next_object_number(Document& d) { return d.next_object_number_; }
    static const std::uint32_t& next_object_number(const Document& d) {
        return d.next_object_number_;
    }
    static bool& security_changed(Document& d) { return d.security_changed_; }
    static const bool& security_changed(const Document& d) { return d.security_changed_; }
    static bool& full_rewrite_required(Document& d) { return d.full_rewrite_required_; }
    static const bool& full_rewrite_required(const Document& d) { return d.full_rewrite_required_; }
    static std::shared_ptr<HeaderIndex>& header_index(Document& d) { return d.header_index_; }
    static const std::shared_ptr<HeaderIndex>& header_index(const Document& d) {
        return d.header_index_;
    }

    // Readers of objects at file offsets (none on every failure).
    static std::optional<Object> read_object_at(const Document& d, std::uint64_t offset,
                                                std::uint32_t expected);
    static std::optional<Object> retry_at_header_offset(const Document& d,
                                                        std::optional<Object> earlier,
                                                        std::uint64_t offset,
                                                        std::uint32_t expected);
    static std::optional<Object> scan_for_object(const Document& d, std::optional<Object> earlier,
                                                 std::uint32_t expected);
    static std::optional<std::int64_t> resolve_length(const Document& d, ObjectId id);
};
using Internals = DocumentInternals;

// An Integer, or a finite Real without fraction (saturating); none otherwise.
std::optional<std::int64_t> whole_number_of(const Object& object);
std::optional<std::int64_t> whole_number(const Dictionary& dict, std::string_view key);
// True when the first entry of `key` is the Name `name`.
bool name_is(const Dictionary& dict, std::string_view key, std::string_view name);

SharedObject make_null();

// Nested loads on one thread (a stream whose /Length lives in another stream
// whose /Length lives in another...) stop at this depth, so a hostile chain
// of indirect lengths cannot exhaust the stack. Real files nest two or three.
inline constexpr std::size_t kMaxLoadDepth = 64;

// The calling thread's load guard: numbers being loaded, innermost last.
// Entering a number already being loaded, or entering past kMaxLoadDepth,
// fails; leaving the outermost load empties the thread's cache of resolved
// stream lengths.
class LoadGuard {
  public:
    static bool enter(std::uint32_t number);
    static void leave();
    // Whether a load is running on this thread.
    static bool active();
};

// The calling thread's cache of resolved indirect /Length values.
std::optional<std::optional<std::int64_t>> cached_length(std::uint32_t number);
void store_length(std::uint32_t number, std::optional<std::int64_t> value);

}  // namespace kv::cos::detail
