#pragma once
// The one error of the measuring operations: a comment operation's error passed on, or a
// message of their own.

#include <string>
#include <utility>
#include <variant>

#include "annot/annot_error.h"
#include "cos/error.h"

namespace kv::measure {

class MeasureError {
  public:
    explicit MeasureError(annot::AnnotError error) : value_(std::move(error)) {}
    static MeasureError message(std::string text) { return MeasureError(std::move(text)); }

    const annot::AnnotError* annot_error() const { return std::get_if<annot::AnnotError>(&value_); }
    // The comment operation's text, or the message.
    std::string message() const;

    friend bool operator==(const MeasureError&, const MeasureError&) = default;

  private:
    explicit MeasureError(std::string text) : value_(std::move(text)) {}
    std::variant<annot::AnnotError, std::string> value_;
};

// An object-layer failure as a message holding its display text.
MeasureError cos_error_message(const cos::CosError& error);

// The one message for coordinates and vertex counts out of range.
inline constexpr const char* kGeometryLimitMessage =
    "measurement geometry must be finite, within 1e9 user units, and have at most 2048 vertices";
// Largest magnitude of a measured coordinate, and most vertices of one measurement.
inline constexpr double kMaxMeasureCoordinate = 1e9;
inline constexpr std::size_t kMaxMeasureVertices = 2048;

}  // namespace kv::measure
