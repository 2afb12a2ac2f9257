#pragma once
// Measurement viewports of a page (rectangles of user space with their own scale), the
// scale that applies at a point, and conversions between the displayed page and user
// space.

#include <cstddef>
#include <string_view>
#include <tl/expected.hpp>

#include "cos/document.h"
#include "measure/measure_error.h"
#include "measure/scale.h"

namespace kv::measure {

// A page holds at most this many viewports.
inline constexpr std::size_t kMaxViewports = 1024;
inline constexpr std::size_t kMaxViewportNameBytes = 256;
// Display transforms whose determinant is smaller than this cannot be inverted.
inline constexpr double kMinTransformDeterminant = 1e-12;

struct MeasurementPage {
    // As the page-tree walk gives it, with inherited attributes.
    cos::Dictionary dictionary;
    cos::ObjectId id;
};

tl::expected<MeasurementPage, MeasureError> measurement_page(const cos::Document& document,
                                                             std::size_t page_index);

struct ViewportRect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
};

tl::expected<void, MeasureError> add_measurement_viewport(cos::Document& document,
                                                          std::size_t page_index, ViewportRect rect,
                                                          std::string_view name,
                                                          const MeasureScale& scale);

// Writes /VP into the page object itself (not the walk's copy).
tl::expected<void, cos::CosError> set_page_viewports(cos::Document& document, cos::ObjectId page,
                                                     cos::Array viewports);

tl::expected<MeasureScale, MeasureError> scale_at_point(const cos::Document& document,
                                                        std::size_t page_index, Point point,
                                                        double default_factor,
                                                        std::string_view default_unit);

// Display coordinates: origin at the top-left of the displayed page, y downwards.
tl::expected<Point, MeasureError> display_point_to_user(const cos::Document& document,
                                                        std::size_t page_index, Point point);
tl::expected<Point, MeasureError> user_point_to_display(const cos::Document& document,
                                                        std::size_t page_index, Point point);

}  // namespace kv::measure
