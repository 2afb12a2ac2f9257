#include "ui-imgui/look/glyph_text.h"

#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include FT_FREETYPE_H
#include <hb.h>
#include <unicode/uchar.h>

#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/utf8_spans.h"

namespace ui_imgui::look {

struct GlyphText::Face {
    FaceData data;
    bool tried = false;  // the program was read and opened (or found unusable)
    FT_Face ft = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hb_face = nullptr;
    hb_font_t* hb_font = nullptr;
    int ft_size = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

GlyphText::GlyphText(std::vector<FaceData> faces)
    : page_(static_cast<size_t>(kGlyphPageSize) * kGlyphPageSize * 4, 0) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) return;
    ft_ = lib;
    // Programs are read when a character first needs the face.
    for (auto& data : faces) {
        if (!data.program) continue;
        auto face = std::make_unique<Face>();
        face->data = std::move(data);
        faces_.push_back(std::move(face));
    }
    // Pixel (0,0) stays opaque white for solid fills.
    std::memset(page_.data(), 255, 4);
}

GlyphText::Face* GlyphText::open(size_t i) {
    Face& face = *faces_[i];
    if (!face.tried) {
        face.tried = true;
        face.bytes = face.data.program.bytes();
        if (face.bytes && !face.bytes->empty()) {
            const auto* bytes = face.bytes->data();
            const auto size = face.bytes->size();
            if (FT_New_Memory_Face(static_cast<FT_Library>(ft_), bytes, static_cast<FT_Long>(size),
                                   face.data.index, &face.ft) == 0) {
                face.blob = hb_blob_create(reinterpret_cast<const char*>(bytes),
                                           static_cast<unsigned>(size), HB_MEMORY_MODE_READONLY,
                                           nullptr, nullptr);
                face.hb_face = hb_face_create(face.blob, static_cast<unsigned>(face.data.index));
                face.hb_font = hb_font_create(face.hb_face);
            } else {
                face.ft = nullptr;
            }
        }
    }
    return face.ft ? &face : nullptr;
}

int GlyphText::first_face() {
    for (size_t i = 0; i < faces_.size(); ++i)
        if (open(i)) return static_cast<int>(i);
    return -1;
}

GlyphText::~GlyphText() {
    if (texture_owner_ && texture_) texture_owner_->destroy(texture_);
    for (auto& f : faces_) {
        if (!f->ft) continue;
        hb_font_destroy(f->hb_font);
        hb_face_destroy(f->hb_face);
        hb_blob_destroy(f->blob);
        FT_Done_Face(f->ft);
    }
    if (ft_) FT_Done_FreeType(static_cast<FT_Library>(ft_));
}

namespace {
bool joins_previous(UChar32 c) {
    const auto cat = u_charType(c);
    return cat == U_NON_SPACING_MARK || cat == U_ENCLOSING_MARK ||
           cat == U_COMBINING_SPACING_MARK || cat == U_FORMAT_CHAR || c == 0x20;
}
}  // namespace

ShapedText GlyphText::shape(std::string_view text, bool rtl, float pixel_size) {
    ShapedText out;
    const int fallback = first_face();
    if (fallback < 0 || text.empty()) return out;
    // Segments of one face each, in logical order.
    struct Segment {
        int face;
        size_t start, end;
    };
    std::vector<Segment> segments;
    for (const auto& cp : code_point_spans(text)) {
        int face = fallback;
        if (!segments.empty() && joins_previous(cp.c)) {
            face = segments.back().face;
        } else {
            for (size_t i = 0; i < faces_.size(); ++i) {
                // Faces that cannot hold the character by their scripts stay unread.
                if (face_may_hold(faces_[i]->data, static_cast<char32_t>(cp.c)) == FaceCoverage::No)
                    continue;
                const Face* candidate = open(i);
                if (candidate &&
                    FT_Get_Char_Index(candidate->ft, static_cast<FT_ULong>(cp.c)) != 0) {
                    face = static_cast<int>(i);
                    break;
                }
            }
        }
        if (!segments.empty() && segments.back().face == face) {
            segments.back().end = cp.end;
        } else {
            segments.push_back({face, cp.start, cp.end});
        }
    }
    if (rtl) std::reverse(segments.begin(), segments.end());
    const int scale = static_cast<int>(std::lround(pixel_size * 64.0f));
    float pen = 0;
    for (const auto& seg : segments) {
        Face& face = *faces_[static_cast<size_t>(seg.face)];
        hb_font_set_scale(face.hb_font, scale, scale);
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf8(buf, text.data(), static_cast<int>(text.size()),
                           static_cast<unsigned>(seg.start), static_cast<int>(seg.end - seg.start));
        hb_buffer_guess_segment_properties(buf);
        hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_shape(face.hb_font, buf, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        for (unsigned i = 0; i < count; ++i) {
            ShapedGlyph g;
            g.face = seg.face;
            g.glyph = info[i].codepoint;
            g.cluster = info[i].cluster;
            g.x = pen + static_cast<float>(pos[i].x_offset) / 64.0f;
            g.y = -static_cast<float>(pos[i].y_offset) / 64.0f;
            g.advance = static_cast<float>(pos[i].x_advance) / 64.0f;
            pen += g.advance;
            out.glyphs.push_back(g);
        }
        hb_buffer_destroy(buf);
    }
    out.width = pen;
    return out;
}

float GlyphText::measure(std::string_view text, bool rtl, float size_points) {
    const float ppp = pixels_per_point > 0 ? pixels_per_point : 1.0f;
    return shape(text, rtl, size_points * ppp).width / ppp;
}

const GlyphText::Slot* GlyphText::slot(int face_index, std::uint32_t glyph, int pixel_size) {
    const auto key = std::make_tuple(face_index, glyph, pixel_size);
    if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
    Face& face = *faces_[static_cast<size_t>(face_index)];
    if (face.ft_size != pixel_size) {
        FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixel_size));
        face.ft_size = pixel_size;
    }
    if (FT_Load_Glyph(face.ft, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
    const FT_Bitmap& bm = face.ft->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    if (shelf_x_ + w + 1 > kGlyphPageSize) {
        shelf_x_ = 1;
        shelf_y_ += shelf_h_ + 1;
        shelf_h_ = 0;
    }
    if (shelf_y_ + h + 1 > kGlyphPageSize) {  // page full: start afresh
        slots_.clear();
        std::fill(page_.begin() + 4, page_.end(), 0);
        shelf_x_ = 1;
        shelf_y_ = 1;
        shelf_h_ = 0;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* px = &page_[(static_cast<size_t>(shelf_y_ + y) * kGlyphPageSize +
                               static_cast<size_t>(shelf_x_ + x)) *
                              4];
            px[0] = px[1] = px[2] = 255;
            px[3] = bm.buffer[static_cast<size_t>(y) * static_cast<size_t>(std::abs(bm.pitch)) +
                              static_cast<size_t>(x)];
        }
    }
    const float inv = 1.0f / kGlyphPageSize;
    Slot s{shelf_x_ * inv,
           shelf_y_ * inv,
           (shelf_x_ + w) * inv,
           (shelf_y_ + h) * inv,
           w,
           h,
           face.ft->glyph->bitmap_left,
           face.ft->glyph->bitmap_top};
    shelf_x_ += w + 1;
    shelf_h_ = std::max(shelf_h_, h);
    dirty_ = true;
    return &slots_.emplace(key, s).first->second;
}

void GlyphText::draw(ImDrawList* list, ImVec2 pos, std::string_view text, bool rtl,
                     float size_points, ImU32 colour) {
    if (first_face() < 0) return;
    if (!texture_) {
        if (TextureFactory* textures = look_context().textures) {
            texture_ = textures->create_rgba(kGlyphPageSize, kGlyphPageSize, page_.data());
            texture_owner_ = textures;
            dirty_ = false;
        }
    }
    const float ppp = pixels_per_point > 0 ? pixels_per_point : 1.0f;
    const int px = std::max(1, static_cast<int>(std::lround(size_points * ppp)));
    const ShapedText shaped = shape(text, rtl, static_cast<float>(px));
    const float ascender = baseline(size_points) * ppp;
    for (const auto& g : shaped.glyphs) {
        const Slot* s = slot(g.face, g.glyph, px);
        if (!s || s->w == 0 || s->h == 0) continue;
        const float x0 = pos.x + (g.x + static_cast<float>(s->left)) / ppp;
        const float y0 = pos.y + (ascender + g.y - static_cast<float>(s->top)) / ppp;
        list->AddImage(
            reinterpret_cast<ImTextureID>(texture_), ImVec2(x0, y0),
            ImVec2(x0 + static_cast<float>(s->w) / ppp, y0 + static_cast<float>(s->h) / ppp),
            ImVec2(s->u0, s->v0), ImVec2(s->u1, s->v1), colour);
    }
}

float GlyphText::baseline(float size_points) {
    const int front = first_face();
    if (front < 0) return 0;
    const float ppp = pixels_per_point > 0 ? pixels_per_point : 1.0f;
    const int px = std::max(1, static_cast<int>(std::lround(size_points * ppp)));
    Face& first = *faces_[static_cast<size_t>(front)];
    if (first.ft_size != px) {
        FT_Set_Pixel_Sizes(first.ft, 0, static_cast<FT_UInt>(px));
        first.ft_size = px;
    }
    return static_cast<float>(first.ft->size->metrics.ascender) / 64.0f / ppp;
}

void GlyphText::flush(TextureFactory& textures) {
    if (!texture_) {
        texture_ = textures.create_rgba(kGlyphPageSize, kGlyphPageSize, page_.data());
        texture_owner_ = &textures;
        dirty_ = false;
        return;
    }
    if (!dirty_) return;
    textures.update_rgba(texture_, kGlyphPageSize, kGlyphPageSize, page_.data());
    dirty_ = false;
}

std::vector<FaceData> proportional_faces(const FontSet& set) {
    std::vector<FaceData> out;
    auto it = set.families.find(kProportional);
    if (it == set.families.end()) return out;
    for (const auto& name : it->second)
        if (auto f = set.faces.find(name); f != set.faces.end()) out.push_back(f->second);
    return out;
}

bool needs_shaping(std::string_view text) {
    for (const auto& cp : code_point_spans(text)) {
        const auto c = cp.c;
        if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0x0900 && c <= 0x0DFF) ||
            (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0xFB1D && c <= 0xFEFF))
            return true;
    }
    return false;
}

}  // namespace ui_imgui::look
