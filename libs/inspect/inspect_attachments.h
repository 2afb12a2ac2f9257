#pragma once
// Attachment entries of the structure record, and reading an attachment's bytes.

#include <optional>
#include <string>

#include "inspect/inspect_reader.h"
#include "inspect/inspect_structure.h"

namespace kv::render {

// An attachment's decoded bytes may not exceed this.
inline constexpr std::uint64_t kMaxAttachmentBytes = 1'073'741'824;

AttachmentEntry describe_attachment(const DocumentAccess& doc, const std::string& default_name,
                                    const Obj& file_spec, const AttachmentSource& source);

// The attachment's bytes, or the message to show.
tl::expected<std::string, std::string> read_attachment(SharedFileBytes bytes,
                                                       const std::optional<std::string>& password,
                                                       const AttachmentSource& source);

}  // namespace kv::render
