// Flate decoding through zlib's raw inflater, with the limit enforced while
// inflating, and the zlib-format encoder for streams the system writes.
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "filters/step.h"

namespace kv::filters {
namespace {

// Raw Deflate: negative window bits tell zlib there is no wrapper.
constexpr int kRawWindowBits = -15;
constexpr int kEncodeLevel = 6;
// Smallest growth step of the output buffer, so tiny inputs don't regrow often.
constexpr std::size_t kMinGrowth = 4096;
// zlib counts in 32-bit unsigned; larger spans are fed in pieces.
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();

std::size_t saturating_add(std::size_t a, std::size_t b) {
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max()
                                                           : a + b;
}

std::size_t saturating_mul2(std::size_t a) {
    return a > std::numeric_limits<std::size_t>::max() / 2 ? std::numeric_limits<std::size_t>::max()
                                                           : a * 2;
}

class Inflater {
  public:
    Inflater() { ok_ = inflateInit2(&stream_, kRawWindowBits) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    z_stream& stream() { return stream_; }

  private:
    z_stream stream_{};
    bool ok_ = false;
};

bool has_zlib_header(std::span<const std::uint8_t> data) {
    if (data.size() < 2) return false;
    const unsigned cmf = data[0];
    const unsigned flg = data[1];
    // Method 8 (Deflate) and a window field of at most 7.
    if ((cmf & 0x0F) != 8 || (cmf & 0x80) != 0) return false;
    return ((cmf << 8) | flg) % 31 == 0;
}

}  // namespace

StepResult decode_flate(std::span<const std::uint8_t> data, std::size_t limit) {
    const std::size_t cap = limit == kNoLimit ? kNoLimit : limit + 1;
    Inflater inflater;
    if (!inflater.ok())
        return tl::make_unexpected(StepFailure::corrupt("deflate decompression error"));
    z_stream& zs = inflater.stream();

    std::vector<std::uint8_t> out;
    std::size_t written = 0;
    std::size_t in_pos = 0;
    for (;;) {
        if (written == out.size()) {
            if (out.size() >= cap) return tl::make_unexpected(StepFailure::limit_exceeded());
            const std::size_t growth =
                std::max({out.size(), saturating_mul2(data.size()), kMinGrowth});
            out.resize(std::min(saturating_add(out.size(), growth), cap));
        }
        const std::size_t in_avail = std::min(data.size() - in_pos, kMaxChunk);
        const std::size_t out_avail = std::min(out.size() - written, kMaxChunk);
        // zlib never writes through next_in; the cast only satisfies its signature.
        zs.next_in = const_cast<Bytef*>(data.data() + in_pos);
        zs.avail_in = static_cast<uInt>(in_avail);
        zs.next_out = out.data() + written;
        zs.avail_out = static_cast<uInt>(out_avail);

        const int ret = inflate(&zs, Z_NO_FLUSH);
        const std::size_t consumed = in_avail - zs.avail_in;
        const std::size_t produced = out_avail - zs.avail_out;
        in_pos += consumed;
        written += produced;

        if (written > limit) return tl::make_unexpected(StepFailure::limit_exceeded());
        if (ret == Z_STREAM_END) {
            out.resize(written);
            return out;
        }
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            out.resize(written);
            return tl::make_unexpected(
                StepFailure::corrupt("deflate decompression error", std::move(out)));
        }
        const bool input_remains = in_pos < data.size();
        const bool full = written == out.size();
        const bool again =
            consumed > 0 ? (input_remains || full) : (full || (input_remains && produced > 0));
        if (!again) {
            out.resize(written);
            return tl::make_unexpected(
                StepFailure::corrupt("unexpected end of deflate data", std::move(out)));
        }
    }
}

StepResult decode_flate_step(std::span<const std::uint8_t> data, std::size_t limit) {
    if (!has_zlib_header(data)) return decode_flate(data, limit);
    // A preset dictionary cannot be supplied from a PDF stream.
    if ((data[1] & 0x20) != 0) {
        return tl::make_unexpected(
            StepFailure::corrupt("zlib preset dictionary is not allowed in PDF"));
    }
    StepResult first = decode_flate(data.subspan(2), limit);
    if (first || first.error().kind != StepFailure::Kind::Corrupt ||
        !first.error().partial.empty()) {
        return first;
    }
    // Raw Deflate whose first two bytes happen to look like a zlib header.
    StepResult second = decode_flate(data, limit);
    if (second) return second;
    return first;
}

std::vector<std::uint8_t> encode_flate(std::span<const std::uint8_t> data) {
    z_stream zs{};
    if (deflateInit(&zs, kEncodeLevel) != Z_OK) {
        std::fputs("in-memory write\n", stderr);
        std::abort();
    }
    std::vector<std::uint8_t> out(saturating_add(data.size() / 2, 64));
    std::size_t written = 0;
    std::size_t in_pos = 0;
    for (;;) {
        if (written == out.size())
            out.resize(saturating_add(out.size(), std::max(out.size() / 2, kMinGrowth)));
        const std::size_t in_avail = std::min(data.size() - in_pos, kMaxChunk);
        const std::size_t out_avail = std::min(out.size() - written, kMaxChunk);
        zs.next_in = const_cast<Bytef*>(data.data() + in_pos);
        zs.avail_in = static_cast<uInt>(in_avail);
        zs.next_out = out.data() + written;
        zs.avail_out = static_cast<uInt>(out_avail);
        const bool last = in_pos + in_avail == data.size();
        const int ret = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        in_pos += in_avail - zs.avail_in;
        written += out_avail - zs.avail_out;
        if (ret == Z_STREAM_END) break;
        if (ret != Z_OK && ret != Z_BUF_ERROR) {
            deflateEnd(&zs);
            std::fputs("in-memory write\n", stderr);
            std::abort();
        }
    }
    deflateEnd(&zs);
    out.resize(written);
    return out;
}

}  // namespace kv::filters
