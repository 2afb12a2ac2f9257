#pragma once
// The document information dictionary, kept in step with the XMP packet for
// the properties that have an XMP counterpart, and a document's output
// identity (output intents, PDF/X identification, trapping) carried over to a
// new document.

#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/object_ids.h"

namespace kv::organize {

// A packet about to be edited is decoded up to this size; a packet and the
// colour profiles read for the output identity up to the larger one.
inline constexpr std::uint64_t kMaxEditedPacket = 16ull << 20;
inline constexpr std::uint64_t kMaxIdentityData = 64ull << 20;

// One text entry of the information dictionary (empty when stored empty).
std::optional<std::string> info_string(const cos::Document& document, std::string_view key);

// Sets (or, without a value, removes) one entry of the information dictionary.
tl::expected<void, OrganizeError> set_info_entry(cos::Document& document, std::string_view key,
                                                 std::optional<cos::Object> value);

// Writes one property: the value trimmed of white space, an empty one removing
// the entry; Title, Author, Subject, Keywords, Creator and Producer also
// change the XMP packet when the document has a readable one.
tl::expected<void, OrganizeError> write_document_info(cos::Document& document, std::string_view key,
                                                      std::string_view value);

struct OutputIntentEntry {
    std::string subtype;
    std::string condition_identifier;
    std::string profile;

    friend bool operator==(const OutputIntentEntry&, const OutputIntentEntry&) = default;
};

struct OutputIdentity {
    std::vector<OutputIntentEntry> intents;
    std::optional<cos::Object> output_intents;
    std::optional<std::string> pdfx_version;
    std::optional<std::string> pdfx_conformance;
    std::optional<std::string> trapped;
    bool has_metadata = false;
};

OutputIdentity read_output_identity(const cos::Document& document);
bool same_output_identity(const OutputIdentity& a, const OutputIdentity& b);

// Gives `target` the identity read from `source`; objects already copied from
// `source` (in `copied`) are reused.
tl::expected<void, OrganizeError> apply_output_identity(cos::Document& target,
                                                        std::shared_ptr<const cos::Document> source,
                                                        const OutputIdentity& identity,
                                                        ObjectIdMap copied);

}  // namespace kv::organize
