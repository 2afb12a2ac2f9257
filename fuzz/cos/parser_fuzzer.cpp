// Feeds arbitrary bytes to the object parser and the indirect-object reader, then runs the
// object operations over whatever they produce: nothing may crash, hang or recurse without
// bound, and a parsed object must equal its own clone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "cos/object.h"
#include "cos/parser.h"

namespace {

using namespace kv;

// Small enough that a decompression bomb in the input finishes quickly.
constexpr std::uint64_t kFuzzDecodeLimit = 1 << 20;

void exercise(const cos::Object& obj, const std::shared_ptr<const cos::Bytes>& file) {
    const cos::Object copy = obj.clone();
    const bool has_nan = obj.is_real() && *obj.as_real() != *obj.as_real();
    if (!has_nan && obj.kind() != cos::Object::Kind::Array &&
        obj.kind() != cos::Object::Kind::Dictionary && !(copy == obj)) {
        std::abort();
    }
    std::vector<cos::ObjectId> refs;
    obj.collect_references(refs);
    (void)obj.retained_size(file);
    if (const auto* s = obj.as_string()) (void)cos::encode_text_string(cos::decode_text_string(*s));
    if (const auto* stream = obj.as_stream()) {
        (void)stream->filter_chain();
        (void)stream->decoded_data(kFuzzDecodeLimit);
        (void)stream->decoded_data_first_filter(kFuzzDecodeLimit);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto file = std::make_shared<const cos::Bytes>(data, data + size);
    const std::span<const std::uint8_t> bytes(*file);

    // Objects one after another, as in an object stream.
    cos::Lexer lx(bytes);
    for (int i = 0; i < 64 && !lx.at_end(); ++i) {
        const std::size_t before = lx.position();
        auto obj = cos::parse_object(lx, 0);
        if (obj) exercise(*obj, file);
        if (lx.position() == before) lx.advance();
    }

    // Indirect objects, with and without the shared buffer, with a resolver that answers.
    const cos::LengthResolver resolver = [size](cos::ObjectId id) -> std::optional<std::int64_t> {
        return static_cast<std::int64_t>(id.number % (size + 2)) - 1;
    };
    for (std::uint64_t start : {std::uint64_t{0}, std::uint64_t{size / 2}}) {
        if (auto ind = cos::parse_indirect_object(bytes, file, start, resolver))
            exercise(ind->object, file);
        if (auto ind = cos::parse_indirect_object(bytes, nullptr, start, cos::no_length))
            exercise(ind->object, file);
    }
    (void)cos::decode_text_string(bytes);
    return 0;
}
