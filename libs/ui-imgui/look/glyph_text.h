#pragma once
// Complex-script text the toolkit cannot draw: shaped with HarfBuzz (Arabic joining,
// Telugu and Devanagari conjuncts, Hebrew, Thai) over a fallback list of faces,
// rasterised by FreeType into a glyph page of our own and drawn glyph by glyph
// through ImDrawList. Each text handed in is one direction run (the bidirectional
// layout has already ordered the runs).

#include <imgui.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/texture_factory.h"

namespace ui_imgui::look {

struct ShapedGlyph {
    int face = 0;               // index into the face list
    std::uint32_t glyph = 0;    // glyph id in that face
    std::uint32_t cluster = 0;  // byte offset of its cluster in the text
    float x = 0, y = 0;         // pen position plus offsets, pixels, y down
    float advance = 0;
};

struct ShapedText {
    std::vector<ShapedGlyph> glyphs;  // visual order, left to right
    float width = 0;                  // pixels
};

class GlyphText {
  public:
    // Faces in fallback order (a character takes the first face that has it). A
    // face's program is read only when a character may need it.
    explicit GlyphText(std::vector<FaceData> faces);
    ~GlyphText();
    GlyphText(const GlyphText&) = delete;
    GlyphText& operator=(const GlyphText&) = delete;

    ShapedText shape(std::string_view text, bool rtl, float pixel_size);
    float measure(std::string_view text, bool rtl, float size_points);
    // Draws with the text's top-left at `pos`, in points (pixel size = points × scale).
    void draw(ImDrawList* list, ImVec2 pos, std::string_view text, bool rtl, float size_points,
              ImU32 colour);
    // Distance in points from the top of drawn text to its baseline: the first face's
    // ascender, so runs from different faces share one baseline.
    float baseline(float size_points);
    // Before rendering: uploads glyphs added this frame to the page texture.
    void flush(TextureFactory& textures);
    float pixels_per_point = 1.0f;

  private:
    struct Face;
    struct Slot {
        float u0, v0, u1, v1;
        int w, h, left, top;
    };
    const Slot* slot(int face, std::uint32_t glyph, int pixel_size);
    // The face, its program read and opened on first use; null when unusable.
    Face* open(size_t i);
    // The first usable face (the fallback and the baseline's face); -1 when none.
    int first_face();

    std::vector<std::unique_ptr<Face>> faces_;
    void* ft_ = nullptr;
    std::map<std::tuple<int, std::uint32_t, int>, Slot> slots_;
    std::vector<std::uint8_t> page_;
    int shelf_x_ = 1, shelf_y_ = 1, shelf_h_ = 0;
    bool dirty_ = false;
    TextureId texture_ = 0;
    TextureFactory* texture_owner_ = nullptr;
};

// The faces for complex scripts from the interface font set: the proportional
// family's faces in order.
std::vector<FaceData> proportional_faces(const FontSet& set);

// Whether the text needs shaping (scripts the toolkit draws wrongly on its own).
bool needs_shaping(std::string_view text);

inline constexpr int kGlyphPageSize = 1024;

}  // namespace ui_imgui::look
