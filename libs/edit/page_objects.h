#pragma once
// The image and form placements of a page: each Do that paints an image or a
// form XObject, with its page-space bounds, the clip in force, its matrices and
// the position of the operation in the page content.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "edit/edit_error.h"
#include "edit/graphics_tracker.h"

namespace kv::edit {

struct PageObject {
    // `bounds` cut by `clip`; absent when nothing is visible.
    std::optional<RectValues> visible;
    std::optional<RectValues> clip;
    // The Do operand, as UTF-8.
    std::string name;
    std::vector<ClipPath> clip_paths;
    RectValues bounds{};
    // For an image the CTM, for a form its Matrix times the CTM.
    MatrixValues matrix = kIdentity;
    std::uint64_t stream_index = 0;
    std::uint64_t operation_index = 0;
    MatrixValues ctm = kIdentity;
    std::optional<cos::ObjectId> object_id;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool is_form = false;
};

// Placements painted by the page's own content streams, in content order.
tl::expected<std::vector<PageObject>, EditError> page_objects(const cos::Document& document,
                                                              std::uint64_t page_index);

// Image placements only (referenced images), also those drawn inside forms.
tl::expected<std::vector<PageObject>, EditError> page_images(const cos::Document& document,
                                                             std::uint64_t page_index);

// Form nesting bounds of the image scan.
inline constexpr std::size_t kMaxOpenForms = 11;
inline constexpr std::size_t kMaxOpenedForms = 4095;

// A form XObject entered from a Do.
struct OpenedForm {
    cos::Bytes content;
    MatrixValues ctm = kIdentity;
    cos::Dictionary resources;
    bool referenced = false;
    std::optional<cos::ObjectId> id;
    RectValues bbox{};
    bool has_bbox = false;
};

// The form named `name` in `resources`, unless too many forms are open or
// opened, it is not a form, or it is already open.
std::optional<OpenedForm> open_form_xobject(const cos::Document& document,
                                            const cos::Dictionary& resources, std::string_view name,
                                            const MatrixValues& ctm,
                                            const std::vector<cos::ObjectId>& open_ids,
                                            std::size_t& opened_count);

}  // namespace kv::edit
