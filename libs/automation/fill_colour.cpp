#include "automation/fill_colour.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "automation/object_lookup.h"

namespace automation {
namespace {

using kv::cos::Dictionary;
using kv::cos::Object;
using kv::cos::SharedObject;
using Kind = ColourSpace::Kind;

// An indexed space has at most 256 entries; even with many components its
// lookup table stays far below this, so decoding stops here whatever the
// stream claims (a content stream may name the space millions of times).
constexpr std::uint64_t kMaxIndexedLookupBytes = 256 * 32;

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

std::optional<double> finite_number(const Object& object) {
    const auto v = object.as_number();
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// The last `n` operands as finite numbers; none when any is missing or not.
std::optional<std::vector<double>> last_numbers(std::span<const Object> operands, std::size_t n) {
    if (operands.size() < n) return std::nullopt;
    std::vector<double> out;
    for (const Object& o : operands.subspan(operands.size() - n)) {
        const auto v = finite_number(o);
        if (!v) return std::nullopt;
        out.push_back(clamp01(*v));
    }
    return out;
}

Rgb from_cmyk(double c, double m, double y, double k) {
    return {(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)};
}

// A grey with the luminance of CIE lightness `l` (0..100).
Rgb from_lightness(double l) {
    const double fy = (std::clamp(l, 0.0, 100.0) + 16) / 116;
    const double y = fy * fy * fy > 0.008856 ? fy * fy * fy : std::clamp(l, 0.0, 100.0) / 903.3;
    const double c = y <= 0.0031308 ? 12.92 * y : 1.055 * std::pow(y, 1 / 2.4) - 0.055;
    return {c, c, c};
}

ColourSpace simple(Kind kind, std::size_t components) {
    ColourSpace s;
    s.kind = kind;
    s.components = components;
    return s;
}

ColourSpace device_by_count(std::size_t n) {
    if (n == 1) return simple(Kind::Gray, 1);
    if (n == 3) return simple(Kind::Rgb, 3);
    if (n == 4) return simple(Kind::Cmyk, 4);
    return simple(Kind::Unknown, n);
}

ColourSpace family_by_name(std::string_view name) {
    if (name == "DeviceGray" || name == "G" || name == "CalGray") return simple(Kind::Gray, 1);
    if (name == "DeviceRGB" || name == "RGB" || name == "CalRGB") return simple(Kind::Rgb, 3);
    if (name == "DeviceCMYK" || name == "CMYK") return simple(Kind::Cmyk, 4);
    if (name == "Lab") return simple(Kind::Lab, 3);
    return simple(Kind::Unknown, 1);
}

kv::cos::Bytes lookup_bytes(const kv::cos::Document& document, const Object& value) {
    SharedObject holder;
    const Object* resolved = deref(document, value, holder);
    if (const auto* s = resolved->as_string()) return s->bytes;
    if (const auto* stream = resolved->as_stream()) {
        auto decoded = stream->decoded_data(kMaxIndexedLookupBytes);
        if (decoded) return *decoded;
    }
    return {};
}

ColourSpace read_array_space(const kv::cos::Document& document, const kv::cos::Array& items,
                             const Dictionary* resources, int depth) {
    if (items.empty()) return simple(Kind::Unknown, 1);
    SharedObject holder;
    const auto family = deref(document, items[0], holder)->as_name();
    if (!family) return simple(Kind::Unknown, 1);
    if (*family == "ICCBased" && items.size() >= 2) {
        SharedObject stream_holder;
        const Object* stream = deref(document, items[1], stream_holder);
        const Dictionary* dict = stream->dict_of();
        if (dict == nullptr) return simple(Kind::Unknown, 1);
        if (const auto n = dict->get_integer("N"); n && (*n == 1 || *n == 3 || *n == 4))
            return device_by_count(static_cast<std::size_t>(*n));
        if (const Object* alternate = dict->get("Alternate"))
            return read_colour_space(document, *alternate, resources, depth + 1);
        return simple(Kind::Unknown, 1);
    }
    if (*family == "Indexed" || *family == "I") {
        if (items.size() < 4) return simple(Kind::Unknown, 1);
        ColourSpace s = simple(Kind::Indexed, 1);
        s.base = std::make_shared<const ColourSpace>(
            read_colour_space(document, items[1], resources, depth + 1));
        SharedObject hival_holder;
        s.high_index = deref(document, items[2], hival_holder)->as_integer().value_or(0);
        s.lookup = lookup_bytes(document, items[3]);
        return s;
    }
    if (*family == "Separation" || *family == "DeviceN") {
        if (items.size() < 4) return simple(Kind::Unknown, 1);
        SharedObject names_holder;
        const Object* names = deref(document, items[1], names_holder);
        std::size_t count = 1;
        if (*family == "DeviceN") {
            const auto* list = names->as_array();
            count = list == nullptr || list->empty() ? 1 : list->size();
        } else if (names->is_name("None")) {
            return simple(Kind::NoInk, 1);
        }
        ColourSpace s = simple(Kind::Tint, count);
        s.base = std::make_shared<const ColourSpace>(
            read_colour_space(document, items[2], resources, depth + 1));
        SharedObject function_holder;
        const Object* function = deref(document, items[3], function_holder);
        s.function = std::make_shared<const Object>(function->clone());
        return s;
    }
    if (*family == "Pattern") return simple(Kind::Unknown, 1);
    return family_by_name(*family);
}

// Evaluates an exponential (type 2) tint transform; none for other types.
std::optional<std::vector<double>> evaluate_exponential(const kv::cos::Document& document,
                                                        const Object& function, double x) {
    const Dictionary* dict = function.dict_of();
    if (dict == nullptr || dict->get_integer("FunctionType") != 2) return std::nullopt;
    const auto n = lookup_number(document, *dict, "N");
    if (!n) return std::nullopt;
    auto read = [&](std::string_view key, double fallback) {
        std::vector<double> values;
        SharedObject holder;
        const Object* value = lookup(document, *dict, key, holder);
        if (value != nullptr && value->as_array() != nullptr) {
            for (const Object& item : *value->as_array())
                values.push_back(finite_number(item).value_or(fallback));
        } else {
            values.push_back(fallback);
        }
        return values;
    };
    const auto c0 = read("C0", 0);
    const auto c1 = read("C1", 1);
    if (c0.size() != c1.size()) return std::nullopt;
    const double t = std::pow(clamp01(x), *n);
    if (!std::isfinite(t)) return std::nullopt;
    std::vector<double> out;
    for (std::size_t i = 0; i < c0.size(); ++i) out.push_back(c0[i] + t * (c1[i] - c0[i]));
    return out;
}

}  // namespace

ColourSpace read_colour_space(const kv::cos::Document& document, const Object& space,
                              const Dictionary* resources, int depth) {
    if (depth > kMaxColourSpaceDepth) return simple(Kind::Unknown, 1);
    SharedObject holder;
    const Object* resolved = deref(document, space, holder);
    if (const auto* items = resolved->as_array())
        return read_array_space(document, *items, resources, depth);
    const auto name = resolved->as_name();
    if (!name) return simple(Kind::Unknown, 1);
    if (*name == "Pattern") return simple(Kind::Unknown, 1);
    ColourSpace device = family_by_name(*name);
    if (device.kind != Kind::Unknown && *name != "Lab" && *name != "CalGray" && *name != "CalRGB")
        return device;
    if (resources != nullptr) {
        SharedObject table_holder;
        if (const Dictionary* table =
                lookup_dict(document, *resources, "ColorSpace", table_holder)) {
            if (const Object* named = table->get(*name))
                return read_colour_space(document, *named, nullptr, depth + 1);
        }
    }
    return simple(Kind::Unknown, 1);
}

std::optional<Rgb> colour_in_space(const kv::cos::Document& document, const ColourSpace& space,
                                   std::span<const double> c, int depth) {
    if (depth > kMaxColourSpaceDepth) return std::nullopt;
    switch (space.kind) {
        case Kind::Gray:
            if (c.size() < 1) return std::nullopt;
            return Rgb{clamp01(c[0]), clamp01(c[0]), clamp01(c[0])};
        case Kind::Rgb:
            if (c.size() < 3) return std::nullopt;
            return Rgb{clamp01(c[0]), clamp01(c[1]), clamp01(c[2])};
        case Kind::Cmyk:
            if (c.size() < 4) return std::nullopt;
            return from_cmyk(clamp01(c[0]), clamp01(c[1]), clamp01(c[2]), clamp01(c[3]));
        case Kind::Lab:
            if (c.size() < 1) return std::nullopt;
            return from_lightness(c[0]);
        case Kind::Indexed: {
            if (c.size() < 1 || !space.base) return std::nullopt;
            const std::size_t n = space.base->components;
            const double index =
                std::clamp(std::round(c[0]), 0.0,
                           static_cast<double>(std::max<std::int64_t>(0, space.high_index)));
            if (n == 0 || index >= static_cast<double>(space.lookup.size() / n))
                return std::nullopt;
            const std::size_t at = static_cast<std::size_t>(index) * n;
            std::vector<double> base;
            for (std::size_t i = 0; i < n; ++i) {
                const double byte = space.lookup[at + i] / 255.0;
                base.push_back(space.base->kind == Kind::Lab && i == 0 ? byte * 100 : byte);
            }
            return colour_in_space(document, *space.base, base, depth + 1);
        }
        case Kind::Tint: {
            if (c.empty()) return std::nullopt;
            if (space.function && space.base && c.size() == 1) {
                if (auto out = evaluate_exponential(document, *space.function, c[0]))
                    return colour_in_space(document, *space.base, *out, depth + 1);
            }
            // Without the transform: the more ink, the darker.
            double ink = 0;
            for (double t : c) ink = std::max(ink, clamp01(t));
            return Rgb{1 - ink, 1 - ink, 1 - ink};
        }
        case Kind::NoInk:
        case Kind::Unknown:
            return std::nullopt;
    }
    return std::nullopt;
}

double relative_luminance(const Rgb& colour) {
    auto linear = [](double c) {
        c = clamp01(c);
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

void FillColour::set_gray(std::span<const Object> operands) {
    if (operands.empty()) return;
    const auto v = finite_number(operands[0]);
    if (!v) return;
    space_ = std::make_shared<const ColourSpace>(simple(Kind::Gray, 1));
    colour_ = Rgb{clamp01(*v), clamp01(*v), clamp01(*v)};
}

void FillColour::set_rgb(std::span<const Object> operands) {
    const auto v = last_numbers(operands, 3);
    if (!v) return;
    space_ = std::make_shared<const ColourSpace>(simple(Kind::Rgb, 3));
    colour_ = Rgb{(*v)[0], (*v)[1], (*v)[2]};
}

void FillColour::set_cmyk(std::span<const Object> operands) {
    const auto v = last_numbers(operands, 4);
    if (!v) return;
    space_ = std::make_shared<const ColourSpace>(simple(Kind::Cmyk, 4));
    colour_ = from_cmyk((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
}

void FillColour::set_space(const kv::cos::Document& document, std::span<const Object> operands,
                           const Dictionary* resources) {
    if (operands.empty() || !operands.back().is_name()) return;
    auto space = std::make_shared<const ColourSpace>(
        read_colour_space(document, operands.back(), resources));
    // Each family starts at its own initial colour: black, index 0, full tint.
    std::vector<double> initial(space->components, 0.0);
    if (space->kind == Kind::Cmyk) initial = {0, 0, 0, 1};
    if (space->kind == Kind::Tint) initial.assign(space->components, 1.0);
    colour_ = colour_in_space(document, *space, initial);
    space_ = std::move(space);
}

void FillColour::set_components(const kv::cos::Document& document,
                                std::span<const Object> operands) {
    std::vector<double> values;
    for (const Object& o : operands) {
        if (o.is_name()) continue;  // a pattern name after the components
        const auto v = finite_number(o);
        if (!v) return;
        values.push_back(*v);
    }
    if (!operands.empty() && operands.back().is_name()) {
        colour_ = std::nullopt;  // a pattern paints what its cells draw
        return;
    }
    if (values.size() != space_->components) return;
    colour_ = colour_in_space(document, *space_, values);
}

}  // namespace automation
