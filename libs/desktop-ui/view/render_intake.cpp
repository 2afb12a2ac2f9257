#include "desktop-ui/view/render_intake.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>

#include "desktop-ui/view/render_budget.h"
#include "desktop-ui/view/render_cache.h"
#include "desktop-ui/view/view_selection.h"
#include "logging/log.h"

namespace desktop_ui::view {

inline constexpr std::string_view kLogCanvas = "orvane_desktop_ui::canvas";

std::chrono::nanoseconds steady_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

namespace {

std::uint64_t distance(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

// The request leaves the pending list: it was answered for good, so nothing
// is left waiting for it (the window would otherwise repaint forever).
void forget_pending(DocView& view, const RenderRequest& request) {
    std::erase(view.pending_requests, request);
}

void refuse(DocView& view, const RenderRequest& request) {
    forget_pending(view, request);
    // Refusals are rare; a view that gathers this many starts afresh rather
    // than keep an ever-growing list.
    if (view.refused_requests.size() >= kRefusedRequestLimit) view.refused_requests.clear();
    view.refused_requests.insert(request);
}

template <class Table>
std::uint64_t table_bytes(const Table& table) {
    std::uint64_t sum = 0;
    for (const auto& entry : table) sum = saturating_add(sum, image_bytes(entry.second));
    return sum;
}

// Pages whose image is asked for again: their cached images are outdated.
std::unordered_set<std::uint64_t> pages_asked_for(const DocView& view, bool thumbnails) {
    std::unordered_set<std::uint64_t> pages;
    for (const auto& request : view.pending_requests) {
        if (request.text || request.region) continue;
        if (((request.variant & kThumbnailKeyBit) != 0) == thumbnails) pages.insert(request.page);
    }
    return pages;
}

// Makes room in a page-image or thumbnail table: outdated entries go first,
// then those farthest from the current page; pages on screen stay.
std::uint64_t evict_for(DocView& view, std::unordered_map<std::uint64_t, CachedImage>& table,
                        std::uint64_t size, std::uint64_t bytes, std::uint64_t budget,
                        bool protect_priority) {
    const auto outdated = pages_asked_for(view, &table == &view.thumbnails);
    while (saturating_add(size, bytes) > budget) {
        auto victim = table.end();
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (protect_priority && view.priority_pages.count(it->first)) continue;
            if (victim == table.end()) {
                victim = it;
                continue;
            }
            const bool it_old = outdated.count(it->first) || it->second.key == kStaleKey;
            const bool victim_old =
                outdated.count(victim->first) || victim->second.key == kStaleKey;
            if (it_old != victim_old) {
                if (it_old) victim = it;
                continue;
            }
            if (distance(it->first, view.current_page) >
                distance(victim->first, view.current_page)) {
                victim = it;
            }
        }
        if (victim == table.end()) break;
        size -= std::min(size, image_bytes(victim->second));
        table.erase(victim);
    }
    return size;
}

// Tiles of other zooms go first, farthest from the current page first; the
// planner keeps the tiles of the current zoom within the budget itself.
std::uint64_t evict_tiles_for(DocView& view, std::uint64_t key, std::uint64_t size,
                              std::uint64_t bytes, std::uint64_t budget) {
    while (saturating_add(size, bytes) > budget) {
        auto victim = view.tiles.end();
        for (auto it = view.tiles.begin(); it != view.tiles.end(); ++it) {
            if (it->first.key == key) continue;
            if (victim == view.tiles.end() || distance(it->first.page, view.current_page) >
                                                  distance(victim->first.page, view.current_page)) {
                victim = it;
            }
        }
        if (victim == view.tiles.end()) break;
        size -= std::min(size, image_bytes(victim->second));
        view.tiles.erase(victim);
    }
    return size;
}

bool fits(std::uint64_t size, std::uint64_t bytes, std::uint64_t budget, bool priority) {
    const std::uint64_t limit = priority ? std::max(budget, kPriorityImageLimit) : budget;
    return (limit > size ? limit - size : 0) >= bytes;
}

void clear_changed_fields_when_fresh(DocView& view, std::uint64_t page) {
    for (const auto& key : view.stale_tiles) {
        if (key.page == page) return;
    }
    view.changed_fields.erase(page);
}

void take_text(DocView& view, kv::render::RenderResult& result) {
    const std::uint64_t page = result.request.page;
    if (result.page_text) {
        view.page_texts[page] = result.page_text;
        refresh_find_hits_for_page(view, page, result.page_text);
        return;
    }
    logging::warn(kLogCanvas, "page {} text: {}", page + 1, result.error.value_or(""));
    view.text_failed_pages.insert(page);
    forget_pending(view, result.request);
    refresh_find_hits_for_page(view, page, nullptr);
}

// Stores an image result; returns its size in bytes.
std::uint64_t take_image(DocView& view, kv::render::RenderResult& result,
                         const IntakeContext& context) {
    const RenderRequest& request = result.request;
    const std::uint64_t page = request.page;
    if (result.elapsed_ms >= kSlowRenderMs) view.slow_pages.insert(page);
    const std::uint64_t pixels = image_bytes(result.width, result.height) / 4;
    if (result.width == 0 || result.height == 0 || pixels != result.pixels.size()) {
        refuse(view, request);
        return 0;
    }
    const std::uint64_t bytes = image_bytes(result.width, result.height);
    const bool thumbnail = (request.variant & kThumbnailKeyBit) != 0;
    const bool priority = !thumbnail && view.priority_pages.count(page) > 0;
    const std::string id = fmt::format("DocId({})", view.doc_id);

    std::unordered_map<std::uint64_t, CachedImage>* table = nullptr;
    std::string name;
    if (request.variant & kPrintKeyBit) {
        table = &view.print_previews;
        name = fmt::format("print-{}-{}", id, page);
    } else if (request.variant & kGridKeyBit) {
        table = &view.grid_images;
        name = fmt::format("grid-{}-{}", id, page);
    } else if (request.region) {
        const TileKey key = tile_key_of(request);
        view.tiles.erase(key);
        std::uint64_t size = table_bytes(view.tiles);
        size = evict_tiles_for(view, request.variant, size, bytes,
                               priority ? kPriorityImageLimit : kTileBudget);
        if (!fits(size, bytes, kTileBudget, priority)) {
            refuse(view, request);
            return 0;
        }
        name = fmt::format("tile-{}-{}-{}-{}", id, page, key.x, key.y);
        auto texture =
            ViewTexture::upload(context.textures, name, result.pixels, result.width, result.height);
        if (!texture) {
            refuse(view, request);
            return 0;
        }
        view.tiles.emplace(
            key, CachedImage{std::move(*texture), result.width, result.height, request.variant});
        view.stale_tiles.erase(key);
        clear_changed_fields_when_fresh(view, page);
        return bytes;
    } else {
        table = thumbnail ? &view.thumbnails : &view.page_images;
        name = fmt::format("{}-{}-{}", thumbnail ? "thumb" : "page", id, page);
        const std::uint64_t budget = thumbnail ? kThumbnailBudget : kPageImageBudget;
        table->erase(page);
        std::uint64_t size = table_bytes(*table);
        size = evict_for(view, *table, size, bytes, priority ? kPriorityImageLimit : budget,
                         !thumbnail && !view.priority_pages.empty());
        if (!fits(size, bytes, budget, priority)) {
            refuse(view, request);
            return 0;
        }
    }

    auto texture =
        ViewTexture::upload(context.textures, name, result.pixels, result.width, result.height);
    if (!texture) {
        refuse(view, request);
        return 0;
    }
    (*table)[page] = CachedImage{std::move(*texture), result.width, result.height, request.variant};
    if (table == &view.page_images) {
        if (view.comment_overlay.active && view.comment_overlay.page == page &&
            !view.comment_overlay.textures.empty()) {
            view.comment_overlay.waiting = false;
        }
        view.awaited_pages.erase(page);
        clear_changed_fields_when_fresh(view, page);
    } else if (table == &view.thumbnails) {
        view.stale_thumbnails.erase(page);
    }
    return bytes;
}

}  // namespace

IntakeOutcome take_render_results(DocView& view, RenderPort& pool, const IntakeContext& context) {
    IntakeOutcome outcome;
    const auto start = context.clock();
    const int limit = pool.is_inline() ? 1 : kIntakeMaxResults;
    std::uint64_t taken_bytes = 0;
    while (true) {
        auto result = pool.next_result();
        if (!result) break;
        const bool wanted = std::find(view.pending_requests.begin(), view.pending_requests.end(),
                                      result->request) != view.pending_requests.end();
        if (wanted) {
            outcome.repaint = true;
            if (result->request.text) {
                take_text(view, *result);
            } else if (result->error) {
                const std::uint64_t page = result->request.page;
                logging::warn(kLogCanvas, "page {}: {}", page + 1, *result->error);
                view.page_errors[page] = *result->error;
                forget_pending(view, result->request);
            } else {
                taken_bytes = saturating_add(taken_bytes, take_image(view, *result, context));
            }
        }
        ++outcome.taken;
        if (taken_bytes > kIntakeMaxBytes || context.clock() - start > kIntakeMaxTime ||
            outcome.taken >= limit) {
            break;
        }
    }
    return outcome;
}

}  // namespace desktop_ui::view
