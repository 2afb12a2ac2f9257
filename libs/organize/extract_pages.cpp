#include "organize/extract_pages.h"

#include <array>
#include <memory>
#include <string_view>

#include "organize/document_info.h"
#include "organize/page_import.h"
#include "organize/pages.h"
#include "organize/xobject_usage.h"

namespace kv::organize {

namespace {

constexpr std::array<std::string_view, 4> kCopiedInfo{"Title", "Author", "Subject", "Keywords"};

}  // namespace

tl::expected<cos::Document, OrganizeError> extract_pages(const cos::Document& source,
                                                         const std::vector<std::uint64_t>& pages) {
    cos::Document result = cos::Document::create();
    auto imported = import_pages(result, source, pages, 0, FieldRenaming::Skip);
    if (!imported) return tl::unexpected(imported.error());
    for (std::string_view key : kCopiedInfo) {
        if (auto value = info_string(source, key)) {
            if (auto written = write_document_info(result, key, *value); !written) {
                return tl::unexpected(written.error());
            }
        }
    }
    const OutputIdentity identity = read_output_identity(source);
    auto applied = apply_output_identity(result, std::make_shared<const cos::Document>(source),
                                         identity, std::move(imported->object_map));
    if (!applied) return tl::unexpected(applied.error());

    // Pages that shared one resource dictionary in the source brought along images and forms
    // that only the pages left behind draw: drop the names nothing copied invokes.
    auto copied = collect_pages(result);
    if (!copied) return tl::unexpected(copied.error());
    XObjectUsage usage;
    usage.document = &result;
    for (const PageItem& page : *copied) scan_page_xobjects(usage, page.id);
    prune_unused_xobjects(usage, result);
    return result;
}

}  // namespace kv::organize
