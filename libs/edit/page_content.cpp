#include "edit/page_content.h"

#include <cmath>
#include <string>

#include "content/splice.h"

namespace kv::edit {

MatrixValues multiply(const MatrixValues& m, const MatrixValues& n) {
    return {m[0] * n[0] + m[1] * n[2],        m[0] * n[1] + m[1] * n[3],
            m[2] * n[0] + m[3] * n[2],        m[2] * n[1] + m[3] * n[3],
            m[4] * n[0] + m[5] * n[2] + n[4], m[4] * n[1] + m[5] * n[3] + n[5]};
}

std::optional<MatrixValues> invert(const MatrixValues& m) {
    const double det = m[0] * m[3] - m[1] * m[2];
    if (!std::isfinite(det) || std::fabs(det) < kMinDeterminant) return std::nullopt;
    return MatrixValues{m[3] / det,
                        -m[1] / det,
                        -m[2] / det,
                        m[0] / det,
                        (m[2] * m[5] - m[3] * m[4]) / det,
                        (m[1] * m[4] - m[0] * m[5]) / det};
}

bool all_within(std::span<const double> values, double limit) {
    for (double v : values) {
        if (!std::isfinite(v) || std::fabs(v) > limit) return false;
    }
    return true;
}

tl::expected<cos::PageEntry, EditError> page_at(const cos::Document& document,
                                                std::uint64_t index) {
    std::vector<cos::PageEntry> pages = cos::walk_page_tree(document);
    if (index >= pages.size()) return tl::unexpected(EditError::page_missing(index));
    return std::move(pages[index]);
}

namespace {

cos::Bytes decoded_or_empty(const cos::Object& resolved, std::uint64_t limit) {
    if (const cos::Stream* stream = resolved.as_stream()) {
        if (auto data = stream->decoded_data(limit)) return std::move(*data);
    }
    return {};
}

// The elements of a Contents value: an array (direct or referenced) item by
// item, anything else as one element.
std::vector<cos::Object> contents_elements(const cos::Document& document,
                                           const cos::Object& contents) {
    const cos::SharedObject resolved = document.resolve(contents);
    if (resolved && resolved->is_array()) return *resolved->as_array();
    return {contents};
}

}  // namespace

std::vector<ContentStreamData> page_content_data(const cos::Document& document,
                                                 const cos::Dictionary& page) {
    std::vector<ContentStreamData> out;
    const cos::Object* contents = page.get("Contents");
    if (contents == nullptr) return out;
    for (cos::Object& element : contents_elements(document, *contents)) {
        const cos::SharedObject resolved = document.resolve(element);
        ContentStreamData item;
        item.data = resolved ? decoded_or_empty(*resolved, kContentDecodeLimit) : cos::Bytes();
        item.source = std::move(element);
        out.push_back(std::move(item));
    }
    return out;
}

cos::Object write_page_content(cos::Document& document,
                               const std::vector<ContentStreamData>& streams,
                               const std::vector<cos::Bytes>& new_bytes) {
    cos::Array items;
    for (std::size_t k = 0; k < streams.size(); ++k) {
        const ContentStreamData& old = streams[k];
        if (k >= new_bytes.size() || new_bytes[k] == old.data) {
            items.push_back(old.source);
            continue;
        }
        const cos::SharedObject resolved = document.resolve(old.source);
        cos::Dictionary dict;
        if (resolved && resolved->is_stream()) dict = resolved->as_stream()->dict;
        dict.remove("Length");
        const cos::ObjectId id = document.add_object(
            cos::Object::stream(cos::Stream::new_flate(std::move(dict), new_bytes[k])));
        items.push_back(cos::Object::reference(id));
    }
    if (items.size() == 1) return std::move(items.front());
    return cos::Object::array(std::move(items));
}

namespace {

tl::expected<cos::Object, EditError> load_page_object(const cos::Document& document,
                                                      cos::ObjectId page) {
    const cos::SharedObject object = document.get_object(page.number);
    if (!object || object->dict_of() == nullptr)
        return tl::unexpected(EditError::cos(cos::CosError::not_dictionary(page)));
    return *object;
}

cos::Dictionary& dictionary_in(cos::Object& object) {
    if (cos::Stream* stream = object.as_stream_mut()) return stream->dict;
    return *object.as_dictionary_mut();
}

}  // namespace

tl::expected<void, EditError> set_page_contents(cos::Document& document, cos::ObjectId page,
                                                cos::Object contents) {
    auto object = load_page_object(document, page);
    if (!object) return tl::unexpected(object.error());
    dictionary_in(*object).set("Contents", std::move(contents));
    document.set_object(page.number, page.generation, std::move(*object));
    return {};
}

tl::expected<void, EditError> set_page_contents_and_resources(
    cos::Document& document, cos::ObjectId page, std::vector<cos::Object> items,
    std::optional<cos::Dictionary> resources) {
    auto object = load_page_object(document, page);
    if (!object) return tl::unexpected(object.error());
    cos::Dictionary& dict = dictionary_in(*object);
    dict.set("Contents",
             items.size() == 1 ? std::move(items.front()) : cos::Object::array(std::move(items)));
    if (resources) dict.set("Resources", cos::Object::dictionary(std::move(*resources)));
    document.set_object(page.number, page.generation, std::move(*object));
    return {};
}

JoinedContent join_content_streams(const std::vector<std::span<const std::uint8_t>>& parts) {
    JoinedContent joined;
    for (std::span<const std::uint8_t> part : parts) {
        joined.content.insert(joined.content.end(), part.begin(), part.end());
        joined.content.push_back('\n');
        joined.stream_ends.push_back(joined.content.size());
    }
    return joined;
}

JoinedContent join_content_streams(const std::vector<ContentStreamData>& streams) {
    std::vector<std::span<const std::uint8_t>> parts;
    parts.reserve(streams.size());
    for (const ContentStreamData& s : streams) parts.emplace_back(s.data);
    return join_content_streams(parts);
}

std::optional<MatrixValues> matrix_from_operands(std::span<const cos::Object> operands) {
    if (operands.size() < 6) return std::nullopt;
    return content::operands_to_matrix(operands.subspan(operands.size() - 6));
}

bool is_content_space(std::uint8_t byte) {
    return byte == 0x09 || byte == 0x0A || byte == 0x0C || byte == 0x0D || byte == 0x20;
}

namespace {

cos::Object real_operand(double v) {
    return cos::Object::real(v);
}

// Operation text for a replacement at `start`: a line feed first when the byte
// before would otherwise run into it.
cos::Bytes lead_for(const cos::Bytes& content, std::size_t start) {
    if (start > 0 && start <= content.size() && !is_content_space(content[start - 1]))
        return cos::Bytes{'\n'};
    return {};
}

}  // namespace

std::vector<cos::Bytes> wrap_operations_in_transform(const JoinedContent& joined,
                                                     const std::vector<content::Operation>& ops,
                                                     std::size_t first, std::size_t last,
                                                     const MatrixValues& n) {
    std::vector<content::SpliceEdit> edits;
    const content::Operation q = content::Operation::make("q", {});
    const content::Operation cm = content::Operation::make(
        "cm", {real_operand(n[0]), real_operand(n[1]), real_operand(n[2]), real_operand(n[3]),
               real_operand(n[4]), real_operand(n[5])});
    const content::Operation restore = content::Operation::make("Q", {});

    content::SpliceEdit head;
    head.start = ops[first].span.start;
    head.end = ops[first].span.end;
    head.replacement = lead_for(joined.content, head.start);
    q.write(head.replacement);
    cm.write(head.replacement);
    ops[first].write(head.replacement);
    if (first == last) {
        restore.write(head.replacement);
        edits.push_back(std::move(head));
    } else {
        edits.push_back(std::move(head));
        content::SpliceEdit tail;
        tail.start = ops[last].span.start;
        tail.end = ops[last].span.end;
        tail.replacement = lead_for(joined.content, tail.start);
        ops[last].write(tail.replacement);
        restore.write(tail.replacement);
        edits.push_back(std::move(tail));
    }
    return content::splice_content(joined.content, joined.stream_ends, edits);
}

namespace {

bool is_wrap_stream(const cos::Document& document, const cos::Object& element) {
    const cos::SharedObject resolved = document.resolve(element);
    const cos::Dictionary* dict = resolved ? resolved->dict_of() : nullptr;
    if (dict == nullptr || !resolved->is_stream()) return false;
    const auto mark = dict->get_name("OVMark");
    return mark && *mark == "Wrap";
}

cos::Object marked_stream(std::string_view label, std::span<const std::uint8_t> bytes) {
    cos::Dictionary dict;
    dict.set("OVMark", cos::Object::name(label));
    return cos::Object::stream(cos::Stream::new_flate(std::move(dict), bytes));
}

cos::Bytes to_bytes(std::string_view text) {
    return cos::Bytes(text.begin(), text.end());
}

}  // namespace

tl::expected<void, EditError> wrap_page_contents(cos::Document& document, cos::ObjectId page,
                                                 std::string_view label, const cos::Bytes& bytes,
                                                 WrapPosition position, std::string_view open_text,
                                                 std::string_view close_text) {
    auto object = load_page_object(document, page);
    if (!object) return tl::unexpected(object.error());
    cos::Dictionary& dict = dictionary_in(*object);

    std::vector<cos::Object> existing;
    if (const cos::Object* contents = dict.get("Contents"))
        existing = contents_elements(document, *contents);
    // Contents is written as references only; a direct stream gets an object.
    for (cos::Object& element : existing) {
        if (element.is_reference()) continue;
        const cos::SharedObject resolved = document.resolve(element);
        if (resolved && resolved->is_stream())
            element = cos::Object::reference(document.add_object(*resolved));
    }
    std::erase_if(existing, [](const cos::Object& e) { return !e.is_reference(); });

    const cos::Object added =
        cos::Object::reference(document.add_object(marked_stream(label, bytes)));
    cos::Array items;
    if (position == WrapPosition::Before) {
        items.push_back(added);
        items.insert(items.end(), existing.begin(), existing.end());
    } else {
        std::size_t wraps = 0;
        for (const cos::Object& e : existing) wraps += is_wrap_stream(document, e) ? 1 : 0;
        const bool enclosed =
            !existing.empty() && is_wrap_stream(document, existing.front()) && wraps >= 2;
        if (!enclosed && !existing.empty()) {
            items.push_back(cos::Object::reference(
                document.add_object(marked_stream("Wrap", to_bytes(open_text)))));
            items.insert(items.end(), existing.begin(), existing.end());
            items.push_back(cos::Object::reference(
                document.add_object(marked_stream("Wrap", to_bytes(close_text)))));
        } else {
            items.insert(items.end(), existing.begin(), existing.end());
        }
        items.push_back(added);
    }
    dict.set("Contents", cos::Object::array(std::move(items)));
    document.set_object(page.number, page.generation, std::move(*object));
    return {};
}

tl::expected<std::vector<ContentStreamData>, EditError> selection_content_streams(
    const cos::Document& document, std::uint64_t page_index) {
    auto page = page_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    std::vector<ContentStreamData> out;
    const cos::Object* contents = page->dictionary.get("Contents");
    if (contents == nullptr) return out;
    std::vector<cos::Object> elements = contents_elements(document, *contents);
    if (elements.size() > kMaxSelectionStreams)
        return tl::unexpected(EditError::message(
            "this page has too many content streams to select objects together"));
    std::uint64_t budget = kSelectionDecodeBudget;
    std::uint64_t operations = 0;
    std::size_t depth = 0;
    for (cos::Object& element : elements) {
        const cos::SharedObject resolved = document.resolve(element);
        if (!resolved || !resolved->is_stream())
            return tl::unexpected(EditError::message("a page content stream is missing"));
        const std::uint64_t limit = std::min(budget, kSelectionStreamLimit);
        auto data = resolved->as_stream()->decoded_data(limit + 1);
        if (!data)
            return tl::unexpected(
                EditError::message("the page content cannot be decoded within its size limit"));
        if (data->size() > limit) {
            if (limit == budget)
                return tl::unexpected(
                    EditError::message("the page content is too large for group selection"));
            return tl::unexpected(
                EditError::message("the page content cannot be decoded within its size limit"));
        }
        budget -= data->size();
        const content::Content parsed = content::parse_content(*data);
        for (const content::Operation& op : parsed.operations) {
            if (op.operator_name == "q") {
                if (++depth > kMaxSelectionNesting)
                    return tl::unexpected(
                        EditError::message("the page graphics state is nested too deeply"));
            } else if (op.operator_name == "Q" && depth > 0) {
                --depth;
            }
        }
        operations += parsed.operations.size();
        if (operations > kMaxSelectionOperations)
            return tl::unexpected(EditError::message(
                "this page has too many content operations for group selection"));
        out.push_back({std::move(element), std::move(*data)});
    }
    return out;
}

std::optional<cos::Dictionary> dictionary_of(const cos::Document& document,
                                             const cos::Object* value) {
    if (value == nullptr) return std::nullopt;
    return document.resolve_dict(*value);
}

}  // namespace kv::edit
