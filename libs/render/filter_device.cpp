#include "render/filter_device.h"

// Every callback here runs inside MuPDF frames and may leave by fz_throw:
// nothing in them owns a resource with a destructor.

namespace kv::render::mupdf {
namespace {

// Paints darker than this count as black for "only black" remapping.
constexpr float kNearBlackLuminance = 0.25f;
// Filled areas lighter than this are paper, not ink: they take the background
// colour so that white panels do not turn into blocks of text colour.
constexpr float kPaperLuminance = 0.9f;

struct FilterDevice {
  fz_device super;
  fz_device* target;
  int recolour;
  int only_black;
  int line_art;
  float text_rgb[3];
  float background_rgb[3];
  CancelToken* cancel;
  fz_cookie* cookie;
};

FilterDevice* self(fz_device* dev) { return reinterpret_cast<FilterDevice*>(dev); }

void check(fz_context* ctx, fz_device* dev) {
  FilterDevice* f = self(dev);
  if (f->cancel && f->cancel->cancelled()) {
    if (f->cookie) f->cookie->abort = 1;
    fz_throw(ctx, FZ_ERROR_ABORT, "render job cancelled");
  }
}

enum class Paint { Text, Stroke, Fill };

// The colour to paint with instead of `color`, or null to keep it.
const float* remap(fz_context* ctx, FilterDevice* f, Paint paint, fz_colorspace* cs, const float* color,
                   fz_color_params params) {
  if (!f->recolour || !cs || !color) return nullptr;
  if (paint != Paint::Text && !f->line_art) return nullptr;
  float rgb[3] = {0, 0, 0};
  fz_convert_color(ctx, cs, color, fz_device_rgb(ctx), rgb, nullptr, params);
  const float luminance = 0.30f * rgb[0] + 0.59f * rgb[1] + 0.11f * rgb[2];
  if (f->only_black && luminance >= kNearBlackLuminance) return nullptr;
  if (paint == Paint::Fill && luminance > kPaperLuminance) return f->background_rgb;
  return f->text_rgb;
}

void fill_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
  check(ctx, dev);
  FilterDevice* f = self(dev);
  if (const float* c = remap(ctx, f, Paint::Fill, cs, color, cp)) {
    fz_fill_path(ctx, f->target, path, even_odd, ctm, fz_device_rgb(ctx), c, alpha, cp);
  } else {
    fz_fill_path(ctx, f->target, path, even_odd, ctm, cs, color, alpha, cp);
  }
}

void stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
  check(ctx, dev);
  FilterDevice* f = self(dev);
  if (const float* c = remap(ctx, f, Paint::Stroke, cs, color, cp)) {
    fz_stroke_path(ctx, f->target, path, stroke, ctm, fz_device_rgb(ctx), c, alpha, cp);
  } else {
    fz_stroke_path(ctx, f->target, path, stroke, ctm, cs, color, alpha, cp);
  }
}

void clip_path(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
               fz_rect scissor) {
  check(ctx, dev);
  fz_clip_path(ctx, self(dev)->target, path, even_odd, ctm, scissor);
}

void clip_stroke_path(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                      fz_matrix ctm, fz_rect scissor) {
  check(ctx, dev);
  fz_clip_stroke_path(ctx, self(dev)->target, path, stroke, ctm, scissor);
}

void fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace* cs,
               const float* color, float alpha, fz_color_params cp) {
  check(ctx, dev);
  FilterDevice* f = self(dev);
  if (const float* c = remap(ctx, f, Paint::Text, cs, color, cp)) {
    fz_fill_text(ctx, f->target, text, ctm, fz_device_rgb(ctx), c, alpha, cp);
  } else {
    fz_fill_text(ctx, f->target, text, ctm, cs, color, alpha, cp);
  }
}

void stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                 fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
  check(ctx, dev);
  FilterDevice* f = self(dev);
  if (const float* c = remap(ctx, f, Paint::Text, cs, color, cp)) {
    fz_stroke_text(ctx, f->target, text, stroke, ctm, fz_device_rgb(ctx), c, alpha, cp);
  } else {
    fz_stroke_text(ctx, f->target, text, stroke, ctm, cs, color, alpha, cp);
  }
}

void clip_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect scissor) {
  check(ctx, dev);
  fz_clip_text(ctx, self(dev)->target, text, ctm, scissor);
}

void clip_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                      fz_matrix ctm, fz_rect scissor) {
  check(ctx, dev);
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

void fill_image(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
                fz_color_params cp) {
  check(ctx, dev);
  fz_fill_image(ctx, self(dev)->target, image, ctm, alpha, cp);
}

void fill_image_mask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_colorspace* cs,
                     const float* color, float alpha, fz_color_params cp) {
  check(ctx, dev);
  FilterDevice* f = self(dev);
  if (const float* c = remap(ctx, f, Paint::Stroke, cs, color, cp)) {
    fz_fill_image_mask(ctx, f->target, image, ctm, fz_device_rgb(ctx), c, alpha, cp);
  } else {
    fz_fill_image_mask(ctx, f->target, image, ctm, cs, color, alpha, cp);
  }
}

void clip_image_mask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, fz_rect scissor) {
  check(ctx, dev);
  fz_clip_image_mask(ctx, self(dev)->target, image, ctm, scissor);
}

void pop_clip(fz_context* ctx, fz_device* dev) { fz_pop_clip(ctx, self(dev)->target); }

void begin_mask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
                const float* bc, fz_color_params cp) {
  check(ctx, dev);
  fz_begin_mask(ctx, self(dev)->target, area, luminosity, cs, bc, cp);
}

void end_mask(fz_context* ctx, fz_device* dev) { fz_end_mask(ctx, self(dev)->target); }

void begin_group(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated, int knockout,
                 int blendmode, float alpha) {
  check(ctx, dev);
  fz_begin_group(ctx, self(dev)->target, area, cs, isolated, knockout, blendmode, alpha);
}

void end_group(fz_context* ctx, fz_device* dev) { fz_end_group(ctx, self(dev)->target); }

int begin_tile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep,
               fz_matrix ctm, int id) {
  check(ctx, dev);
  return fz_begin_tile_id(ctx, self(dev)->target, area, view, xstep, ystep, ctm, id);
}

void end_tile(fz_context* ctx, fz_device* dev) { fz_end_tile(ctx, self(dev)->target); }

void render_flags(fz_context* ctx, fz_device* dev, int set, int clear) {
  fz_render_flags(ctx, self(dev)->target, set, clear);
}

void set_default_colorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* cs) {
  fz_set_default_colorspaces(ctx, self(dev)->target, cs);
}

void begin_layer(fz_context* ctx, fz_device* dev, const char* name) {
  fz_begin_layer(ctx, self(dev)->target, name);
}

void end_layer(fz_context* ctx, fz_device* dev) { fz_end_layer(ctx, self(dev)->target); }

void close_device(fz_context* ctx, fz_device* dev) { fz_close_device(ctx, self(dev)->target); }

}  // namespace

fz_device* new_filter_device(fz_context* ctx, fz_device* target, const FilterSettings& settings) {
  FilterDevice* f = fz_new_derived_device(ctx, FilterDevice);
  f->target = target;
  f->cancel = settings.cancel;
  f->cookie = settings.cookie;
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
