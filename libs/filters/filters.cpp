// The decode chain: refusal pass, then each filter in order under one limit.
#include "filters/filters.h"

#include <optional>
#include <utility>

#include "filters/step.h"

namespace kv::filters {
namespace {

bool early_change_on(const FilterSpec& spec) {
    return spec.early_change != 0;
}

// Runs a byte decoder and, for Flate and LZW, the predictor after it. When the
// decoder fails as corrupt, the predictor still runs over its partial output so
// that tolerant decoding sees predicted rows; the decoder's message stands.
StepResult run_step(const FilterSpec& spec, std::span<const std::uint8_t> data, std::size_t limit) {
    StepResult decoded;
    switch (spec.kind.id()) {
        case FilterKind::Flate:
            decoded = decode_flate_step(data, limit);
            break;
        case FilterKind::LZW:
            decoded =
                decode_lzw(data, limit, early_change_on(spec) ? EarlyChange::On : EarlyChange::Off);
            break;
        case FilterKind::ASCIIHex:
            return decode_ascii_hex(data, limit);
        case FilterKind::ASCII85:
            return decode_ascii85(data, limit);
        case FilterKind::RunLength:
            return decode_run_length(data, limit);
        default:
            // The refusal pass has already turned these away.
            return tl::make_unexpected(StepFailure::corrupt("unsupported filter"));
    }
    if (decoded) return apply_predictor(spec, std::move(*decoded), limit);
    StepFailure failure = std::move(decoded.error());
    if (failure.kind == StepFailure::Kind::LimitExceeded) return tl::make_unexpected(failure);
    auto predicted = apply_predictor(spec, std::move(failure.partial), limit);
    if (predicted) {
        failure.partial = std::move(*predicted);
    } else if (predicted.error().kind == StepFailure::Kind::LimitExceeded) {
        return tl::make_unexpected(std::move(predicted.error()));
    } else {
        failure.partial = std::move(predicted.error().partial);
    }
    return tl::make_unexpected(std::move(failure));
}

}  // namespace

tl::expected<std::vector<std::uint8_t>, FilterError> decode(std::span<const FilterSpec> chain,
                                                            std::span<const std::uint8_t> data,
                                                            std::size_t limit, DecodeMode mode) {
    for (const auto& spec : chain) {
        if (!spec.kind.is_decodable()) {
            return tl::make_unexpected(
                FilterError{FilterError::Unsupported{std::string(spec.kind.name())}});
        }
    }
    // The first filter reads the input in place; later ones read the previous
    // output, which is released as soon as the next one exists.
    std::optional<std::vector<std::uint8_t>> current;
    for (const auto& spec : chain) {
        std::span<const std::uint8_t> input =
            current ? std::span<const std::uint8_t>(*current) : data;
        StepResult step = run_step(spec, input, limit);
        if (step) {
            current = std::move(*step);
            continue;
        }
        StepFailure& failure = step.error();
        if (failure.kind == StepFailure::Kind::LimitExceeded) {
            return tl::make_unexpected(FilterError{FilterError::LimitExceeded{limit}});
        }
        if (mode == DecodeMode::Strict) {
            return tl::make_unexpected(FilterError{
                FilterError::Corrupt{std::string(spec.kind.name()), std::move(failure.message)}});
        }
        current = std::move(failure.partial);
    }
    if (!current) return std::vector<std::uint8_t>(data.begin(), data.end());
    return std::move(*current);
}

}  // namespace kv::filters
