// Loads arbitrary bytes as a document and reads every object it lists, the
// way a viewer would: nothing may crash, hang or recurse without bound, and a
// load either succeeds or fails with an error value.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "cos/document.h"

namespace {

using namespace kv;

// Small enough that a decompression bomb in the input finishes quickly.
constexpr std::uint64_t kFuzzDecodeLimit = 1 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto bytes = std::make_shared<const cos::Bytes>(data, data + size);
    // Odd-sized inputs also try a password, to reach the wrong-password paths.
    std::optional<cos::Bytes> password;
    if (size % 2 == 1) password = cos::Bytes{'u', 's', 'e', 'r'};
    auto doc = cos::Document::load(bytes, password, kFuzzDecodeLimit);
    if (!doc) {
        (void)doc.error().message();
        return 0;
    }
    (void)doc->revision_ends();
    for (std::uint32_t number : doc->object_numbers()) {
        const cos::SharedObject object = doc->get_object(number);
        if (const auto* stream = object->as_stream()) (void)stream->decoded_data(kFuzzDecodeLimit);
    }
    // Numbers the index does not list go through the scan.
    for (std::uint32_t number = 0; number < 8; ++number) (void)doc->get_object(number);
    cos::ObjectWalk walk = doc->object_walk();
    while (walk.next()) {
    }
    return 0;
}
