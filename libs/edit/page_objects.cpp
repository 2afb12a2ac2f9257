#include "edit/page_objects.h"

#include <cmath>
#include <limits>

#include "content/content.h"
#include "content/geometry.h"
#include "cos/page_tree.h"

namespace kv::edit {

namespace {

// The name's bytes as UTF-8, invalid sequences replaced by U+FFFD.
std::string utf8_name(std::string_view bytes) {
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t len = 0;
        std::uint32_t min = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            min = 0x10000;
        }
        bool ok = len > 0 && i + len <= bytes.size();
        std::uint32_t cp = ok ? (c & (0xFF >> (len + 1))) : 0;
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto n = static_cast<unsigned char>(bytes[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (ok) {
            out.append(bytes.substr(i, len));
            i += len;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

std::uint32_t dimension(const cos::Dictionary& dict, std::string_view key) {
    const auto v = dict.get_integer(key);
    if (!v || *v < 1) return 0;
    if (*v >= 4294967295LL) return 4294967295u;
    return static_cast<std::uint32_t>(*v);
}

// Exactly four numbers, direct or referenced elements alike.
std::optional<RectValues> four_numbers(const cos::Document& document, const cos::Object* value) {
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

bool finite(std::span<const double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

RectValues crop_box(const cos::PageEntry& page, const cos::Document& document) {
    const cos::Rect r = cos::page_crop_box(page.dictionary, document);
    return {r[0], r[1], r[2], r[3]};
}

std::optional<cos::Dictionary> xobject_entries(const cos::Document& document,
                                               const cos::Dictionary& page) {
    auto resources = dictionary_of(document, page.get("Resources"));
    if (!resources) return std::nullopt;
    return dictionary_of(document, resources->get("XObject"));
}

}  // namespace

tl::expected<std::vector<PageObject>, EditError> page_objects(const cos::Document& document,
                                                              std::uint64_t page_index) {
    auto page = page_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    const cos::Dictionary xobjects =
        xobject_entries(document, page->dictionary).value_or(cos::Dictionary());
    GraphicsTracker tracker = GraphicsTracker::starting_with(crop_box(*page, document));
    std::vector<PageObject> out;

    const std::vector<ContentStreamData> streams = page_content_data(document, page->dictionary);
    for (std::size_t s = 0; s < streams.size(); ++s) {
        const content::Content parsed = content::parse_content(streams[s].data);
        for (std::size_t i = 0; i < parsed.operations.size(); ++i) {
            const content::Operation& op = parsed.operations[i];
            if (auto ok = track_graphics_op(tracker, op); !ok) return tl::unexpected(ok.error());
            if (op.operator_name != "Do" || op.operands.empty()) continue;
            const auto name = op.operands.front().as_name();
            if (!name) continue;
            const cos::Object* entry = xobjects.get(*name);
            if (entry == nullptr) continue;
            const cos::SharedObject xobject = document.resolve(*entry);
            const cos::Stream* stream = xobject ? xobject->as_stream() : nullptr;
            if (stream == nullptr) continue;
            const auto subtype = stream->dict.get_name("Subtype");
            if (!subtype) continue;

            RectValues box{0, 0, 1, 1};
            MatrixValues placement = tracker.ctm;
            bool is_form = false;
            if (*subtype == "Form") {
                const auto bbox = four_numbers(document, stream->dict.get("BBox"));
                if (!bbox) continue;
                box = *bbox;
                MatrixValues form_matrix = kIdentity;
                if (const cos::Object* m = stream->dict.get("Matrix")) {
                    const cos::SharedObject mv = document.resolve(*m);
                    const cos::Array* items = mv ? mv->as_array() : nullptr;
                    if (items == nullptr) continue;
                    const auto parsed_matrix = content::operands_to_matrix(*items);
                    if (!parsed_matrix) continue;
                    form_matrix = *parsed_matrix;
                }
                placement = multiply(form_matrix, tracker.ctm);
                is_form = true;
            } else if (*subtype != "Image") {
                continue;
            }
            const RectValues bounds = content::transform_rect_bounds(placement, box);
            if (!finite(box) || !finite(placement) || !finite(bounds) || !(bounds[0] < bounds[2]) ||
                !(bounds[1] < bounds[3]) || !(box[0] < box[2]) || !(box[1] < box[3]))
                continue;

            PageObject record;
            record.visible = intersect_rect(bounds, tracker.clip_rect);
            record.clip = tracker.clip_rect;
            record.name = utf8_name(*name);
            record.clip_paths = tracker.clip_paths;
            record.bounds = bounds;
            record.matrix = placement;
            record.stream_index = s;
            record.operation_index = i;
            record.ctm = tracker.ctm;
            record.object_id = entry->as_reference();
            if (!is_form) {
                record.width = dimension(stream->dict, "Width");
                record.height = dimension(stream->dict, "Height");
            }
            record.is_form = is_form;
            out.push_back(std::move(record));
        }
    }
    return out;
}

std::optional<OpenedForm> open_form_xobject(const cos::Document& document,
                                            const cos::Dictionary& resources, std::string_view name,
                                            const MatrixValues& ctm,
                                            const std::vector<cos::ObjectId>& open_ids,
                                            std::size_t& opened_count) {
    if (open_ids.size() > kMaxOpenForms || opened_count > kMaxOpenedForms) return std::nullopt;
    const auto xobjects = dictionary_of(document, resources.get("XObject"));
    if (!xobjects) return std::nullopt;
    const cos::Object* entry = xobjects->get(name);
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject resolved = document.resolve(*entry);
    const cos::Stream* stream = resolved ? resolved->as_stream() : nullptr;
    if (stream == nullptr) return std::nullopt;
    const auto subtype = stream->dict.get_name("Subtype");
    if (!subtype || *subtype != "Form") return std::nullopt;
    const auto id = entry->as_reference();
    if (id && std::find(open_ids.begin(), open_ids.end(), *id) != open_ids.end())
        return std::nullopt;
    ++opened_count;

    OpenedForm form;
    if (auto data = stream->decoded_data(kContentDecodeLimit)) form.content = std::move(*data);
    form.ctm = ctm;
    if (const cos::Object* m = stream->dict.get("Matrix")) {
        const cos::SharedObject mv = document.resolve(*m);
        if (const cos::Array* items = mv ? mv->as_array() : nullptr) {
            if (auto fm = content::operands_to_matrix(*items)) form.ctm = multiply(*fm, ctm);
        }
    }
    form.resources = dictionary_of(document, stream->dict.get("Resources")).value_or(resources);
    form.referenced = id.has_value();
    form.id = id;
    if (auto bbox = four_numbers(document, stream->dict.get("BBox"))) {
        form.bbox = *bbox;
        form.has_bbox = true;
    }
    return form;
}

namespace {

struct ImageScan {
    const cos::Document& document;
    std::vector<cos::ObjectId> open_ids;
    std::size_t opened = 0;
    std::vector<PageObject>& out;
};

tl::expected<void, EditError> scan_stream_images(ImageScan& scan, const cos::Dictionary& resources,
                                                 GraphicsTracker& tracker,
                                                 std::span<const std::uint8_t> bytes,
                                                 std::uint64_t stream_index) {
    const content::Content parsed = content::parse_content(bytes);
    for (std::size_t i = 0; i < parsed.operations.size(); ++i) {
        const content::Operation& op = parsed.operations[i];
        if (auto ok = track_graphics_op(tracker, op); !ok) return ok;
        if (op.operator_name != "Do" || op.operands.empty()) continue;
        const auto name = op.operands.front().as_name();
        if (!name) continue;

        if (auto form = open_form_xobject(scan.document, resources, *name, tracker.ctm,
                                          scan.open_ids, scan.opened)) {
            // The form draws in a state of its own; the outer state comes back after it.
            GraphicsTracker inner = GraphicsTracker::starting_with(tracker.clip_rect);
            inner.ctm = form->ctm;
            inner.clip_paths = tracker.clip_paths;
            if (form->has_bbox) {
                const RectValues box = content::transform_rect_bounds(form->ctm, form->bbox);
                const auto cut = intersect_rect(box, tracker.clip_rect);
                inner.clip_rect = cut ? *cut : RectValues{0, 0, 0, 0};
            }
            if (form->id) scan.open_ids.push_back(*form->id);
            auto done =
                scan_stream_images(scan, form->resources, inner, form->content, stream_index);
            if (form->id) scan.open_ids.pop_back();
            if (!done) return done;
            continue;
        }

        const auto xobjects = dictionary_of(scan.document, resources.get("XObject"));
        const cos::Object* entry = xobjects ? xobjects->get(*name) : nullptr;
        if (entry == nullptr || !entry->is_reference()) continue;
        const cos::SharedObject resolved = scan.document.resolve(*entry);
        const cos::Stream* stream = resolved ? resolved->as_stream() : nullptr;
        if (stream == nullptr) continue;
        const auto subtype = stream->dict.get_name("Subtype");
        if (!subtype || *subtype != "Image") continue;
        const RectValues bounds = content::transform_rect_bounds(tracker.ctm, {0, 0, 1, 1});
        if (!finite(tracker.ctm) || !finite(bounds) || !(bounds[0] < bounds[2]) ||
            !(bounds[1] < bounds[3]))
            continue;
        PageObject record;
        record.visible = intersect_rect(bounds, tracker.clip_rect);
        record.clip = tracker.clip_rect;
        record.name = utf8_name(*name);
        record.clip_paths = tracker.clip_paths;
        record.bounds = bounds;
        record.matrix = tracker.ctm;
        record.stream_index = stream_index;
        record.operation_index = i;
        record.ctm = tracker.ctm;
        record.object_id = entry->as_reference();
        record.width = dimension(stream->dict, "Width");
        record.height = dimension(stream->dict, "Height");
        scan.out.push_back(std::move(record));
    }
    return {};
}

}  // namespace

tl::expected<std::vector<PageObject>, EditError> page_images(const cos::Document& document,
                                                             std::uint64_t page_index) {
    auto page = page_at(document, page_index);
    if (!page) return tl::unexpected(page.error());
    const cos::Dictionary resources =
        dictionary_of(document, page->dictionary.get("Resources")).value_or(cos::Dictionary());
    GraphicsTracker tracker = GraphicsTracker::starting_with(crop_box(*page, document));
    std::vector<PageObject> out;
    ImageScan scan{document, {}, 0, out};
    const std::vector<ContentStreamData> streams = page_content_data(document, page->dictionary);
    for (std::size_t s = 0; s < streams.size(); ++s) {
        if (auto ok = scan_stream_images(scan, resources, tracker, streams[s].data, s); !ok)
            return tl::unexpected(ok.error());
    }
    return out;
}

}  // namespace kv::edit
