// Document-level operations: new documents, unlocking with the owner
// password, reading objects as the file holds them, and the checks that
// signature validation asks of a document.

#include <random>

#include "cos/document.h"
#include "cos/document_internal.h"
#include "cos/object_header.h"
#include "cos/xref_writer.h"

namespace kv::cos {

namespace {

std::uint64_t random_seed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Document Document::create() {
    Document document("1.7", nullptr, kMaxDecodeLimit);
    Dictionary pages;
    pages.set("Type", Object::name("Pages"));
    pages.set("Kids", Object::array({}));
    pages.set("Count", Object::integer(0));
    const ObjectId pages_id = document.add_object(std::move(pages));
    Dictionary catalog;
    catalog.set("Type", Object::name("Catalog"));
    catalog.set("Pages", Object::reference(pages_id));
    const ObjectId catalog_id = document.add_object(std::move(catalog));
    detail::Internals::trailer(document).set("Root", Object::reference(catalog_id));
    // Without file bytes to hash, every new document would get the same
    // identifier from the fixed save seed; a random one keeps them apart.
    ensure_file_id(detail::Internals::trailer(document), random_seed(), {});
    return document;
}

tl::expected<void, CosError> Document::authenticate(std::string_view password) {
    if (!read_security_ || !read_security_->restricted) return {};
    crypt::Bytes first_id;
    if (const Object* id = trailer_.get("ID"); id != nullptr && id->is_array()) {
        const Array& items = *id->as_array();
        if (!items.empty()) {
            if (const PdfString* s = items.front().as_string(); s != nullptr && !s->bytes.empty()) {
                first_id.assign(s->bytes.begin(), s->bytes.end());
            }
        }
    }
    auto unlocked = read_security_->unlock_owner(first_id, password);
    if (!unlocked) {
        const crypt::CryptError& error = unlocked.error();
        switch (error.kind()) {
            case crypt::CryptError::Kind::WrongPassword:
                return tl::unexpected(CosError::wrong_password());
            case crypt::CryptError::Kind::Unsupported:
                return tl::unexpected(CosError::unsupported_security(
                    "unsupported security handler: " + error.text()));
            case crypt::CryptError::Kind::Malformed:
                return tl::unexpected(CosError::unsupported_security(
                    "malformed encryption dictionary: " + error.text()));
        }
    }
    read_security_ = std::make_shared<const crypt::SecurityHandler>(std::move(*unlocked));
    return {};
}

ObjectWalk Document::unedited_object_walk(std::vector<std::uint32_t> numbers) const {
    BoundedLoader loader = with_fresh_caches();
    detail::Internals::edited_objects(*loader.document).clear();
    return ObjectWalk{std::move(loader), std::move(numbers), 0};
}

std::vector<std::uint32_t> Document::edited_object_numbers() const {
    std::vector<std::uint32_t> numbers;
    numbers.reserve(edited_objects_.size());
    for (const auto& [number, entry] : edited_objects_) numbers.push_back(number);
    return numbers;
}

bool Document::xref_entry_matches(std::uint32_t number) const {
    if (!xref_index_) return true;
    const auto it = xref_index_->find(number);
    if (it == xref_index_->end() || it->second.is_free()) return true;
    if (const XrefEntry::InFile* in_file = it->second.in_file()) {
        const std::span<const std::uint8_t> bytes(*file_bytes_);
        if (read_object_header_number(bytes, in_file->offset) == number) return true;
        if (header_offset_ == 0) return false;
        std::uint64_t shifted = in_file->offset + header_offset_;
        if (shifted < in_file->offset) shifted = UINT64_MAX;
        return read_object_header_number(bytes, shifted) == number;
    }
    const XrefEntry::Compressed* compressed = it->second.compressed();
    const auto stream = object_stream(compressed->stream);
    if (!stream) return false;
    const auto& entries = (*stream)->entries;
    return compressed->index < entries.size() && entries[compressed->index].number == number;
}

}  // namespace kv::cos
