#include "engine/unlinked_addresses.h"

#include <algorithm>
#include <limits>

#include "annot/links/address_finder.h"
#include "render/page_job.h"
#include "render/text/selection_rects.h"
#include "render/text/text_search.h"

namespace kv::engine {

namespace {

using Box = std::array<double, 4>;

bool overlaps(const render::LinkEntry& link, const Box& box) {
    return link.rect[0] < box[2] && link.rect[2] > box[0] && link.rect[1] < box[3] &&
           link.rect[3] > box[1];
}

// The character range that folded positions [start, end) stand for.
std::optional<std::pair<std::size_t, std::size_t>> source_range(const render::FoldedText& folded,
                                                                std::size_t start,
                                                                std::size_t end) {
    std::size_t first = std::numeric_limits<std::size_t>::max();
    std::size_t last = 0;
    bool any = false;
    for (std::size_t i = start; i < end; ++i) {
        const auto& source = folded.sources[i];
        if (!source) continue;
        any = true;
        first = std::min(first, source->first);
        last = std::max(last, source->second);
    }
    if (!any) return std::nullopt;
    return std::make_pair(first, last);
}

}  // namespace

std::vector<LinkCandidate> find_unlinked_web_addresses(DocumentSession& session, DocumentId id) {
    const OpenDocument* open = find_document(session, id);
    if (open == nullptr) return {};
    return find_unlinked_web_addresses(*open);
}

std::vector<LinkCandidate> find_unlinked_web_addresses(const OpenDocument& document_record) {
    std::vector<LinkCandidate> candidates;
    const OpenDocument* open = &document_record;
    render::RenderOptions options;
    if (open->open_password)
        options.password = std::make_shared<const std::string>(*open->open_password);
    // The rendered copy holds the edits made since the file was read.
    render::RenderDocument document = render::open_render_document(
        open->render_bytes ? open->render_bytes : open->bytes, options);
    const auto& pages = open->inspection.pages;
    for (std::uint64_t page = 0; page < pages.size(); ++page) {
        render::RenderRequest request;
        request.page = page;
        request.text = true;
        const render::RenderResult result = render::render_page(document, request);
        if (result.error || !result.page_text) continue;
        const render::PageText& text = *result.page_text;
        const auto folded = render::folded_page_text(text, true, true);
        if (!folded) continue;
        const render::PageQuadFrame frame{
            pages[page].box[0], pages[page].box[1], pages[page].box[2],  pages[page].box[3],
            text.width,         text.height,        pages[page].rotation};
        const std::u32string_view code_points(folded->code_points.data(),
                                              folded->code_points.size());
        for (const annot::FoundAddress& found : annot::find_web_addresses(code_points)) {
            if (found.end <= found.start || found.end > folded->code_points.size()) continue;
            const auto range = source_range(*folded, found.start, found.end);
            if (!range) continue;
            LinkCandidate candidate{{}, page, found.address};
            for (const render::TextBox& box :
                 render::char_range_rects(text, range->first, range->second)) {
                const auto corners =
                    render::image_rect_to_page_quad(frame, {box.x0, box.y0}, {box.x1, box.y1});
                Box bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
                for (const render::PagePoint& p : corners) {
                    bounds[0] = std::min(bounds[0], p.x);
                    bounds[1] = std::min(bounds[1], p.y);
                    bounds[2] = std::max(bounds[2], p.x);
                    bounds[3] = std::max(bounds[3], p.y);
                }
                const bool covered = std::any_of(
                    open->links.begin(), open->links.end(), [&](const render::LinkEntry& link) {
                        return link.page == page && overlaps(link, bounds);
                    });
                if (!covered) candidate.rects.push_back(bounds);
            }
            if (!candidate.rects.empty()) candidates.push_back(std::move(candidate));
        }
    }
    return candidates;
}

std::vector<annot::AddressLink> address_links(const std::vector<LinkCandidate>& candidates) {
    std::vector<annot::AddressLink> links;
    for (const LinkCandidate& c : candidates)
        links.push_back({static_cast<std::size_t>(c.page), c.rects, c.target});
    return links;
}

}  // namespace kv::engine
