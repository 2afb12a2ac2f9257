#include "annot/page_annotations.h"

#include "annot/page_ids.h"

namespace kv::annot {

std::vector<cos::Object> page_annotations(const cos::Document& document, cos::ObjectId page) {
    const cos::SharedObject object = document.get_object(page.number);
    const cos::Dictionary* dict = object->dict_of();
    if (dict == nullptr) return {};
    const cos::Object* annots = dict->get("Annots");
    if (annots == nullptr) return {};
    cos::SharedObject list;
    if (const auto ref = annots->as_reference()) {
        list = document.get_object(ref->number);
    } else {
        list = std::make_shared<const cos::Object>(*annots);
    }
    const cos::Array* array = list->as_array();
    if (array == nullptr) return {};
    return *array;
}

tl::expected<void, AnnotError> set_page_annotations(cos::Document& document, cos::ObjectId page,
                                                    std::vector<cos::Object> annotations) {
    const cos::SharedObject object = document.get_object(page.number);
    if (const cos::Dictionary* dict = object->dict_of()) {
        if (const auto ref = dict->get_reference("Annots")) {
            if (document.get_object(ref->number)->is_array()) {
                document.set_object(ref->number, ref->generation,
                                    cos::Object::array(std::move(annotations)));
                return {};
            }
        }
    }
    cos::Object copy = *object;
    cos::Dictionary* dict = nullptr;
    if (cos::Stream* stream = copy.as_stream_mut()) {
        dict = &stream->dict;
    } else {
        dict = copy.as_dictionary_mut();
    }
    if (dict == nullptr)
        return tl::unexpected(AnnotError::cos(cos::CosError::not_dictionary(page)));
    if (annotations.empty()) {
        dict->remove("Annots");
    } else {
        dict->set("Annots", cos::Object::array(std::move(annotations)));
    }
    document.set_object(page.number, page.generation, std::move(copy));
    return {};
}

void set_modified_date(cos::Dictionary& dict, const EditMeta& meta) {
    if (!meta.date) return;
    dict.set("M", cos::Object(cos::PdfString::literal(*meta.date)));
}

tl::expected<CommentIds, AnnotError> locate_annotation(cos::Document& document,
                                                       std::uint64_t page_index,
                                                       std::uint64_t comment_index) {
    auto pages = collect_page_ids(document);
    if (!pages) return tl::unexpected(std::move(pages.error()));
    if (page_index >= pages->size()) return tl::unexpected(AnnotError::page_not_found(page_index));
    const cos::ObjectId page = (*pages)[page_index];
    std::vector<cos::Object> annots = page_annotations(document, page);
    const auto not_found = [&] {
        return tl::unexpected(AnnotError::comment_not_found(page_index, comment_index));
    };
    if (comment_index >= annots.size()) return not_found();
    const cos::Object entry = annots[comment_index];
    if (const auto ref = entry.as_reference()) {
        if (document.get_object(ref->number)->dict_of() == nullptr) return not_found();
        return CommentIds{page, *ref};
    }
    if (entry.is_dictionary()) {
        const cos::ObjectId id = document.add_object(entry);
        annots[comment_index] = cos::Object::reference(id);
        if (auto written = set_page_annotations(document, page, std::move(annots)); !written) {
            return tl::unexpected(std::move(written.error()));
        }
        return CommentIds{page, id};
    }
    return not_found();
}

std::int64_t annotation_flags(const cos::Document& document, cos::ObjectId annotation) {
    const cos::SharedObject object = document.get_object(annotation.number);
    const cos::Dictionary* dict = object->dict_of();
    if (dict == nullptr) return 0;
    const cos::Object* flags = dict->get("F");
    if (flags == nullptr) return 0;
    const cos::SharedObject value = document.resolve(*flags);
    if (const auto i = value->as_integer()) return *i;
    if (const auto r = value->as_real()) return cos::integral_real(*r).value_or(0);
    return 0;
}

std::optional<std::uint64_t> destination_page_index(const cos::Document& document,
                                                    const std::vector<cos::ObjectId>& page_ids,
                                                    const cos::Object& destination) {
    const cos::SharedObject resolved = document.resolve(destination);
    const cos::Array* array = resolved->as_array();
    if (array == nullptr || array->empty()) return std::nullopt;
    const cos::Object& first = array->front();
    if (const auto ref = first.as_reference()) {
        for (std::size_t i = 0; i < page_ids.size(); ++i) {
            if (page_ids[i] == *ref) return i;
        }
        return std::nullopt;
    }
    if (const auto index = first.as_integer(); index && *index >= 0) {
        return static_cast<std::uint64_t>(*index);
    }
    return std::nullopt;
}

}  // namespace kv::annot
