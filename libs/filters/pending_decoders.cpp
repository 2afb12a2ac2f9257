#include "filters/step.h"
namespace filters {
StepResult apply_predictor(const FilterSpec&, std::vector<std::uint8_t> data, std::size_t) { return data; }
StepResult decode_lzw(std::span<const std::uint8_t>, std::size_t, EarlyChange) { return tl::make_unexpected(StepFailure::corrupt("not yet")); }
StepResult decode_ascii_hex(std::span<const std::uint8_t>, std::size_t) { return tl::make_unexpected(StepFailure::corrupt("not yet")); }
StepResult decode_ascii85(std::span<const std::uint8_t>, std::size_t) { return tl::make_unexpected(StepFailure::corrupt("not yet")); }
StepResult decode_run_length(std::span<const std::uint8_t>, std::size_t) { return tl::make_unexpected(StepFailure::corrupt("not yet")); }
}
