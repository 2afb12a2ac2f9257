#include "edit/shaped_font_names.h"

#include <string_view>

#include "edit/page_content.h"

namespace kv::edit {

std::vector<std::string> arabic_font_names_in_stream(const cos::Document& document,
                                                     std::uint32_t object_number) {
    std::vector<std::string> names;
    const cos::SharedObject object = document.get_object(object_number);
    const cos::Stream* stream = object ? object->as_stream() : nullptr;
    if (stream == nullptr) return names;
    auto data = stream->decoded_data(kContentDecodeLimit);
    if (!data) return names;
    constexpr std::string_view kPrefix = "/OVAr";
    std::size_t i = 0;
    while (i < data->size()) {
        while (i < data->size() && is_content_space((*data)[i])) ++i;
        const std::size_t start = i;
        while (i < data->size() && !is_content_space((*data)[i])) ++i;
        const std::string_view token(reinterpret_cast<const char*>(data->data()) + start,
                                     i - start);
        if (token.starts_with(kPrefix)) names.emplace_back(token.substr(1));
    }
    return names;
}

}  // namespace kv::edit
