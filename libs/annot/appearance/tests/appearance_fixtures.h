#pragma once

// Builders of comment dictionaries and readers of generated forms for the appearance tests.

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "annot/appearance/generator.h"

namespace kv::annot::testing {

inline cos::Object reals(std::initializer_list<double> values) {
    cos::Array a;
    for (double v : values) a.push_back(cos::Object::real(v));
    return cos::Object::array(std::move(a));
}

inline cos::Object names(std::initializer_list<const char*> values) {
    cos::Array a;
    for (const char* v : values) a.push_back(cos::Object::name(v));
    return cos::Object::array(std::move(a));
}

// A comment dictionary of the subtype on the rectangle.
inline cos::Dictionary comment(std::string_view subtype, std::initializer_list<double> rect) {
    cos::Dictionary d;
    d.set("Type", cos::Object::name("Annot"));
    d.set("Subtype", cos::Object::name(subtype));
    d.set("Rect", reals(rect));
    return d;
}

inline const cos::Stream* form_stream(const std::optional<cos::Object>& form) {
    return form ? form->as_stream() : nullptr;
}

// The decoded content of a generated form, or "<none>" when nothing was generated.
inline std::string content_of(const std::optional<cos::Object>& form) {
    const cos::Stream* stream = form_stream(form);
    if (stream == nullptr) return "<none>";
    const auto data = stream->decoded_data_default();
    if (!data) return "<undecodable>";
    return std::string(data->begin(), data->end());
}

inline std::string generated(const cos::Dictionary& dict) {
    return content_of(generate_appearance(dict));
}

}  // namespace kv::annot::testing
