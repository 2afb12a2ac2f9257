// TIFF and PNG predictors, undone after Flate or LZW.
//
// Every size here comes from /DecodeParms, which the file controls. Products
// are checked for overflow, and nothing is allocated from the row length: the
// PNG rows are decoded straight into the output, whose reservation is bounded
// by both the input size and the limit, so a tiny stream with a huge /Columns
// cannot claim memory.
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "filters/step.h"

namespace kv::filters {
namespace {

constexpr std::int64_t kNoPrediction = 1;
constexpr std::int64_t kTiffPredictor = 2;
constexpr std::int64_t kFirstPngPredictor = 10;
constexpr std::int64_t kLastPngPredictor = 15;
constexpr std::int64_t kMaxColors = 255;
constexpr unsigned kMaxPngFilterType = 4;

struct Geometry {
    unsigned bits_per_component = 8;
    std::size_t colors = 1;
    std::size_t bytes_per_pixel = 1;
    std::uint64_t row_length = 0;  // bytes
    std::uint64_t samples_per_row = 0;
};

tl::expected<Geometry, StepFailure> geometry(const FilterSpec& spec) {
    const std::int64_t bpc = spec.bits_per_component;
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) {
        return tl::make_unexpected(
            StepFailure::corrupt(fmt::format("invalid BitsPerComponent {}", bpc)));
    }
    if (spec.colors < 1 || spec.colors > kMaxColors) {
        return tl::make_unexpected(
            StepFailure::corrupt(fmt::format("invalid Colors {}", spec.colors)));
    }
    if (spec.columns < 1) {
        return tl::make_unexpected(
            StepFailure::corrupt(fmt::format("invalid Columns {}", spec.columns)));
    }
    std::int64_t samples = 0;
    std::int64_t bits = 0;
    if (__builtin_mul_overflow(spec.columns, spec.colors, &samples) ||
        __builtin_mul_overflow(samples, bpc, &bits)) {
        return tl::make_unexpected(
            StepFailure::corrupt(fmt::format("Columns {} too large", spec.columns)));
    }
    Geometry g;
    g.bits_per_component = static_cast<unsigned>(bpc);
    g.colors = static_cast<std::size_t>(spec.colors);
    g.bytes_per_pixel =
        std::max<std::size_t>(1, (static_cast<std::size_t>(bpc) * g.colors + 7) / 8);
    g.row_length = (static_cast<std::uint64_t>(bits) + 7) / 8;
    g.samples_per_row = static_cast<std::uint64_t>(samples);
    return g;
}

unsigned read_sample(const std::uint8_t* row, std::uint64_t index, unsigned bpc) {
    switch (bpc) {
        case 8:
            return row[index];
        case 16:
            return (static_cast<unsigned>(row[2 * index]) << 8) | row[2 * index + 1];
        default: {
            const std::uint64_t bit = index * bpc;
            const unsigned shift = 8 - bpc - static_cast<unsigned>(bit % 8);
            return (row[bit / 8] >> shift) & ((1u << bpc) - 1);
        }
    }
}

void write_sample(std::uint8_t* row, std::uint64_t index, unsigned bpc, unsigned value) {
    switch (bpc) {
        case 8:
            row[index] = static_cast<std::uint8_t>(value);
            return;
        case 16:
            row[2 * index] = static_cast<std::uint8_t>(value >> 8);
            row[2 * index + 1] = static_cast<std::uint8_t>(value);
            return;
        default: {
            const std::uint64_t bit = index * bpc;
            const unsigned shift = 8 - bpc - static_cast<unsigned>(bit % 8);
            const unsigned mask = ((1u << bpc) - 1) << shift;
            std::uint8_t& byte = row[bit / 8];
            byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
        }
    }
}

// Each sample becomes itself plus the sample `colors` places to its left,
// modulo 2^bpc. The last row may be short and is undone as far as it goes.
std::vector<std::uint8_t> undo_tiff(const Geometry& g, std::vector<std::uint8_t> data) {
    const unsigned bpc = g.bits_per_component;
    const std::uint64_t modulus_mask = bpc == 16 ? 0xFFFFu : (1u << bpc) - 1;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(g.row_length, data.size() - pos));
        std::uint8_t* row = data.data() + pos;
        const std::uint64_t samples = std::min<std::uint64_t>(
            static_cast<std::uint64_t>(length) * 8 / bpc, g.samples_per_row);
        for (std::uint64_t s = g.colors; s < samples; ++s) {
            const unsigned sum = read_sample(row, s, bpc) + read_sample(row, s - g.colors, bpc);
            write_sample(row, s, bpc, static_cast<unsigned>(sum & modulus_mask));
        }
        pos += length;
    }
    return data;
}

std::uint8_t paeth(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    const int p = int{a} + int{b} - int{c};
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    if (pb <= pc) return b;
    return c;
}

// Undoes one PNG row filter. `prev` is the row above; the first row has an
// all-zero row above it, for which Up is None, Average halves the left byte
// and Paeth picks the left byte. The filter type is chosen once per row.
void unfilter_row(unsigned type, const std::uint8_t* in, std::uint8_t* cur,
                  const std::uint8_t* prev, std::size_t length, std::size_t bpp) {
    const std::size_t lead = std::min(bpp, length);  // bytes with no left neighbour
    if (prev == nullptr) {
        if (type == 2) type = 0;
        if (type == 4) type = 1;
    }
    switch (type) {
        case 1:  // Sub
            std::copy(in, in + lead, cur);
            for (std::size_t j = lead; j < length; ++j)
                cur[j] = static_cast<std::uint8_t>(in[j] + cur[j - bpp]);
            return;
        case 2:  // Up
            for (std::size_t j = 0; j < length; ++j)
                cur[j] = static_cast<std::uint8_t>(in[j] + prev[j]);
            return;
        case 3:  // Average, summed in unsigned so the halving sees the carry
            if (prev == nullptr) {
                std::copy(in, in + lead, cur);
                for (std::size_t j = lead; j < length; ++j)
                    cur[j] = static_cast<std::uint8_t>(in[j] + cur[j - bpp] / 2);
                return;
            }
            for (std::size_t j = 0; j < lead; ++j)
                cur[j] = static_cast<std::uint8_t>(in[j] + prev[j] / 2);
            for (std::size_t j = lead; j < length; ++j) {
                cur[j] = static_cast<std::uint8_t>(in[j] + (unsigned{cur[j - bpp]} + prev[j]) / 2);
            }
            return;
        case 4:  // Paeth
            for (std::size_t j = 0; j < lead; ++j)
                cur[j] = static_cast<std::uint8_t>(in[j] + prev[j]);
            for (std::size_t j = lead; j < length; ++j) {
                cur[j] =
                    static_cast<std::uint8_t>(in[j] + paeth(cur[j - bpp], prev[j], prev[j - bpp]));
            }
            return;
        default:  // None
            std::copy(in, in + length, cur);
            return;
    }
}

// Rows are a filter-type byte followed by up to a row length of bytes. The
// previous row is read back from the output itself, so no row buffer exists.
StepResult undo_png(const Geometry& g, std::span<const std::uint8_t> data, std::size_t limit) {
    std::vector<std::uint8_t> out;
    out.reserve(std::min(data.size(), limit));
    const std::size_t bpp = g.bytes_per_pixel;
    std::size_t pos = 0;
    std::size_t prev_start = 0;
    bool have_prev = false;
    while (pos < data.size()) {
        const unsigned type = data[pos++];
        if (type > kMaxPngFilterType) {
            return tl::make_unexpected(StepFailure::corrupt(
                fmt::format("invalid PNG filter type {}", type), std::move(out)));
        }
        const std::size_t length =
            static_cast<std::size_t>(std::min<std::uint64_t>(g.row_length, data.size() - pos));
        if (length > limit - out.size()) return tl::make_unexpected(StepFailure::limit_exceeded());
        const std::size_t start = out.size();
        out.resize(start + length);
        const std::uint8_t* in = data.data() + pos;
        std::uint8_t* cur = out.data() + start;
        const std::uint8_t* prev = have_prev ? out.data() + prev_start : nullptr;
        unfilter_row(type, in, cur, prev, length, bpp);
        pos += length;
        prev_start = start;
        have_prev = true;
    }
    return out;
}

}  // namespace

StepResult apply_predictor(const FilterSpec& spec, std::vector<std::uint8_t> data,
                           std::size_t limit) {
    if (spec.predictor == kNoPrediction) return data;
    const bool tiff = spec.predictor == kTiffPredictor;
    const bool png = spec.predictor >= kFirstPngPredictor && spec.predictor <= kLastPngPredictor;
    if (!tiff && !png) {
        return tl::make_unexpected(
            StepFailure::corrupt(fmt::format("invalid Predictor {}", spec.predictor)));
    }
    auto g = geometry(spec);
    if (!g) return tl::make_unexpected(std::move(g.error()));
    if (tiff) {
        if (data.size() > limit) return tl::make_unexpected(StepFailure::limit_exceeded());
        return undo_tiff(*g, std::move(data));
    }
    return undo_png(*g, data, limit);
}

}  // namespace kv::filters
