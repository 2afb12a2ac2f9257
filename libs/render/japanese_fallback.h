#pragma once
// Non-embedded Japanese fonts drawn with the built-in Mincho and Gothic faces
// instead of the interpreter's generic fallback.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fonts/face.h"

extern "C" {
#include <mupdf/fitz.h>
}

namespace kv::render {

struct JapaneseFace {
    std::string family;
    std::string style;
    // Read on first use.
    fonts::FontProgram program;
};

// The faces for Japanese text in catalogue order (Gothic faces first), and the
// preferred face for a regular serif request.
struct JapaneseFaceList {
    std::vector<JapaneseFace> faces;
    std::optional<std::size_t> first_japanese;
};

enum class FontRequestKind { Standard, Fallback };
enum class CharacterCollection { Japanese, Other };

struct FontRequest {
    FontRequestKind kind = FontRequestKind::Fallback;
    std::optional<std::string> name;
    CharacterCollection collection = CharacterCollection::Other;
    // 100..900.
    std::uint32_t weight = 400;
    bool serif = false;
    bool bold = false;
};

// The face to answer a request with, as an index into `list.faces`; none when
// the request goes to the interpreter's own resolver.
std::optional<std::size_t> japanese_font_fallback(const FontRequest& request,
                                                  const JapaneseFaceList& list);

// The Japanese faces of the face catalogue.
JapaneseFaceList catalogue_japanese_faces();

// Installs the non-embedded-font hooks on a MuPDF base context.
void install_font_hooks(fz_context* ctx);

}  // namespace kv::render
