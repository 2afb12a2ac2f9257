// The object store of one PDF: the bytes it was read from, where each object
// lives in them, the objects changed in memory, two bounded caches of loaded
// objects, its security state and the notes made while it was read.
//
// Copying a Document is cheap: the large or thread-shared parts sit in shared
// holders, and the copies share them (the two caches included). Any number of
// threads may read one Document at once; only the caches change during reads,
// each behind its own lock. Edits, loading and security changes need
// exclusive access, which the caller provides.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "cos/error.h"
#include "cos/limits.h"
#include "cos/object.h"
#include "cos/save_options.h"
#include "crypt/records.h"

namespace kv::cos {

using SharedObject = std::shared_ptr<const Object>;

// Where an object of the file lives.
struct XrefEntry {
    // A free number; it reads as Null.
    struct Free {
        std::uint16_t generation = 0;
        bool operator==(const Free&) const = default;
    };
    // An object with its own header at a byte position of the file (counted
    // before any header-offset correction).
    struct InFile {
        std::uint64_t offset = 0;
        std::uint16_t generation = 0;
        bool operator==(const InFile&) const = default;
    };
    // An object inside an object stream; its generation is 0.
    struct Compressed {
        std::uint32_t stream = 0;
        std::uint32_t index = 0;
        bool operator==(const Compressed&) const = default;
    };

    std::variant<Free, InFile, Compressed> value;

    static XrefEntry free(std::uint16_t generation) { return {Free{generation}}; }
    static XrefEntry in_file(std::uint64_t offset, std::uint16_t generation) {
        return {InFile{offset, generation}};
    }
    static XrefEntry compressed(std::uint32_t stream, std::uint32_t index) {
        return {Compressed{stream, index}};
    }

    bool is_free() const { return std::holds_alternative<Free>(value); }
    const InFile* in_file() const { return std::get_if<InFile>(&value); }
    const Compressed* compressed() const { return std::get_if<Compressed>(&value); }
    // The generation the entry stands for: its own for Free and InFile, 0 for
    // Compressed.
    std::uint16_t generation() const;

    bool operator==(const XrefEntry&) const = default;
};

// Object number to entry, in ascending number: a flat sorted vector, since a
// cross-reference stream can list millions of rows and a node per row would
// multiply its memory. Lookups are binary searches; entries are added at the
// end in ascending order (anything else costs a move of the later entries, so
// bulk input goes through from_unsorted).
class XrefIndex {
  public:
    using value_type = std::pair<std::uint32_t, XrefEntry>;
    using container = std::vector<value_type>;
    using iterator = container::iterator;
    using const_iterator = container::const_iterator;
    using const_reverse_iterator = container::const_reverse_iterator;

    XrefIndex() = default;
    // For a number listed more than once the first wins.
    XrefIndex(std::initializer_list<value_type> items);
    // Entries in any order; for a number listed more than once, the first (or,
    // with `last_wins`, the last) in `items` wins.
    static XrefIndex from_unsorted(container items, bool last_wins = false);

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_reverse_iterator rbegin() const { return entries_.rbegin(); }
    const_reverse_iterator rend() const { return entries_.rend(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void reserve(std::size_t n) { entries_.reserve(n); }

    const_iterator find(std::uint32_t number) const;
    iterator find(std::uint32_t number);
    bool contains(std::uint32_t number) const { return find(number) != end(); }
    // The entry of `number`; throws std::out_of_range when there is none.
    const XrefEntry& at(std::uint32_t number) const;

    // Adds the entry unless the number is present; answers where it is and
    // whether it was added.
    std::pair<iterator, bool> try_emplace(std::uint32_t number, const XrefEntry& entry);
    std::pair<iterator, bool> emplace(std::uint32_t number, const XrefEntry& entry) {
        return try_emplace(number, entry);
    }
    void insert_or_assign(std::uint32_t number, const XrefEntry& entry);

    // The entries, leaving the index empty.
    container release() { return std::exchange(entries_, {}); }

    bool operator==(const XrefIndex&) const = default;

  private:
    container entries_;
};

// An in-memory edit of one object number.
struct EditedEntry {
    // The object that replaces the file's object.
    struct Replaced {
        std::uint16_t generation = 0;
        SharedObject object;
    };
    // The number was freed; it reads as Null and carries this generation when
    // the document is saved.
    struct Deleted {
        std::uint16_t generation = 0;
    };

    std::variant<Replaced, Deleted> value;

    const Replaced* replaced() const { return std::get_if<Replaced>(&value); }
    bool is_deleted() const { return std::holds_alternative<Deleted>(value); }
    std::uint16_t generation() const;
};

// A parsed object stream, immutable once built.
struct ObjectStream {
    struct Entry {
        std::uint32_t number = 0;
        // Counted from the start of the decoded data (the stream's /First added).
        std::uint64_t offset = 0;
    };
    std::vector<Entry> entries;
    // The capacity the stream's /N announced; weighs in the cache budget.
    std::size_t announced_entries = 0;
    std::shared_ptr<const Bytes> data;
};
using SharedObjectStream = std::shared_ptr<const ObjectStream>;

// One cross-reference section that loading read.
struct XrefSection {
    std::uint64_t offset = 0;
    bool is_stream = false;
    bool operator==(const XrefSection&) const = default;
};

// A number that a section listed without it entering that section's entries.
struct DisplacedEntry {
    std::uint64_t section_offset = 0;
    std::uint32_t number = 0;
    bool operator==(const DisplacedEntry&) const = default;
};

// A lock around a map. C++ mutexes do not poison, so a failure while the map
// is being changed (an allocation failure) marks it poisoned by hand: from
// then on every operation on that cache fails with CosError::LockPoisoned.
template <typename Value>
struct LockedCache {
    std::mutex mutex;
    bool poisoned = false;
    std::unordered_map<std::uint32_t, Value> map;
};
using ObjectCache = LockedCache<SharedObject>;
struct ObjectStreamCache : LockedCache<SharedObjectStream> {
    // The two streams used last, most recent first. Trimming spares both, so
    // reading objects that alternate between a large stream and another never
    // decodes either of them again. Changed under the lock.
    std::array<std::optional<std::uint32_t>, 2> recent;

    void touch(std::uint32_t number) {
        if (recent[0] == number) return;
        recent[1] = recent[0];
        recent[0] = number;
    }
    bool is_recent(std::uint32_t number) const {
        return recent[0] == number || recent[1] == number;
    }
};

// Positions of every "N G obj" header in the file bytes, by object number, in
// file order. Built once, on the first object that has to be looked for by
// scanning, and shared by every copy of the document: the file bytes never
// change, so neither does the index.
struct HeaderIndex {
    std::once_flag built;
    // (object number, offset of its first digit), sorted by number, then offset.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> headers;
    // Where the scan found each number it was asked for (none: nowhere), so a
    // number is scanned for at most once. The outcome depends on the file bytes
    // alone; decryption happens after it.
    std::mutex found_mutex;
    std::unordered_map<std::uint32_t, std::optional<std::uint64_t>> found;
};

// An identity marker without content; compared by address.
struct CacheToken {};

class Document;

// A copy of a document whose caches are its own and are trimmed to a small
// working set after every load, for passes over all objects.
struct BoundedLoader {
    // Bounds of the pass caches: a walk keeps only a working set.
    static constexpr std::size_t kMaxCachedEntries = 127;
    static constexpr std::uint64_t kMaxCachedBytes = 8ull << 20;

    std::shared_ptr<Document> document;
    std::size_t seen_stream_count = 0;

    tl::expected<SharedObject, CosError> load_object(std::uint32_t number);
    SharedObject get_object(std::uint32_t number);
};

// A walk over object numbers on a BoundedLoader.
struct ObjectWalk {
    BoundedLoader loader;
    // Numbers still to visit, in visiting order.
    std::vector<std::uint32_t> numbers;
    std::size_t position = 0;

    // The next number and its object (Null when it cannot be loaded), or none
    // at the end.
    std::optional<std::pair<std::uint32_t, SharedObject>> next();
};

namespace detail {
// The object layer's own steps over a document's private state
// (document_internal.h).
struct DocumentInternals;
}  // namespace detail

class Document {
  public:
    // Bounds of the interactive caches: 1024 objects or 32 MiB of retained
    // data, 256 object streams or 32 MiB; past a bound the cache is flushed.
    static constexpr std::size_t kMaxCachedObjects = 1024;
    static constexpr std::uint64_t kMaxCachedObjectBytes = 32ull << 20;
    // Below this retained size a store skips the size sums.
    static constexpr std::uint64_t kLargeObjectBytes = 256ull << 10;
    static constexpr std::size_t kMaxCachedObjectStreams = 256;
    static constexpr std::uint64_t kMaxCachedObjectStreamBytes = 32ull << 20;
    // A damaged object stream header cannot ask for a larger entry list.
    static constexpr std::int64_t kMaxObjectStreamEntries = 1'000'000;
    // A /Prev chain that never ends stops after this many sections.
    static constexpr std::size_t kMaxXrefSections = 10'000;

    // The initial state: empty trailer, no objects, new empty caches.
    Document(std::string version, std::shared_ptr<const Bytes> bytes, std::uint64_t decode_limit);
    Document() : Document("1.7", nullptr, kMaxDecodeLimit) {}

    // Loading and repair.
    static tl::expected<Document, CosError> load(std::shared_ptr<const Bytes> bytes,
                                                 std::optional<Bytes> password,
                                                 std::uint64_t limit);

    // Reads the trailer's /Encrypt value and installs the security handler.
    tl::expected<void, CosError> read_encryption(const Object& encrypt,
                                                 const std::optional<Bytes>& password);

    // What was read, and the state of the document.
    const Dictionary& trailer() const { return trailer_; }
    // The header version ("1.7").
    const std::string& version() const { return version_; }
    // The bytes the document was read from; null for a new document.
    const std::shared_ptr<const Bytes>& file_bytes() const { return file_bytes_; }
    // Where each object of the file lives; null for a new document.
    const std::shared_ptr<const XrefIndex>& xref_index() const { return xref_index_; }
    // The notes made while the file was read (repairs); empty when none.
    const std::vector<std::string>& warnings() const;
    // The largest decoded size of any one stream.
    std::uint64_t decode_limit() const { return decode_limit_; }
    // The objects changed in memory, by number.
    const std::map<std::uint32_t, EditedEntry>& edited_objects() const { return edited_objects_; }
    // The security the file was read with, and the one a save writes (the
    // same unless the security was changed); null when unencrypted.
    const std::shared_ptr<const crypt::SecurityHandler>& read_security() const {
        return read_security_;
    }
    const std::shared_ptr<const crypt::SecurityHandler>& write_security() const {
        return write_security_;
    }
    bool security_changed() const { return security_changed_; }
    // Set when a save must write the whole file rather than append.
    bool full_rewrite_required() const { return full_rewrite_required_; }
    // Where the file's first "%PDF-" header sits; offsets are counted before it.
    std::uint64_t header_offset() const { return header_offset_; }
    // The cross-reference sections that loading read, oldest first.
    const std::vector<XrefSection>& xref_sections() const { return *xref_sections_; }
    // Numbers that sections listed without them entering those sections' entries.
    const std::vector<DisplacedEntry>& displaced_entries() const { return *displaced_entries_; }
    // The number the next added object gets.
    std::uint32_t next_object_number() const { return next_object_number_; }
    // The object number of the encryption dictionary the file was read with.
    std::optional<std::uint32_t> encrypt_object() const { return encrypt_object_; }
    // The object number a save gives the encryption dictionary, when it writes one.
    std::optional<std::uint32_t> write_encrypt_object() const { return write_encrypt_object_; }

    // Object access. get_object never fails: every failure reads as Null.
    SharedObject get_object(std::uint32_t number) const;
    tl::expected<SharedObject, CosError> load_object(std::uint32_t number) const;
    SharedObject resolve(const Object& object) const;
    std::optional<Dictionary> resolve_dict(const Object& object) const;
    std::optional<ObjectId> trailer_root() const;
    tl::expected<SharedObjectStream, CosError> object_stream(std::uint32_t number) const;
    // A stream cut out of a foreign buffer gets a private copy of its range.
    Object detach_data(Object object) const;

    // Queries over the loaded document.
    std::vector<std::uint64_t> revision_ends() const;
    std::vector<std::uint32_t> object_numbers() const;

    // Edits (exclusive access).
    ObjectId add_object(Dictionary dictionary);
    ObjectId add_object(Object object);
    void set_object(std::uint32_t number, std::uint16_t generation, Object object);
    // Frees the number: it reads as Null from now on and a save lists it as free with
    // `generation`.
    void delete_object(std::uint32_t number, std::uint16_t generation);
    // Sets one entry of the trailer (the next save writes it).
    void set_trailer_entry(std::string_view key, Object value);
    // Streams decoded from here on stop at `limit` bytes.
    void set_decode_limit(std::uint64_t limit) { decode_limit_ = limit; }
    std::uint16_t generation_of(std::uint32_t number) const;
    std::size_t add_warning(std::string message);

    // Whole-document passes.
    BoundedLoader with_fresh_caches() const;
    ObjectWalk object_walk() const;

    // Saving (save.cpp): the bytes of a whole new file; the document itself
    // is never changed.
    tl::expected<Bytes, CosError> save(const SaveOptions& options) const;
    tl::expected<Bytes, CosError> write_full(const SaveOptions& options) const;
    void set_mod_date(const std::string& date);

    // Document-level operations (document_ops.cpp).
    // An empty document: a catalog and an empty page tree, and a file
    // identifier of its own.
    static Document create();
    tl::expected<void, CosError> authenticate(std::string_view password);
    ObjectWalk unedited_object_walk(std::vector<std::uint32_t> numbers) const;
    std::vector<std::uint32_t> edited_object_numbers() const;
    bool xref_entry_matches(std::uint32_t number) const;

  private:
    friend struct detail::DocumentInternals;

    Dictionary trailer_;
    std::string version_;
    std::optional<std::uint32_t> encrypt_object_;
    std::optional<std::uint32_t> write_encrypt_object_;
    std::shared_ptr<const Bytes> file_bytes_;
    std::shared_ptr<const CacheToken> cache_token_;
    std::shared_ptr<const XrefIndex> xref_index_;
    std::shared_ptr<const std::vector<XrefSection>> xref_sections_;
    std::shared_ptr<const std::vector<DisplacedEntry>> displaced_entries_;
    std::shared_ptr<const std::vector<std::string>> warnings_;
    std::shared_ptr<ObjectCache> object_cache_;
    std::shared_ptr<ObjectStreamCache> object_stream_cache_;
    std::uint64_t decode_limit_ = kMaxDecodeLimit;
    std::map<std::uint32_t, EditedEntry> edited_objects_;
    std::uint64_t header_offset_ = 0;
    std::shared_ptr<const crypt::SecurityHandler> read_security_;
    std::shared_ptr<const crypt::SecurityHandler> write_security_;
    std::uint32_t next_object_number_ = 1;
    bool security_changed_ = false;
    bool full_rewrite_required_ = false;
    std::shared_ptr<HeaderIndex> header_index_;
};

// Reads the cross-reference section whose first token is at `offset` into
// `entries` and `displaced`; gives its trailer and whether it was a stream.
// With `row_budget`, every table entry and stream row read is taken from it,
// and a section that needs more rows than are left is unreadable: one budget
// shared by all sections of a load bounds what a chain of them can cost.
struct XrefSectionResult {
    Dictionary trailer;
    bool is_stream = false;
};
tl::expected<XrefSectionResult, CosError> read_xref_section(
    const std::shared_ptr<const Bytes>& bytes, std::uint64_t decode_limit, std::uint64_t offset,
    XrefIndex& entries, std::vector<std::uint32_t>& displaced, std::uint64_t* row_budget = nullptr);

// A PDF transformation matrix [a b c d e f].
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // The transform that applies this matrix first and then `other`.
    Matrix multiply(const Matrix& other) const;
    bool operator==(const Matrix&) const = default;
};

// The numeric items of an array, as doubles, in order.
std::vector<double> number_array(const Array& items);

}  // namespace kv::cos
