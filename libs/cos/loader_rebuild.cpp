// The repair path of loading: when the cross-reference chain is unreadable or
// leads nowhere, the index is rebuilt from the object headers found in the
// file, object streams are opened to index what they hold, and a trailer is
// found or made.
#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "cos/file_scan.h"
#include "cos/loader_internal.h"
#include "cos/page_tree.h"
#include "cos/parser.h"

namespace kv::cos::detail {

namespace {

tl::expected<void, CosError> empty_object_cache(Document& doc) {
    std::lock_guard lock(detail::Internals::object_cache(doc)->mutex);
    if (detail::Internals::object_cache(doc)->poisoned)
        return tl::unexpected(CosError::lock_poisoned());
    detail::Internals::object_cache(doc)->map.clear();
    return {};
}

tl::expected<void, CosError> install_index(Document& doc, const XrefIndex& index) {
    detail::Internals::xref_index(doc) = std::make_shared<const XrefIndex>(index);
    return empty_object_cache(doc);
}

// Where the objects found by the scan start, ascending: a candidate read
// during recovery ends where the next one begins.
class Landmarks {
  public:
    explicit Landmarks(const std::vector<scan::FoundHeader>& headers) {
        starts_.reserve(headers.size());
        for (const auto& header : headers) starts_.push_back(header.offset);
        std::sort(starts_.begin(), starts_.end());
    }
    // The first object start after `position`, or the end of the file.
    std::size_t next_after(std::size_t position, std::size_t file_size) const {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), position);
        return it == starts_.end() ? file_size : static_cast<std::size_t>(*it);
    }

  private:
    std::vector<std::uint64_t> starts_;
};

// The value of the object whose "N G obj" header is at `offset`, parsed only
// up to the next object header: in a damaged file an unterminated string or
// array would otherwise be read to the end of the file, once per candidate.
// A stream's body is not read; its dictionary is the value.
std::optional<Object> bounded_value(const Document& doc, const Landmarks& landmarks,
                                    std::uint64_t offset) {
    const std::span<const std::uint8_t> data(*detail::Internals::file_bytes(doc));
    if (offset >= data.size()) return std::nullopt;
    const std::size_t end = landmarks.next_after(static_cast<std::size_t>(offset), data.size());
    Lexer lexer(data.first(end), static_cast<std::size_t>(offset));
    lexer.regular_token();
    lexer.skip_whitespace();
    lexer.regular_token();
    lexer.skip_whitespace();
    if (!lexer.match_keyword("obj")) return std::nullopt;
    auto value = parse_object(lexer, 0);
    if (!value) return std::nullopt;
    return std::move(*value);
}

// Loads every object stream and cross-reference stream that has a header and
// indexes the contents of the object streams: an object with a header of its
// own wins over a copy inside a stream. Also collects the dictionaries of
// cross-reference streams, in file order. Other objects are only looked at up
// to the next header (those that cannot be read there are listed as
// unreadable). Errors are ignored: a stream that cannot be read adds nothing.
XrefIndex index_object_streams(const Document& doc, const std::vector<scan::FoundHeader>& headers,
                               const XrefIndex& found, std::vector<Dictionary>* xref_dicts,
                               std::unordered_set<std::uint32_t>* unreadable) {
    XrefIndex::container gathered(found.begin(), found.end());
    std::unordered_set<std::uint32_t> visited;
    const Landmarks landmarks(headers);
    for (const scan::FoundHeader& header : headers) {
        if (!visited.insert(header.number).second) continue;
        const auto entry = found.find(header.number);
        if (entry == found.end() || entry->second.in_file() == nullptr) continue;
        const auto head = bounded_value(doc, landmarks, entry->second.in_file()->offset);
        if (!head) {
            if (unreadable != nullptr) unreadable->insert(header.number);
            continue;
        }
        const Dictionary* head_dict = head->as_dictionary();
        if (head_dict == nullptr ||
            !(name_is(*head_dict, "Type", "ObjStm") || name_is(*head_dict, "Type", "XRef"))) {
            continue;
        }
        auto loaded = doc.load_object(header.number);
        if (!loaded) {
            if (unreadable != nullptr) unreadable->insert(header.number);
            continue;
        }
        const Stream* stream = (*loaded)->as_stream();
        if (stream == nullptr) continue;
        if (xref_dicts != nullptr && name_is(stream->dict, "Type", "XRef")) {
            xref_dicts->push_back(stream->dict);
        }
        if (!name_is(stream->dict, "Type", "ObjStm")) continue;
        auto object_stream = doc.object_stream(header.number);
        if (!object_stream) continue;
        const auto& entries = (*object_stream)->entries;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            gathered.emplace_back(
                entries[i].number,
                XrefEntry::compressed(header.number, static_cast<std::uint32_t>(i)));
        }
    }
    // Headers first, then streams in file order: the first entry of a number wins.
    return XrefIndex::from_unsorted(std::move(gathered));
}

bool root_loads_as_dictionary(const Document& doc, const Dictionary& trailer) {
    auto root = trailer.get_reference("Root");
    if (!root) return false;
    auto loaded = doc.load_object(root->number);
    return loaded && (*loaded)->as_dictionary() != nullptr;
}

// The last "trailer" in the file whose dictionary names a /Root that loads
// as a dictionary. Searching from the end stops at the first that qualifies,
// which is the same one a forward search would keep last. Each candidate is
// parsed only up to the next "trailer" or object header.
std::optional<Dictionary> find_trailer_keyword(const Document& doc, const Landmarks& landmarks) {
    const std::span<const std::uint8_t> data(*detail::Internals::file_bytes(doc));
    std::vector<std::size_t> positions;
    std::size_t from = 0;
    while (auto at = scan::find(data, "trailer", from)) {
        positions.push_back(*at);
        from = *at + 7;
    }
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        std::size_t end = landmarks.next_after(*it, data.size());
        if (it != positions.rbegin()) end = std::min(end, *std::prev(it));
        Lexer lexer(data.first(end));
        lexer.set_position(*it + 7);
        auto parsed = parse_object(lexer, 0);
        if (!parsed) continue;
        const Dictionary* dict = parsed->as_dictionary();
        if (dict != nullptr && root_loads_as_dictionary(doc, *dict)) return *dict;
    }
    return std::nullopt;
}

// A file that used cross-reference streams has no "trailer" keyword; its
// trailer entries live in the stream dictionaries. Taking the newest one whose
// /Root is usable keeps /Encrypt, /ID and /Info, which a trailer made from the
// catalog alone would lose. With /Encrypt present the root may sit in an
// object stream that cannot be read before decryption is set up, so there a
// /Root naming an indexed object is enough.
std::optional<Dictionary> find_xref_stream_trailer(const Document& doc,
                                                   const std::vector<Dictionary>& xref_dicts) {
    std::optional<Dictionary> candidate;
    for (const Dictionary& dict : xref_dicts) {
        auto root = dict.get_reference("Root");
        if (!root) continue;
        const bool usable = root_loads_as_dictionary(doc, dict) ||
                            (dict.contains_key("Encrypt") &&
                             detail::Internals::xref_index(doc)->contains(root->number));
        if (!usable) continue;
        Dictionary trailer = dict;
        clean_trailer(trailer);
        candidate = std::move(trailer);
    }
    return candidate;
}

// The first catalog by object number. Objects that already failed to load
// during the rebuild are not read again: nothing has changed that could make
// them load now.
std::optional<Dictionary> trailer_from_catalog(const Document& doc,
                                               const std::unordered_set<std::uint32_t>& unreadable,
                                               const Landmarks& landmarks) {
    for (const auto& [number, entry] : *detail::Internals::xref_index(doc)) {
        if (unreadable.contains(number)) continue;
        // An object with a header of its own is first looked at up to the next
        // header; only a catalog there is loaded in full.
        if (const auto* in_file = entry.in_file()) {
            const auto head = bounded_value(doc, landmarks, in_file->offset);
            const Dictionary* dict = head ? head->as_dictionary() : nullptr;
            if (dict == nullptr || !name_is(*dict, "Type", "Catalog")) continue;
        }
        auto loaded = doc.load_object(number);
        if (!loaded) continue;
        const Dictionary* dict = (*loaded)->as_dictionary();
        if (dict == nullptr || !name_is(*dict, "Type", "Catalog")) continue;
        Dictionary trailer;
        trailer.set("Root", Object::reference(number, entry.generation()));
        return trailer;
    }
    return std::nullopt;
}

// Pages found in a repaired file whose catalog leads to none: the /Type /Pages
// nodes that no other such node lists as a kid (with what they reach) or,
// when they reach no page, every /Type /Page object, in object-number order.
struct FoundPages {
    std::vector<ObjectId> top_nodes;
    std::vector<ObjectId> pages;
};

FoundPages find_page_objects(const Document& doc, const Landmarks& landmarks) {
    FoundPages found;
    std::vector<ObjectId> nodes;
    std::unordered_set<std::uint32_t> listed_as_kid;
    for (const auto& [number, entry] : *detail::Internals::xref_index(doc)) {
        if (entry.is_free()) continue;
        // Objects with a header are looked at up to the next header first, so
        // a file full of damaged objects is not read to its end once per object.
        if (const auto* in_file = entry.in_file()) {
            const auto head = bounded_value(doc, landmarks, in_file->offset);
            const Dictionary* dict = head ? head->dict_of() : nullptr;
            if (dict == nullptr ||
                !(name_is(*dict, "Type", "Pages") || name_is(*dict, "Type", "Page"))) {
                continue;
            }
        }
        const SharedObject object = doc.get_object(number);
        const Dictionary* dict = object->dict_of();
        if (dict == nullptr) continue;
        const ObjectId id{number, entry.generation()};
        if (name_is(*dict, "Type", "Page")) {
            found.pages.push_back(id);
        } else if (name_is(*dict, "Type", "Pages")) {
            nodes.push_back(id);
            const SharedObject kids = dict->get("Kids") ? doc.resolve(*dict->get("Kids")) : nullptr;
            if (const Array* items = kids ? kids->as_array() : nullptr) {
                for (const Object& kid : *items) {
                    if (const auto ref = kid.as_reference(); ref && ref->number != number)
                        listed_as_kid.insert(ref->number);
                }
            }
        }
    }
    for (const ObjectId& node : nodes) {
        if (!listed_as_kid.contains(node.number)) found.top_nodes.push_back(node);
    }
    return found;
}

// Gives the document a page tree made of the pages found in the file when its
// catalog leads to none: a new /Pages node listing them, under the catalog (a
// new one when there is none). Edits only; the file bytes stay as they are.
void recover_page_tree(Document& doc, const Landmarks& landmarks) {
    if (!walk_page_tree(doc).empty()) return;
    const FoundPages found = find_page_objects(doc, landmarks);
    if (found.top_nodes.empty() && found.pages.empty()) return;

    std::uint64_t highest = detail::Internals::xref_index(doc)->empty()
                                ? 0
                                : detail::Internals::xref_index(doc)->rbegin()->first;
    if (auto size = whole_number(detail::Internals::trailer(doc), "Size"); size && *size > 0)
        highest = std::max<std::uint64_t>(highest, static_cast<std::uint64_t>(*size) - 1);
    if (highest + 2 >= UINT32_MAX) return;
    const auto node_number = static_cast<std::uint32_t>(highest + 1);
    const Object node_ref = Object::reference(node_number, 0);

    const auto build = [&](const std::vector<ObjectId>& kids, std::size_t count) {
        Array items;
        for (const ObjectId& kid : kids)
            items.push_back(Object::reference(kid.number, kid.generation));
        Dictionary node;
        node.set("Type", Object::name("Pages"));
        node.set("Kids", Object::array(std::move(items)));
        node.set("Count", Object::integer(static_cast<std::int64_t>(count)));
        return node;
    };
    // Hang the found nodes (or pages) under the new node, their parent from now on.
    const auto adopt = [&](const std::vector<ObjectId>& kids) {
        for (const ObjectId& kid : kids) {
            const SharedObject object = doc.get_object(kid.number);
            const Dictionary* dict = object->as_dictionary();
            if (dict == nullptr) continue;
            Dictionary copy = *dict;
            copy.set("Parent", node_ref);
            doc.set_object(kid.number, kid.generation, Object::dictionary(std::move(copy)));
        }
    };

    Dictionary catalog;
    std::optional<ObjectId> root = doc.trailer_root();
    if (root) {
        if (const Dictionary* dict = doc.get_object(root->number)->as_dictionary()) catalog = *dict;
    }
    catalog.set("Type", Object::name("Catalog"));
    catalog.set("Pages", node_ref);
    const auto install = [&](const std::vector<ObjectId>& kids) {
        doc.set_object(node_number, 0, Object::dictionary(build(kids, kids.size())));
        if (!root) root = ObjectId{static_cast<std::uint32_t>(highest + 2), 0};
        doc.set_object(root->number, root->generation, Object::dictionary(catalog));
    };

    std::size_t count = 0;
    const std::vector<ObjectId>* kids = nullptr;
    for (const std::vector<ObjectId>* candidate : {&found.top_nodes, &found.pages}) {
        if (candidate->empty()) continue;
        install(*candidate);
        detail::Internals::trailer(doc).set("Root",
                                            Object::reference(root->number, root->generation));
        count = walk_page_tree(doc).size();
        if (count > 0) {
            kids = candidate;
            break;
        }
    }
    if (kids == nullptr) return;
    adopt(*kids);
    // Readers that trust /Count (some do) must see every page found.
    doc.set_object(node_number, 0, Object::dictionary(build(*kids, count)));
    const std::uint64_t last = std::max<std::uint64_t>(node_number, root->number);
    detail::Internals::trailer(doc).set("Size",
                                        Object::integer(static_cast<std::int64_t>(last + 1)));
    doc.add_warning(fmt::format(
        "the catalog leads to no pages; made a page tree of the {} page(s) found in the file",
        count));
}

std::string rebuilt_message(std::size_t count) {
    return fmt::format("rebuilt cross-reference index from {} object headers", count);
}

}  // namespace

tl::expected<void, CosError> rebuild(Document& doc, const std::optional<Bytes>& password) {
    const auto headers = scan::find_object_headers(
        std::span<const std::uint8_t>(*detail::Internals::file_bytes(doc)));
    if (headers.empty()) return tl::unexpected(CosError::syntax(0, "no objects found"));
    XrefIndex::container listed;
    listed.reserve(headers.size());
    for (const auto& header : headers)
        listed.emplace_back(header.number, XrefEntry::in_file(header.offset, header.generation));
    // The last header of a number in the file wins.
    const XrefIndex found = XrefIndex::from_unsorted(std::move(listed), true);
    if (auto ok = install_index(doc, found); !ok) return ok;

    const auto security_during_scan = detail::Internals::read_security(doc);
    std::vector<Dictionary> xref_dicts;
    std::unordered_set<std::uint32_t> unreadable;
    if (auto ok =
            install_index(doc, index_object_streams(doc, headers, found, &xref_dicts, &unreadable));
        !ok) {
        return ok;
    }

    const Landmarks landmarks(headers);
    std::optional<Dictionary> trailer = find_trailer_keyword(doc, landmarks);
    if (!trailer) trailer = find_xref_stream_trailer(doc, xref_dicts);
    if (!trailer) trailer = trailer_from_catalog(doc, unreadable, landmarks);
    // Without a catalog, pages found in the file can still make a document.
    const bool catalog_lost = !trailer;
    if (!trailer) trailer = Dictionary();
    trailer->remove("Prev");
    trailer->remove("XRefStm");
    detail::Internals::trailer(doc) = std::move(*trailer);
    detail::Internals::xref_sections(doc) = std::make_shared<const std::vector<XrefSection>>();

    const std::size_t message_at =
        doc.add_warning(rebuilt_message(detail::Internals::xref_index(doc)->size())) - 1;
    if (const Object* encrypt = detail::Internals::trailer(doc).get("Encrypt")) {
        const Object value = encrypt->clone();
        if (auto installed = doc.read_encryption(value, password); !installed) return installed;
    }
    // Object streams of an encrypted file cannot be decoded before its handler
    // is installed; index them again now that it is, so that the objects they
    // hold are found.
    if (!security_during_scan && detail::Internals::read_security(doc)) {
        if (auto ok =
                install_index(doc, index_object_streams(doc, headers, found, nullptr, nullptr));
            !ok) {
            return ok;
        }
        auto list = std::make_shared<std::vector<std::string>>(*detail::Internals::warnings(doc));
        (*list)[message_at] = rebuilt_message(detail::Internals::xref_index(doc)->size());
        detail::Internals::warnings(doc) = std::move(list);
    }
    recover_page_tree(doc, landmarks);
    if (catalog_lost && !doc.trailer_root())
        return tl::unexpected(CosError::syntax(0, "no document catalog found"));
    return {};
}

}  // namespace kv::cos::detail
