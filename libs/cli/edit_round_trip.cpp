#include "cli/edit_round_trip.h"

#include <memory>
#include <optional>

#include "cos/document.h"
#include "cos/save_options.h"

namespace cli {
namespace {

using kv::cos::Bytes;
using kv::cos::Document;
using kv::cos::Object;

std::optional<kv::cos::ObjectId> first_root_reference(const Document& document) {
    for (const auto& [key, value] : document.trailer().entries()) {
        if (key == "Root") return value.as_reference();
    }
    return std::nullopt;
}

void mark_catalog(Document& document) {
    const auto root = first_root_reference(document);
    if (!root) return;
    Object copy = document.get_object(root->number)->clone();
    if (auto* dict = copy.as_dictionary_mut()) {
        dict->set(kRoundTripMarker, Object::boolean(true));
    } else if (auto* stream = copy.as_stream_mut()) {
        stream->dict.set(kRoundTripMarker, Object::boolean(true));
    } else {
        return;
    }
    document.set_object(root->number, root->generation, document.detach_data(std::move(copy)));
}

void read_back(const tl::expected<Bytes, kv::cos::CosError>& written) {
    if (!written) return;
    auto loaded = Document::load(std::make_shared<const Bytes>(*written), std::nullopt,
                                 kRoundTripDecodeLimit);
    if (!loaded) return;
    if (const auto root = first_root_reference(*loaded)) (void)loaded->get_object(root->number);
}

}  // namespace

void edit_round_trip(const std::vector<std::uint8_t>& bytes) {
    auto loaded =
        Document::load(std::make_shared<const Bytes>(bytes), std::nullopt, kRoundTripDecodeLimit);
    if (!loaded) return;
    Document& document = *loaded;
    const auto numbers = document.object_numbers();
    for (std::size_t i = 0; i < numbers.size() && i < kRoundTripObjectBudget; ++i) {
        auto object = document.load_object(numbers[i]);
        if (!object || !*object) continue;
        if (const auto* stream = (*object)->as_stream())
            (void)stream->decoded_data(kRoundTripDecodeLimit);
    }
    mark_catalog(document);

    kv::cos::SaveOptions with_streams;
    with_streams.object_streams = true;
    kv::cos::SaveOptions without_streams;
    without_streams.object_streams = false;
    // Each output is read back and released before the next one is made.
    read_back(document.save(with_streams));
    read_back(document.write_full(with_streams));
    read_back(document.write_full(without_streams));
}

}  // namespace cli
