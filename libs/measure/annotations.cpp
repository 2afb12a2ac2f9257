#include "measure/annotations.h"

#include <algorithm>
#include <cmath>

#include "annot/regeneration.h"
#include "measure/viewports.h"

namespace kv::measure {

namespace {

tl::unexpected<MeasureError> fail(const char* text) {
    return tl::unexpected(MeasureError::message(text));
}

double cross(Point u, Point v) {
    return u.x * v.y - u.y * v.x;
}

bool edges_cross(Point a, Point b, Point c, Point d) {
    const Point r{b.x - a.x, b.y - a.y};
    const Point s{d.x - c.x, d.y - c.y};
    const Point q{c.x - a.x, c.y - a.y};
    const double den = cross(r, s);
    if (!std::isfinite(den) || std::fabs(den) < 1e-12) return false;
    const double t = cross(q, s) / den;
    const double u = cross(q, r) / den;
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

bool distinct_neighbours(const std::vector<Point>& vertices, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (std::hypot(vertices[i + 1].x - vertices[i].x, vertices[i + 1].y - vertices[i].y) <
            kMinVertexDistance)
            return false;
    }
    return true;
}

std::string_view intent_name(MeasurementKind kind) {
    switch (kind) {
        case MeasurementKind::Distance:
            return "LineDimension";
        case MeasurementKind::Perimeter:
            return "PolyLineDimension";
        case MeasurementKind::Area:
            return "PolygonDimension";
    }
    return "LineDimension";
}

annot::NewAnnotationKind comment_kind(const MeasurementRequest& request) {
    switch (request.kind) {
        case MeasurementKind::Distance:
            return annot::kinds::Line{annot::LineEnding::None, annot::LineEnding::OpenArrow,
                                      request.vertices.front(), request.vertices.back()};
        case MeasurementKind::Perimeter:
            return annot::kinds::PolyLine{annot::LineEnding::None, annot::LineEnding::None,
                                          request.vertices};
        case MeasurementKind::Area:
            return annot::kinds::Polygon{false, request.vertices};
    }
    return annot::kinds::Polygon{false, request.vertices};
}

cos::Object text_object(std::string_view text) {
    return cos::Object::string(cos::encode_text_string(text));
}

// Widens a direct four-number /Rect about its centre to fit the caption and raises its top.
void make_caption_room(cos::Dictionary& dict, std::size_t caption_bytes) {
    const cos::Object* rect = dict.get("Rect");
    if (rect == nullptr) return;
    const cos::Array* array = rect->as_array();
    if (array == nullptr || array->size() != 4) return;
    double r[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!(*array)[i].is_number()) return;
        r[i] = *(*array)[i].as_number();
    }
    const double width =
        std::max(kCaptionCharWidth * static_cast<double>(caption_bytes), kMinCaptionWidth);
    const double centre = (r[0] + r[2]) / 2;
    dict.set("Rect", cos::Object::array({cos::Object::real(std::min(r[0], centre - width / 2)),
                                         cos::Object::real(r[1]),
                                         cos::Object::real(std::max(r[2], centre + width / 2)),
                                         cos::Object::real(r[3] + kCaptionRise)}));
}

}  // namespace

tl::expected<void, MeasureError> validate_measurement_geometry(MeasurementKind kind,
                                                               const std::vector<Point>& vertices) {
    const std::size_t n = vertices.size();
    if (n > kMaxMeasureVertices) return fail(kGeometryLimitMessage);
    for (const Point& p : vertices) {
        if (!coordinate_in_range(p.x) || !coordinate_in_range(p.y))
            return fail(kGeometryLimitMessage);
    }
    if (kind == MeasurementKind::Distance || kind == MeasurementKind::Perimeter) {
        if (kind == MeasurementKind::Distance && n != 2)
            return fail("distance needs exactly two points");
        if (kind == MeasurementKind::Perimeter && n < 2)
            return fail("perimeter needs at least two points");
        if (!distinct_neighbours(vertices, n))
            return fail("adjacent measurement vertices must be distinct");
        return {};
    }
    if (n < 3) return fail("area needs at least three points");
    std::size_t m = n;
    if (n >= 4 && std::hypot(vertices.back().x - vertices.front().x,
                             vertices.back().y - vertices.front().y) <= kMinVertexDistance)
        m = n - 1;
    if (!distinct_neighbours(vertices, m))
        return fail("adjacent measurement vertices must be distinct");
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = i + 2; j < m; ++j) {
            if (i == 0 && j == m - 1) continue;
            if (edges_cross(vertices[i], vertices[i + 1], vertices[j], vertices[(j + 1) % m]))
                return fail("area boundary must not intersect itself");
        }
    }
    return {};
}

tl::expected<std::size_t, MeasureError> build_measurement_annotation(
    cos::Document& document, const MeasurementRequest& request, const annot::EditMeta& meta) {
    if (auto valid = validate_measurement_geometry(request.kind, request.vertices); !valid)
        return tl::unexpected(valid.error());
    auto value = compute_measurement(request.kind, request.vertices, request.scale);
    if (!value) return tl::unexpected(value.error());
    if (!(value->value > 0)) return fail("measurement must have a positive length or area");
    if (request.label.size() > kMaxLabelBytes || request.author.size() > kMaxLabelBytes)
        return fail("measurement label and author must be at most 512 bytes");
    auto measure = write_measure_dictionary(request.scale);
    if (!measure) return tl::unexpected(measure.error());

    annot::NewAnnotation comment;
    comment.style = request.style;
    comment.contents = value->label;
    comment.author = request.author;
    comment.page = request.page_index;
    comment.kind = comment_kind(request);
    auto created = annot::create_annotation(document, comment, meta);
    if (!created) return tl::unexpected(MeasureError(created.error()));
    const std::size_t position = static_cast<std::size_t>(*created);

    auto opened = open_measurement_annotation(document, request.page_index, position);
    if (!opened) return tl::unexpected(opened.error());
    cos::Dictionary& dict = opened->dictionary;
    dict.set("IT", cos::Object::name(intent_name(request.kind)));
    dict.set("Measure", cos::Object::dictionary(std::move(*measure)));
    dict.set("Subj", text_object(measurement_kind_text(request.kind)));
    dict.set("OVMeasureLabel", text_object(request.label));
    dict.set("OVMeasureValue", text_object(value->label));
    if (request.kind == MeasurementKind::Distance) {
        dict.set("LE", cos::Object::array(
                           {cos::Object::name("OpenArrow"), cos::Object::name("OpenArrow")}));
        dict.set("Cap", cos::Object::boolean(true));
        dict.set("CP", cos::Object::name("Top"));
    }
    make_caption_room(dict, value->label.size());
    if (auto stored = store_object_dictionary(document, opened->id, std::move(dict)); !stored)
        return tl::unexpected(cos_error_message(stored.error()));
    if (auto drawn = annot::regenerate_normal_appearance(document, opened->id); !drawn)
        return tl::unexpected(MeasureError(drawn.error()));
    return position;
}

tl::expected<OpenedAnnotation, MeasureError> open_measurement_annotation(
    const cos::Document& document, std::size_t page_index, std::size_t position) {
    auto page = measurement_page(document, page_index);
    if (!page) return tl::unexpected(page.error());
    const cos::Object* annots = page->dictionary.get("Annots");
    if (annots == nullptr) return fail("page has no annotations");
    const cos::SharedObject resolved = document.resolve(*annots);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr || position >= array->size())
        return fail("measurement annotation does not exist");
    const auto id = (*array)[position].as_reference();
    if (!id) return fail("inline measurement annotations cannot be edited yet");
    const cos::SharedObject object = document.get_object(id->number);
    const cos::Dictionary* dict = object->dict_of();
    if (dict == nullptr) return fail("invalid annotation dictionary");
    return OpenedAnnotation{*dict, *id};
}

tl::expected<void, cos::CosError> store_object_dictionary(cos::Document& document, cos::ObjectId id,
                                                          cos::Dictionary dictionary) {
    auto loaded = document.load_object(id.number);
    if (!loaded) return tl::unexpected(loaded.error());
    cos::Object object = **loaded;
    if (cos::Stream* stream = object.as_stream_mut()) {
        stream->dict = std::move(dictionary);
    } else {
        object = cos::Object::dictionary(std::move(dictionary));
    }
    document.set_object(id.number, id.generation, std::move(object));
    return {};
}

tl::expected<SavedMeasurement, MeasureError> read_measurement_annotation(
    const cos::Document& document, const cos::Dictionary& annotation, MeasurementKind kind,
    std::size_t page_index, std::size_t annotation_index) {
    const cos::Object* measure = annotation.get("Measure");
    if (measure == nullptr) return fail("measurement has no scale");
    auto scale = read_measure_scale(document, *measure);
    if (!scale) return tl::unexpected(scale.error());
    const cos::Object* stored =
        annotation.get(kind == MeasurementKind::Distance ? "L" : "Vertices");
    if (stored == nullptr) return fail("measurement has no vertices");
    const cos::SharedObject resolved = document.resolve(*stored);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr) return fail("invalid measurement vertices");
    if (array->size() % 2 != 0 || array->size() > kMaxStoredVertexNumbers)
        return fail("invalid measurement vertex count");
    std::vector<Point> vertices;
    vertices.reserve(array->size() / 2);
    for (std::size_t i = 0; i < array->size(); i += 2) {
        const auto x = document.resolve((*array)[i])->as_number();
        if (!x) return fail("invalid vertex");
        const auto y = document.resolve((*array)[i + 1])->as_number();
        if (!y) return fail("invalid vertex");
        vertices.push_back(Point{*x, *y});
    }
    if (auto valid = validate_measurement_geometry(kind, vertices); !valid)
        return tl::unexpected(valid.error());
    auto value = compute_measurement(kind, vertices, *scale);
    if (!value) return tl::unexpected(value.error());

    SavedMeasurement saved;
    saved.name = read_text_entry(annotation, "NM");
    saved.author = read_text_entry(annotation, "T");
    saved.label = read_text_entry(annotation, "OVMeasureLabel");
    saved.vertices = std::move(vertices);
    saved.scale = std::move(*scale);
    saved.value = std::move(*value);
    saved.page_index = page_index;
    saved.annotation_index = annotation_index;
    return saved;
}

}  // namespace kv::measure
