#include "measure/measure_error.h"

namespace kv::measure {

std::string MeasureError::message() const {
    if (const auto* error = annot_error()) return error->message();
    return std::get<std::string>(value_);
}

MeasureError cos_error_message(const cos::CosError& error) {
    return MeasureError::message(error.message());
}

}  // namespace kv::measure
