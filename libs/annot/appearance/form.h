#pragma once

// The form XObject that wraps every generated appearance, and the colour and dash
// operators the appearance writers share.

#include <string>
#include <string_view>
#include <variant>

#include "cos/object.h"

namespace kv::annot {

// Red, green, blue; nominally 0..1, neither clamped nor checked here.
struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// What a colour array (/C, /IC) reads as.
struct ColourEntry {
    enum class Kind { Missing, Rgb, Malformed };
    Kind kind = Kind::Missing;
    Rgb colour;

    static ColourEntry missing() { return {}; }
    static ColourEntry rgb(Rgb c) { return {Kind::Rgb, c}; }
    static ColourEntry malformed() { return {Kind::Malformed, {}}; }
    friend bool operator==(const ColourEntry&, const ColourEntry&) = default;
};

// A Flate-compressed form XObject: /Type /XObject /Subtype /Form /FormType 1 /BBox [box]
// /Resources resources /Filter /FlateDecode, in that order; no /Matrix.
cos::Object appearance_form(double x1, double y1, double x2, double y2, std::string_view content,
                            cos::Dictionary resources);

// "r g b rg\n" and "r g b RG\n".
std::string fill_colour_operator(const Rgb& colour);
std::string stroke_colour_operator(const Rgb& colour);

// Reads /C or /IC: 0 components missing, 1 gray, 3 RGB, 4 CMYK; any other count, a
// non-number element or a value that is not a direct Array is malformed.
ColourEntry read_colour_array(const cos::Dictionary& dict, std::string_view key);

// "[d1 d2 ...] 0 d\n" for a dashed border style (/BS /S /D), else empty text.
std::string dash_operator(const cos::Dictionary& dict);

}  // namespace kv::annot
