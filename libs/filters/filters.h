// Stream filters: the chain that turns a stream's encoded body into its data.
//
// The library works on bytes and filter descriptions only; building a filter
// list from a stream dictionary belongs to the object layer, which fills
// FilterSpec values with parse_filter_name and the /DecodeParms numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

namespace kv::filters {

// Which filter one entry of a chain names. Ten fixed kinds plus Other, which
// keeps the unrecognised name so that messages can show it.
class FilterKind {
  public:
    enum Id : std::uint8_t {
        Flate,
        LZW,
        ASCIIHex,
        ASCII85,
        RunLength,
        DCT,
        JPX,
        JBIG2,
        CCITTFax,
        Crypt,
        Other,
    };

    // Implicit so that `spec.kind = FilterKind::Flate` and
    // `spec.kind == FilterKind::LZW` read naturally. Passing Other here gives
    // an Other kind with empty text; use FilterKind::other for a named one.
    FilterKind(Id id = Flate) : id_(id) {}  // NOLINT(google-explicit-constructor)
    static FilterKind other(std::string name);

    Id id() const { return id_; }
    // The canonical name ("FlateDecode", ...) or, for Other, the text itself.
    std::string_view name() const;
    // True for the five kinds that this library decodes.
    bool is_decodable() const;

    bool operator==(const FilterKind& rhs) const = default;

  private:
    Id id_;
    std::string other_;
};

// One step of a stream's filter chain with its /DecodeParms numbers.
struct FilterSpec {
    FilterKind kind;
    std::int64_t predictor = 1;
    std::int64_t colors = 1;
    std::int64_t bits_per_component = 8;
    std::int64_t columns = 1;
    // Read by LZW only; any value other than 0 means early change.
    std::int64_t early_change = 1;

    bool operator==(const FilterSpec& rhs) const = default;
};

// The failure of a whole chain.
struct FilterError {
    // A filter met data it cannot decode. `filter` is the canonical name of the
    // failing kind, also when the stream used an abbreviation.
    struct Corrupt {
        std::string filter;
        std::string message;
        bool operator==(const Corrupt&) const = default;
    };
    // Some filter's output would have grown beyond the limit.
    struct LimitExceeded {
        std::size_t limit = 0;
        bool operator==(const LimitExceeded&) const = default;
    };
    // The chain names a filter that is not decoded here.
    struct Unsupported {
        std::string name;
        bool operator==(const Unsupported&) const = default;
    };

    std::variant<Corrupt, LimitExceeded, Unsupported> detail;

    const Corrupt* corrupt() const { return std::get_if<Corrupt>(&detail); }
    const LimitExceeded* limit_exceeded() const { return std::get_if<LimitExceeded>(&detail); }
    const Unsupported* unsupported() const { return std::get_if<Unsupported>(&detail); }

    // The display text shown to users.
    std::string message() const;

    bool operator==(const FilterError& rhs) const = default;
};

// Strict decoding fails on the first corrupt step; tolerant decoding keeps the
// output produced before the damage and runs the remaining filters on it.
enum class DecodeMode { Strict, Tolerant };

// Largest limit: no cap at all. Callers in the object layer cap at 1 GiB.
inline constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// Runs `chain` in order over `data`; no filter ever holds more than limit + 1
// bytes of output. A chain naming an image codec, Crypt or an unknown filter
// is refused before anything is decoded. An empty chain returns a copy.
tl::expected<std::vector<std::uint8_t>, FilterError> decode(std::span<const FilterSpec> chain,
                                                            std::span<const std::uint8_t> data,
                                                            std::size_t limit, DecodeMode mode);

// Compresses `data` into a zlib stream (level 6) for /FlateDecode streams
// that the system writes.
std::vector<std::uint8_t> encode_flate(std::span<const std::uint8_t> data);

// Maps a filter name (with or without its leading "/") to its kind; full
// names and the inline-image abbreviations are recognised, case-sensitively.
// Anything else is Other with the name as text (invalid UTF-8 replaced).
FilterKind parse_filter_name(std::string_view name);

}  // namespace kv::filters
