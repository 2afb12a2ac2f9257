#pragma once
// The process-wide list of faces that appearances may be shaped and embedded with: the
// approved built-in faces, then the approved faces of installed font packs, then the
// default Latin face. A face's position in the list is its face index everywhere.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.h"
#include "cos/object.h"
#include "fonts/face.h"
#include "fonts/opentype.h"

namespace fonts {

namespace cos = kv::cos;

struct AppearanceFace {
    const FontFace* source = nullptr;  // family, style, scripts and bytes, kept for the process
    OpenFont font;                     // opened over source->data

    const std::string& family() const { return source->family; }
    const std::string& style() const { return source->style; }
    std::span<const std::uint8_t> bytes() const { return source->file(); }
};

// Built on first use, never changed afterwards.
const std::vector<AppearanceFace>& appearance_faces();
// The face paired with its opened font, or none when it may not be used for appearances.
std::optional<AppearanceFace> approve_face(const FontFace& face);
// Whether the face serves `script` and its character map draws the character.
bool face_supports_char(std::string_view script, char32_t ch, const AppearanceFace& face);

// An English name string of the font (1 to 128 bytes).
std::optional<std::string> english_name_string(const OpenFont& font, std::uint16_t name_id);
// A stream holding a whole font program, marked with OVFullFont; a Reference to it.
cos::Object full_font_program_stream(cos::Document& document, std::span<const std::uint8_t> program,
                                     bool opentype);

}  // namespace fonts
