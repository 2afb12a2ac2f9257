#pragma once
// Choosing the appearance face that draws a character, deciding whether a text needs an
// embedded font at all, and the ordered per-script face lists.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "fonts/face.h"

namespace fonts {

// An appearance row or value longer than this is never shaped; see shaping_appearance.h.
inline constexpr std::size_t kMaxAppearanceRowBytes = 16384;

// ISO 15924 tag of the character's script as the shaping engine guesses it ("Zzzz": none).
std::string script_of_char(char32_t ch);

// Index into appearance_faces() of the face that draws `ch` for `script`, or none.
std::optional<std::size_t> choose_fallback_face(char32_t ch, std::string_view script,
                                                std::string_view family, bool prefer_japanese);
// Whether the text holds a character that Helvetica with WinAnsi cannot show but a face can.
bool needs_embedded_font(std::string_view text);

FaceList arabic_face();
FaceList hebrew_face();
FaceList thai_face();
FaceList telugu_face();
FaceList han_simplified_face();
const FontFace* hebrew_face_styled(std::span<const FontFace> faces, bool bold);
FaceList cjk_faces(bool prefer_simplified_chinese);
FaceList japanese_faces(std::span<const FontFace> faces, bool serif, bool bold);
const FontFace* preferred_japanese_face();

// The first Thai (true) or Arabic (false) face, none when no face lists the script.
const FontFace* script_fallback_face(bool thai);

}  // namespace fonts
