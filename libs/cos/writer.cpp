#include "cos/writer.h"

#include <charconv>
#include <cmath>

namespace kv::cos {

namespace {

// Below this magnitude an integral Real converts to int64 exactly and is
// written as an integer; above it the digit path keeps every digit.
constexpr double kIntegralRealBound = 1e15;
// Longest fixed-notation text of a double: 309 integer digits for DBL_MAX, or
// "0." and 324 fraction digits for the smallest denormal.
constexpr std::size_t kRealTextCapacity = 400;

constexpr char kHexDigits[] = "0123456789ABCDEF";

void append(Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

bool is_awkward(std::uint8_t b) {
    return (b < 0x20 || b > 0x7E) && b != 0x09 && b != 0x0A && b != 0x0D;
}

bool name_byte_needs_escape(std::uint8_t b) {
    if (b < 0x21 || b > 0x7E) return true;
    switch (b) {
        case '#':
        case '%':
        case '(':
        case ')':
        case '/':
        case '<':
        case '>':
        case '[':
        case ']':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

void write_string(const PdfString& s, Bytes& out) {
    std::size_t awkward = 0;
    for (std::uint8_t b : s.bytes) awkward += is_awkward(b) ? 1 : 0;
    const std::size_t length = s.bytes.empty() ? 1 : s.bytes.size();
    if (s.hex || awkward * 4 > length) {
        out.reserve(out.size() + s.bytes.size() * 2 + 2);
        out.push_back('<');
        for (std::uint8_t b : s.bytes) {
            out.push_back(static_cast<std::uint8_t>(kHexDigits[b >> 4]));
            out.push_back(static_cast<std::uint8_t>(kHexDigits[b & 0xF]));
        }
        out.push_back('>');
        return;
    }
    out.push_back('(');
    for (std::uint8_t b : s.bytes) {
        switch (b) {
            case 0x08:
                append(out, "\\b");
                break;
            case 0x09:
                append(out, "\\t");
                break;
            case 0x0A:
                append(out, "\\n");
                break;
            case 0x0C:
                append(out, "\\f");
                break;
            case 0x0D:
                append(out, "\\r");
                break;
            case '(':
            case ')':
            case '\\':
                out.push_back('\\');
                out.push_back(b);
                break;
            default:
                if (b < 0x20 || b >= 0x7F) {
                    out.push_back('\\');
                    out.push_back(static_cast<std::uint8_t>('0' + (b >> 6)));
                    out.push_back(static_cast<std::uint8_t>('0' + ((b >> 3) & 7)));
                    out.push_back(static_cast<std::uint8_t>('0' + (b & 7)));
                } else {
                    out.push_back(b);
                }
        }
    }
    out.push_back(')');
}

void write_array(const Array& items, Bytes& out) {
    out.push_back('[');
    bool first = true;
    for (const Object& item : items) {
        if (!first) out.push_back(' ');
        first = false;
        write_object(item, out);
    }
    out.push_back(']');
}

void write_stream(const Stream& stream, Bytes& out) {
    const std::span<const std::uint8_t> body = stream.bytes.data();  // empty when invalid
    Dictionary dict = stream.dict;
    dict.set("Length", Object::integer(static_cast<std::int64_t>(body.size())));
    write_dictionary(dict, out);
    append(out, "\nstream\n");
    out.insert(out.end(), body.begin(), body.end());
    append(out, "\nendstream");
}

}  // namespace

void write_integer(std::int64_t value, Bytes& out) {
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.insert(out.end(), buf, result.ptr);
}

void write_real(double value, Bytes& out) {
    if (!std::isfinite(value)) {
        out.push_back('0');
        return;
    }
    if (value == std::trunc(value) && std::fabs(value) < kIntegralRealBound) {
        write_integer(static_cast<std::int64_t>(value), out);
        return;
    }
    char buf[kRealTextCapacity];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    out.insert(out.end(), buf, result.ptr);
}

void write_name(std::string_view name, Bytes& out) {
    out.push_back('/');
    for (char c : name) {
        const auto b = static_cast<std::uint8_t>(c);
        if (name_byte_needs_escape(b)) {
            out.push_back('#');
            out.push_back(static_cast<std::uint8_t>(kHexDigits[b >> 4]));
            out.push_back(static_cast<std::uint8_t>(kHexDigits[b & 0xF]));
        } else {
            out.push_back(b);
        }
    }
}

void write_dictionary(const Dictionary& dictionary, Bytes& out) {
    append(out, "<<");
    for (const auto& [key, value] : dictionary) {
        write_name(key, out);
        out.push_back(' ');
        write_object(value, out);
    }
    append(out, ">>");
}

void write_object(const Object& object, Bytes& out) {
    switch (object.kind()) {
        case Object::Kind::Null:
            append(out, "null");
            return;
        case Object::Kind::Boolean:
            append(out, *object.as_bool() ? "true" : "false");
            return;
        case Object::Kind::Integer:
            write_integer(*object.as_integer(), out);
            return;
        case Object::Kind::Real:
            write_real(*object.as_real(), out);
            return;
        case Object::Kind::String:
            write_string(*object.as_string(), out);
            return;
        case Object::Kind::Name:
            write_name(*object.as_name(), out);
            return;
        case Object::Kind::Array:
            write_array(*object.as_array(), out);
            return;
        case Object::Kind::Dictionary:
            write_dictionary(*object.as_dictionary(), out);
            return;
        case Object::Kind::Stream:
            write_stream(*object.as_stream(), out);
            return;
        case Object::Kind::Reference: {
            const ObjectId id = *object.as_reference();
            write_integer(id.number, out);
            out.push_back(' ');
            write_integer(id.generation, out);
            append(out, " R");
            return;
        }
    }
}

void write_indirect_object(std::uint32_t number, std::uint16_t generation, const Object& object,
                           Bytes& out) {
    write_integer(number, out);
    out.push_back(' ');
    write_integer(generation, out);
    append(out, " obj\n");
    write_object(object, out);
    append(out, "\nendobj\n");
}

}  // namespace kv::cos
