#include <fmt/format.h>

#include <algorithm>

#include "cos/limits.h"
#include "cos/object.h"
#include "filters/filters.h"

namespace kv::cos {

Stream Stream::make(Dictionary dict, Bytes data) {
    return Stream(std::move(dict), SharedBytes::from(std::move(data)));
}

Stream Stream::new_flate(Dictionary dict, std::span<const std::uint8_t> data) {
    dict.set("Filter", Object::name("FlateDecode"));
    dict.remove("DecodeParms");
    return make(std::move(dict), filters::encode_flate(data));
}

namespace {

// One /DecodeParms number: an Integer, or a finite integral Real (saturating); anything
// else keeps the default.
std::int64_t parameter(const Dictionary* parms, std::string_view key, std::int64_t fallback) {
    if (!parms) return fallback;
    const Object* v = parms->get(key);
    if (!v) return fallback;
    if (auto i = v->as_integer()) return *i;
    if (auto r = v->as_real()) {
        if (auto i = integral_real(*r)) return *i;
    }
    return fallback;
}

}  // namespace

std::vector<filters::FilterSpec> Stream::filter_chain() const {
    // Indirect references in /Filter or /DecodeParms are deliberately not followed: the
    // stream must decode the same way without the document at hand.
    std::vector<std::string_view> names;
    if (const Object* f = dict.get("Filter")) {
        if (auto n = f->as_name()) {
            names.push_back(*n);
        } else if (const Array* arr = f->as_array()) {
            for (const auto& item : *arr) {
                if (auto n = item.as_name()) names.push_back(*n);
            }
        }
    }

    // Parameter slots by position; nullptr is an empty slot (all defaults).
    std::vector<const Dictionary*> slots;
    if (const Object* p = dict.get("DecodeParms")) {
        if (const Dictionary* d = p->as_dictionary()) {
            slots.push_back(d);
        } else if (const Array* arr = p->as_array()) {
            for (const auto& item : *arr) slots.push_back(item.dict_of());
        }
    }

    std::vector<filters::FilterSpec> chain;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Decryption is the security handler's job; a Crypt entry still uses up its slot.
        if (names[i] == "Crypt") continue;
        const Dictionary* parms = i < slots.size() ? slots[i] : nullptr;
        filters::FilterSpec spec;
        spec.kind = filters::parse_filter_name(names[i]);
        spec.predictor = parameter(parms, "Predictor", spec.predictor);
        spec.colors = parameter(parms, "Colors", spec.colors);
        spec.bits_per_component = parameter(parms, "BitsPerComponent", spec.bits_per_component);
        spec.columns = parameter(parms, "Columns", spec.columns);
        spec.early_change = parameter(parms, "EarlyChange", spec.early_change);
        chain.push_back(std::move(spec));
    }
    return chain;
}

namespace {

tl::expected<Bytes, CosError> run_chain(const Stream& s, std::vector<filters::FilterSpec> chain,
                                        std::uint64_t limit, filters::DecodeMode mode) {
    limit = std::min(limit, kMaxDecodeLimit);
    const auto body = s.bytes.data();
    if (chain.empty()) {
        // No filters: the body is the data, and it is held to the same limit as decoded output
        // rather than silently cut short.
        if (body.size() > limit) {
            return tl::unexpected(CosError::decode(
                fmt::format("decoded output exceeds the limit of {} bytes", limit)));
        }
        return Bytes(body.begin(), body.end());
    }
    auto out = filters::decode(chain, body, static_cast<std::size_t>(limit), mode);
    if (!out) return tl::unexpected(CosError::decode(out.error().message()));
    return std::move(*out);
}

}  // namespace

tl::expected<Bytes, CosError> Stream::decoded_data(std::uint64_t limit) const {
    return run_chain(*this, filter_chain(), limit, filters::DecodeMode::Tolerant);
}

tl::expected<Bytes, CosError> Stream::decoded_data_default() const {
    return run_chain(*this, filter_chain(), kMaxDecodeLimit, filters::DecodeMode::Strict);
}

tl::expected<Bytes, CosError> Stream::decoded_data_first_filter(std::uint64_t limit) const {
    auto chain = filter_chain();
    if (chain.size() > 1) chain.resize(1);
    return run_chain(*this, std::move(chain), limit, filters::DecodeMode::Strict);
}

}  // namespace kv::cos
