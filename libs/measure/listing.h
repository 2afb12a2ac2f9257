#pragma once
// Every measurement comment of a document, read back with its recomputed value, and the
// table of them as CSV text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.h"
#include "measure/annotations.h"

namespace kv::measure {

// A listing examines at most this many /Annots entries in all.
inline constexpr std::size_t kMaxListedAnnotationEntries = 100'000;

struct UnsupportedMeasurement {
    std::string reason;
    std::size_t page_index = 0;
    std::size_t annotation_index = 0;
};

struct MeasurementList {
    std::vector<SavedMeasurement> measurements;
    std::vector<UnsupportedMeasurement> unsupported;
    bool truncated = false;
};

MeasurementList list_measurements(const cos::Document& document);

// Header "Page,Index,Type,Value,Unit,Label,Author,Scale", lines ended by CR LF.
std::string measurements_csv(const std::vector<SavedMeasurement>& measurements);

// One quoted field; a text a spreadsheet would take as a formula gets a leading apostrophe.
std::string csv_field(std::string_view text);

}  // namespace kv::measure
