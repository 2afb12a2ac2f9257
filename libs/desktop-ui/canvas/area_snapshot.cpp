#include "desktop-ui/canvas/area_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "desktop-ui/canvas/image_pick_frame.h"
#include "desktop-ui/canvas/select_overlay.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/view_navigation.h"
#include "imageio/page_image.h"
#include "platform/clipboard_x11.h"
#include "render/page_job.h"

namespace desktop_ui::page_tools {

namespace {

std::array<std::uint8_t, 4> rgba(std::uint32_t px) {
    std::array<std::uint8_t, 4> out;
    std::memcpy(out.data(), &px, 4);
    return out;
}

kv::render::RenderDocument open_document(kv::render::SharedBytes bytes,
                                         std::optional<std::string> password) {
    kv::render::RenderOptions options;
    if (password) options.password = std::make_shared<const std::string>(std::move(*password));
    return kv::render::open_render_document(std::move(bytes), options);
}

tl::expected<kv::render::RenderResult, std::string> render(
    kv::render::RenderDocument& doc, const kv::render::RenderRequest& request) {
    if (!doc.parsed) return tl::make_unexpected(std::string(kv::render::kNotParsedMessage));
    auto result = kv::render::render_page(doc, request);
    if (result.error) return tl::make_unexpected(*result.error);
    return result;
}

}  // namespace

std::optional<PixelBox> inked_box(std::span<const std::uint32_t> pixels, std::uint32_t width,
                                  std::uint32_t height) {
    if (width == 0 || height == 0 || pixels.size() < std::uint64_t{width} * height)
        return std::nullopt;
    std::optional<PixelBox> box;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto c = rgba(pixels[std::size_t{y} * width + x]);
            if (c[3] <= kInkAlphaAbove) continue;
            if (c[0] >= kInkChannelBelow && c[1] >= kInkChannelBelow && c[2] >= kInkChannelBelow)
                continue;
            if (!box) {
                box = PixelBox{x, y, x + 1, y + 1};
            } else {
                box->x0 = std::min(box->x0, x), box->y0 = std::min(box->y0, y);
                box->x1 = std::max(box->x1, x + 1), box->y1 = std::max(box->y1, y + 1);
            }
        }
    }
    return box;
}

std::optional<FitVisible> fit_visible_target(const PixelBox& ink, std::uint32_t width,
                                             std::uint32_t height, std::uint16_t rotation,
                                             std::uint64_t page, float page_screen_width,
                                             float view_width, float zoom) {
    const auto turn = [&](float x, float y) -> std::array<float, 2> {
        switch (rotation) {
            case 90:
                return {1 - y, x};
            case 180:
                return {1 - x, 1 - y};
            case 270:
                return {y, 1 - x};
            default:
                return {x, y};
        }
    };
    const auto a = turn(static_cast<float>(ink.x0) / width, static_cast<float>(ink.y0) / height);
    const auto b = turn(static_cast<float>(ink.x1) / width, static_cast<float>(ink.y1) / height);
    const float left = std::min(a[0], b[0]), right = std::max(a[0], b[0]),
                top = std::min(a[1], b[1]);
    if (!(page_screen_width > 0)) return std::nullopt;
    const float content = std::max(page_screen_width * std::max(right - left, 0.01f), 1.0f);
    const float room = std::max(view_width - kFitVisibleRoomMargin, kFitVisibleMinRoom);
    FitVisible fit;
    fit.zoom = std::clamp(room / content * zoom, view::kMinZoom, view::kMaxZoom);
    fit.anchor.page = page;
    fit.anchor.fx = std::clamp(left, 0.0f, 1.0f);
    fit.anchor.fy = std::clamp(top, 0.0f, 1.0f);
    fit.anchor.offset_x = kFitVisibleMarginX;
    fit.anchor.offset_y = kFitVisibleMarginY;
    return fit;
}

tl::expected<std::optional<FitVisible>, std::string> fit_visible_content(
    const view::DocView& view, kv::render::SharedBytes bytes, std::optional<std::string> password,
    std::uint64_t page, std::array<float, 2> size) {
    auto doc = open_document(std::move(bytes), std::move(password));
    const float side =
        std::max(size[0], size[1]) > 0 ? std::max(size[0], size[1]) : kFitVisibleFallbackSide;
    kv::render::RenderRequest request;
    request.page = page;
    request.scale =
        std::clamp(kFitVisibleRenderSide / side, kFitVisibleMinScale, kFitVisibleMaxScale);
    auto result = render(doc, request);
    if (!result) return tl::make_unexpected(result.error());
    const std::uint32_t w = result->width, h = result->height;
    const auto ink = inked_box(result->pixels, w, h);
    if (!ink) return std::optional<FitVisible>{};
    const auto placed = std::find_if(view.pages_on_screen.begin(), view.pages_on_screen.end(),
                                     [&](const view::PageOnScreen& p) { return p.page == page; });
    if (placed == view.pages_on_screen.end()) return std::optional<FitVisible>{};
    return fit_visible_target(*ink, w, h, view.rotation, page, placed->rect.width(),
                              view.viewport_width, view.zoom);
}

tl::expected<SnapshotPixels, std::string> snapshot_pixels(std::array<float, 4> area,
                                                          float pixels_per_point, float zoom) {
    const float scale = std::clamp(pixels_per_point * zoom, kSnapshotMinScale, kSnapshotMaxScale);
    SnapshotPixels px;
    px.scale = std::isnan(scale) ? kSnapshotMinScale : scale;
    const auto at_least = [](double v, double least) {
        return std::isnan(v) || v < least ? least : v;
    };
    const double left = at_least(std::floor(double{area[0]} * px.scale), 0);
    const double top = at_least(std::floor(double{area[1]} * px.scale), 0);
    const double width = at_least(std::ceil((double{area[2]} - area[0]) * px.scale), 1);
    const double height = at_least(std::ceil((double{area[3]} - area[1]) * px.scale), 1);
    if (width * height > static_cast<double>(kSnapshotMaxPixels) || left > UINT32_MAX ||
        top > UINT32_MAX) {
        return tl::make_unexpected(std::string("the area is too large at this zoom"));
    }
    px.left = static_cast<std::uint32_t>(left);
    px.top = static_cast<std::uint32_t>(top);
    px.width = static_cast<std::uint32_t>(width);
    px.height = static_cast<std::uint32_t>(height);
    return px;
}

tl::expected<Picture, std::string> render_snapshot(kv::render::SharedBytes bytes,
                                                   std::optional<std::string> password,
                                                   std::uint64_t page, std::array<float, 4> area,
                                                   float pixels_per_point, float zoom,
                                                   platform::SystemClipboard& clipboard) {
    const auto px = snapshot_pixels(area, pixels_per_point, zoom);
    if (!px) return tl::make_unexpected(px.error());
    auto doc = open_document(std::move(bytes), std::move(password));
    Picture picture{px->width, px->height,
                    std::vector<std::uint32_t>(std::size_t{px->width} * px->height)};
    // The renderer draws at most kMaxTileSide pixels on a side at once.
    const std::uint32_t step = kv::render::kMaxTileSide;
    for (std::uint32_t ty = 0; ty < px->height; ty += step) {
        for (std::uint32_t tx = 0; tx < px->width; tx += step) {
            kv::render::RenderRequest request;
            request.page = page;
            request.scale = px->scale;
            const std::uint32_t w = std::min(step, px->width - tx),
                                h = std::min(step, px->height - ty);
            request.region = kv::render::TileRegion{px->left + tx, px->top + ty, w, h};
            auto tile = render(doc, request);
            if (!tile) return tl::make_unexpected(tile.error());
            if (tile->width < w || tile->height < h ||
                tile->pixels.size() < std::size_t{tile->width} * tile->height) {
                return tl::make_unexpected(std::string("the page area could not be drawn"));
            }
            for (std::uint32_t y = 0; y < h; ++y) {
                std::copy_n(tile->pixels.begin() + std::size_t{y} * tile->width, w,
                            picture.pixels.begin() + std::size_t{ty + y} * px->width + tx);
            }
        }
    }
    auto png = imageio::encode_page_image(picture.pixels, picture.width, picture.height,
                                          imageio::ImageFormat::Png);
    if (!png) return tl::make_unexpected(png.error());
    if (auto offered = clipboard.offer(platform::png_offer(std::move(*png))); !offered) {
        return tl::make_unexpected(offered.error());
    }
    return picture;
}

std::string snapshot_message(const tl::expected<Picture, std::string>& outcome) {
    if (!outcome)
        return fill_placeholders(tr("Couldn't take the snapshot: {e}"), {{"e", outcome.error()}});
    const std::string w = std::to_string(outcome->width), h = std::to_string(outcome->height);
    return fill_placeholders(tr("The selected area has been copied ({w} \u00D7 {h} pixels)"),
                             {{"w", w}, {"h", h}});
}

std::optional<Picture> snapshot_of_area(AppState& state, std::size_t view_index, std::uint64_t page,
                                        std::array<float, 4> area, float pixels_per_point,
                                        platform::SystemClipboard& clipboard) {
    if (!(area[2] - area[0] >= kSnapshotMinimumUnits) ||
        !(area[3] - area[1] >= kSnapshotMinimumUnits)) {
        return std::nullopt;
    }
    if (view_index >= state.tabs.size()) return std::nullopt;
    const DocView& view = state.tabs[view_index];
    const kv::engine::OpenDocument* doc = tab_document(state, view_index);
    if (doc && copy_refused(*doc)) {
        state.status = copy_not_allowed_message();
        state.status_age = 0;
        return std::nullopt;
    }
    const auto outcome = doc ? render_snapshot(doc->bytes, doc->open_password, page, area,
                                               pixels_per_point, view.zoom, clipboard)
                             : tl::expected<Picture, std::string>(tl::unexpect, "no document");
    state.status = snapshot_message(outcome);
    state.status_age = 0;
    if (!outcome) return std::nullopt;
    return std::move(*outcome);
}

std::optional<std::string> fit_visible_in_tab(AppState& state, std::size_t view_index,
                                              const std::vector<view::ViewPage>& pages) {
    if (view_index >= state.tabs.size()) return std::string("no document");
    DocView& view = state.tabs[view_index];
    const kv::engine::OpenDocument* doc = tab_document(state, view_index);
    if (!doc) return std::string("no document");
    const std::uint64_t page = view.current_page;
    const std::array<float, 2> size =
        page < pages.size() ? std::array<float, 2>{pages[page].width, pages[page].height}
                            : std::array<float, 2>{0, 0};
    const auto fit = fit_visible_content(view, doc->bytes, doc->open_password, page, size);
    if (!fit) return fit.error();
    if (!*fit) {
        view.fit_mode = FitMode::None;
        return std::nullopt;
    }
    view.zoom = (*fit)->zoom;
    view.fit_mode = FitMode::None;
    view.link_anchor = (*fit)->anchor;
    return std::nullopt;
}

}  // namespace desktop_ui::page_tools
