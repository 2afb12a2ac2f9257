#include "edit/added_items.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/content.h"
#include "content/geometry.h"
#include "content/splice.h"
#include "cos/page_tree.h"

namespace kv::edit {

namespace {

EditError fail(const char* text) {
    return EditError::message(text);
}

std::vector<cos::Object> elements_of(const cos::Document& document, const cos::Object& contents) {
    const cos::SharedObject resolved = document.resolve(contents);
    if (resolved && resolved->is_array()) return *resolved->as_array();
    return {contents};
}

std::optional<RectValues> rect_of(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*value);
    const cos::Array* items = resolved ? resolved->as_array() : nullptr;
    if (items == nullptr || items->size() != 4) return std::nullopt;
    RectValues r{};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto v = (*items)[k].as_number();
        if (!v) return std::nullopt;
        r[k] = *v;
    }
    return r;
}

}  // namespace

ContentStreamUsers content_stream_users(const cos::Document& document) {
    ContentStreamUsers users;
    const auto note = [&](const char* kind) {
        if (std::find(users.decorations.begin(), users.decorations.end(), kind) ==
            users.decorations.end())
            users.decorations.emplace_back(kind);
    };
    const std::vector<cos::PageEntry> pages = cos::walk_page_tree(document);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const cos::Object* contents = pages[p].dictionary.get("Contents");
        if (contents == nullptr) continue;
        for (const cos::Object& element : elements_of(document, *contents)) {
            const cos::SharedObject stream = document.resolve(element);
            const cos::Dictionary* dict = stream ? stream->dict_of() : nullptr;
            if (dict == nullptr || !dict->contains_key("OVMark")) continue;
            const auto mark = dict->get_name("OVMark");
            if (!mark) continue;
            if (*mark == "HeaderFooter") note("HeaderFooter");
            if (*mark == "Watermark") note("Watermark");
            if (*mark == "Background") note("Background");
            if (*mark != "Added" || !element.is_reference()) continue;
            const auto parameters = dictionary_of(document, dict->get("OVAdded"));
            if (!parameters) continue;
            const auto rect = rect_of(document, parameters->get("Rect"));
            const auto kind = parameters->get_name("Kind");
            if (!rect || !kind || (*kind != "Text" && *kind != "Image")) continue;
            users.added_items.push_back({p, *element.as_reference(), std::string(*kind), *rect});
        }
    }
    return users;
}

namespace {

struct ItemStart {
    std::size_t q_index = 0;
    MatrixValues ctm = kIdentity;
};

tl::expected<PlacedAddedItem, EditError> item_geometry(const cos::Document& document,
                                                       cos::ObjectId stream,
                                                       const MatrixValues& placement,
                                                       const MatrixValues& base_ctm) {
    const cos::SharedObject object = document.get_object(stream.number);
    const cos::Dictionary* dict = object ? object->dict_of() : nullptr;
    const cos::Object* added = dict ? dict->get("OVAdded") : nullptr;
    const auto parameters = dictionary_of(document, added);
    if (!parameters) return tl::unexpected(fail("an added item has no parameters"));
    if (parameters->empty()) return tl::unexpected(fail("an added item has no rectangle"));

    PlacedAddedItem item;
    item.parameters = *parameters;
    item.placement = placement;
    item.base_ctm = base_ctm;
    item.move_origin = placement;
    if (const cos::Object* origin = parameters->get("MoveOrigin")) {
        const cos::SharedObject resolved = document.resolve(*origin);
        const cos::Array* items = resolved ? resolved->as_array() : nullptr;
        const auto m = items ? content::operands_to_matrix(*items) : std::nullopt;
        if (!m) return tl::unexpected(fail("an added item has invalid geometry"));
        item.move_origin = *m;
    }
    const cos::Object* rect_value = parameters->get("Rect");
    const cos::SharedObject rect_resolved = rect_value ? document.resolve(*rect_value) : nullptr;
    if (!rect_resolved || !rect_resolved->is_array())
        return tl::unexpected(fail("an added item has no rectangle"));
    const auto rect = rect_of(document, rect_value);
    if (!rect) return tl::unexpected(fail("an added item has invalid geometry"));
    item.rect = *rect;
    if (!all_within(item.placement, kMaxMatrixValue) ||
        !all_within(item.move_origin, kMaxMatrixValue) ||
        !all_within(item.base_ctm, kMaxMatrixValue) || !all_within(item.rect, kMaxPageCoordinate) ||
        !(item.rect[0] < item.rect[2]) || !(item.rect[1] < item.rect[3]))
        return tl::unexpected(fail("an added item has invalid geometry"));
    item.bounds =
        content::transform_rect_bounds(multiply(item.move_origin, item.base_ctm), item.rect);
    return item;
}

}  // namespace

tl::expected<AddedItemPlacements, EditError> locate_added_items(const cos::Document& document,
                                                                std::uint64_t page_index) {
    std::vector<AddedItemRecord> records;
    for (AddedItemRecord& r : content_stream_users(document).added_items) {
        if (r.page_index == page_index) records.push_back(std::move(r));
    }
    if (records.empty()) return AddedItemPlacements{};
    auto streams = selection_content_streams(document, page_index);
    if (!streams) return tl::unexpected(streams.error());

    AddedItemPlacements result;
    JoinedContent joined = join_content_streams(*streams);
    const content::Content parsed = content::parse_content(joined.content);
    std::set<cos::ObjectId> ids;
    for (const AddedItemRecord& r : records) ids.insert(r.stream);

    std::map<std::size_t, ItemStart> starts;
    std::map<std::size_t, PlacedAddedItem> found;
    MatrixValues ctm = kIdentity;
    std::vector<MatrixValues> stack;
    const std::size_t count = joined.stream_ends.size();
    const auto stream_of = [&](std::size_t offset) {
        for (std::size_t k = 0; k < count; ++k) {
            if (joined.stream_ends[k] > offset) return k;
        }
        return count - 1;
    };
    for (std::size_t i = 0; i < parsed.operations.size(); ++i) {
        const content::Operation& op = parsed.operations[i];
        const std::size_t s = stream_of(op.span.start);
        const std::size_t e = stream_of(op.span.end == 0 ? 0 : op.span.end - 1);
        const auto id = s < streams->size() ? (*streams)[s].source.as_reference() : std::nullopt;
        if (id && ids.contains(*id)) {
            const auto start = starts.find(s);
            if (start == starts.end()) {
                if (op.operator_name != "q" || s != e)
                    return tl::unexpected(fail("an added item has an unsupported placement"));
                starts[s] = {i, ctm};
            } else if (i == start->second.q_index + 1) {
                if (op.operator_name != "cm" || s != e)
                    return tl::unexpected(fail("an added item has an unsupported placement"));
                const auto placement = matrix_from_operands(op.operands);
                if (!placement) return tl::unexpected(fail("an added item has invalid geometry"));
                auto item = item_geometry(document, *id, *placement, start->second.ctm);
                if (!item) return tl::unexpected(item.error());
                item->stream_index = s;
                item->placement_op = i;
                found[s] = std::move(*item);
            }
        }
        if (op.operator_name == "Q") {
            if (!stack.empty()) {
                ctm = stack.back();
                stack.pop_back();
            }
        } else if (op.operator_name == "q") {
            if (stack.size() >= kMaxAddedItemNesting)
                return tl::unexpected(fail("the page graphics state is nested too deeply"));
            stack.push_back(ctm);
        } else if (op.operator_name == "cm") {
            if (auto m = matrix_from_operands(op.operands)) ctm = multiply(*m, ctm);
        }
    }
    if (found.size() != records.size())
        return tl::unexpected(fail("an added item has no placement"));
    result.content = std::move(joined.content);
    result.stream_ends = std::move(joined.stream_ends);
    for (auto& [s, item] : found) result.items.push_back(std::move(item));
    return result;
}

tl::expected<void, EditError> move_added_items(cos::Document& document, std::uint64_t page_index,
                                               std::span<const std::uint64_t> items, double dx,
                                               double dy) {
    if (items.empty()) return {};
    auto located = locate_added_items(document, page_index);
    if (!located) return tl::unexpected(located.error());
    auto page = page_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    auto streams = selection_content_streams(document, page_index);
    if (!streams) return tl::unexpected(streams.error());
    const content::Content parsed = content::parse_content(located->content);

    std::vector<content::SpliceEdit> edits;
    std::set<std::uint64_t> chosen(items.begin(), items.end());
    std::map<std::uint64_t, MatrixValues> new_origins;
    for (std::uint64_t index : chosen) {
        if (index >= located->items.size())
            return tl::unexpected(
                fail("a selected object no longer exists; select the objects again"));
        const PlacedAddedItem& item = located->items[index];
        // The move in page space, expressed where the item's cm applies:
        // P' = P x B x T x B^-1 keeps everything else of the item in place.
        const auto base_inverse = invert(item.base_ctm);
        if (!base_inverse) return tl::unexpected(fail("the added item move is too large"));
        const MatrixValues shift =
            multiply(multiply(item.base_ctm, {1, 0, 0, 1, dx, dy}), *base_inverse);
        const MatrixValues placement = multiply(item.placement, shift);
        const MatrixValues origin = multiply(item.move_origin, shift);
        if (!all_within(placement, kMaxMatrixValue) || !all_within(origin, kMaxMatrixValue))
            return tl::unexpected(fail("the added item move is too large"));
        const content::Operation& op = parsed.operations[item.placement_op];
        content::SpliceEdit edit;
        edit.start = op.span.start;
        edit.end = op.span.end;
        content::Operation::make("cm",
                                 {cos::Object::real(placement[0]), cos::Object::real(placement[1]),
                                  cos::Object::real(placement[2]), cos::Object::real(placement[3]),
                                  cos::Object::real(placement[4]), cos::Object::real(placement[5])})
            .write(edit.replacement);
        edits.push_back(std::move(edit));
        new_origins[item.stream_index] = origin;
    }
    std::sort(edits.begin(), edits.end(),
              [](const auto& a, const auto& b) { return a.start < b.start; });
    const std::vector<cos::Bytes> spliced =
        content::splice_content(located->content, located->stream_ends, edits);

    // Each moved item's stream is stored anew with its MoveOrigin brought along,
    // so its rectangle keeps describing where it is drawn.
    cos::Array contents;
    for (std::size_t s = 0; s < streams->size(); ++s) {
        const auto origin = new_origins.find(s);
        if (origin == new_origins.end()) {
            contents.push_back((*streams)[s].source);
            continue;
        }
        const cos::SharedObject old = document.resolve((*streams)[s].source);
        cos::Dictionary dict = old && old->is_stream() ? old->as_stream()->dict : cos::Dictionary();
        dict.remove("Length");
        cos::Dictionary parameters =
            dictionary_of(document, dict.get("OVAdded")).value_or(cos::Dictionary());
        const MatrixValues& m = origin->second;
        parameters.set("MoveOrigin",
                       cos::Object::array({cos::Object::real(m[0]), cos::Object::real(m[1]),
                                           cos::Object::real(m[2]), cos::Object::real(m[3]),
                                           cos::Object::real(m[4]), cos::Object::real(m[5])}));
        dict.set("OVAdded", cos::Object::dictionary(std::move(parameters)));
        contents.push_back(cos::Object::reference(document.add_object(
            cos::Object::stream(cos::Stream::new_flate(std::move(dict), spliced[s])))));
    }
    return set_page_contents(
        document, page->id,
        contents.size() == 1 ? contents.front() : cos::Object::array(std::move(contents)));
}

}  // namespace kv::edit
