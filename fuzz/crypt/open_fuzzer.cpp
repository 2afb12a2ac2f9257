// Opens dictionaries whose values come from arbitrary bytes: every outcome must
// be a handler or an error, within bounded time.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crypt/records.h"

namespace {

using namespace kv;

// Takes a length-prefixed slice off the front of the input.
crypt::Bytes take(std::span<const std::uint8_t>& in) {
    if (in.empty()) return {};
    const std::size_t n = std::min<std::size_t>(in[0], in.size() - 1);
    crypt::Bytes out(in.begin() + 1, in.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    in = in.subspan(1 + n);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::span<const std::uint8_t> in(data, size);
    crypt::EncryptionDictionary d;
    d.r = 2 + in[0] % 6;  // 2..7
    d.v = in[1] % 6;
    d.length = static_cast<std::int8_t>(in[2]) * 4;
    d.encrypt_metadata = (in[3] & 1) != 0;
    in = in.subspan(4);
    d.o = take(in);
    d.u = take(in);
    d.oe = take(in);
    d.ue = take(in);
    const crypt::Bytes id = take(in);
    const crypt::Bytes password = take(in);
    const std::string_view pw(reinterpret_cast<const char*>(password.data()), password.size());
    if (auto h = crypt::SecurityHandler::open(d, id, pw)) {
        (void)h->unlock_owner(id, pw);
    }
    return 0;
}
