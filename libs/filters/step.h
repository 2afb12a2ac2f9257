// One step of a filter chain: a single decoder or the predictor after it.
// The chain in filters.h runs these; they are public so that callers with
// their own framing (and the tests) can run one step alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "filters/filters.h"

namespace kv::filters {

// A step that did not finish. A corrupt step keeps the output it produced
// before the fault, which tolerant decoding hands on; a step over the limit
// keeps nothing.
struct StepFailure {
    enum class Kind { Corrupt, LimitExceeded };
    Kind kind = Kind::Corrupt;
    std::string message;                // Corrupt only
    std::vector<std::uint8_t> partial;  // Corrupt only

    static StepFailure corrupt(std::string message, std::vector<std::uint8_t> partial = {}) {
        return {Kind::Corrupt, std::move(message), std::move(partial)};
    }
    static StepFailure limit_exceeded() { return {Kind::LimitExceeded, {}, {}}; }
};

using StepResult = tl::expected<std::vector<std::uint8_t>, StepFailure>;

// Raw Deflate (no zlib wrapper) under `limit`.
StepResult decode_flate(std::span<const std::uint8_t> data, std::size_t limit);

// The Flate step: a zlib header is detected and skipped (with a raw retry when
// that goes wrong at once); the Adler-32 trailer is not checked.
StepResult decode_flate_step(std::span<const std::uint8_t> data, std::size_t limit);

// Undoes the TIFF (2) or PNG (10 to 15) predictor of `spec`; predictor 1 returns
// the data unchanged. Output never grows beyond `limit`; the chain names the
// filter (FlateDecode or LZWDecode) in any message.
StepResult apply_predictor(const FilterSpec& spec, std::vector<std::uint8_t> data,
                           std::size_t limit);

enum class EarlyChange { Off, On };

StepResult decode_lzw(std::span<const std::uint8_t> data, std::size_t limit,
                      EarlyChange early_change);
StepResult decode_ascii_hex(std::span<const std::uint8_t> data, std::size_t limit);
StepResult decode_ascii85(std::span<const std::uint8_t> data, std::size_t limit);
StepResult decode_run_length(std::span<const std::uint8_t> data, std::size_t limit);

}  // namespace kv::filters
