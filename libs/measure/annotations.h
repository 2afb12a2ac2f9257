#pragma once
// Measurement comments: a distance, perimeter or area made into a line, polyline or
// polygon comment that carries its scale and vertices, and read back into a record.

#include <cstddef>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "annot/new_comment.h"
#include "annot/page_annotations.h"
#include "cos/document.h"
#include "measure/measure_error.h"
#include "measure/scale.h"

namespace kv::measure {

inline constexpr std::size_t kMaxLabelBytes = 512;
// Consecutive vertices closer than this are one point.
inline constexpr double kMinVertexDistance = 1e-6;
// A stored vertex array may hold at most this many numbers.
inline constexpr std::size_t kMaxStoredVertexNumbers = 4096;
// The caption room added above a measurement, and the least width it gets.
inline constexpr double kCaptionRise = 16;
inline constexpr double kMinCaptionWidth = 40;
inline constexpr double kCaptionCharWidth = 6;

struct MeasurementRequest {
    MeasurementKind kind = MeasurementKind::Distance;
    std::size_t page_index = 0;
    std::vector<Point> vertices;
    MeasureScale scale;
    std::string label;
    std::string author;
    // The look of the comment, handed to the comment builder unchanged.
    annot::AnnotStyle style;
};

struct SavedMeasurement {
    std::string name;
    std::string author;
    std::string label;
    std::vector<Point> vertices;
    MeasureScale scale;
    MeasurementValue value;
    std::size_t page_index = 0;
    std::size_t annotation_index = 0;
};

tl::expected<void, MeasureError> validate_measurement_geometry(MeasurementKind kind,
                                                               const std::vector<Point>& vertices);

// Creates the comment; gives its position in the page's /Annots.
tl::expected<std::size_t, MeasureError> build_measurement_annotation(
    cos::Document& document, const MeasurementRequest& request, const annot::EditMeta& meta);

struct OpenedAnnotation {
    cos::Dictionary dictionary;
    cos::ObjectId id;
};

tl::expected<OpenedAnnotation, MeasureError> open_measurement_annotation(
    const cos::Document& document, std::size_t page_index, std::size_t position);

// Replaces the object's dictionary (a stream keeps its data).
tl::expected<void, cos::CosError> store_object_dictionary(cos::Document& document, cos::ObjectId id,
                                                          cos::Dictionary dictionary);

tl::expected<SavedMeasurement, MeasureError> read_measurement_annotation(
    const cos::Document& document, const cos::Dictionary& annotation, MeasurementKind kind,
    std::size_t page_index, std::size_t annotation_index);

}  // namespace kv::measure
