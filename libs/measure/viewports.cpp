#include "measure/viewports.h"

#include <algorithm>
#include <cmath>

#include "cos/page_tree.h"

namespace kv::measure {

namespace {

tl::unexpected<MeasureError> fail(const char* text) {
    return tl::unexpected(MeasureError::message(text));
}

// The rectangle a /VP element covers for a lookup, or none when it is not a viewport.
std::optional<ViewportRect> viewport_rect(const cos::Document& document,
                                          const cos::Dictionary& viewport) {
    const cos::Object* bbox = viewport.get("BBox");
    if (bbox == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*bbox);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr || array->size() != 4) return std::nullopt;
    double b[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const auto number = document.resolve((*array)[i])->as_number();
        if (!number || !std::isfinite(*number)) return std::nullopt;
        b[i] = *number;
    }
    return ViewportRect{std::min(b[0], b[2]), std::min(b[1], b[3]), std::max(b[0], b[2]),
                        std::max(b[1], b[3])};
}

struct DisplayGeometry {
    cos::Matrix matrix;
    double height = 0;
};

tl::expected<DisplayGeometry, MeasureError> display_geometry(const cos::Document& document,
                                                             std::size_t page_index, Point point) {
    if (!coordinate_in_range(point.x) || !coordinate_in_range(point.y))
        return fail(kGeometryLimitMessage);
    auto page = measurement_page(document, page_index);
    if (!page) return tl::unexpected(page.error());
    return DisplayGeometry{cos::page_display_matrix(page->dictionary, document),
                           cos::page_display_size(page->dictionary, document).second};
}

}  // namespace

tl::expected<MeasurementPage, MeasureError> measurement_page(const cos::Document& document,
                                                             std::size_t page_index) {
    std::vector<cos::PageEntry> pages = cos::walk_page_tree(document);
    if (page_index >= pages.size()) return fail("measurement page does not exist");
    return MeasurementPage{std::move(pages[page_index].dictionary), pages[page_index].id};
}

tl::expected<void, MeasureError> add_measurement_viewport(cos::Document& document,
                                                          std::size_t page_index, ViewportRect rect,
                                                          std::string_view name,
                                                          const MeasureScale& scale) {
    for (double v : {rect.x0, rect.y0, rect.x1, rect.y1}) {
        if (!coordinate_in_range(v)) return fail(kGeometryLimitMessage);
    }
    if (name.size() > kMaxViewportNameBytes || rect.x0 >= rect.x1 || rect.y0 >= rect.y1)
        return fail("viewport needs a positive rectangle and a name of at most 256 bytes");
    auto page = measurement_page(document, page_index);
    if (!page) return tl::unexpected(page.error());

    cos::Array viewports;
    const cos::Object* vp = page->dictionary.get("VP");
    std::optional<cos::ObjectId> vp_object;
    if (vp != nullptr) {
        vp_object = vp->as_reference();
        const cos::SharedObject resolved = document.resolve(*vp);
        const cos::Array* array = resolved->as_array();
        if (array == nullptr) return fail("invalid page viewports");
        viewports = *array;
    }
    if (viewports.size() >= kMaxViewports) return fail("page has too many measurement viewports");

    auto measure = write_measure_dictionary(scale);
    if (!measure) return tl::unexpected(measure.error());
    cos::Dictionary viewport;
    viewport.set("Type", cos::Object::name("Viewport"));
    viewport.set("BBox",
                 cos::Object::array({cos::Object::real(rect.x0), cos::Object::real(rect.y0),
                                     cos::Object::real(rect.x1), cos::Object::real(rect.y1)}));
    viewport.set("Name", cos::Object::string(cos::encode_text_string(name)));
    viewport.set("Measure", cos::Object::dictionary(std::move(*measure)));
    viewports.push_back(cos::Object::dictionary(std::move(viewport)));

    if (vp_object) {
        document.set_object(vp_object->number, vp_object->generation,
                            cos::Object::array(std::move(viewports)));
        return {};
    }
    if (auto stored = set_page_viewports(document, page->id, std::move(viewports)); !stored)
        return tl::unexpected(cos_error_message(stored.error()));
    return {};
}

tl::expected<void, cos::CosError> set_page_viewports(cos::Document& document, cos::ObjectId page,
                                                     cos::Array viewports) {
    auto loaded = document.load_object(page.number);
    if (!loaded) return tl::unexpected(loaded.error());
    cos::Object object = **loaded;
    cos::Dictionary* dict = object.as_dictionary_mut();
    if (dict == nullptr) {
        if (cos::Stream* stream = object.as_stream_mut()) dict = &stream->dict;
    }
    if (dict == nullptr) return tl::unexpected(cos::CosError::not_dictionary(page));
    dict->set("VP", cos::Object::array(std::move(viewports)));
    document.set_object(page.number, page.generation, std::move(object));
    return {};
}

tl::expected<MeasureScale, MeasureError> scale_at_point(const cos::Document& document,
                                                        std::size_t page_index, Point point,
                                                        double default_factor,
                                                        std::string_view default_unit) {
    if (!coordinate_in_range(point.x) || !coordinate_in_range(point.y))
        return fail(kGeometryLimitMessage);
    auto page = measurement_page(document, page_index);
    if (!page) return tl::unexpected(page.error());
    auto default_scale = [&] {
        return scale_from_factor(default_factor * cos::page_user_unit(page->dictionary, document),
                                 default_unit, 2);
    };
    const cos::Object* vp = page->dictionary.get("VP");
    if (vp == nullptr) return default_scale();
    const cos::SharedObject resolved = document.resolve(*vp);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr) return fail("invalid page viewports");
    for (auto it = array->rbegin(); it != array->rend(); ++it) {
        const cos::SharedObject element = document.resolve(*it);
        const cos::Dictionary* viewport = element->dict_of();
        if (viewport == nullptr) continue;
        const auto rect = viewport_rect(document, *viewport);
        if (!rect) continue;
        if (point.x < rect->x0 || point.x > rect->x1 || point.y < rect->y0 || point.y > rect->y1)
            continue;
        const cos::Object* measure = viewport->get("Measure");
        if (measure == nullptr) return fail("viewport has no measurement scale");
        return read_measure_scale(document, *measure);
    }
    return default_scale();
}

tl::expected<Point, MeasureError> display_point_to_user(const cos::Document& document,
                                                        std::size_t page_index, Point point) {
    auto geometry = display_geometry(document, page_index, point);
    if (!geometry) return tl::unexpected(geometry.error());
    const cos::Matrix& m = geometry->matrix;
    const double y = geometry->height - point.y;
    const Point user{m.a * point.x + m.c * y + m.e, m.b * point.x + m.d * y + m.f};
    if (!coordinate_in_range(user.x) || !coordinate_in_range(user.y))
        return fail(kGeometryLimitMessage);
    return user;
}

tl::expected<Point, MeasureError> user_point_to_display(const cos::Document& document,
                                                        std::size_t page_index, Point point) {
    auto geometry = display_geometry(document, page_index, point);
    if (!geometry) return tl::unexpected(geometry.error());
    const cos::Matrix& m = geometry->matrix;
    const double det = m.a * m.d - m.b * m.c;
    if (!std::isfinite(det) || std::fabs(det) < kMinTransformDeterminant)
        return fail("invalid page transform");
    const double u = point.x - m.e;
    const double v = point.y - m.f;
    const double x = (m.d * u - m.c * v) / det;
    const double y = (m.a * v - m.b * u) / det;
    return Point{x, geometry->height - y};
}

}  // namespace kv::measure
