#include "engine/revision_open.h"

#include <fmt/format.h>

#include <algorithm>

namespace kv::engine {

std::string revision_title(std::string title, std::uint64_t revision) {
    constexpr std::string_view kExtension = ".pdf";
    while (title.size() >= kExtension.size() &&
           title.compare(title.size() - kExtension.size(), kExtension.size(), kExtension) == 0) {
        title.resize(title.size() - kExtension.size());
    }
    return fmt::format("{} (revision {}).pdf", title, revision);
}

tl::expected<DocumentId, std::string> open_revision(DocumentSession& session, DocumentId id,
                                                    std::uint64_t revision) {
    const OpenDocument* found = find_document(session, id);
    if (found == nullptr) return tl::unexpected(std::string("no such document"));
    const OpenDocument& document = *found;

    // The revision ends are offsets into the bytes the object layer loaded.
    // After a commit that rewrote the file, the document's current bytes are
    // a different file, so the cut is always taken from the loaded bytes.
    std::vector<std::uint64_t> ends;
    SharedBytes source;
    // A document made in the session (never loaded from a file) has none.
    if (document.document && document.document->file_bytes()) {
        source = document.document->file_bytes();
        ends = document.document->revision_ends();
    }
    if (revision == 0 || revision > ends.size()) {
        return tl::unexpected(fmt::format("the document has {} revision(s)", ends.size()));
    }
    const std::uint64_t end = std::min<std::uint64_t>(ends[revision - 1], source->size());
    auto cut = std::make_shared<const std::vector<std::uint8_t>>(
        source->begin(), source->begin() + static_cast<std::ptrdiff_t>(end));

    std::string title = revision_title(document.name, revision);
    std::optional<std::string> password = document.open_password;
    // `document` may move once a new record is added; nothing of it is used
    // past this point.
    auto opened = open_document_guarded(session, std::move(title), std::nullopt, std::move(cut),
                                        std::move(password));
    if (!opened) return tl::unexpected(opened.error().message());
    return *opened;
}

}  // namespace kv::engine
