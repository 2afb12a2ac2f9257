// Saving a document: an incremental update appended to the loaded bytes, or a
// compact full rewrite with object streams and a cross-reference stream.

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "cos/file_scan.h"
#include "cos/object_crypt.h"
#include "cos/object_header.h"
#include "cos/writer.h"
#include "cos/xref_writer.h"

namespace kv::cos {

namespace {

// Largest object number a file may use; one above it there is nothing left
// for the cross-reference stream or an object stream.
constexpr std::uint32_t kNoNumberLeft = 0xFFFF'FFFF;
// An object stream is flushed at this many objects or past this much object
// text, so a reader never has to inflate a huge stream to reach one object.
constexpr std::size_t kObjectStreamMaxObjects = 100;
constexpr std::size_t kObjectStreamMaxText = (8u << 20) - 1;

CosError too_many_objects() {
    return CosError::syntax(0, "too many objects to save");
}

CosError read_differently(std::uint32_t number) {
    return CosError::syntax(
        0, fmt::format("object {} read differently while saving; nothing was written", number));
}

struct WriteSecurity {
    const crypt::SecurityHandler* handler = nullptr;
    std::optional<std::uint32_t> encrypt_number;

    bool encrypts(std::uint32_t number) const {
        return handler != nullptr && encrypt_number != number;
    }
};

Object encrypted(const Object& object, const WriteSecurity& security, std::uint32_t number,
                 std::uint16_t generation) {
    return crypt_object(object, *security.handler, number, generation, crypt::Direction::Encrypt);
}

// The unsigned 32-bit value of the trailer's first /Size.
std::uint32_t trailer_size(const Dictionary& trailer) {
    const Object* size = trailer.get("Size");
    if (size == nullptr) return 0;
    if (const auto i = size->as_integer()) return static_cast<std::uint32_t>(*i);
    if (const auto r = size->as_real()) {
        if (const auto whole = integral_real(*r)) return static_cast<std::uint32_t>(*whole);
    }
    return 0;
}

// Whether a cross-reference section starts at the offset, after white space.
bool section_starts_at(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    if (offset >= bytes.size()) return false;
    const std::size_t pos = scan::skip_whitespace(bytes, static_cast<std::size_t>(offset));
    if (pos + 4 <= bytes.size() && std::equal(bytes.begin() + pos, bytes.begin() + pos + 4, "xref"))
        return true;
    return read_object_header_number(bytes, pos).has_value();
}

// How many bytes to subtract from a position in the file to get an offset in
// the file's own convention. A file with bytes before its header may count
// its offsets from the header; an update must count its new offsets and its
// /Prev the same way, or readers find the new section but not the objects.
std::uint64_t offset_base(const Document& document) {
    if (detail::Internals::header_offset(document) == 0 ||
        detail::Internals::xref_sections(document)->empty())
        return 0;
    const std::span<const std::uint8_t> bytes(*detail::Internals::file_bytes(document));
    const std::uint64_t newest = detail::Internals::xref_sections(document)->back().offset;
    if (section_starts_at(bytes, newest)) return 0;
    if (section_starts_at(bytes, newest + detail::Internals::header_offset(document)))
        return detail::Internals::header_offset(document);
    return 0;
}

}  // namespace

void Document::set_mod_date(const std::string& date) {
    Object value = Object::string(PdfString(Bytes(date.begin(), date.end())));
    if (const auto info = trailer_.get_reference("Info")) {
        Object object = *get_object(info->number);
        if (Dictionary* dict = object.as_dictionary_mut()) {
            dict->set("ModDate", std::move(value));
        } else if (Stream* stream = object.as_stream_mut()) {
            stream->dict.set("ModDate", std::move(value));
        } else {
            return;
        }
        set_object(info->number, info->generation, std::move(object));
        return;
    }
    // A direct information dictionary keeps its entries: it moves into an
    // object of its own with the new date set in it.
    Dictionary info;
    if (const Object* direct = trailer_.get("Info"); direct != nullptr && direct->is_dictionary()) {
        info = *direct->as_dictionary();
    }
    info.set("ModDate", std::move(value));
    const ObjectId id = add_object(std::move(info));
    trailer_.set("Info", Object::reference(id));
}

tl::expected<Bytes, CosError> Document::save(const SaveOptions& options) const {
    if (decode_limit_ < kMaxDecodeLimit) return tl::unexpected(CosError::decode_limited());
    if (xref_sections_->empty() || security_changed_ || full_rewrite_required_)
        return write_full(options);

    Document copy = *this;
    if (options.mod_date) copy.set_mod_date(*options.mod_date);

    const Bytes& kept = *file_bytes_;
    const bool add_line_feed = kept.empty() || (kept.back() != '\n' && kept.back() != '\r');
    const std::uint64_t base = kept.size() + (add_line_feed ? 1 : 0) - offset_base(*this);
    const WriteSecurity security{read_security_.get(), encrypt_object_};

    Bytes out;
    std::map<std::uint32_t, XrefEntry> entries;
    for (const auto& [number, edit] : detail::Internals::edited_objects(copy)) {
        const EditedEntry::Replaced* replaced = edit.replaced();
        if (replaced == nullptr) {
            entries.insert_or_assign(number, XrefEntry::free(edit.generation()));
            continue;
        }
        entries.insert_or_assign(number,
                                 XrefEntry::in_file(base + out.size(), replaced->generation));
        if (security.encrypts(number)) {
            write_indirect_object(
                number, replaced->generation,
                encrypted(*replaced->object, security, number, replaced->generation), out);
        } else {
            write_indirect_object(number, replaced->generation, *replaced->object, out);
        }
    }

    Dictionary new_trailer = detail::Internals::trailer(copy);
    if (security.handler == nullptr) ensure_file_id(new_trailer, options.id_seed, kept);
    const XrefSection& newest = xref_sections_->back();
    new_trailer.set("Prev", Object::integer(static_cast<std::int64_t>(newest.offset)));
    const std::uint32_t size = std::max(detail::Internals::next_object_number(copy),
                                        trailer_size(detail::Internals::trailer(copy)));

    if (newest.is_stream) {
        if (size == kNoNumberLeft) return tl::unexpected(too_many_objects());
        write_xref_stream(base, new_trailer, std::move(entries), size, out);
    } else {
        new_trailer.set("Size", Object::integer(size));
        std::map<std::uint32_t, XrefTableEntry> lines;
        for (const auto& [number, entry] : entries) {
            if (const auto* in_file = entry.in_file()) {
                lines[number] = {in_file->offset, in_file->generation, true};
            } else {
                lines[number] = {0, entry.generation(), false};
            }
        }
        const std::uint64_t xref_offset = base + out.size();
        write_xref_table(lines, XrefFreeHead::Omit, out);
        const std::string_view trailer_keyword = "trailer\n";
        out.insert(out.end(), trailer_keyword.begin(), trailer_keyword.end());
        write_dictionary(new_trailer, out);
        write_startxref(xref_offset, out);
    }

    Bytes result;
    result.reserve(kept.size() + 1 + out.size());
    result.insert(result.end(), kept.begin(), kept.end());
    if (add_line_feed) result.push_back('\n');
    result.insert(result.end(), out.begin(), out.end());
    return result;
}

namespace {

// State of one full rewrite.
class FullWriter {
  public:
    FullWriter(BoundedLoader loader, const SaveOptions& options)
        : loader_(std::move(loader)), options_(options) {}

    tl::expected<Bytes, CosError> run();

  private:
    struct Numbered {
        std::uint32_t old_number;
        bool is_stream;
    };

    Document& doc() { return *loader_.document; }
    tl::expected<void, CosError> walk();
    std::unordered_set<std::uint32_t> kept_out_of_object_streams();
    tl::expected<Object, CosError> reload_for_write(const Numbered& entry);
    Object renumbered(const Object& object) const;
    void renumber_in_place(Object& object) const;
    tl::expected<void, CosError> add_to_object_stream(std::uint32_t new_number,
                                                      const Object& object);
    tl::expected<void, CosError> flush_object_stream();

    BoundedLoader loader_;
    SaveOptions options_;
    WriteSecurity security_;
    // Old object number -> new number. References are matched by number
    // alone, as objects are loaded by number: two references that differ only
    // in generation name one object and must not give two copies of it.
    std::unordered_map<std::uint32_t, std::uint32_t> new_numbers_;
    std::vector<Numbered> order_;  // index = new number - 1
    std::map<std::uint32_t, XrefEntry> entries_;
    Bytes out_;
    std::uint32_t next_free_ = 0;
    // The object stream being filled.
    std::string stream_header_;
    Bytes stream_text_;
    std::uint32_t stream_count_ = 0;
};

tl::expected<void, CosError> FullWriter::walk() {
    std::deque<ObjectId> queue;
    for (std::string_view key : {"Root", "Info", "Encrypt"}) {
        if (const auto ref = detail::Internals::trailer(doc()).get_reference(key))
            queue.push_back(*ref);
    }
    // Numbers that loaded as Null: not written, and not loaded again.
    std::unordered_set<std::uint32_t> absent;
    std::vector<ObjectId> found;
    while (!queue.empty()) {
        const ObjectId id = queue.front();
        queue.pop_front();
        if (new_numbers_.contains(id.number) || absent.contains(id.number)) continue;
        const SharedObject object = loader_.get_object(id.number);
        if (object->is_null()) {
            absent.insert(id.number);
            continue;
        }
        if (order_.size() >= kNoNumberLeft - 1) return tl::unexpected(too_many_objects());
        order_.push_back({id.number, object->is_stream()});
        new_numbers_.emplace(id.number, static_cast<std::uint32_t>(order_.size()));
        found.clear();
        object->collect_references(found);
        queue.insert(queue.end(), found.begin(), found.end());
    }
    return {};
}

std::unordered_set<std::uint32_t> FullWriter::kept_out_of_object_streams() {
    std::unordered_set<std::uint32_t> kept;
    std::vector<ObjectId> stack;
    if (const auto encrypt = detail::Internals::trailer(doc()).get_reference("Encrypt"))
        stack.push_back(*encrypt);
    std::vector<ObjectId> found;
    while (!stack.empty()) {
        const ObjectId id = stack.back();
        stack.pop_back();
        if (!kept.insert(id.number).second) continue;
        found.clear();
        loader_.get_object(id.number)->collect_references(found);
        stack.insert(stack.end(), found.begin(), found.end());
    }
    if (security_.handler != nullptr) {
        if (const auto root = detail::Internals::trailer(doc()).get_reference("Root"))
            kept.insert(root->number);
    }
    return kept;
}

tl::expected<Object, CosError> FullWriter::reload_for_write(const Numbered& entry) {
    auto object = loader_.load_object(entry.old_number);
    if (!object) return tl::unexpected(object.error());
    if ((*object)->is_null() || (*object)->is_stream() != entry.is_stream) {
        return tl::unexpected(read_differently(entry.old_number));
    }
    return renumbered(**object);
}

void FullWriter::renumber_in_place(Object& object) const {
    if (const auto ref = object.as_reference()) {
        const auto it = new_numbers_.find(ref->number);
        object = it == new_numbers_.end() ? Object::null() : Object::reference(it->second, 0);
    } else if (Array* items = object.as_array_mut()) {
        for (Object& item : *items) renumber_in_place(item);
    } else if (Dictionary* dict = object.as_dictionary_mut()) {
        for (auto& entry : dict->entries_mut()) renumber_in_place(entry.second);
    } else if (Stream* stream = object.as_stream_mut()) {
        for (auto& entry : stream->dict.entries_mut()) renumber_in_place(entry.second);
    }
}

Object FullWriter::renumbered(const Object& object) const {
    Object copy = object;
    renumber_in_place(copy);
    return copy;
}

tl::expected<void, CosError> FullWriter::flush_object_stream() {
    if (stream_count_ == 0) return {};
    if (next_free_ == kNoNumberLeft) return tl::unexpected(too_many_objects());
    Bytes data(stream_header_.begin(), stream_header_.end());
    data.insert(data.end(), stream_text_.begin(), stream_text_.end());
    Dictionary dict;
    dict.set("Type", Object::name("ObjStm"));
    dict.set("N", Object::integer(stream_count_));
    dict.set("First", Object::integer(static_cast<std::int64_t>(stream_header_.size())));
    Object stream = Object::stream(Stream::new_flate(std::move(dict), data));
    entries_.insert_or_assign(next_free_, XrefEntry::in_file(out_.size(), 0));
    if (security_.handler != nullptr) stream = encrypted(stream, security_, next_free_, 0);
    write_indirect_object(next_free_, 0, stream, out_);
    ++next_free_;
    stream_header_.clear();
    stream_text_.clear();
    stream_count_ = 0;
    return {};
}

tl::expected<void, CosError> FullWriter::add_to_object_stream(std::uint32_t new_number,
                                                              const Object& object) {
    Bytes text;
    write_object(object, text);
    if (stream_count_ > 0 && stream_text_.size() + text.size() > kObjectStreamMaxText) {
        if (auto flushed = flush_object_stream(); !flushed) return flushed;
    }
    stream_header_ += fmt::format("{} {} ", new_number, stream_text_.size());
    stream_text_.insert(stream_text_.end(), text.begin(), text.end());
    stream_text_.push_back('\n');
    entries_.insert_or_assign(new_number, XrefEntry::compressed(next_free_, stream_count_));
    ++stream_count_;
    if (stream_count_ >= kObjectStreamMaxObjects || stream_text_.size() > kObjectStreamMaxText) {
        return flush_object_stream();
    }
    return {};
}

tl::expected<Bytes, CosError> FullWriter::run() {
    if (options_.mod_date) doc().set_mod_date(*options_.mod_date);
    if (auto walked = walk(); !walked) return tl::unexpected(walked.error());

    std::string version = detail::Internals::version(doc()).substr(0, 3);
    if (options_.object_streams && version < "1.5") version = "1.5";
    out_.reserve(1024);
    const std::string header = "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
    out_.insert(out_.end(), header.begin(), header.end());

    if (detail::Internals::security_changed(doc())) {
        security_ = {detail::Internals::write_security(doc()).get(),
                     detail::Internals::write_encrypt_object(doc())};
    } else {
        security_ = {detail::Internals::read_security(doc()).get(),
                     detail::Internals::encrypt_object(doc())};
    }
    std::unordered_set<std::uint32_t> kept_out;
    if (options_.object_streams) kept_out = kept_out_of_object_streams();

    std::vector<std::uint32_t> deferred;  // new numbers
    for (std::uint32_t index = 0; index < order_.size(); ++index) {
        const Numbered& entry = order_[index];
        const std::uint32_t new_number = index + 1;
        if (options_.object_streams && !entry.is_stream && !kept_out.contains(entry.old_number)) {
            deferred.push_back(new_number);
            continue;
        }
        auto object = reload_for_write(entry);
        if (!object) return tl::unexpected(object.error());
        entries_.insert_or_assign(new_number, XrefEntry::in_file(out_.size(), 0));
        if (security_.encrypts(entry.old_number))
            *object = encrypted(*object, security_, new_number, 0);
        write_indirect_object(new_number, 0, *object, out_);
    }

    next_free_ = static_cast<std::uint32_t>(order_.size()) + 1;
    for (std::uint32_t new_number : deferred) {
        auto object = reload_for_write(order_[new_number - 1]);
        if (!object) return tl::unexpected(object.error());
        if (auto added = add_to_object_stream(new_number, *object); !added)
            return tl::unexpected(added.error());
    }
    if (auto flushed = flush_object_stream(); !flushed) return tl::unexpected(flushed.error());

    const Dictionary& old_trailer = doc().trailer();
    Dictionary trailer;
    for (std::string_view key : {"Root", "Info", "Encrypt"}) {
        if (const auto ref = old_trailer.get_reference(key)) {
            if (const auto it = new_numbers_.find(ref->number); it != new_numbers_.end()) {
                trailer.set(key, Object::reference(it->second, 0));
            }
        } else if (key == "Encrypt") {
            if (const Object* direct = old_trailer.get(key);
                direct != nullptr && direct->is_dictionary()) {
                trailer.set(key, *direct);
            }
        }
    }
    if (const Object* id = old_trailer.get("ID")) trailer.set("ID", *id);
    if (security_.handler == nullptr)
        ensure_file_id(trailer, options_.id_seed, *detail::Internals::file_bytes(doc()));

    if (next_free_ == kNoNumberLeft) return tl::unexpected(too_many_objects());
    if (options_.object_streams) {
        write_xref_stream(0, trailer, std::move(entries_), next_free_, out_);
    } else {
        trailer.set("Size", Object::integer(next_free_));
        std::map<std::uint32_t, XrefTableEntry> lines;
        for (const auto& [number, entry] : entries_) {
            if (const auto* in_file = entry.in_file()) lines[number] = {in_file->offset, 0, true};
        }
        const std::uint64_t xref_offset = out_.size();
        write_xref_table(lines, XrefFreeHead::Include, out_);
        const std::string_view trailer_keyword = "trailer\n";
        out_.insert(out_.end(), trailer_keyword.begin(), trailer_keyword.end());
        write_dictionary(trailer, out_);
        write_startxref(xref_offset, out_);
    }
    return std::move(out_);
}

}  // namespace

tl::expected<Bytes, CosError> Document::write_full(const SaveOptions& options) const {
    if (decode_limit_ < kMaxDecodeLimit) return tl::unexpected(CosError::decode_limited());
    return FullWriter(with_fresh_caches(), options).run();
}

}  // namespace kv::cos
