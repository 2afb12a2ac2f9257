// Loading a document: header, startxref, the chain of cross-reference
// sections newest first, the trailer, encryption and the catalog check. A
// chain that cannot be read, or that does not lead to a catalog, is replaced
// by the rebuild from object headers (loader_rebuild.cpp).
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "cos/file_scan.h"
#include "cos/loader_internal.h"
#include "cos/parser.h"
#include "cos/utf8.h"

namespace kv::cos {

namespace {

// Where the header may start: the "%PDF-" marker must lie within this window.
constexpr std::size_t kHeaderWindow = 1024;
// A header-less file must show an object this early to be read as PDF.
constexpr std::size_t kHeaderlessWindow = 4096;
// startxref is looked for only this close to the end of the file.
constexpr std::size_t kStartxrefWindow = 4096;

// A dictionary value that names a file position: an Integer, or a finite Real
// without fraction, of 0 or more.
std::optional<std::uint64_t> position_value(const Dictionary& dict, std::string_view key) {
    auto value = detail::whole_number(dict, key);
    if (!value || *value < 0) return std::nullopt;
    return static_cast<std::uint64_t>(*value);
}

struct Section {
    XrefSectionResult result;
    XrefIndex entries;
    std::vector<std::uint32_t> displaced;
};

// Cross-reference rows (table entries and stream rows) one load reads in all,
// over every section of its chain: twice what one stream may hold, so that a
// chain of sections each decoding millions of rows cannot multiply the cost.
constexpr std::uint64_t kMaxXrefRowsPerLoad = 16'777'216;

tl::expected<Section, CosError> read_section(const Document& doc, std::uint64_t offset,
                                             std::uint64_t& row_budget) {
    Section section;
    auto result =
        read_xref_section(detail::Internals::file_bytes(doc), detail::Internals::decode_limit(doc),
                          offset, section.entries, section.displaced, &row_budget);
    if (!result) return tl::unexpected(result.error());
    section.result = std::move(*result);
    return section;
}

// Folds a hybrid file's /XRefStm entries into its table section, in one pass
// over both (each is sorted by number).
void merge_hybrid(Section& section, const XrefIndex& stream_entries) {
    XrefIndex::container merged;
    merged.reserve(section.entries.size() + stream_entries.size());
    auto own = section.entries.begin();
    for (const auto& [number, entry] : stream_entries) {
        for (; own != section.entries.end() && own->first < number; ++own) merged.push_back(*own);
        if (own == section.entries.end() || own->first != number) {
            merged.emplace_back(number, entry);
            continue;
        }
        if (own->second.is_free()) {
            merged.emplace_back(number, entry);
        } else {
            if (!(own->second == entry)) section.displaced.push_back(number);
            merged.push_back(*own);
        }
        ++own;
    }
    for (; own != section.entries.end(); ++own) merged.push_back(*own);
    section.entries = XrefIndex::from_unsorted(std::move(merged));
}

}  // namespace

namespace detail {

void clean_trailer(Dictionary& trailer) {
    for (std::string_view key :
         {"Prev", "XRefStm", "Type", "W", "Index", "Filter", "DecodeParms", "Length"}) {
        trailer.remove(key);
    }
}

ChainResult walk_chain(Document& doc, std::uint64_t start) {
    ChainResult chain;
    std::set<std::uint64_t> visited;
    std::vector<XrefSection> sections;
    std::vector<DisplacedEntry> displaced;
    // Every section's entries, newest section first; settled into the index
    // once at the end, where the first (newest) entry of a number wins.
    XrefIndex::container gathered;
    std::uint64_t row_budget = kMaxXrefRowsPerLoad;
    // A hybrid stream shared by several sections is read for the first only:
    // its entries are then in the index already, ahead of any older section's.
    std::set<std::uint64_t> hybrid_streams;
    std::optional<Dictionary> trailer;
    std::optional<std::uint64_t> next = start;
    bool first = true;

    while (next) {
        const std::uint64_t offset = *next;
        next.reset();
        if (!visited.insert(offset).second || visited.size() > Document::kMaxXrefSections) {
            chain.warnings.push_back(
                fmt::format("cross-reference chain loops at offset {}; stopped", offset));
            break;
        }
        auto section = read_section(doc, offset, row_budget);
        if (!section && detail::Internals::header_offset(doc) != 0) {
            chain.warnings.push_back(
                fmt::format("xref at {} unreadable ({}); retrying relative to the header", offset,
                            section.error().message()));
            std::uint64_t shifted = offset + detail::Internals::header_offset(doc);
            if (shifted < offset) shifted = UINT64_MAX;
            section = read_section(doc, shifted, row_budget);
            if (!section) {
                chain.abandoned = section.error();
                return chain;
            }
        } else if (!section) {
            if (first) {
                chain.abandoned = section.error();
                return chain;
            }
            chain.warnings.push_back(
                fmt::format("older cross-reference section at {} is unreadable: {}", offset,
                            section.error().message()));
            break;
        }
        sections.push_back({offset, section->result.is_stream});

        const auto stream_offset = position_value(section->result.trailer, "XRefStm");
        if (stream_offset && hybrid_streams.insert(*stream_offset).second) {
            XrefIndex stream_entries;
            std::vector<std::uint32_t> stream_displaced;
            auto hybrid = read_xref_section(detail::Internals::file_bytes(doc),
                                            detail::Internals::decode_limit(doc), *stream_offset,
                                            stream_entries, stream_displaced, &row_budget);
            if (hybrid) {
                section->displaced.insert(section->displaced.end(), stream_displaced.begin(),
                                          stream_displaced.end());
                merge_hybrid(*section, stream_entries);
            } else {
                chain.warnings.push_back(fmt::format("hybrid /XRefStm at {} unreadable: {}",
                                                     *stream_offset, hybrid.error().message()));
            }
        }
        for (std::uint32_t number : section->displaced) displaced.push_back({offset, number});
        // Newer sections come first, so a number keeps its newest definition.
        if (gathered.empty()) {
            gathered = section->entries.release();
        } else {
            gathered.insert(gathered.end(), section->entries.begin(), section->entries.end());
        }
        if (first) trailer = section->result.trailer;
        first = false;
        next = position_value(section->result.trailer, "Prev");
    }

    if (!trailer) {
        chain.abandoned = CosError::syntax(0, "no trailer");
        return chain;
    }
    std::reverse(sections.begin(), sections.end());
    chain.index = XrefIndex::from_unsorted(std::move(gathered));
    chain.sections = std::move(sections);
    chain.displaced = std::move(displaced);
    chain.trailer = std::move(*trailer);
    return chain;
}

bool catalog_is_valid(const Document& doc) {
    auto root = doc.trailer_root();
    if (!root) return false;
    auto loaded = doc.load_object(root->number);
    if (!loaded) return false;
    const Dictionary* dict = (*loaded)->as_dictionary();
    if (dict == nullptr || dict->empty()) return false;
    return name_is(*dict, "Type", "Catalog") || dict->contains_key("Pages");
}

}  // namespace detail

tl::expected<Document, CosError> Document::load(std::shared_ptr<const Bytes> bytes,
                                                std::optional<Bytes> password,
                                                std::uint64_t limit) {
    if (!bytes) bytes = std::make_shared<const Bytes>();
    const std::span<const std::uint8_t> data(*bytes);

    std::string version_text;
    std::uint64_t header = 0;
    std::vector<std::string> header_warnings;
    if (auto at = scan::find(data, "%PDF-", 0, kHeaderWindow)) {
        header = *at;
        const std::size_t from = *at + 5;
        const std::size_t to = std::min(data.size(), from + 3);
        version_text = utf8::trim_white_space(utf8::lossy(data.subspan(from, to - from)));
    } else if (scan::find(data, " obj", 0, kHeaderlessWindow)) {
        version_text = "1.4";
        header_warnings.push_back("the %PDF- header is missing; reading the file as PDF 1.4");
    } else {
        return tl::unexpected(CosError::not_pdf());
    }

    Document doc(std::move(version_text), bytes, limit);
    detail::Internals::header_offset(doc) = header;
    detail::Internals::warnings(doc) =
        std::make_shared<const std::vector<std::string>>(header_warnings);

    // startxref: the occurrence nearest the end wins.
    std::optional<CosError> reason;
    std::optional<std::uint64_t> start;
    const std::size_t window_start =
        data.size() > kStartxrefWindow ? data.size() - kStartxrefWindow : 0;
    if (auto at = scan::rfind(data, "startxref", window_start)) {
        Lexer lexer(data);
        lexer.set_position(*at + 9);
        auto value = parse_object(lexer, 0);
        auto number = value ? value->as_integer() : std::nullopt;
        if (number && *number >= 0) {
            start = static_cast<std::uint64_t>(*number);
        } else {
            reason = CosError::syntax(*at, "bad startxref value");
        }
    } else {
        reason = CosError::syntax(data.size(), "no startxref");
    }

    bool chain_has_entries = false;
    if (start) {
        detail::ChainResult chain = detail::walk_chain(doc, *start);
        for (auto& w : chain.warnings) doc.add_warning(std::move(w));
        if (chain.abandoned) {
            reason = std::move(chain.abandoned);
        } else {
            detail::clean_trailer(chain.trailer);
            chain_has_entries = !chain.index.empty();
            detail::Internals::xref_index(doc) =
                std::make_shared<const XrefIndex>(std::move(chain.index));
            detail::Internals::trailer(doc) = std::move(chain.trailer);
            detail::Internals::xref_sections(doc) =
                std::make_shared<const std::vector<XrefSection>>(std::move(chain.sections));
            detail::Internals::displaced_entries(doc) =
                std::make_shared<const std::vector<DisplacedEntry>>(std::move(chain.displaced));
            if (const Object* encrypt = detail::Internals::trailer(doc).get("Encrypt")) {
                const Object value = encrypt->clone();
                if (auto installed = doc.read_encryption(value, password); !installed) {
                    return tl::unexpected(installed.error());
                }
            }
            if (detail::catalog_is_valid(doc)) {
                detail::finish(doc);
                return doc;
            }
        }
    }

    if (reason) {
        doc.add_warning(
            fmt::format("cross-reference data unreadable ({}); rebuilding from object headers",
                        reason->message()));
    } else if (chain_has_entries) {
        doc.add_warning(
            "cross-reference data does not lead to a valid catalog; rebuilding from object "
            "headers");
    }
    if (auto rebuilt = detail::rebuild(doc, password); !rebuilt) {
        return tl::unexpected(rebuilt.error());
    }
    detail::finish(doc);
    return doc;
}

namespace detail {

void finish(Document& doc) {
    std::uint64_t highest = detail::Internals::xref_index(doc)->empty()
                                ? 0
                                : detail::Internals::xref_index(doc)->rbegin()->first;
    std::uint64_t size_minus_one = 0;
    if (auto size = whole_number(detail::Internals::trailer(doc), "Size"); size && *size > 0) {
        const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(*size));
        size_minus_one = low == 0 ? 0 : low - 1;
    }
    const std::uint64_t next = std::max(highest, size_minus_one) + 1;
    detail::Internals::next_object_number(doc) =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(next, UINT32_MAX));
}

}  // namespace detail

}  // namespace kv::cos
