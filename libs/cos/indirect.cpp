// Indirect-object frames ("N G obj ... endobj") and the stream bodies they may carry.

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>

#include "cos/number.h"
#include "cos/parser.h"

namespace kv::cos {

namespace {

constexpr std::string_view kEndstream = "endstream";

tl::unexpected<CosError> fail(std::uint64_t position, std::string message) {
    return tl::unexpected(CosError::syntax(position, std::move(message)));
}

std::optional<std::uint64_t> header_number(Lexer& lx) {
    lx.skip_whitespace();
    const auto token = lx.regular_token();
    return number::to_uint64({reinterpret_cast<const char*>(token.data()), token.size()});
}

// The stream's length as the dictionary states it, when it can be known without searching.
std::optional<std::int64_t> stated_length(const Dictionary& dict, const LengthResolver& resolver) {
    const Object* length = dict.get("Length");
    if (!length) return std::nullopt;
    if (auto i = length->as_integer()) return i;
    if (auto id = length->as_reference(); id && resolver) return resolver(*id);
    return std::nullopt;
}

constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

std::size_t plain_search(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to) {
    const auto* begin = bytes.data() + from;
    const auto* end = bytes.data() + to;
    const auto* hit =
        std::search(begin, end, kEndstream.begin(), kEndstream.end(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    return hit == end ? kNotFound : static_cast<std::size_t>(hit - bytes.data());
}

// The last search over a shared file buffer, per thread. A hostile file with thousands of
// stream headers and no endstream after them would otherwise cost a search to the end of
// the file for every object: the scan over its objects would turn quadratic. Knowing that
// the first "endstream" at or after `from` is at `hit` answers every later start up to
// `hit` at once, and an earlier start needs only the gap before `from` searched. The weak
// pointer keeps the buffer's identity, so a new buffer at a reused address never matches.
struct EndstreamMemo {
    std::weak_ptr<const Bytes> buffer;
    std::size_t from = 0;
    std::size_t hit = kNotFound;
};
thread_local EndstreamMemo t_memo;

bool same_buffer(const std::weak_ptr<const Bytes>& a, const std::shared_ptr<const Bytes>& b) {
    return !a.expired() && !a.owner_before(b) && !b.owner_before(a);
}

std::size_t find_endstream(std::span<const std::uint8_t> bytes,
                           const std::shared_ptr<const Bytes>& shared, std::size_t start) {
    const bool memo_usable =
        shared && shared->data() == bytes.data() && shared->size() == bytes.size();
    if (!memo_usable) return plain_search(bytes, start, bytes.size());
    EndstreamMemo& memo = t_memo;
    if (same_buffer(memo.buffer, shared)) {
        if (start >= memo.from && (memo.hit == kNotFound || start <= memo.hit)) return memo.hit;
        if (start < memo.from) {
            // Only the gap before the last start is new; an occurrence may straddle its end.
            const std::size_t gap_end = std::min(bytes.size(), memo.from + kEndstream.size() - 1);
            std::size_t hit = plain_search(bytes, start, gap_end);
            if (hit == kNotFound) hit = memo.hit;
            memo.from = start;
            memo.hit = hit;
            return hit;
        }
    }
    const std::size_t hit = plain_search(bytes, start, bytes.size());
    memo = EndstreamMemo{shared, start, hit};
    return hit;
}

// Where the body ends, found by the first "endstream" at or after `body_start`, less the
// end-of-line in front of it.
std::optional<std::size_t> search_body_end(std::span<const std::uint8_t> bytes,
                                           const std::shared_ptr<const Bytes>& shared,
                                           std::size_t body_start) {
    if (bytes.size() - body_start < kEndstream.size()) return std::nullopt;
    const std::size_t hit = find_endstream(bytes, shared, body_start);
    if (hit == kNotFound) return std::nullopt;
    std::size_t body_end = hit;
    if (body_end > body_start && bytes[body_end - 1] == '\n') --body_end;
    if (body_end > body_start && bytes[body_end - 1] == '\r') --body_end;
    return body_end;
}

tl::expected<Object, CosError> read_stream_body(Lexer& lx, Dictionary dict,
                                                const std::shared_ptr<const Bytes>& shared,
                                                const LengthResolver& resolver) {
    const auto bytes = lx.bytes();
    // One end-of-line after the keyword belongs to the keyword, not to the body.
    if (lx.peek() == '\r') {
        lx.advance();
        if (lx.peek() == '\n') lx.advance();
    } else if (lx.peek() == '\n') {
        lx.advance();
    }
    const std::size_t body_start = lx.position();

    std::optional<std::size_t> body_end;
    if (auto length = stated_length(dict, resolver); length && *length >= 0) {
        const auto len = static_cast<std::uint64_t>(*length);
        if (len <= bytes.size() - body_start) {
            // A stated length is trusted only when endstream follows where it says.
            Lexer probe(bytes, body_start + static_cast<std::size_t>(len));
            if (probe.match_keyword(kEndstream))
                body_end = body_start + static_cast<std::size_t>(len);
        }
    }
    if (!body_end) body_end = search_body_end(bytes, shared, body_start);
    if (!body_end) return fail(body_start, "stream without endstream");

    SharedBytes body;
    if (shared) {
        if (*body_end > shared->size())
            return fail(body_start, "stream data past the end of the file");
        body = SharedBytes(shared, body_start, *body_end);
    } else {
        body = SharedBytes::from(Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(body_start),
                                       bytes.begin() + static_cast<std::ptrdiff_t>(*body_end)));
    }
    // The dictionary states the real length from now on, also when /Length was wrong or
    // indirect, so a rewrite writes what is really there.
    dict.set("Length", Object::integer(static_cast<std::int64_t>(*body_end - body_start)));
    return Object::stream(Stream(std::move(dict), std::move(body)));
}

}  // namespace

tl::expected<IndirectObject, CosError> parse_indirect_object(
    std::span<const std::uint8_t> bytes, const std::shared_ptr<const Bytes>& shared,
    std::uint64_t start, const LengthResolver& resolver) {
    Lexer lx(bytes, static_cast<std::size_t>(std::min<std::uint64_t>(start, bytes.size())));
    const auto number = header_number(lx);
    const auto generation = number ? header_number(lx) : std::nullopt;
    if (!number || !generation) return fail(start, "expected object header");
    if (!lx.match_keyword("obj")) return fail(lx.position(), "expected 'obj'");

    IndirectObject result;
    result.number = static_cast<std::uint32_t>(std::min<std::uint64_t>(*number, 0xFFFFFFFFull));
    result.generation = static_cast<std::uint16_t>(std::min<std::uint64_t>(*generation, 0xFFFF));

    auto object = parse_object(lx, 0);
    if (!object) {
        // A body that cannot be read but is closed by endobj reads as Null.
        if (lx.match_keyword("endobj")) return result;
        return tl::unexpected(std::move(object.error()));
    }
    lx.skip_whitespace();
    if (object->is_dictionary() && lx.match_keyword("stream")) {
        auto stream =
            read_stream_body(lx, std::move(*object->as_dictionary_mut()), shared, resolver);
        if (!stream) return tl::unexpected(std::move(stream.error()));
        result.object = std::move(*stream);
        return result;
    }
    result.object = std::move(*object);
    return result;
}

}  // namespace kv::cos
