#pragma once

// The in-memory form of PDF objects. Objects are plain values: copying one is a deep copy
// (only the byte buffer behind a stream is shared), and nothing here resolves a Reference.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <variant>
#include <vector>

#include "cos/error.h"
#include "cos/object_id.h"
#include "filters/filters.h"

namespace kv::cos {

using Bytes = std::vector<std::uint8_t>;

class Object;
using Array = std::vector<Object>;

// A string object's payload. `hex` records that it was read as <...> (or is to be written
// that way); it is part of the value and takes part in equality.
struct PdfString {
    Bytes bytes;
    bool hex = false;

    PdfString() = default;
    explicit PdfString(Bytes b, bool is_hex = false) : bytes(std::move(b)), hex(is_hex) {}
    // Literal string from text bytes, e.g. PdfString::literal("Hello").
    static PdfString literal(std::string_view text);

    std::string_view view() const {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    friend bool operator==(const PdfString&, const PdfString&) = default;
};

// A name's bytes without the leading slash, #xx escapes already decoded. Compared byte for
// byte; there is no case folding anywhere.
struct Name {
    std::string bytes;

    friend bool operator==(const Name&, const Name&) = default;
};

// A view [start, end) of an immutable, reference-counted byte buffer. Streams read from a
// file all view the document's single file buffer, so loading copies no stream bytes.
// A range that is not valid reads as empty; it is never an error.
struct SharedBytes {
    std::shared_ptr<const Bytes> buffer;
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    SharedBytes() = default;
    SharedBytes(std::shared_ptr<const Bytes> buf, std::uint64_t s, std::uint64_t e)
        : buffer(std::move(buf)), start(s), end(e) {}
    // Takes over `data` as a new buffer viewed whole.
    static SharedBytes from(Bytes data);

    // start <= end <= buffer length (an absent buffer has length 0).
    bool is_valid() const;
    // The viewed bytes; empty when the range is not valid.
    std::span<const std::uint8_t> data() const;
    std::size_t size() const { return data().size(); }
    bool empty() const { return size() == 0; }

    // Same buffer and range, or else the same bytes (invalid ranges reading as empty).
    static bool eq(const SharedBytes& a, const SharedBytes& b);
};

// Ordered dictionary: entries keep their insertion order through parsing, editing and
// writing. Every accessor acts on the first entry with the key; lookups scan linearly.
class Dictionary {
  public:
    using Entry = std::pair<std::string, Object>;

    Dictionary() = default;

    const Object* get(std::string_view key) const;
    Object* get_mut(std::string_view key);
    // Integer, or a finite integral Real (saturating); anything else (a Reference too) is none.
    std::optional<std::int64_t> get_integer(std::string_view key) const;
    std::optional<std::string_view> get_name(std::string_view key) const;
    std::optional<ObjectId> get_reference(std::string_view key) const;
    bool contains_key(std::string_view key) const;
    // Removes the first entry with the key; the rest keep their order.
    std::optional<Object> remove(std::string_view key);
    // Replaces the first entry's value in place, or appends a new entry at the end.
    void set(std::string_view key, Object value);
    // Appends without looking for an existing key. Only for building a dictionary exactly
    // as some input had it; set() is what keeps keys unique.
    void push_back(std::string key, Object value);

    // (Defined after Object, which must be complete first.)
    const std::vector<Entry>& entries() const;
    std::vector<Entry>& entries_mut();
    std::size_t size() const;
    bool empty() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    // Entry count, then entry by entry in order (key and value).
    friend bool operator==(const Dictionary& a, const Dictionary& b);

  private:
    std::vector<Entry> entries_;
};

// A stream: its dictionary plus a view of its encoded body. /Length is not consulted here:
// the body is always the range.
class Stream {
  public:
    Dictionary dict;
    SharedBytes bytes;

    Stream();
    Stream(Dictionary d, SharedBytes b);

    // A stream owning `data` as its body (a new buffer, whole range). The dictionary is kept
    // as given.
    static Stream make(Dictionary dict, Bytes data);
    // A Flate-compressed stream from uncompressed `data`: /Filter becomes /FlateDecode (in
    // place when present), the first /DecodeParms is removed, nothing else is touched.
    static Stream new_flate(Dictionary dict, std::span<const std::uint8_t> data);

    // The filter steps named by the first /Filter and /DecodeParms entries, in application
    // order. Names pair with parameter sets by position; "Crypt" is dropped but keeps its
    // position; missing or ill-typed parameters take their defaults; references are not
    // followed (an indirect /Filter gives an empty chain).
    std::vector<filters::FilterSpec> filter_chain() const;

    // The decoded body. Tolerant: a filter that meets corrupt data hands on what it decoded
    // before the damage. `limit` is capped at kMaxDecodeLimit.
    tl::expected<Bytes, CosError> decoded_data(std::uint64_t limit) const;
    // Strict decoding with the 1 GiB limit: corrupt data in any filter is an error.
    tl::expected<Bytes, CosError> decoded_data_default() const;
    // Only the first filter of the chain, strict; `limit` capped at kMaxDecodeLimit.
    tl::expected<Bytes, CosError> decoded_data_first_filter(std::uint64_t limit) const;

    friend bool operator==(const Stream& a, const Stream& b);
};

// A PDF object of one of ten kinds. Construction states the kind: there is no implicit
// conversion from text, numbers or bools (Object::name("Type"), Object::integer(3)).
class Object {
  public:
    enum class Kind {
        Null,
        Boolean,
        Integer,
        Real,
        String,
        Name,
        Array,
        Dictionary,
        Stream,
        Reference
    };

    Object() = default;  // Null
    Object(PdfString s) : value_(std::move(s)) {}
    Object(cos::Name n) : value_(std::move(n)) {}
    Object(cos::Array a) : value_(std::move(a)) {}
    Object(cos::Dictionary d) : value_(std::move(d)) {}
    Object(cos::Stream s) : value_(std::move(s)) {}
    Object(ObjectId id) : value_(id) {}
    Object(const char*) = delete;
    Object(std::nullptr_t) = delete;

    static Object null() { return Object(); }
    static Object boolean(bool b) { return Object(Tag{}, b); }
    static Object integer(std::int64_t i) { return Object(Tag{}, i); }
    static Object real(double d) { return Object(Tag{}, d); }
    static Object string(PdfString s) { return Object(std::move(s)); }
    static Object name(std::string_view bytes) { return Object(cos::Name{std::string(bytes)}); }
    static Object array(cos::Array items) { return Object(std::move(items)); }
    static Object dictionary(cos::Dictionary d) { return Object(std::move(d)); }
    static Object stream(cos::Stream s) { return Object(std::move(s)); }
    static Object reference(ObjectId id) { return Object(id); }
    static Object reference(std::uint32_t number, std::uint16_t generation) {
        return Object(ObjectId{number, generation});
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool is_null() const { return kind() == Kind::Null; }
    bool is_bool() const { return kind() == Kind::Boolean; }
    bool is_integer() const { return kind() == Kind::Integer; }
    bool is_real() const { return kind() == Kind::Real; }
    bool is_number() const { return is_integer() || is_real(); }
    bool is_string() const { return kind() == Kind::String; }
    bool is_name() const { return kind() == Kind::Name; }
    bool is_array() const { return kind() == Kind::Array; }
    bool is_dictionary() const { return kind() == Kind::Dictionary; }
    bool is_stream() const { return kind() == Kind::Stream; }
    bool is_reference() const { return kind() == Kind::Reference; }
    // True for a Name equal to `n`.
    bool is_name(std::string_view n) const;

    std::optional<bool> as_bool() const;
    std::optional<std::int64_t> as_integer() const;
    // The Real's value only.
    std::optional<double> as_real() const;
    // Integer or Real as a double.
    std::optional<double> as_number() const;
    std::optional<std::string_view> as_name() const;
    std::optional<ObjectId> as_reference() const;
    const PdfString* as_string() const { return std::get_if<PdfString>(&value_); }
    const cos::Array* as_array() const { return std::get_if<cos::Array>(&value_); }
    const cos::Dictionary* as_dictionary() const { return std::get_if<cos::Dictionary>(&value_); }
    const cos::Stream* as_stream() const { return std::get_if<cos::Stream>(&value_); }
    PdfString* as_string_mut() { return std::get_if<PdfString>(&value_); }
    cos::Array* as_array_mut() { return std::get_if<cos::Array>(&value_); }
    cos::Dictionary* as_dictionary_mut() { return std::get_if<cos::Dictionary>(&value_); }
    cos::Stream* as_stream_mut() { return std::get_if<cos::Stream>(&value_); }
    // The dictionary of a Dictionary, or of a Stream; nullptr for other kinds.
    const cos::Dictionary* dict_of() const;

    // Deep copy; a stream's byte buffer is shared, not copied.
    Object clone() const { return *this; }

    // Appends every Reference inside the object, depth first (array items in order,
    // dictionary values in entry order, a stream's dictionary values). Duplicates repeat;
    // nothing is resolved; a top-level Reference appends itself.
    void collect_references(std::vector<ObjectId>& sink) const;
    void collect_references(std::deque<ObjectId>& sink) const;

    // Memory this object keeps alive outside the document's file bytes: string bytes at any
    // depth, plus stream bodies whose buffer is not `file_bytes`. Saturates at the 64-bit max.
    std::uint64_t retained_size(const std::shared_ptr<const Bytes>& file_bytes) const;

    // Same kind and same value. Reals compare as doubles (0.0 == -0.0, NaN equals nothing);
    // dictionaries compare in entry order; strings compare their hex flag too.
    friend bool operator==(const Object& a, const Object& b);

  private:
    struct Tag {};
    template <typename T>
    Object(Tag, T v) : value_(v) {}

    std::variant<std::monostate, bool, std::int64_t, double, PdfString, cos::Name, cos::Array,
                 cos::Dictionary, cos::Stream, ObjectId>
        value_;
};

inline const std::vector<Dictionary::Entry>& Dictionary::entries() const {
    return entries_;
}
inline std::vector<Dictionary::Entry>& Dictionary::entries_mut() {
    return entries_;
}
inline std::size_t Dictionary::size() const {
    return entries_.size();
}
inline bool Dictionary::empty() const {
    return entries_.empty();
}
inline std::vector<Dictionary::Entry>::const_iterator Dictionary::begin() const {
    return entries_.begin();
}
inline std::vector<Dictionary::Entry>::const_iterator Dictionary::end() const {
    return entries_.end();
}

inline Stream::Stream() = default;
inline Stream::Stream(Dictionary d, SharedBytes b) : dict(std::move(d)), bytes(std::move(b)) {}
inline bool operator==(const Stream& a, const Stream& b) {
    return a.dict == b.dict && SharedBytes::eq(a.bytes, b.bytes);
}

// "Null", "Boolean", "Integer", ... for messages and listings.
std::string_view kind_name(Object::Kind kind);

// A Real as an integer when it is finite and integral, saturating beyond the 64-bit range.
std::optional<std::int64_t> integral_real(double value);

// Text (UTF-8) to a PDF text string: unchanged bytes when every character is printable
// ASCII, TAB, LF or CR; otherwise UTF-16BE with a leading byte order mark.
PdfString encode_text_string(std::string_view text);
// A PDF text string's bytes to UTF-8 text (UTF-16BE with mark, UTF-8 with or without mark,
// else PDFDocEncoding). Never fails: undecodable units become U+FFFD.
std::string decode_text_string(std::span<const std::uint8_t> bytes);
inline std::string decode_text_string(const PdfString& s) {
    return decode_text_string(s.bytes);
}

}  // namespace kv::cos
