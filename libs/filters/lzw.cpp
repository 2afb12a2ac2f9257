// LZW decoding as PDF uses it: codes read most significant bit first, widths
// from 9 to 12 bits, optional early change.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "filters/step.h"

namespace kv::filters {
namespace {

constexpr unsigned kTableSize = 4096;
constexpr unsigned kClearCode = 256;
constexpr unsigned kEndCode = 257;
constexpr unsigned kFirstFreeCode = 258;
constexpr unsigned kMinWidth = 9;

struct Entry {
    std::uint16_t prefix = 0;
    std::uint16_t length = 0;  // at most kTableSize, so 16 bits suffice
    std::uint8_t last = 0;
    std::uint8_t first = 0;
};

class BitReader {
  public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

    // False when the remaining input cannot complete a code of `width` bits.
    bool read(unsigned width, unsigned& code) {
        while (bits_ < width) {
            if (pos_ == data_.size()) return false;
            buffer_ = (buffer_ << 8) | data_[pos_++];
            bits_ += 8;
        }
        bits_ -= width;
        code = static_cast<unsigned>(buffer_ >> bits_) & ((1u << width) - 1);
        buffer_ &= (std::uint32_t{1} << bits_) - 1;
        return true;
    }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::uint32_t buffer_ = 0;
    unsigned bits_ = 0;
};

unsigned width_for(unsigned code) {
    if (code < 512) return 9;
    if (code < 1024) return 10;
    if (code < 2048) return 11;
    return 12;
}

}  // namespace

StepResult decode_lzw(std::span<const std::uint8_t> data, std::size_t limit,
                      EarlyChange early_change) {
    std::array<Entry, kTableSize> table{};
    for (unsigned i = 0; i < 256; ++i) {
        table[i] = Entry{0, 1, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i)};
    }
    const unsigned early = early_change == EarlyChange::On ? 1 : 0;
    std::vector<std::uint8_t> out;
    out.reserve(std::min(limit, data.size() > limit / 2 ? limit : data.size() * 2));

    BitReader reader(data);
    unsigned next = kFirstFreeCode;
    unsigned width = kMinWidth;
    bool have_prev = false;
    unsigned prev = 0;
    unsigned code = 0;
    while (reader.read(width, code)) {
        if (code == kClearCode) {
            next = kFirstFreeCode;
            width = kMinWidth;
            have_prev = false;
            continue;
        }
        if (code == kEndCode) break;
        if (!have_prev) {
            if (code >= 256) {
                return tl::make_unexpected(StepFailure::corrupt(
                    fmt::format("code {} before any table entry", code), std::move(out)));
            }
        } else {
            if (code > next) {
                return tl::make_unexpected(StepFailure::corrupt(
                    fmt::format("code {} not in table (next {})", code, next), std::move(out)));
            }
            if (next < kTableSize) {
                // For the code about to be defined (code == next) the new string is
                // the previous one followed by its own first byte.
                const std::uint8_t last = code == next ? table[prev].first : table[code].first;
                table[next] = Entry{static_cast<std::uint16_t>(prev),
                                    static_cast<std::uint16_t>(table[prev].length + 1), last,
                                    table[prev].first};
                ++next;
            }
        }
        const std::size_t length = table[code].length;
        if (length > limit - out.size()) return tl::make_unexpected(StepFailure::limit_exceeded());
        out.resize(out.size() + length);
        std::size_t at = out.size();
        for (unsigned c = code;;) {
            out[--at] = table[c].last;
            if (table[c].length == 1) break;
            c = table[c].prefix;
        }
        width = width_for(next + early);
        prev = code;
        have_prev = true;
    }
    return out;
}

}  // namespace kv::filters
