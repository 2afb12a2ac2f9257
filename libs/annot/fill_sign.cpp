// Telling comments from other annotations and fill-and-sign items from review comments,
// and reading what picture stamps show.

#include <array>

#include "annot/comment_queries.h"
#include "annot/dict_readers.h"
#include "annot/edit_support.h"
#include "annot/page_annotations.h"
#include "annot/page_ids.h"

namespace kv::annot {

namespace {

// Annotation flags that keep an annotation from being shown: Hidden and NoView.
inline constexpr std::int64_t kNotShownFlags = 2 | 32;

bool resolves_to_true(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr) return false;
    const cos::SharedObject resolved = document.resolve(*value);
    return resolved && resolved->as_bool() == std::optional<bool>(true);
}

struct PageEntry {
    cos::Dictionary dict;
    bool is_dictionary = false;
};

tl::expected<PageEntry, AnnotError> page_entry(const cos::Document& document,
                                               std::uint64_t page_index,
                                               std::uint64_t comment_index) {
    auto pages = collect_page_ids(document);
    if (!pages) return tl::unexpected(pages.error());
    if (page_index >= pages->size()) return tl::unexpected(AnnotError::page_not_found(page_index));
    const std::vector<cos::Object> list = page_annotations(document, (*pages)[page_index]);
    if (comment_index >= list.size())
        return tl::unexpected(AnnotError::comment_not_found(page_index, comment_index));
    const cos::SharedObject entry = document.resolve(list[comment_index]);
    const cos::Dictionary* dict = entry ? entry->dict_of() : nullptr;
    if (dict == nullptr) return PageEntry{};
    return PageEntry{*dict, true};
}

}  // namespace

bool is_comment_subtype(std::string_view subtype) {
    static constexpr std::array<std::string_view, 10> kNotComments = {
        "3D",     "Link",    "Popup",     "Movie",     "Widget",
        "Screen", "TrapNet", "RichMedia", "Watermark", "PrinterMark"};
    for (std::string_view name : kNotComments) {
        if (name == subtype) return false;
    }
    return true;
}

bool is_fill_sign_mark(const cos::Document& document, const cos::Dictionary& dict) {
    if (resolves_to_true(document, dict.get("OVFillSign"))) return true;
    const auto subtype = dict.get_name("Subtype");
    if (!subtype) return false;
    if (*subtype == "Ink") return entry_text(dict, document, "Subj") == "Signature";
    if (*subtype == "FreeText")
        return dict.get_name("IT") == std::optional<std::string_view>("FreeTextTypeWriter");
    if (*subtype != "Stamp") return false;
    const auto name = dict.get_name("Name");
    if (!name) return false;
    if (*name == "OVDot" || *name == "OVLine" || *name == "OVCross" || *name == "OVCheck" ||
        *name == "OVTypedSignature") {
        return true;
    }
    if (*name == "OVCustomSignature" || *name == "OVCustomInitials")
        return resolves_to_true(document, dict.get("OVPictureImage"));
    return false;
}

bool has_visible_fill_sign_mark(const cos::Document& document) {
    auto pages = collect_page_ids(document);
    if (!pages) return false;
    for (const cos::ObjectId page : *pages) {
        for (const cos::Object& element : page_annotations(document, page)) {
            const cos::SharedObject resolved = document.resolve(element);
            const cos::Dictionary* dict = resolved ? resolved->dict_of() : nullptr;
            if (dict == nullptr) continue;
            const std::int64_t flags = detail::flags_of(document, *dict);
            if ((flags & 0xFF & kNotShownFlags) != 0) continue;
            if (is_fill_sign_mark(document, *dict)) return true;
        }
    }
    return false;
}

tl::expected<std::optional<cos::ObjectId>, AnnotError> picture_stamp_image(
    const cos::Document& document, std::uint64_t page_index, std::uint64_t comment_index) {
    auto entry = page_entry(document, page_index, comment_index);
    if (!entry) return tl::unexpected(entry.error());
    const cos::Dictionary& dict = entry->dict;
    if (!entry->is_dictionary ||
        dict.get_name("Subtype") != std::optional<std::string_view>("Stamp"))
        return std::optional<cos::ObjectId>();
    const auto name = dict.get_name("Name");
    if (!name || (*name != "OVCustomSignature" && *name != "OVCustomInitials"))
        return std::optional<cos::ObjectId>();
    // Only a direct true counts: the flag is written by this system, never by reference.
    const cos::Object* image = dict.get("OVPictureImage");
    if (image == nullptr || image->as_bool() != std::optional<bool>(true))
        return std::optional<cos::ObjectId>();
    return dict.get_reference("OVPicture");
}

tl::expected<std::int64_t, AnnotError> picture_stamp_rotation(const cos::Document& document,
                                                              std::uint64_t page_index,
                                                              std::uint64_t comment_index) {
    auto entry = page_entry(document, page_index, comment_index);
    if (!entry) return tl::unexpected(entry.error());
    const cos::Object* rotate = entry->dict.get("OVPictureRotate");
    const std::int64_t degrees = rotate != nullptr ? detail::whole_number(*rotate) : 0;
    std::int64_t turn = degrees % 360;
    if (turn < 0) turn += 360;
    return turn - turn % 90;
}

}  // namespace kv::annot
