#include "render/filter_device.h"

#include <algorithm>

// Every callback here runs inside MuPDF frames and may leave by fz_throw:
// nothing in them owns a resource with a destructor.

namespace kv::render::mupdf {
namespace {

// Paints darker than this count as black for "only black" remapping.
constexpr float kNearBlackLuminance = 0.25f;
// Filled areas lighter than this are paper, not ink: they take the background
// colour so that white panels do not turn into blocks of text colour.
constexpr float kPaperLuminance = 0.9f;
// MuPDF decides whether to rasterise a Type 3 glyph whole (for its glyph
// cache) from the text matrix alone, leaving out the font's own matrix. A
// font matrix far larger than usual then has it allocate and fill a pixmap of
// the whole glyph whatever the clip: gigabytes, and seconds in one operator
// that cancelling cannot stop. Glyphs whose device box is wider or taller
// than this are run straight into the device, where the clip bounds the work.
constexpr float kMaxWholeType3GlyphSide = 2048.0f;
// A glyph procedure may show glyphs of its own font; run straight, that
// nesting stops at this depth.
constexpr int kMaxType3RunDepth = 4;

struct FilterDevice {
    fz_device super;
    fz_device* target;
    std::uint64_t image_budget;
    JobNotes* notes;
    int recolour;
    int only_black;
    int line_art;
    float text_rgb[3];
    float background_rgb[3];
    CancelToken* cancel;
    fz_cookie* cookie;
    // While an uncoloured Type 3 glyph runs straight into this device, its
    // paint is the text's colour, not the colours its procedure would set.
    int forcing;
    fz_colorspace* forced_cs;
    float forced_color[FZ_MAX_COLORS];
    float forced_alpha;
    int type3_depth;
};

FilterDevice* self(fz_device* dev) {
    return reinterpret_cast<FilterDevice*>(dev);
}

void check(fz_context* ctx, fz_device* dev) {
    FilterDevice* f = self(dev);
    if (f->cancel && f->cancel->cancelled()) {
        if (f->cookie) f->cookie->abort = 1;
        fz_throw(ctx, FZ_ERROR_ABORT, "render job cancelled");
    }
}

enum class Paint { Text, Stroke, Fill };

// The colour to paint with instead of `color`, or null to keep it.
const float* remap(fz_context* ctx, FilterDevice* f, Paint paint, fz_colorspace* cs,
                   const float* color, fz_color_params params) {
    if (!f->recolour || !cs || !color) return nullptr;
    if (paint != Paint::Text && !f->line_art) return nullptr;
    float rgb[3] = {0, 0, 0};
    fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
    const float luminance = 0.30f * rgb[0] + 0.59f * rgb[1] + 0.11f * rgb[2];
    if (f->only_black && luminance >= kNearBlackLuminance) return nullptr;
    if (paint == Paint::Fill && luminance > kPaperLuminance) return f->background_rgb;
    return f->text_rgb;
}

// Paints through `draw` in the colour the device chooses: the forced colour,
// the remapped RGB colour, or the colour as given.
template <typename Draw>
void paint_with(fz_context* ctx, FilterDevice* f, Paint paint, fz_colorspace* cs,
                const float* color, float alpha, fz_color_params cp, Draw&& draw) {
    if (f->forcing) {
        draw(f->forced_cs, f->forced_color, f->forced_alpha);
    } else if (const float* c = remap(ctx, f, paint, cs, color, cp)) {
        draw(fz_device_rgb(ctx), c, alpha);
    } else {
        draw(cs, color, alpha);
    }
}

void fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    check(ctx, dev);
    FilterDevice* f = self(dev);
    paint_with(ctx, f, Paint::Fill, cs, color, alpha, cp,
               [&](fz_colorspace* s, const float* c, float a) {
                   fz_fill_path(ctx, f->target, path, even_odd, ctm, s, c, a, cp);
               });
}

void stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path,
                 const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                 const float* color, float alpha, fz_color_params cp) {
    check(ctx, dev);
    FilterDevice* f = self(dev);
    paint_with(ctx, f, Paint::Stroke, cs, color, alpha, cp,
               [&](fz_colorspace* s, const float* c, float a) {
                   fz_stroke_path(ctx, f->target, path, stroke, ctm, s, c, a, cp);
               });
}

void clip_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_rect scissor) {
    check(ctx, dev);
    fz_clip_path(ctx, self(dev)->target, path, even_odd, ctm, scissor);
}

void clip_stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path,
                      const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    check(ctx, dev);
    fz_clip_stroke_path(ctx, self(dev)->target, path, stroke, ctm, scissor);
}

void forward_fill_text(fz_context* ctx, FilterDevice* f, const fz_text* text, fz_matrix ctm,
                       fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    paint_with(ctx, f, Paint::Text, cs, color, alpha, cp,
               [&](fz_colorspace* s, const float* c, float a) {
                   fz_fill_text(ctx, f->target, text, ctm, s, c, a, cp);
               });
}

fz_matrix item_matrix(const fz_text_span* span, const fz_text_item& item) {
    fz_matrix trm = span->trm;
    trm.e = item.x;
    trm.f = item.y;
    return trm;
}

bool oversized_type3_glyph(fz_context* ctx, const fz_text_span* span, const fz_text_item& item,
                           fz_matrix ctm) {
    if (!span->font || !span->font->t3procs || item.gid < 0 || item.gid > 255) return false;
    const fz_rect box =
        fz_bound_glyph(ctx, span->font, item.gid, fz_concat(item_matrix(span, item), ctm));
    const float width = box.x1 - box.x0;
    const float height = box.y1 - box.y0;
    return !(width <= kMaxWholeType3GlyphSide) || !(height <= kMaxWholeType3GlyphSide);
}

bool has_oversized_type3_glyph(fz_context* ctx, const fz_text* text, fz_matrix ctm) {
    for (const fz_text_span* span = text->head; span; span = span->next) {
        if (!span->font || !span->font->t3procs) continue;
        for (int i = 0; i < span->len; ++i) {
            if (oversized_type3_glyph(ctx, span, span->items[i], ctm)) return true;
        }
    }
    return false;
}

// Runs one Type 3 glyph's procedure into `f` itself, so cancelling, the
// reading colours and (for an uncoloured glyph) the text's colour apply.
void run_type3_glyph(fz_context* ctx, FilterDevice* f, fz_font* font, int gid, fz_matrix trm,
                     fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    if (f->type3_depth >= kMaxType3RunDepth) return;
    const int was_forcing = f->forcing;
    const bool uncoloured = (font->t3flags[gid] & FZ_DEVFLAG_MASK) != 0;
    if (uncoloured && !was_forcing) {
        const float* c = remap(ctx, f, Paint::Text, cs, color, cp);
        f->forced_cs = c ? fz_device_rgb(ctx) : cs;
        const int n = f->forced_cs ? std::min(fz_colorspace_n(ctx, f->forced_cs),
                                              static_cast<int>(FZ_MAX_COLORS))
                                   : 0;
        for (int i = 0; i < n; ++i) f->forced_color[i] = c ? c[i] : color[i];
        f->forced_alpha = alpha;
        f->forcing = f->forced_cs != nullptr;
    }
    ++f->type3_depth;
    fz_try(ctx) {
        fz_run_t3_glyph(ctx, font, gid, trm, &f->super);
    }
    fz_always(ctx) {
        --f->type3_depth;
        f->forcing = was_forcing;
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// Hands the glyphs MuPDF draws as usual to `forward` as one text, then runs
// each oversized Type 3 glyph as a procedure painting in `cs`/`color`.
template <typename Forward>
void draw_splitting_type3(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
                          fz_colorspace* cs, const float* color, float alpha, fz_color_params cp,
                          Forward forward) {
    FilterDevice* f = self(dev);
    fz_text* usual = fz_new_text(ctx);
    fz_try(ctx) {
        for (const fz_text_span* span = text->head; span; span = span->next) {
            for (int i = 0; i < span->len; ++i) {
                const fz_text_item& item = span->items[i];
                if (oversized_type3_glyph(ctx, span, item, ctm)) continue;
                fz_show_glyph(ctx, usual, span->font, item_matrix(span, item), item.gid, item.ucs,
                              span->wmode, span->bidi_level,
                              static_cast<fz_bidi_direction>(span->markup_dir),
                              static_cast<fz_text_language>(span->language));
            }
        }
        if (usual->head) forward(usual);
        for (const fz_text_span* span = text->head; span; span = span->next) {
            for (int i = 0; i < span->len; ++i) {
                const fz_text_item& item = span->items[i];
                if (!oversized_type3_glyph(ctx, span, item, ctm)) continue;
                check(ctx, dev);
                run_type3_glyph(ctx, f, span->font, item.gid,
                                fz_concat(item_matrix(span, item), ctm), cs, color, alpha, cp);
            }
        }
    }
    fz_always(ctx) {
        fz_drop_text(ctx, usual);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

// A clip by oversized Type 3 glyphs clips to the text's box instead: the
// glyph shapes would have to be rasterised whole to make the mask.
void clip_to_text_box(fz_context* ctx, FilterDevice* f, const fz_text* text,
                      const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    const fz_rect box = fz_bound_text(ctx, text, stroke, ctm);
    fz_path* path = fz_new_path(ctx);
    fz_try(ctx) {
        fz_rectto(ctx, path, box.x0, box.y0, box.x1, box.y1);
        fz_clip_path(ctx, f->target, path, 0, fz_identity, scissor);
    }
    fz_always(ctx) {
        fz_drop_path(ctx, path);
    }
    fz_catch(ctx) {
        fz_rethrow(ctx);
    }
}

void fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    check(ctx, dev);
    FilterDevice* f = self(dev);
    if (!has_oversized_type3_glyph(ctx, text, ctm)) {
        forward_fill_text(ctx, f, text, ctm, cs, color, alpha, cp);
        return;
    }
    draw_splitting_type3(ctx, dev, text, ctm, cs, color, alpha, cp, [&](const fz_text* usual) {
        forward_fill_text(ctx, f, usual, ctm, cs, color, alpha, cp);
    });
}

void forward_stroke_text(fz_context* ctx, FilterDevice* f, const fz_text* text,
                         const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                         const float* color, float alpha, fz_color_params cp) {
    paint_with(ctx, f, Paint::Text, cs, color, alpha, cp,
               [&](fz_colorspace* s, const float* c, float a) {
                   fz_stroke_text(ctx, f->target, text, stroke, ctm, s, c, a, cp);
               });
}

void stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text,
                 const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs,
                 const float* color, float alpha, fz_color_params cp) {
    check(ctx, dev);
    FilterDevice* f = self(dev);
    if (!has_oversized_type3_glyph(ctx, text, ctm)) {
        forward_stroke_text(ctx, f, text, stroke, ctm, cs, color, alpha, cp);
        return;
    }
    // MuPDF paints a stroked Type 3 glyph as its procedure in the stroke colour.
    draw_splitting_type3(ctx, dev, text, ctm, cs, color, alpha, cp, [&](const fz_text* usual) {
        forward_stroke_text(ctx, f, usual, stroke, ctm, cs, color, alpha, cp);
    });
}

void clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
               fz_rect scissor) {
    check(ctx, dev);
    if (has_oversized_type3_glyph(ctx, text, ctm)) {
        clip_to_text_box(ctx, self(dev), text, nullptr, ctm, scissor);
        return;
    }
    fz_clip_text(ctx, self(dev)->target, text, ctm, scissor);
}

void clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text,
                      const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
    check(ctx, dev);
    if (has_oversized_type3_glyph(ctx, text, ctm)) {
        clip_to_text_box(ctx, self(dev), text, stroke, ctm, scissor);
        return;
    }
    fz_clip_stroke_text(ctx, self(dev)->target, text, stroke, ctm, scissor);
}

void ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
    check(ctx, dev);
    fz_ignore_text(ctx, self(dev)->target, text, ctm);
}

void fill_shade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
                fz_color_params cp) {
    check(ctx, dev);
    fz_fill_shade(ctx, self(dev)->target, shade, ctm, alpha, cp);
}

// Whether the image's decoded pixels fit the budget; an image that does not is
// reported once per call and left out by the caller.
bool image_fits(FilterDevice* f, const fz_image* image) {
    if (f->image_budget == 0 || image == nullptr) return true;
    const std::uint64_t w = image->w > 0 ? static_cast<std::uint64_t>(image->w) : 0;
    const std::uint64_t h = image->h > 0 ? static_cast<std::uint64_t>(image->h) : 0;
    const std::uint64_t n = image->n > 0 ? static_cast<std::uint64_t>(image->n) : 1;
    // Sides are below 2^31 each, so w × h fits; the division keeps × n from wrapping.
    const std::uint64_t pixels = w * h;
    if (pixels <= f->image_budget / n) return true;
    if (f->notes) {
        try {
            f->notes->report(JobNotes::kDecodeLimitKind);
        } catch (...) {
        }
    }
    return false;
}

void fill_image(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
                fz_color_params cp) {
    check(ctx, dev);
    if (!image_fits(self(dev), image)) return;
    fz_fill_image(ctx, self(dev)->target, image, ctm, alpha, cp);
}

void fill_image_mask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                     fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
    check(ctx, dev);
    FilterDevice* f = self(dev);
    if (!image_fits(f, image)) return;
    paint_with(ctx, f, Paint::Stroke, cs, color, alpha, cp,
               [&](fz_colorspace* s, const float* c, float a) {
                   fz_fill_image_mask(ctx, f->target, image, ctm, s, c, a, cp);
               });
}

void clip_image_mask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                     fz_rect scissor) {
    check(ctx, dev);
    if (!image_fits(self(dev), image)) {
        // The clip still has to be pushed for its pop: an empty path shows nothing.
        fz_path* empty = fz_new_path(ctx);
        fz_try(ctx) {
            fz_clip_path(ctx, self(dev)->target, empty, 0, ctm, scissor);
        }
        fz_always(ctx) {
            fz_drop_path(ctx, empty);
        }
        fz_catch(ctx) {
            fz_rethrow(ctx);
        }
        return;
    }
    fz_clip_image_mask(ctx, self(dev)->target, image, ctm, scissor);
}

void pop_clip(fz_context* ctx, fz_device* dev) {
    fz_pop_clip(ctx, self(dev)->target);
}

void begin_mask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
                const float* bc, fz_color_params cp) {
    check(ctx, dev);
    fz_begin_mask(ctx, self(dev)->target, area, luminosity, cs, bc, cp);
}

void end_mask(fz_context* ctx, fz_device* dev) {
    fz_end_mask(ctx, self(dev)->target);
}

void begin_group(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated,
                 int knockout, int blendmode, float alpha) {
    check(ctx, dev);
    fz_begin_group(ctx, self(dev)->target, area, cs, isolated, knockout, blendmode, alpha);
}

void end_group(fz_context* ctx, fz_device* dev) {
    fz_end_group(ctx, self(dev)->target);
}

int begin_tile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep,
               float ystep, fz_matrix ctm, int id) {
    check(ctx, dev);
    return fz_begin_tile_id(ctx, self(dev)->target, area, view, xstep, ystep, ctm, id);
}

void end_tile(fz_context* ctx, fz_device* dev) {
    fz_end_tile(ctx, self(dev)->target);
}

void render_flags(fz_context* ctx, fz_device* dev, int set, int clear) {
    fz_render_flags(ctx, self(dev)->target, set, clear);
}

void set_default_colorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* cs) {
    fz_set_default_colorspaces(ctx, self(dev)->target, cs);
}

void begin_layer(fz_context* ctx, fz_device* dev, const char* name) {
    fz_begin_layer(ctx, self(dev)->target, name);
}

void end_layer(fz_context* ctx, fz_device* dev) {
    fz_end_layer(ctx, self(dev)->target);
}

void close_device(fz_context* ctx, fz_device* dev) {
    fz_close_device(ctx, self(dev)->target);
}

}  // namespace

std::uint64_t image_budget(std::uint32_t width, std::uint32_t height) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(width) * height;
    return std::max(kMinImageBudget, pixels * kImageBytesPerPagePixel);
}

fz_device* new_filter_device(fz_context* ctx, fz_device* target, const FilterSettings& settings) {
    FilterDevice* f = fz_new_derived_device(ctx, FilterDevice);
    f->target = target;
    f->cancel = settings.cancel;
    f->cookie = settings.cookie;
    f->image_budget = settings.image_budget;
    f->notes = settings.notes;
    f->recolour = settings.reading.has_value();
    if (settings.reading) {
        f->only_black = settings.reading->only_black;
        f->line_art = settings.reading->line_art;
        for (int i = 0; i < 3; ++i) {
            f->text_rgb[i] = settings.reading->text[i] / 255.0f;
            f->background_rgb[i] = settings.reading->background[i] / 255.0f;
        }
    }
    f->super.close_device = close_device;
    f->super.fill_path = fill_path;
    f->super.stroke_path = stroke_path;
    f->super.clip_path = clip_path;
    f->super.clip_stroke_path = clip_stroke_path;
    f->super.fill_text = fill_text;
    f->super.stroke_text = stroke_text;
    f->super.clip_text = clip_text;
    f->super.clip_stroke_text = clip_stroke_text;
    f->super.ignore_text = ignore_text;
    f->super.fill_shade = fill_shade;
    f->super.fill_image = fill_image;
    f->super.fill_image_mask = fill_image_mask;
    f->super.clip_image_mask = clip_image_mask;
    f->super.pop_clip = pop_clip;
    f->super.begin_mask = begin_mask;
    f->super.end_mask = end_mask;
    f->super.begin_group = begin_group;
    f->super.end_group = end_group;
    f->super.begin_tile = begin_tile;
    f->super.end_tile = end_tile;
    f->super.render_flags = render_flags;
    f->super.set_default_colorspaces = set_default_colorspaces;
    f->super.begin_layer = begin_layer;
    f->super.end_layer = end_layer;
    return &f->super;
}

}  // namespace kv::render::mupdf
