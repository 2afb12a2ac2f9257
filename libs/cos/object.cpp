#include "cos/object.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kv::cos {

PdfString PdfString::literal(std::string_view text) {
    return PdfString(Bytes(text.begin(), text.end()), false);
}

// ---- SharedBytes ----

SharedBytes SharedBytes::from(Bytes data) {
    auto buf = std::make_shared<const Bytes>(std::move(data));
    const std::uint64_t n = buf->size();
    return SharedBytes(std::move(buf), 0, n);
}

bool SharedBytes::is_valid() const {
    const std::uint64_t len = buffer ? buffer->size() : 0;
    return start <= end && end <= len;
}

std::span<const std::uint8_t> SharedBytes::data() const {
    if (!buffer || !is_valid()) return {};
    return std::span<const std::uint8_t>(buffer->data() + start,
                                         static_cast<std::size_t>(end - start));
}

bool SharedBytes::eq(const SharedBytes& a, const SharedBytes& b) {
    if (a.buffer == b.buffer && a.start == b.start && a.end == b.end) return true;
    const auto x = a.data();
    const auto y = b.data();
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size()) == 0);
}

// ---- Dictionary ----

const Object* Dictionary::get(std::string_view key) const {
    for (const auto& [k, v] : entries_) {
        if (k == key) return &v;
    }
    return nullptr;
}

Object* Dictionary::get_mut(std::string_view key) {
    for (auto& [k, v] : entries_) {
        if (k == key) return &v;
    }
    return nullptr;
}

std::optional<std::int64_t> Dictionary::get_integer(std::string_view key) const {
    const Object* v = get(key);
    if (!v) return std::nullopt;
    if (auto i = v->as_integer()) return i;
    if (auto r = v->as_real()) return integral_real(*r);
    return std::nullopt;
}

std::optional<std::string_view> Dictionary::get_name(std::string_view key) const {
    const Object* v = get(key);
    return v ? v->as_name() : std::nullopt;
}

std::optional<ObjectId> Dictionary::get_reference(std::string_view key) const {
    const Object* v = get(key);
    return v ? v->as_reference() : std::nullopt;
}

bool Dictionary::contains_key(std::string_view key) const {
    return get(key) != nullptr;
}

std::optional<Object> Dictionary::remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            Object value = std::move(it->second);
            entries_.erase(it);
            return value;
        }
    }
    return std::nullopt;
}

void Dictionary::set(std::string_view key, Object value) {
    if (Object* existing = get_mut(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(value));
}

void Dictionary::push_back(std::string key, Object value) {
    entries_.emplace_back(std::move(key), std::move(value));
}

bool operator==(const Dictionary& a, const Dictionary& b) {
    if (a.entries_.size() != b.entries_.size()) return false;
    for (std::size_t i = 0; i < a.entries_.size(); ++i) {
        if (a.entries_[i].first != b.entries_[i].first) return false;
        if (!(a.entries_[i].second == b.entries_[i].second)) return false;
    }
    return true;
}

// ---- Object ----

bool Object::is_name(std::string_view n) const {
    const auto* p = std::get_if<cos::Name>(&value_);
    return p && p->bytes == n;
}

std::optional<bool> Object::as_bool() const {
    if (const auto* p = std::get_if<bool>(&value_)) return *p;
    return std::nullopt;
}

std::optional<std::int64_t> Object::as_integer() const {
    if (const auto* p = std::get_if<std::int64_t>(&value_)) return *p;
    return std::nullopt;
}

std::optional<double> Object::as_real() const {
    if (const auto* p = std::get_if<double>(&value_)) return *p;
    return std::nullopt;
}

std::optional<double> Object::as_number() const {
    if (const auto* p = std::get_if<std::int64_t>(&value_)) return static_cast<double>(*p);
    if (const auto* p = std::get_if<double>(&value_)) return *p;
    return std::nullopt;
}

std::optional<std::string_view> Object::as_name() const {
    if (const auto* p = std::get_if<cos::Name>(&value_)) return std::string_view(p->bytes);
    return std::nullopt;
}

std::optional<ObjectId> Object::as_reference() const {
    if (const auto* p = std::get_if<ObjectId>(&value_)) return *p;
    return std::nullopt;
}

const Dictionary* Object::dict_of() const {
    if (const auto* d = as_dictionary()) return d;
    if (const auto* s = as_stream()) return &s->dict;
    return nullptr;
}

bool operator==(const Object& a, const Object& b) {
    if (a.value_.index() != b.value_.index()) return false;
    return std::visit(
        [&](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            const auto& y = std::get<T>(b.value_);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else {
                return x == y;
            }
        },
        a.value_);
}

namespace {

template <typename Sink>
void collect_into(const Object& obj, Sink& sink) {
    if (auto id = obj.as_reference()) {
        sink.push_back(*id);
        return;
    }
    if (const auto* arr = obj.as_array()) {
        for (const auto& item : *arr) collect_into(item, sink);
        return;
    }
    if (const auto* dict = obj.dict_of()) {
        for (const auto& [key, value] : *dict) collect_into(value, sink);
    }
}

}  // namespace

void Object::collect_references(std::vector<ObjectId>& sink) const {
    collect_into(*this, sink);
}
void Object::collect_references(std::deque<ObjectId>& sink) const {
    collect_into(*this, sink);
}

std::string_view kind_name(Object::Kind kind) {
    switch (kind) {
        case Object::Kind::Null:
            return "Null";
        case Object::Kind::Boolean:
            return "Boolean";
        case Object::Kind::Integer:
            return "Integer";
        case Object::Kind::Real:
            return "Real";
        case Object::Kind::String:
            return "String";
        case Object::Kind::Name:
            return "Name";
        case Object::Kind::Array:
            return "Array";
        case Object::Kind::Dictionary:
            return "Dictionary";
        case Object::Kind::Stream:
            return "Stream";
        case Object::Kind::Reference:
            return "Reference";
    }
    return "Unknown";
}

std::optional<std::int64_t> integral_real(double value) {
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    // 2^63 is exactly representable; anything at or above it saturates.
    constexpr double kTwo63 = 9223372036854775808.0;
    if (value >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (value < -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace kv::cos
