#include "automation/redaction_audit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "automation/fill_colour.h"
#include "automation/matrix_math.h"
#include "automation/object_lookup.h"
#include "automation/page_content.h"
#include "automation/text_runs.h"
#include "cos/page_tree.h"

namespace automation {
namespace {

using kv::content::Operation;
using kv::content::RectValues;
using kv::cos::Dictionary;
using kv::cos::Object;
using kv::cos::SharedObject;

// Annotation flags that keep an annotation off the screen.
constexpr std::int64_t kHiddenFlag = 2;
constexpr std::int64_t kNoViewFlag = 32;
// Tolerance of the polygon-as-rectangle test.
constexpr double kEpsilon = 1e-6;

// Where something was painted: content-stream index, then operation index.
using PaintPosition = std::pair<std::uint64_t, std::uint64_t>;

struct Fill {
    RectValues rect{0, 0, 0, 0};
    PaintPosition position{0, 0};
    // None: the cover's colour cannot be told (an image, a pattern); it then
    // hides whatever it covers.
    std::optional<Rgb> colour;
};

struct WalkState {
    MatrixValues ctm = kIdentity;
    FillColour fill;
    double opacity = 1;
    // A blend mode other than Normal (Multiply, Darken...) mixes a box with
    // what is under it instead of hiding it.
    bool blended = false;
};

enum class PathKind : std::uint8_t { Empty, Rect, Polygon, Complex };
struct Path {
    PathKind kind = PathKind::Empty;
    RectValues rect{0, 0, 0, 0};
    std::vector<std::pair<double, double>> points;
    bool closed = false;
};

std::optional<double> finite_operand(const std::vector<Object>& operands, std::size_t from_end) {
    if (operands.size() < from_end) return std::nullopt;
    const auto v = operands[operands.size() - from_end].as_number();
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

bool valid_box(const RectValues& r) {
    return r[0] < r[2] && r[1] < r[3];
}

// A polygon of four corners (or five with the first repeated) whose sides
// alternate horizontal and vertical: an axis-aligned rectangle.
std::optional<RectValues> polygon_rect(const Path& path) {
    auto pts = path.points;
    if (pts.size() == 5) {
        if (std::fabs(pts[4].first - pts[0].first) > kEpsilon ||
            std::fabs(pts[4].second - pts[0].second) > kEpsilon)
            return std::nullopt;
        pts.pop_back();
    }
    if (pts.size() != 4) return std::nullopt;
    auto horizontal = [&](std::size_t i) {
        return std::fabs(pts[i].second - pts[(i + 1) % 4].second) <= kEpsilon;
    };
    auto vertical = [&](std::size_t i) {
        return std::fabs(pts[i].first - pts[(i + 1) % 4].first) <= kEpsilon;
    };
    const bool h_first = horizontal(0) && vertical(1) && horizontal(2) && vertical(3);
    const bool v_first = vertical(0) && horizontal(1) && vertical(2) && horizontal(3);
    if (!h_first && !v_first) return std::nullopt;
    RectValues r{pts[0].first, pts[0].second, pts[0].first, pts[0].second};
    for (const auto& [x, y] : pts) {
        r[0] = std::min(r[0], x);
        r[1] = std::min(r[1], y);
        r[2] = std::max(r[2], x);
        r[3] = std::max(r[3], y);
    }
    if (!(r[2] - r[0] > kEpsilon && r[3] - r[1] > kEpsilon)) return std::nullopt;
    return r;
}

MatrixValues form_matrix(const kv::cos::Document& document, const Dictionary& form) {
    SharedObject holder;
    const Object* value = lookup(document, form, "Matrix", holder);
    if (value == nullptr || value->as_array() == nullptr) return kIdentity;
    const auto numbers = kv::cos::number_array(*value->as_array());
    if (numbers.size() != 6 || value->as_array()->size() != 6) return kIdentity;
    MatrixValues m{};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!std::isfinite(numbers[i])) return kIdentity;
        m[i] = numbers[i];
    }
    return m;
}

// The four finite numbers of a rectangle array, normalised; none otherwise.
std::optional<RectValues> read_rect(const kv::cos::Document& document, const Object& value) {
    SharedObject holder;
    const Object* resolved = deref(document, value, holder);
    const auto* items = resolved->as_array();
    if (items == nullptr) return std::nullopt;
    std::vector<double> numbers;
    for (const Object& item : *items) {
        SharedObject item_holder;
        const auto v = deref(document, item, item_holder)->as_number();
        if (v) numbers.push_back(*v);
    }
    if (numbers.size() != 4) return std::nullopt;
    if (!std::all_of(numbers.begin(), numbers.end(), [](double v) { return std::isfinite(v); }))
        return std::nullopt;
    return RectValues{std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
                      std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
}

std::optional<Rgb> colour_array(const kv::cos::Document& document, const Object& value) {
    SharedObject holder;
    const auto* items = deref(document, value, holder)->as_array();
    if (items == nullptr) return std::nullopt;
    std::vector<double> c;
    for (const Object& item : *items) {
        const auto v = item.as_number();
        if (!v || !std::isfinite(*v)) return std::nullopt;
        c.push_back(*v);
    }
    ColourSpace space;
    space.kind = c.size() == 1   ? ColourSpace::Kind::Gray
                 : c.size() == 3 ? ColourSpace::Kind::Rgb
                 : c.size() == 4 ? ColourSpace::Kind::Cmyk
                                 : ColourSpace::Kind::Unknown;
    space.components = c.size();
    if (space.kind == ColourSpace::Kind::Unknown) return std::nullopt;
    return colour_in_space(document, space, c);
}

class CoverWalk {
  public:
    CoverWalk(const kv::cos::Document& document, const PageContent& content)
        : document_(document), content_(content) {}

    std::vector<Fill> take_fills() { return std::move(fills_); }

    tl::expected<void, AuditError> walk(const std::vector<Operation>& ops, WalkState state,
                                        const Dictionary& resources, int depth,
                                        std::optional<PaintPosition> inherited) {
        std::vector<WalkState> stack;
        Path path;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const Operation& op = ops[i];
            if (++operations_ > kMaxAuditOperations)
                return tl::unexpected(AuditError{AuditError::Kind::OperatorBound, 0, {}});
            const PaintPosition position =
                inherited ? *inherited
                          : PaintPosition{stream_index_at(content_.stream_ends, op.span.start), i};
            const std::string& name = op.operator_name;
            const auto& args = op.operands;
            if (name == "q") {
                stack.push_back(state);
            } else if (name == "Q") {
                if (!stack.empty()) {
                    state = std::move(stack.back());
                    stack.pop_back();
                }
                path = {};
            } else if (name == "cm") {
                const auto m = kv::content::operands_to_matrix(args);
                if (m &&
                    std::all_of(m->begin(), m->end(), [](double v) { return std::isfinite(v); })) {
                    const MatrixValues next = multiply(*m, state.ctm);
                    if (path.kind != PathKind::Empty && next != state.ctm)
                        path.kind = PathKind::Complex;
                    state.ctm = next;
                }
            } else if (name == "g") {
                state.fill.set_gray(args);
            } else if (name == "rg") {
                state.fill.set_rgb(args);
            } else if (name == "k") {
                state.fill.set_cmyk(args);
            } else if (name == "cs") {
                state.fill.set_space(document_, args, &resources);
            } else if (name == "sc" || name == "scn") {
                state.fill.set_components(document_, args);
            } else if (name == "gs") {
                if (!args.empty() && args.back().is_name()) {
                    state.opacity = fill_opacity(resources, *args.back().as_name());
                    if (const auto blended = blend_mixes(resources, *args.back().as_name()))
                        state.blended = *blended;
                }
            } else if (name == "re") {
                path = {};
                const auto x = finite_operand(args, 4), y = finite_operand(args, 3),
                           w = finite_operand(args, 2), h = finite_operand(args, 1);
                if (x && y && w && h && *w != 0 && *h != 0) {
                    const RectValues box = kv::content::transform_rect_bounds(
                        state.ctm, {std::min(*x, *x + *w), std::min(*y, *y + *h),
                                    std::max(*x, *x + *w), std::max(*y, *y + *h)});
                    path.kind = valid_box(box) ? PathKind::Rect : PathKind::Complex;
                    path.rect = box;
                } else {
                    path.kind = PathKind::Complex;
                }
            } else if (name == "m") {
                const auto x = finite_operand(args, 2), y = finite_operand(args, 1);
                if (path.kind == PathKind::Empty && x && y) {
                    path.kind = PathKind::Polygon;
                    path.points = {apply(state.ctm, *x, *y)};
                    path.closed = false;
                } else {
                    path.kind = PathKind::Complex;
                }
            } else if (name == "l") {
                const auto x = finite_operand(args, 2), y = finite_operand(args, 1);
                if (path.kind == PathKind::Polygon && !path.closed && path.points.size() < 5 && x &&
                    y)
                    path.points.push_back(apply(state.ctm, *x, *y));
                else
                    path.kind = PathKind::Complex;
            } else if (name == "h") {
                if (path.kind == PathKind::Polygon)
                    path.closed = true;
                else
                    path.kind = PathKind::Complex;
            } else if (name == "c" || name == "v" || name == "y" || name == "W" || name == "W*") {
                path.kind = PathKind::Complex;
            } else if (name == "S" || name == "s" || name == "n") {
                path = {};
            } else if (name == "f" || name == "F" || name == "B" || name == "f*" || name == "B*") {
                std::optional<RectValues> box;
                if (path.kind == PathKind::Rect) box = path.rect;
                if (path.kind == PathKind::Polygon) box = polygon_rect(path);
                if (box) record(*box, position, state, state.fill.colour());
                path = {};
            } else if (name == "Do") {
                if (!args.empty() && args.front().is_name()) {
                    if (depth > kMaxAuditFormDepth)
                        return tl::unexpected(AuditError{AuditError::Kind::FormDepth, 0, {}});
                    if (auto done = paint_xobject(*args.front().as_name(), state, resources, depth,
                                                  position);
                        !done)
                        return done;
                }
                path = {};
            } else if (name == "BI") {
                if (op.inline_image) {
                    const Dictionary& dict = op.inline_image->dictionary;
                    const bool mask =
                        (dict.get("IM") != nullptr && dict.get("IM")->as_bool() == true) ||
                        (dict.get("ImageMask") != nullptr &&
                         dict.get("ImageMask")->as_bool() == true);
                    if (!mask) record_image(state, position);
                }
            }
        }
        return {};
    }

    // An annotation's normal appearance, painted after the page content.
    tl::expected<void, AuditError> paint_appearance(const kv::cos::Stream& form,
                                                    const RectValues& rect,
                                                    PaintPosition position) {
        RectValues bbox{0, 0, 1, 1};
        if (const Object* value = form.dict.get("BBox")) {
            if (auto r = read_rect(document_, *value)) bbox = *r;
        }
        const MatrixValues matrix = form_matrix(document_, form.dict);
        const RectValues shown = kv::content::transform_rect_bounds(matrix, bbox);
        if (!valid_box(shown) || !valid_box(rect)) return {};
        const double sx = (rect[2] - rect[0]) / (shown[2] - shown[0]);
        const double sy = (rect[3] - rect[1]) / (shown[3] - shown[1]);
        WalkState state;
        state.ctm = {sx, 0, 0, sy, rect[0] - shown[0] * sx, rect[1] - shown[1] * sy};
        return paint_form(form, std::nullopt, state, 0, position);
    }

    // A filled area without an appearance stream (a square with an
    // interior colour).
    void paint_area(const RectValues& rect, PaintPosition position, std::optional<Rgb> colour) {
        WalkState state;
        record(rect, position, state, colour);
    }

  private:
    double fill_opacity(const Dictionary& resources, std::string_view name) const {
        SharedObject table_holder;
        const Dictionary* table = lookup_dict(document_, resources, "ExtGState", table_holder);
        if (table == nullptr) return 1;
        SharedObject state_holder;
        const Dictionary* gs = lookup_dict(document_, *table, name, state_holder);
        if (gs == nullptr) return 1;
        const auto ca = lookup_number(document_, *gs, "ca");
        if (!ca || *ca > 1) return 1;
        return std::max(*ca, 0.0);
    }

    // Whether the named graphics state sets a blend mode that mixes colours;
    // none when it sets no blend mode.
    std::optional<bool> blend_mixes(const Dictionary& resources, std::string_view name) const {
        SharedObject table_holder;
        const Dictionary* table = lookup_dict(document_, resources, "ExtGState", table_holder);
        if (table == nullptr) return std::nullopt;
        SharedObject state_holder;
        const Dictionary* gs = lookup_dict(document_, *table, name, state_holder);
        if (gs == nullptr) return std::nullopt;
        SharedObject mode_holder;
        const Object* mode = lookup(document_, *gs, "BM", mode_holder);
        if (mode == nullptr) return std::nullopt;
        if (const auto* list = mode->as_array(); list != nullptr && !list->empty())
            mode = &list->front();
        return !(mode->is_name("Normal") || mode->is_name("Compatible"));
    }

    void record(const RectValues& box, PaintPosition position, const WalkState& state,
                std::optional<Rgb> colour) {
        if (state.opacity < 1 || state.blended || state.fill.paints_nothing()) return;
        fills_.push_back({box, position, colour});
    }

    void record_image(const WalkState& state, PaintPosition position) {
        const RectValues box = kv::content::transform_rect_bounds(state.ctm, {0, 0, 1, 1});
        if (!valid_box(box) || state.opacity < 1 || state.blended) return;
        fills_.push_back({box, position, std::nullopt});
    }

    tl::expected<void, AuditError> paint_xobject(std::string_view name, const WalkState& state,
                                                 const Dictionary& resources, int depth,
                                                 PaintPosition position) {
        SharedObject table_holder;
        const Dictionary* table = lookup_dict(document_, resources, "XObject", table_holder);
        if (table == nullptr) return {};
        SharedObject holder;
        const Object* object = lookup(document_, *table, name, holder);
        const kv::cos::Stream* stream = object == nullptr ? nullptr : object->as_stream();
        if (stream == nullptr) return {};
        const auto subtype = stream->dict.get_name("Subtype");
        if (subtype == "Image") {
            // Only an image that paints every pixel of its box hides what is
            // under it: masks and soft masks leave parts see-through.
            const Object* mask = stream->dict.get("ImageMask");
            const bool stencil = mask != nullptr && mask->as_bool() == true;
            const bool see_through = stream->dict.contains_key("SMask") ||
                                     stream->dict.contains_key("Mask") ||
                                     stream->dict.get_integer("SMaskInData").value_or(0) != 0;
            if (!stencil && !see_through) record_image(state, position);
            return {};
        }
        if (subtype != "Form") return {};
        WalkState inner = state;
        inner.ctm = multiply(form_matrix(document_, stream->dict), state.ctm);
        const Object* entry = table->get(name);
        const auto id = entry == nullptr ? std::nullopt : entry->as_reference();
        return paint_form(*stream, id, inner, depth + 1, position);
    }

    // A form painted many times is decoded and parsed once per page: its
    // operations are bounded by the operation count, its bytes are not.
    tl::expected<void, AuditError> paint_form(const kv::cos::Stream& form,
                                              std::optional<kv::cos::ObjectId> id,
                                              const WalkState& state, int depth,
                                              PaintPosition position) {
        Dictionary resources;
        SharedObject holder;
        if (const Dictionary* own = lookup_dict(document_, form.dict, "Resources", holder))
            resources = *own;
        std::shared_ptr<const kv::content::Content> parsed;
        if (id) {
            if (auto cached = forms_.find(id->number); cached != forms_.end())
                parsed = cached->second;
        }
        if (!parsed) {
            auto data = form.decoded_data_default();
            if (!data)
                return tl::unexpected(
                    AuditError{AuditError::Kind::Object, 0, data.error().message()});
            parsed =
                std::make_shared<const kv::content::Content>(kv::content::parse_content(*data));
            if (id) forms_.emplace(id->number, parsed);
        }
        return walk(parsed->operations, state, resources, depth, position);
    }

    const kv::cos::Document& document_;
    const PageContent& content_;
    std::uint64_t operations_ = 0;
    std::vector<Fill> fills_;
    std::map<std::uint32_t, std::shared_ptr<const kv::content::Content>> forms_;
};

double overlap_share(const RectValues& cover, const std::array<double, 4>& box) {
    const double w = std::min(cover[2], box[2]) - std::max(cover[0], box[0]);
    const double h = std::min(cover[3], box[3]) - std::max(cover[1], box[1]);
    const double area = (box[2] - box[0]) * (box[3] - box[1]);
    if (!(w > 0 && h > 0 && area > 0)) return 0;
    return w * h / area;
}

bool hides(const std::optional<Rgb>& cover, const std::optional<Rgb>& text) {
    if (!cover || !text) return true;
    const double a = relative_luminance(*cover);
    const double b = relative_luminance(*text);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) < kMaxHidingContrast;
}

void append_text(std::string& joined, const std::string& text) {
    if (!joined.empty()) joined += ' ';
    joined += text;
}

// The annotations of the page, resolved; an /Annots that is not an array
// fails the audit.
tl::expected<std::vector<Dictionary>, AuditError> page_annotations(
    const kv::cos::Document& document, const Dictionary& page) {
    std::vector<Dictionary> out;
    SharedObject holder;
    const Object* annots = lookup(document, page, "Annots", holder);
    if (annots == nullptr) return out;
    const auto* items = annots->as_array();
    if (items == nullptr)
        return tl::unexpected(AuditError{AuditError::Kind::MalformedAnnots, 0, {}});
    for (const Object& item : *items) {
        SharedObject item_holder;
        if (const Dictionary* dict = deref(document, item, item_holder)->dict_of())
            out.push_back(*dict);
    }
    return out;
}

// The stream of the annotation's normal appearance in its current state.
const kv::cos::Stream* normal_appearance(const kv::cos::Document& document, const Dictionary& annot,
                                         SharedObject& holder) {
    SharedObject ap_holder;
    const Dictionary* ap = lookup_dict(document, annot, "AP", ap_holder);
    if (ap == nullptr) return nullptr;
    const Object* normal = lookup(document, *ap, "N", holder);
    if (normal == nullptr) return nullptr;
    if (const auto* stream = normal->as_stream()) return stream;
    const auto* states = normal->as_dictionary();
    const auto state = annot.get_name("AS");
    if (states == nullptr || !state) return nullptr;
    SharedObject state_holder;
    const Object* chosen = lookup(document, *states, *state, state_holder);
    if (chosen == nullptr || chosen->as_stream() == nullptr) return nullptr;
    holder = state_holder;
    return chosen->as_stream();
}

// Annotations other than redaction marks are painted over the page: an
// opaque box, picture or stamp among them hides the text below it as well as
// a filled shape in the content does.
tl::expected<void, AuditError> paint_annotations(const kv::cos::Document& document,
                                                 const std::vector<Dictionary>& annotations,
                                                 std::uint64_t after_stream, CoverWalk& walk) {
    for (std::size_t i = 0; i < annotations.size(); ++i) {
        const Dictionary& annot = annotations[i];
        const auto subtype = annot.get_name("Subtype");
        // Marks and text markup show the text rather than hide it.
        if (subtype == "Redact" || subtype == "Popup" || subtype == "Highlight" ||
            subtype == "Underline" || subtype == "StrikeOut" || subtype == "Squiggly")
            continue;
        const auto flags = annot.get_integer("F").value_or(0);
        if ((flags & (kHiddenFlag | kNoViewFlag)) != 0) continue;
        if (const auto opacity = lookup_number(document, annot, "CA"); opacity && *opacity < 1)
            continue;
        const Object* rect_value = annot.get("Rect");
        const auto rect = rect_value ? read_rect(document, *rect_value) : std::nullopt;
        if (!rect) continue;
        const PaintPosition position{after_stream, i};
        SharedObject holder;
        if (const kv::cos::Stream* appearance = normal_appearance(document, annot, holder)) {
            if (auto done = walk.paint_appearance(*appearance, *rect, position); !done) return done;
        } else if (subtype == "Square" && annot.get("IC") != nullptr) {
            walk.paint_area(*rect, position, colour_array(document, *annot.get("IC")));
        }
    }
    return {};
}

}  // namespace

const char* finding_kind_name(FindingKind kind) {
    return kind == FindingKind::CoveredText ? "covered-text" : "unapplied-mark";
}

std::string AuditError::message() const {
    switch (kind) {
        case Kind::TextScan:
            return fmt::format("page {}: {}", page, text);
        case Kind::OperatorBound:
            return "content walk exceeded the operator bound";
        case Kind::FormDepth:
            return "form XObjects nest deeper than the audit follows";
        case Kind::MalformedAnnots:
            return "page has a malformed /Annots entry";
        case Kind::Object:
            break;
    }
    return text;
}

tl::expected<std::vector<AuditFinding>, AuditError> faux_redaction_audit(
    const kv::cos::Document& document) {
    std::vector<AuditFinding> findings;
    const auto pages = kv::cos::walk_page_tree(document);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const Dictionary& page = pages[index].dictionary;
        const Dictionary resources = page_resources(document, page);
        auto content = read_page_content(document, page);
        if (!content)
            return tl::unexpected(AuditError{AuditError::Kind::Object, 0, content.error()});
        auto annotations = page_annotations(document, page);
        if (!annotations) return tl::unexpected(annotations.error());

        CoverWalk walk(document, *content);
        if (auto done =
                walk.walk(content->content.operations, WalkState{}, resources, 0, std::nullopt);
            !done)
            return tl::unexpected(done.error());
        if (auto done =
                paint_annotations(document, *annotations, content->stream_ends.size(), walk);
            !done)
            return tl::unexpected(done.error());
        const std::vector<Fill> fills = walk.take_fills();
        const std::vector<TextRun> runs = page_text_runs(document, resources, *content);

        for (const Fill& fill : fills) {
            std::string covered;
            for (const TextRun& run : runs) {
                const std::uint64_t last_op =
                    run.op_indices.empty()
                        ? 0
                        : *std::max_element(run.op_indices.begin(), run.op_indices.end());
                if (!(PaintPosition{run.stream_index, last_op} < fill.position)) continue;
                if (overlap_share(fill.rect, run.box) < kMinCoveredShare) continue;
                if (!hides(fill.colour, run.fill_colour)) continue;
                append_text(covered, run.text);
            }
            if (!covered.empty())
                findings.push_back(
                    {index, FindingKind::CoveredText, fill.rect, std::move(covered)});
        }
        for (const Dictionary& annot : *annotations) {
            if (annot.get_name("Subtype") != "Redact") continue;
            const Object* rect_value = annot.get("Rect");
            const auto rect = rect_value ? read_rect(document, *rect_value) : std::nullopt;
            if (!rect) continue;
            std::string covered;
            for (const TextRun& run : runs) {
                if (overlap_share(*rect, run.box) >= kMinCoveredShare)
                    append_text(covered, run.text);
            }
            if (!covered.empty())
                findings.push_back({index, FindingKind::UnappliedMark, *rect, std::move(covered)});
        }
    }
    return findings;
}

}  // namespace automation
