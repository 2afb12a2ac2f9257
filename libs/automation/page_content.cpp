#include "automation/page_content.h"

#include "automation/object_lookup.h"

namespace automation {

using kv::cos::Object;
using kv::cos::SharedObject;

tl::expected<PageContent, std::string> read_page_content(const kv::cos::Document& document,
                                                         const kv::cos::Dictionary& page) {
    std::vector<Object> items;
    SharedObject holder;
    if (const Object* contents = lookup(document, page, "Contents", holder)) {
        if (const auto* array = contents->as_array()) {
            items = *array;
        } else {
            items.push_back(contents->clone());
        }
    }
    kv::cos::Bytes joined;
    PageContent page_content;
    for (const Object& item : items) {
        SharedObject loaded;
        const Object* resolved = &item;
        if (const auto id = item.as_reference()) {
            auto object = document.load_object(id->number);
            if (!object || !*object) continue;
            loaded = *object;
            resolved = loaded.get();
        }
        const auto* stream = resolved->as_stream();
        if (stream == nullptr) continue;
        auto data = stream->decoded_data_default();
        if (!data) return tl::unexpected(data.error().message());
        // One stream listed many times must not multiply past what a single
        // stream may decode to.
        if (joined.size() + data->size() + 1 > kMaxPageContentBytes)
            return tl::unexpected(std::string("page content exceeds 1 GiB"));
        joined.insert(joined.end(), data->begin(), data->end());
        joined.push_back('\n');
        page_content.stream_ends.push_back(joined.size());
    }
    page_content.content = kv::content::parse_content(joined);
    return page_content;
}

std::uint64_t stream_index_at(const std::vector<std::size_t>& stream_ends, std::size_t offset) {
    for (std::size_t i = 0; i < stream_ends.size(); ++i) {
        if (stream_ends[i] > offset) return i;
    }
    return stream_ends.empty() ? 0 : stream_ends.size() - 1;
}

kv::cos::Dictionary page_resources(const kv::cos::Document& document,
                                   const kv::cos::Dictionary& page) {
    SharedObject holder;
    if (const auto* dict = lookup_dict(document, page, "Resources", holder)) return *dict;
    return {};
}

}  // namespace automation
