// Turning picture stamps by quarter turns, and keeping the turn when they are redrawn.

#include "annot/comment_dict.h"
#include "annot/comment_edits.h"
#include "annot/edit_support.h"
#include "annot/regeneration.h"

namespace kv::annot {

tl::expected<void, AnnotError> orient_stamp(cos::Document& document, std::uint64_t page_index,
                                            std::uint64_t comment_index, std::int64_t degrees) {
    std::vector<double> matrix;
    switch (degrees) {
        case 90:
            matrix = {0, 1, -1, 0, 0, 0};
            break;
        case 180:
            matrix = {-1, 0, 0, -1, 0, 0};
            break;
        case 270:
            matrix = {0, -1, 1, 0, 0, 0};
            break;
        default:
            return {};
    }
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::Dictionary dict = detail::object_entries(document, ids->annotation);
    if (dict.get_name("Subtype") != std::optional<std::string_view>("Stamp") ||
        !dict.contains_key("OVPicture")) {
        return tl::unexpected(AnnotError::invalid("only a picture stamp can be oriented"));
    }
    const cos::Object* ap = dict.get("AP");
    const cos::SharedObject ap_object = ap != nullptr ? document.resolve(*ap) : nullptr;
    const cos::Dictionary* ap_dict = ap_object ? ap_object->dict_of() : nullptr;
    const auto normal = ap_dict != nullptr ? ap_dict->get_reference("N") : std::nullopt;
    if (!normal) return tl::unexpected(AnnotError::invalid("the stamp has no normal appearance"));
    cos::Object stream = *document.get_object(normal->number);
    cos::Stream* s = stream.as_stream_mut();
    if (s == nullptr)
        return tl::unexpected(AnnotError::invalid("the stamp's normal appearance is not a stream"));
    s->dict.set("Matrix", real_array(matrix));
    document.set_object(normal->number, normal->generation, std::move(stream));
    return {};
}

std::optional<cos::Object> generate_oriented_appearance(const cos::Document& document,
                                                        const cos::Dictionary& dict) {
    std::optional<cos::Object> form = generate_keeping_picture(document, dict);
    if (!form || !dict.contains_key("OVPicture")) return form;
    const cos::Object* ap = dict.get("AP");
    if (ap == nullptr) return form;
    const cos::SharedObject ap_object = document.resolve(*ap);
    const cos::Dictionary* ap_dict = ap_object ? ap_object->dict_of() : nullptr;
    const cos::Object* normal = ap_dict != nullptr ? ap_dict->get("N") : nullptr;
    if (normal == nullptr) return form;
    const cos::SharedObject normal_object = document.resolve(*normal);
    const cos::Stream* normal_stream = normal_object ? normal_object->as_stream() : nullptr;
    const cos::Object* turn =
        normal_stream != nullptr ? normal_stream->dict.get("Matrix") : nullptr;
    cos::Stream* fresh = form->as_stream_mut();
    if (turn != nullptr && fresh != nullptr) fresh->dict.set("Matrix", *turn);
    return form;
}

}  // namespace kv::annot
