#include "cos/document.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "cos/document_internal.h"
#include "cos/file_scan.h"

namespace kv::cos {

std::uint16_t XrefEntry::generation() const {
    if (const auto* f = std::get_if<Free>(&value)) return f->generation;
    if (const auto* i = std::get_if<InFile>(&value)) return i->generation;
    return 0;
}

namespace {

bool number_less(const XrefIndex::value_type& a, std::uint32_t number) {
    return a.first < number;
}

}  // namespace

XrefIndex::XrefIndex(std::initializer_list<value_type> items)
    : XrefIndex(from_unsorted(container(items))) {}

XrefIndex XrefIndex::from_unsorted(container items, bool last_wins) {
    XrefIndex index;
    const auto strictly_less = [](const value_type& a, const value_type& b) {
        return a.first >= b.first;
    };
    if (std::adjacent_find(items.begin(), items.end(), strictly_less) == items.end()) {
        // Already ascending without repeats, as most sections are.
        index.entries_ = std::move(items);
        return index;
    }
    if (last_wins) std::reverse(items.begin(), items.end());
    std::stable_sort(items.begin(), items.end(),
                     [](const value_type& a, const value_type& b) { return a.first < b.first; });
    items.erase(
        std::unique(items.begin(), items.end(),
                    [](const value_type& a, const value_type& b) { return a.first == b.first; }),
        items.end());
    items.shrink_to_fit();
    index.entries_ = std::move(items);
    return index;
}

XrefIndex::const_iterator XrefIndex::find(std::uint32_t number) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), number, number_less);
    return it != entries_.end() && it->first == number ? it : entries_.end();
}

XrefIndex::iterator XrefIndex::find(std::uint32_t number) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), number, number_less);
    return it != entries_.end() && it->first == number ? it : entries_.end();
}

const XrefEntry& XrefIndex::at(std::uint32_t number) const {
    const auto it = find(number);
    if (it == end()) throw std::out_of_range("no cross-reference entry for this number");
    return it->second;
}

std::pair<XrefIndex::iterator, bool> XrefIndex::try_emplace(std::uint32_t number,
                                                            const XrefEntry& entry) {
    if (entries_.empty() || entries_.back().first < number) {
        entries_.emplace_back(number, entry);
        return {std::prev(entries_.end()), true};
    }
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), number, number_less);
    if (it != entries_.end() && it->first == number) return {it, false};
    return {entries_.insert(it, value_type{number, entry}), true};
}

void XrefIndex::insert_or_assign(std::uint32_t number, const XrefEntry& entry) {
    auto [it, added] = try_emplace(number, entry);
    if (!added) it->second = entry;
}

std::uint16_t EditedEntry::generation() const {
    if (const auto* r = std::get_if<Replaced>(&value)) return r->generation;
    return std::get<Deleted>(value).generation;
}

Document::Document(std::string version_text, std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                   std::uint64_t limit)
    : version_(std::move(version_text)),
      file_bytes_(bytes ? std::move(bytes) : std::make_shared<const std::vector<std::uint8_t>>()),
      cache_token_(std::make_shared<const CacheToken>()),
      xref_index_(std::make_shared<const XrefIndex>()),
      xref_sections_(std::make_shared<const std::vector<XrefSection>>()),
      displaced_entries_(std::make_shared<const std::vector<DisplacedEntry>>()),
      warnings_(std::make_shared<const std::vector<std::string>>()),
      object_cache_(std::make_shared<ObjectCache>()),
      object_stream_cache_(std::make_shared<ObjectStreamCache>()),
      decode_limit_(std::min(limit, kMaxDecodeLimit)),
      header_index_(std::make_shared<HeaderIndex>()) {}

const std::vector<std::string>& Document::warnings() const {
    static const std::vector<std::string> kNone;
    return warnings_ ? *warnings_ : kNone;
}

void Document::set_trailer_entry(std::string_view key, Object value) {
    trailer_.set(key, std::move(value));
}

std::vector<std::uint64_t> Document::revision_ends() const {
    std::vector<std::uint64_t> ends;
    const std::span<const std::uint8_t> bytes(*file_bytes_);
    const std::uint64_t size = bytes.size();
    for (const XrefSection& section : *xref_sections_) {
        std::uint64_t start = section.offset + header_offset_;
        if (start < section.offset) start = UINT64_MAX;
        start = std::min(start, size);
        if (size - start < 5) continue;
        auto eof = scan::find(bytes, "%%EOF", static_cast<std::size_t>(start));
        if (!eof) continue;
        std::size_t end = *eof + 5;
        for (int i = 0; i < 2 && end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n');
             ++i) {
            ++end;
        }
        if (ends.empty() || end > ends.back()) ends.push_back(end);
    }
    return ends;
}

std::vector<std::uint32_t> Document::object_numbers() const {
    std::vector<std::uint32_t> numbers;
    auto edit = edited_objects_.begin();
    auto entry = xref_index_->begin();
    // Both maps are ordered: merge them in one pass.
    while (edit != edited_objects_.end() || entry != xref_index_->end()) {
        const bool take_edit = entry == xref_index_->end() ||
                               (edit != edited_objects_.end() && edit->first <= entry->first);
        if (take_edit) {
            if (entry != xref_index_->end() && entry->first == edit->first) ++entry;
            if (edit->second.replaced()) numbers.push_back(edit->first);
            ++edit;
        } else {
            if (!entry->second.is_free()) numbers.push_back(entry->first);
            ++entry;
        }
    }
    return numbers;
}

ObjectId Document::add_object(Dictionary dictionary) {
    return add_object(Object(std::move(dictionary)));
}

ObjectId Document::add_object(Object object) {
    std::uint32_t number = next_object_number_;
    // A damaged trailer can claim a /Size at the top of the number range, where
    // next_object_number cannot move on: handing out the same number again
    // would silently replace the object added before, and 4294967295 itself
    // cannot be covered by any /Size. Take the lowest number that is in use
    // nowhere instead.
    if (number == UINT32_MAX) {
        number = 1;
        while (number < UINT32_MAX &&
               (edited_objects_.contains(number) || xref_index_->contains(number)))
            ++number;
    }
    set_object(number, 0, std::move(object));
    return ObjectId{number, 0};
}

void Document::set_object(std::uint32_t number, std::uint16_t generation, Object object) {
    auto shared = std::make_shared<const Object>(detach_data(std::move(object)));
    edited_objects_.insert_or_assign(
        number, EditedEntry{EditedEntry::Replaced{generation, std::move(shared)}});
    if (number >= next_object_number_) {
        next_object_number_ = number == UINT32_MAX ? UINT32_MAX : number + 1;
    }
}

void Document::delete_object(std::uint32_t number, std::uint16_t generation) {
    edited_objects_.insert_or_assign(number, EditedEntry{EditedEntry::Deleted{generation}});
}

std::uint16_t Document::generation_of(std::uint32_t number) const {
    if (auto it = edited_objects_.find(number); it != edited_objects_.end()) {
        return it->second.generation();
    }
    if (auto it = xref_index_->find(number); it != xref_index_->end()) {
        return it->second.generation();
    }
    return 0;
}

std::size_t Document::add_warning(std::string message) {
    auto list = std::make_shared<std::vector<std::string>>(*warnings_);
    list->push_back(std::move(message));
    const std::size_t count = list->size();
    warnings_ = std::move(list);
    return count;
}

Matrix Matrix::multiply(const Matrix& o) const {
    return Matrix{a * o.a + b * o.c, a * o.b + b * o.d,       c * o.a + d * o.c,
                  c * o.b + d * o.d, e * o.a + f * o.c + o.e, e * o.b + f * o.d + o.f};
}

std::vector<double> number_array(const Array& items) {
    std::vector<double> numbers;
    for (const Object& item : items) {
        if (auto n = item.as_number()) numbers.push_back(*n);
    }
    return numbers;
}

}  // namespace kv::cos
