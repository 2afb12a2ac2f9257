#include "edit/placement_edit.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "content/content.h"

namespace kv::edit {

namespace {

constexpr std::string_view kDrawingOperators[] = {"\"", "'",  "B",  "F",  "S",  "b",  "f",  "s",
                                                  "B*", "b*", "f*", "BI", "Do", "Tj", "TJ", "sh"};
constexpr std::string_view kPaintOperators[] = {"B", "F", "S",  "b",  "f",
                                                "n", "s", "B*", "b*", "f*"};

template <std::size_t N>
bool one_of(std::string_view name, const std::string_view (&set)[N]) {
    for (std::string_view s : set) {
        if (s == name) return true;
    }
    return false;
}

struct Level {
    MatrixValues ctm;
    std::size_t q_index = 0;
    bool clip_active = false;
    bool path_in_progress = false;
    bool contains_target = false;
    bool other_drawing = false;
};

struct Wrapper {
    std::size_t q_index = 0;
    std::size_t close_index = 0;
    MatrixValues ctm;
};

EditError msg(const char* text) {
    return EditError::message(text);
}

}  // namespace

tl::expected<void, EditError> transform_placement(cos::Document& document, cos::ObjectId page,
                                                  const std::vector<ContentStreamData>& streams,
                                                  const PageObject& object,
                                                  const MatrixValues& matrix) {
    if (!all_within(matrix, kMaxMatrixValue))
        return tl::unexpected(msg("the image transform must be finite and no larger than 1e12"));

    // Where the placement's operation sits in the joined content.
    std::uint64_t offset = 0;
    if (object.stream_index >= streams.size())
        return tl::unexpected(msg("the image stream is missing"));
    for (std::size_t k = 0; k < object.stream_index; ++k) {
        const std::uint64_t add = streams[k].data.size() + 1;
        if (offset > std::numeric_limits<std::uint64_t>::max() - add)
            return tl::unexpected(msg("the image content is too large"));
        offset += add;
    }
    const content::Content own = content::parse_content(streams[object.stream_index].data);
    if (object.operation_index >= own.operations.size())
        return tl::unexpected(msg("the image operation is missing"));
    const std::uint64_t start = own.operations[object.operation_index].span.start;
    if (offset > std::numeric_limits<std::uint64_t>::max() - start)
        return tl::unexpected(msg("the image content is too large"));
    const std::uint64_t target = offset + start;

    const JoinedContent joined = join_content_streams(streams);
    const content::Content parsed = content::parse_content(joined.content);
    const std::vector<content::Operation>& ops = parsed.operations;
    std::size_t k = ops.size();
    for (std::size_t i = 0; i < ops.size(); ++i) {
        if (ops[i].span.start == target && ops[i].operator_name == "Do") {
            k = i;
            break;
        }
    }
    if (k == ops.size()) return tl::unexpected(msg("the image operation could not be located"));

    MatrixValues ctm = kIdentity;
    bool clip_active = false, pending_clip = false, path_in_progress = false, in_text = false;
    std::vector<Level> levels;
    std::optional<Wrapper> wrapper;
    bool target_clipped = false;
    MatrixValues target_ctm = kIdentity;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const std::string_view name = ops[i].operator_name;
        if (name == "q") {
            if (levels.size() >= kMaxTransformNesting)
                return tl::unexpected(
                    msg("the image graphics state is too deeply nested to transform"));
            levels.push_back({ctm, i, clip_active, path_in_progress, false, false});
        } else if (name == "Q") {
            if (!levels.empty()) {
                const Level level = levels.back();
                levels.pop_back();
                ctm = level.ctm;
                clip_active = level.clip_active;
                if (!wrapper && level.contains_target && !level.other_drawing &&
                    !level.clip_active && !level.path_in_progress)
                    wrapper = Wrapper{level.q_index, i, level.ctm};
            }
        } else if (name == "cm") {
            if (auto m = content::operands_to_matrix(ops[i].operands)) ctm = multiply(*m, ctm);
        } else if (name == "W" || name == "W*") {
            pending_clip = true;
        } else if (name == "m" || name == "l" || name == "c" || name == "v" || name == "y" ||
                   name == "re") {
            path_in_progress = true;
        } else if (name == "BT") {
            in_text = true;
        } else if (name == "ET") {
            in_text = false;
        }

        if (i != k) {
            if (one_of(name, kDrawingOperators)) {
                for (Level& level : levels) level.other_drawing = true;
            }
            if (one_of(name, kPaintOperators)) {
                if (pending_clip) clip_active = true;
                pending_clip = false;
                path_in_progress = false;
            }
        } else {
            if (in_text)
                return tl::unexpected(msg("an image inside a text object cannot be transformed"));
            for (Level& level : levels) level.contains_target = true;
            target_clipped = clip_active;
            target_ctm = ctm;
        }
    }

    std::size_t first = k, last = k;
    MatrixValues outer = target_ctm;
    if (target_clipped) {
        if (wrapper) {
            first = wrapper->q_index;
            last = wrapper->close_index;
            outer = wrapper->ctm;
        } else {
            outer = object.ctm;
        }
    }
    const auto inverse = invert(outer);
    if (!inverse) return tl::unexpected(msg("the image has no area"));
    const MatrixValues n = multiply(multiply(outer, matrix), *inverse);
    if (!all_within(n, kMaxMatrixValue))
        return tl::unexpected(msg("the image transform is too large"));

    const std::vector<cos::Bytes> rewritten =
        wrap_operations_in_transform(joined, ops, first, last, n);
    return set_page_contents(document, page, write_page_content(document, streams, rewritten));
}

tl::expected<void, EditError> edit_placement(cos::Document& document, std::uint64_t page_index,
                                             std::uint64_t object_index,
                                             const PlacementEdit& edit) {
    auto objects = page_objects(document, page_index);
    if (!objects) return tl::unexpected(objects.error());
    if (object_index >= objects->size())
        return tl::unexpected(EditError::message(
            fmt::format("page {} has no image {}", page_index + 1, object_index + 1)));
    const PageObject& object = (*objects)[object_index];
    auto page = page_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    const std::vector<ContentStreamData> streams = page_content_data(document, page->dictionary);
    if (object.stream_index >= streams.size())
        return tl::unexpected(msg("the image stream is missing"));
    content::Content parsed = content::parse_content(streams[object.stream_index].data);
    if (object.operation_index >= parsed.operations.size())
        return tl::unexpected(msg("the image operation is missing"));

    if (const auto* transform = std::get_if<TransformPlacement>(&edit))
        return transform_placement(document, page->id, streams, object, transform->matrix);

    std::vector<content::Operation> replacement;
    std::optional<cos::Dictionary> resources;
    if (const auto* replace = std::get_if<ReplacePlacement>(&edit)) {
        if (object.is_form)
            return tl::unexpected(
                msg("grouped Form artwork can be moved, resized, rotated, flipped or deleted; "
                    "replacing it with a bitmap is not supported"));
        const std::string name = fmt::format("OVImg{}", replace->image.number);
        resources =
            dictionary_of(document, page->dictionary.get("Resources")).value_or(cos::Dictionary());
        cos::Dictionary xobjects =
            dictionary_of(document, resources->get("XObject")).value_or(cos::Dictionary());
        xobjects.set(name, cos::Object::reference(replace->image));
        resources->set("XObject", cos::Object::dictionary(std::move(xobjects)));
        replacement.push_back(content::Operation::make("Do", {cos::Object::name(name)}));
    }

    std::vector<content::Operation>& ops = parsed.operations;
    const auto at = ops.begin() + static_cast<std::ptrdiff_t>(object.operation_index);
    ops.insert(ops.erase(at), replacement.begin(), replacement.end());

    const ContentStreamData& source = streams[object.stream_index];
    const cos::SharedObject old = document.resolve(source.source);
    cos::Dictionary dict;
    if (old && old->is_stream()) dict = old->as_stream()->dict;
    dict.remove("Length");
    const cos::Bytes bytes = content::write_operations(ops);
    const cos::ObjectId id =
        document.add_object(cos::Object::stream(cos::Stream::new_flate(std::move(dict), bytes)));

    std::vector<cos::Object> items;
    for (std::size_t s = 0; s < streams.size(); ++s)
        items.push_back(s == object.stream_index ? cos::Object::reference(id) : streams[s].source);
    return set_page_contents_and_resources(document, page->id, std::move(items),
                                           std::move(resources));
}

}  // namespace kv::edit
