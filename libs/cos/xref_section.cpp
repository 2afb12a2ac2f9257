// Reading one cross-reference section: a classic table with its trailer, or
// a cross-reference stream whose dictionary is the trailer.
#include <algorithm>
#include <limits>
#include <utility>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "cos/parser.h"

namespace kv::cos {

namespace {

// Entries one table subsection may list, whatever its header claims.
constexpr std::int64_t kMaxSubsectionEntries = 10'000'000;
// Rows one cross-reference stream may hold, whatever its /W and /Index claim.
constexpr std::uint64_t kMaxStreamRows = 8'388'607;
constexpr std::uint64_t kObjectNumberSpace = 1ull << 32;

// The rows of one section in reading order, settled into its entries at the
// end: the first row of a number is its entry, a later differing row of the
// same number is displaced, an equal one is ignored. Collecting first and
// sorting once keeps a section of millions of rows in any order linear.
class SectionRows {
  public:
    SectionRows(std::uint64_t offset, std::uint64_t* budget) : offset_(offset), budget_(budget) {}

    // Takes one row from the budget; false (with the error set) when none is left.
    bool charge() {
        if (budget_ == nullptr) return true;
        if (*budget_ == 0) return false;
        --*budget_;
        return true;
    }
    CosError exhausted() const {
        return CosError::syntax(offset_, "cross-reference rows exceed the budget of this load");
    }

    void reserve(std::uint64_t n) { rows_.reserve(static_cast<std::size_t>(n)); }
    void store(std::uint32_t number, XrefEntry entry) { rows_.emplace_back(number, entry); }
    // An in-use entry: offset 0 never stores (object 0 aside, it is displaced).
    void store_in_use(std::uint32_t number, std::uint64_t offset, std::uint16_t generation) {
        if (offset == 0) {
            if (number != 0) events_.push_back({2 * rows_.size(), number});
            return;
        }
        store(number, XrefEntry::in_file(offset, generation));
    }
    void displace(std::uint32_t number) { events_.push_back({2 * rows_.size(), number}); }

    void settle(XrefIndex& entries, std::vector<std::uint32_t>& displaced) {
        const auto not_ascending = [](const XrefIndex::value_type& a,
                                      const XrefIndex::value_type& b) {
            return a.first >= b.first;
        };
        if (entries.empty() &&
            std::adjacent_find(rows_.begin(), rows_.end(), not_ascending) == rows_.end()) {
            // Rows ascending without repeats, as in nearly every file: they are
            // the entries as they stand.
            entries = XrefIndex::from_unsorted(std::exchange(rows_, {}));
            for (const Event& e : events_) displaced.push_back(e.number);
            events_.clear();
            return;
        }
        // Entries already present count as listed before every row.
        struct Row {
            std::uint32_t number;
            std::uint64_t order;  // 0 for a present entry, else 2 * row + 1
            XrefEntry entry;
        };
        std::vector<Row> all;
        all.reserve(entries.size() + rows_.size());
        for (const auto& [number, entry] : entries) all.push_back({number, 0, entry});
        for (std::size_t i = 0; i < rows_.size(); ++i)
            all.push_back({rows_[i].first, 2 * i + 1, rows_[i].second});
        rows_.clear();
        rows_.shrink_to_fit();
        std::stable_sort(all.begin(), all.end(),
                         [](const Row& a, const Row& b) { return a.number < b.number; });
        XrefIndex::container kept;
        kept.reserve(all.size());
        for (std::size_t i = 0; i < all.size();) {
            std::size_t j = i + 1;
            for (; j < all.size() && all[j].number == all[i].number; ++j) {
                if (!(all[j].entry == all[i].entry))
                    events_.push_back({all[j].order, all[j].number});
            }
            kept.emplace_back(all[i].number, all[i].entry);
            i = j;
        }
        entries = XrefIndex::from_unsorted(std::move(kept));
        std::stable_sort(events_.begin(), events_.end(),
                         [](const Event& a, const Event& b) { return a.order < b.order; });
        for (const Event& e : events_) displaced.push_back(e.number);
        events_.clear();
    }

  private:
    struct Event {
        std::uint64_t order;
        std::uint32_t number;
    };
    std::uint64_t offset_;
    std::uint64_t* budget_;
    XrefIndex::container rows_;
    std::vector<Event> events_;
};

std::optional<std::uint64_t> parse_u64(std::span<const std::uint8_t> token) {
    std::size_t i = 0;
    if (i < token.size() && token[i] == '+') ++i;
    if (i == token.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return std::nullopt;
        const std::uint64_t digit = token[i] - '0';
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::uint16_t parse_generation(std::span<const std::uint8_t> token) {
    auto value = parse_u64(token);
    if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return 0;
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(*value, 65535));
}

std::span<const std::uint8_t> next_token(Lexer& lexer) {
    lexer.skip_whitespace();
    return lexer.regular_token();
}

tl::expected<XrefSectionResult, CosError> read_table(Lexer& lexer, SectionRows& rows) {
    while (true) {
        lexer.skip_whitespace();
        if (lexer.match_keyword("trailer")) break;
        const std::uint64_t header_at = lexer.position();
        auto first = parse_object(lexer, 0);
        std::optional<std::int64_t> first_number = first ? first->as_integer() : std::nullopt;
        std::optional<std::int64_t> count;
        if (first_number) {
            auto second = parse_object(lexer, 0);
            if (second) count = second->as_integer();
        }
        if (!first_number || !count) {
            return tl::unexpected(CosError::syntax(header_at, "bad xref subsection header"));
        }
        const std::int64_t f = *first_number;
        const std::int64_t c = *count;
        if (f < 0 || f > static_cast<std::int64_t>(UINT32_MAX) || c < 0 ||
            c > kMaxSubsectionEntries || static_cast<std::uint64_t>(f) + c > kObjectNumberSpace) {
            return tl::unexpected(CosError::syntax(lexer.position(), "invalid xref object range"));
        }
        for (std::int64_t i = 0; i < c; ++i) {
            if (!rows.charge()) return tl::unexpected(rows.exhausted());
            const auto number = static_cast<std::uint32_t>(f + i);
            const auto offset = parse_u64(next_token(lexer));
            const auto generation = parse_generation(next_token(lexer));
            const auto type = next_token(lexer);
            if (type.size() != 1) {
                return tl::unexpected(CosError::syntax(lexer.position(), "bad xref entry"));
            }
            if (type[0] == 'f') {
                rows.store(number, XrefEntry::free(generation));
            } else if (type[0] == 'n' && offset) {
                rows.store_in_use(number, *offset, generation);
            } else {
                return tl::unexpected(CosError::syntax(lexer.position(), "bad xref entry"));
            }
        }
    }
    auto trailer = parse_object(lexer, 0);
    if (!trailer) return tl::unexpected(trailer.error());
    if (const Dictionary* dict = trailer->dict_of()) return XrefSectionResult{*dict, false};
    return tl::unexpected(CosError::syntax(lexer.position(), "trailer is not a dictionary"));
}

std::uint64_t read_field(std::span<const std::uint8_t> row, std::size_t& pos, std::uint64_t width,
                         std::uint64_t missing) {
    if (width == 0) return missing;
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < width; ++i) value = (value << 8) | row[pos++];
    return value;
}

tl::expected<XrefSectionResult, CosError> read_stream(const std::shared_ptr<const Bytes>& bytes,
                                                      std::uint64_t decode_limit,
                                                      std::uint64_t offset, SectionRows& rows,
                                                      std::uint64_t* row_budget) {
    auto parsed = parse_indirect_object(std::span<const std::uint8_t>(*bytes), nullptr, offset,
                                        LengthResolver{});
    if (!parsed) return tl::unexpected(parsed.error());
    const Stream* stream = parsed->object.as_stream();
    if (stream == nullptr) {
        return tl::unexpected(CosError::syntax(offset, "expected xref table or stream"));
    }
    const Dictionary& dict = stream->dict;
    if (!detail::name_is(dict, "Type", "XRef")) {
        return tl::unexpected(CosError::syntax(offset, "stream at startxref is not /Type /XRef"));
    }
    const Object* w = dict.get("W");
    const Array* widths_array = w ? w->as_array() : nullptr;
    if (widths_array == nullptr || widths_array->size() < 3) {
        return tl::unexpected(CosError::syntax(offset, "xref stream /W invalid"));
    }
    std::uint64_t widths[3];
    for (int i = 0; i < 3; ++i) {
        const auto value = detail::whole_number_of((*widths_array)[i]).value_or(0);
        widths[i] = static_cast<std::uint64_t>(std::clamp<std::int64_t>(value, 0, 8));
    }
    const std::uint64_t row_width = widths[0] + widths[1] + widths[2];
    if (row_width == 0) return tl::unexpected(CosError::syntax(offset, "xref stream row width 0"));

    std::vector<std::int64_t> index;
    const Object* index_value = dict.get("Index");
    if (const Array* items = index_value ? index_value->as_array() : nullptr) {
        for (const Object& item : *items) {
            if (auto n = detail::whole_number_of(item)) index.push_back(*n);
        }
    } else {
        index = {0, std::max<std::int64_t>(dict.get_integer("Size").value_or(0), 0)};
    }

    // Both factors are small (row width at most 24), so the product cannot wrap.
    const std::uint64_t limit = std::min(decode_limit, row_width * kMaxStreamRows);
    auto decoded = stream->decoded_data(limit);
    if (!decoded) return tl::unexpected(decoded.error());
    // Rows the /Index ranges can use; rows past them are never read or charged.
    std::uint64_t listed = 0;
    for (std::size_t i = 0; i + 1 < index.size(); i += 2)
        listed =
            std::min(listed + static_cast<std::uint64_t>(std::max<std::int64_t>(index[i + 1], 0)),
                     kObjectNumberSpace);
    const std::uint64_t rows_in_data = std::min(decoded->size() / row_width, listed);
    if (row_budget != nullptr) {
        if (rows_in_data > *row_budget) return tl::unexpected(rows.exhausted());
        *row_budget -= rows_in_data;
    }
    const std::uint64_t row_count = rows_in_data;
    rows.reserve(row_count);

    for (std::size_t i = 0; i + 1 < index.size(); i += 2) {
        const std::int64_t first = index[i];
        const std::int64_t count = index[i + 1];
        if (first < 0 || first > static_cast<std::int64_t>(UINT32_MAX) || count < 0 ||
            static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(count) >
                kObjectNumberSpace) {
            return tl::unexpected(CosError::syntax(offset, "invalid xref object range"));
        }
    }

    std::uint64_t row = 0;
    const std::span<const std::uint8_t> data(*decoded);
    for (std::size_t i = 0; i + 1 < index.size() && row < row_count; i += 2) {
        const auto first = static_cast<std::uint64_t>(index[i]);
        const auto count = static_cast<std::uint64_t>(index[i + 1]);
        for (std::uint64_t k = 0; k < count && row < row_count; ++k, ++row) {
            std::size_t pos = static_cast<std::size_t>(row * row_width);
            const std::uint64_t type = read_field(data, pos, widths[0], 1);
            const std::uint64_t field2 = read_field(data, pos, widths[1], 0);
            const std::uint64_t field3 = read_field(data, pos, widths[2], 0);
            const auto number = static_cast<std::uint32_t>(first + k);
            const auto generation =
                static_cast<std::uint16_t>(std::min<std::uint64_t>(field3, 65535));
            switch (type) {
                case 0:
                    rows.store(number, XrefEntry::free(generation));
                    break;
                case 1:
                    rows.store_in_use(number, field2, generation);
                    break;
                case 2:
                    rows.store(
                        number,
                        XrefEntry::compressed(
                            static_cast<std::uint32_t>(std::min<std::uint64_t>(field2, UINT32_MAX)),
                            static_cast<std::uint32_t>(
                                std::min<std::uint64_t>(field3, UINT32_MAX))));
                    break;
                default:
                    rows.displace(number);
                    break;
            }
        }
    }
    return XrefSectionResult{dict, true};
}

}  // namespace

tl::expected<XrefSectionResult, CosError> read_xref_section(
    const std::shared_ptr<const Bytes>& bytes, std::uint64_t decode_limit, std::uint64_t offset,
    XrefIndex& entries, std::vector<std::uint32_t>& displaced, std::uint64_t* row_budget) {
    const std::span<const std::uint8_t> data(*bytes);
    Lexer lexer(data);
    lexer.set_position(static_cast<std::size_t>(std::min<std::uint64_t>(offset, data.size())));
    SectionRows rows(offset, row_budget);
    auto result = lexer.match_keyword("xref")
                      ? read_table(lexer, rows)
                      : read_stream(bytes, decode_limit, offset, rows, row_budget);
    if (result) rows.settle(entries, displaced);
    return result;
}

}  // namespace kv::cos
