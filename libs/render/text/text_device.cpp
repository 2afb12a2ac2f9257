#include "render/text/text_device.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <span>

#include <fmt/format.h>
#include <unicode/uchar.h>

#include "render/text/text_strings.h"
#include "render/text/text_unicode.h"

namespace kv::render {
namespace {

// Glyph boxes wider or higher than this (page units) are not text anyone
// reads; they come from broken matrices.
constexpr float kMaxGlyphExtent = 10000.0f;
// Fonts whose space width is remembered per page.
constexpr std::size_t kMaxSpaceWidthFonts = 64;
// Advance (thousandths) of a Type 3 glyph without a usable width.
constexpr float kType3DefaultAdvance = 600.0f;
constexpr float kMinOutlineAdvance = 500.0f;

// The hooks of the extraction running on this thread: MuPDF's processor
// operators carry no user pointer.
thread_local TextHooks* t_hooks = nullptr;

struct TextDevice {
  fz_device super;
  TextHooks* hooks;
};

void device_take(fz_context*, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  reinterpret_cast<TextDevice*>(dev)->hooks->take_text(text, ctm);
}
void device_fill_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_colorspace*,
                      const float*, float, fz_color_params) {
  device_take(ctx, dev, text, ctm);
}
void device_stroke_text(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                        fz_matrix ctm, fz_colorspace*, const float*, float, fz_color_params) {
  device_take(ctx, dev, text, ctm);
}
void device_ignore_text(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  device_take(ctx, dev, text, ctm);
}
void device_clip_text(fz_context*, fz_device* dev, const fz_text* text, fz_matrix ctm, fz_rect) {
  reinterpret_cast<TextDevice*>(dev)->hooks->take_clip_text(text, ctm);
}
void device_clip_stroke_text(fz_context*, fz_device* dev, const fz_text* text, const fz_stroke_state*,
                             fz_matrix ctm, fz_rect) {
  reinterpret_cast<TextDevice*>(dev)->hooks->take_clip_text(text, ctm);
}

// MuPDF calls in their own frames, so an error never unwinds C++ frames.
float safe_advance(fz_context* ctx, fz_font* font, int gid, int wmode) {
  float w = NAN;
  fz_var(w);
  fz_try(ctx) { w = fz_advance_glyph(ctx, font, gid, wmode); }
  fz_catch(ctx) { w = NAN; }
  return w;
}
float safe_outline_width(fz_context* ctx, fz_font* font, int gid) {
  float w = NAN;
  fz_var(w);
  fz_try(ctx) {
    fz_rect r = fz_bound_glyph(ctx, font, gid, fz_identity);
    w = r.x1 - r.x0;
  }
  fz_catch(ctx) { w = NAN; }
  return w;
}
// The character identifier a cmap maps to the single code point `ucs`, the
// lowest one when several do; ranges of a used cmap count too.
std::optional<unsigned> cmap_source_of(const pdf_cmap* cmap, unsigned ucs) {
  std::optional<unsigned> best;
  auto take = [&](unsigned cid) {
    if (!best || cid < *best) best = cid;
  };
  for (int depth = 0; cmap && depth < 8; ++depth, cmap = cmap->usecmap) {
    for (int i = 0; i < cmap->rlen; ++i) {
      const pdf_range& r = cmap->ranges[i];
      if (ucs >= r.out && ucs - r.out <= static_cast<unsigned>(r.high - r.low)) take(r.low + (ucs - r.out));
    }
    for (int i = 0; i < cmap->xlen; ++i) {
      const pdf_xrange& r = cmap->xranges[i];
      if (ucs >= r.out && ucs - r.out <= r.high - r.low) take(r.low + (ucs - r.out));
    }
    for (int i = 0; i < cmap->mlen; ++i) {
      const pdf_mrange& r = cmap->mranges[i];
      if (cmap->dlen > 0 && r.out + 1 < static_cast<unsigned>(cmap->dlen) && cmap->dict[r.out] == 1 &&
          static_cast<unsigned>(cmap->dict[r.out + 1]) == ucs)
        take(r.low);
    }
    if (best) return best;
  }
  return best;
}

// The character identifier of the font's own space: the one whose text is
// U+0020 by the font's ToUnicode map, else by its encoding's glyph names,
// else by the Unicode table of its character collection (CID 1 of the Adobe
// collections), else the identifier a Unicode-keyed CMap gives U+0020.
std::optional<unsigned> space_cid(const pdf_font_desc* desc) {
  if (auto cid = cmap_source_of(desc->to_unicode, 0x20)) return cid;
  for (std::size_t cid = 0; desc->cid_to_ucs && cid < desc->cid_to_ucs_len; ++cid)
    if (desc->cid_to_ucs[cid] == 0x20) return static_cast<unsigned>(cid);
  if (auto cid = cmap_source_of(desc->to_ttf_cmap, 0x20)) return cid;
  const pdf_cmap* enc = desc->encoding;
  if (enc && std::strncmp(enc->cmap_name, "Uni", 3) == 0) {
    int cid = pdf_lookup_cmap(const_cast<pdf_cmap*>(enc), 0x20);
    if (cid > 0) return static_cast<unsigned>(cid);
  }
  return std::nullopt;
}

bool debug_enabled() { return std::getenv(kTextDebugVariable) != nullptr; }

// A failed write of a debug line is ignored: diagnostics never stop the
// extraction.
void write_debug(const std::string& line) noexcept {
  (void)std::fwrite(line.data(), 1, line.size(), stderr);
}

bool zero_width_allowed(const std::vector<char32_t>& cps) {
  if (cps.size() != 1) return false;
  auto dir = u_charDirection(static_cast<UChar32>(cps[0]));
  return cps[0] == 0x20 || dir == U_RIGHT_TO_LEFT_ARABIC || dir == U_DIR_NON_SPACING_MARK;
}

// ---------------------------------------------------------------- hooks

void flush_pending_text(fz_context* ctx, pdf_processor* proc) {
  // The run processor draws its pending text before any change of the
  // transform; an identity change draws it and changes nothing else.
  t_hooks->originals.cm(ctx, proc, 1, 0, 0, 1, 0, 0);
}

void read_actual_text(fz_context* ctx, pdf_obj* properties, const char** buf, std::size_t* len, int* present) {
  *present = 0;
  if (!properties) return;
  pdf_obj* value = pdf_dict_get(ctx, properties, PDF_NAME(ActualText));
  if (!pdf_is_string(ctx, value)) return;
  *buf = pdf_to_str_buf(ctx, value);
  *len = pdf_to_str_len(ctx, value);
  *present = 1;
}

void hook_BDC(fz_context* ctx, pdf_processor* proc, const char* tag, pdf_obj* raw, pdf_obj* cooked) {
  flush_pending_text(ctx, proc);
  const char* buf = nullptr;
  std::size_t len = 0;
  int present = 0;
  read_actual_text(ctx, cooked, &buf, &len, &present);
  t_hooks->begin_marked_content(buf, len, present != 0);
  t_hooks->originals.bdc(ctx, proc, tag, raw, cooked);
}
void hook_BMC(fz_context* ctx, pdf_processor* proc, const char* tag) {
  flush_pending_text(ctx, proc);
  t_hooks->begin_marked_content(nullptr, 0, false);
  t_hooks->originals.bmc(ctx, proc, tag);
}
void hook_EMC(fz_context* ctx, pdf_processor* proc) {
  flush_pending_text(ctx, proc);
  t_hooks->end_marked_content();
  t_hooks->originals.emc(ctx, proc);
}
void hook_Tc(fz_context* ctx, pdf_processor* proc, float value) {
  flush_pending_text(ctx, proc);
  t_hooks->set_char_spacing(value);
  t_hooks->originals.tc(ctx, proc, value);
}
void hook_Tf(fz_context* ctx, pdf_processor* proc, const char* name, pdf_font_desc* font, float size) {
  flush_pending_text(ctx, proc);
  t_hooks->set_font_size(size);
  t_hooks->note_font(font);
  t_hooks->originals.tf(ctx, proc, name, font, size);
}
void hook_Tr(fz_context* ctx, pdf_processor* proc, int render) {
  flush_pending_text(ctx, proc);
  t_hooks->set_render_mode(render);
  t_hooks->originals.tr(ctx, proc, render);
}
void hook_dquote(fz_context* ctx, pdf_processor* proc, float aw, float ac, char* str, std::size_t len) {
  flush_pending_text(ctx, proc);
  t_hooks->set_char_spacing(ac);
  t_hooks->originals.dquote(ctx, proc, aw, ac, str, len);
}
void hook_q(fz_context* ctx, pdf_processor* proc) {
  t_hooks->originals.q(ctx, proc);
  t_hooks->save_state();
}
void hook_Q(fz_context* ctx, pdf_processor* proc) {
  t_hooks->originals.big_q(ctx, proc);
  t_hooks->restore_state();
}

}  // namespace

// ---------------------------------------------------------------- debug text

std::string debug_number(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  const std::string s = fmt::format("{}", v);
  const auto e = s.find('e');
  if (e == std::string::npos) {
    return s.find('.') == std::string::npos ? fmt::format("{}.0", s) : s;
  }
  std::size_t i = e + 1;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  while (i + 1 < s.size() && s[i] == '0') ++i;
  return fmt::format("{}e{}{}", std::string_view(s).substr(0, e), negative ? "-" : "",
                     std::string_view(s).substr(i));
}

std::string debug_matrix(const fz_matrix& m) {
  return fmt::format("[{}, {}, {}, {}, {}, {}]", debug_number(m.a), debug_number(m.b), debug_number(m.c),
                     debug_number(m.d), debug_number(m.e), debug_number(m.f));
}

std::string debug_quoted(const std::string& text) {
  std::string out(1, '"');
  for (char32_t c : utf8_code_points(text)) {
    switch (c) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case 0: out += "\\0"; break;
      case U'\t': out += "\\t"; break;
      case U'\r': out += "\\r"; break;
      case U'\n': out += "\\n"; break;
      default:
        if (is_control(c) || !u_isprint(static_cast<UChar32>(c)))
          out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        else
          append_utf8(out, c);
    }
  }
  out.push_back('"');
  return out;
}

// ---------------------------------------------------------------- TextHooks

TextHooks::TextHooks(fz_context* ctx, TextSink& sink) : ctx_(ctx), sink_(sink), previous_(t_hooks) {
  t_hooks = this;
}

TextHooks::~TextHooks() { t_hooks = previous_; }

void TextHooks::fail(const char* what) noexcept {
  if (failure_) return;
  try {
    failure_ = what ? what : "unknown panic";
  } catch (...) {
  }
}

void TextHooks::save_state() noexcept {
  try {
    saved_.push_back({char_spacing_, font_size_, static_cast<float>(render_mode_)});
  } catch (...) {
    fail("out of memory");
  }
}

void TextHooks::restore_state() noexcept {
  if (saved_.empty()) return;
  char_spacing_ = saved_.back()[0];
  font_size_ = saved_.back()[1];
  render_mode_ = static_cast<int>(saved_.back()[2]);
  saved_.pop_back();
}

void TextHooks::begin_marked_content(const char* actual_text, std::size_t length, bool has_actual_text) noexcept {
  try {
    std::optional<std::string> text;
    if (has_actual_text) {
      auto bytes = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(actual_text), length);
      text = decode_pdf_text_string(bytes);
    }
    sink_.begin_marked_content(text);
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail(nullptr);
  }
}

void TextHooks::end_marked_content() noexcept {
  try {
    sink_.end_marked_content();
    last_ = Last::None;
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail(nullptr);
  }
}

void TextHooks::take_text(const fz_text* text, fz_matrix ctm) noexcept {
  if (!text || failure_) return;
  try {
    std::array<float, 3> signature{0, 0, 0};
    if (text->head && text->head->len > 0) {
      signature = {text->head->items[0].x, text->head->items[0].y, static_cast<float>(text->head->len)};
    }
    if (text == last_text_ && std::memcmp(&signature, &last_signature_, sizeof signature) == 0) return;
    last_text_ = text;
    last_signature_ = signature;
    for (const fz_text_span* span = text->head; span; span = span->next) {
      for (int i = 0; i < span->len; ++i) {
        const fz_text_item& item = span->items[i];
        if (item.gid < 0) {
          // Further characters of the glyph before (a ligature's text).
          GlyphRecord* last = nullptr;
          if (last_ == Last::Records && !sink_.records.empty()) last = &sink_.records.back();
          if (last_ == Last::Span && sink_.pending_span && !sink_.pending_span->glyphs.empty())
            last = &sink_.pending_span->glyphs.back();
          if (last && item.ucs > 0) append_utf8(last->text, static_cast<char32_t>(item.ucs));
          continue;
        }
        take_glyph(span->font, span->trm, item, span->wmode != 0, ctm);
      }
    }
  } catch (const std::exception& e) {
    fail(e.what());
  } catch (...) {
    fail(nullptr);
  }
}

float TextHooks::font_space_width(const fz_font* font) const {
  auto it = space_widths_.find(font);
  return it == space_widths_.end() ? -1.0f : it->second;
}

void TextHooks::note_font(pdf_font_desc* desc) noexcept {
  if (!desc || !desc->font || desc->font->t3procs) return;
  if (space_widths_.size() >= kMaxSpaceWidthFonts || space_widths_.count(desc->font)) return;
  try {
    float width = -1;
    if (auto cid = space_cid(desc)) {
      float w = static_cast<float>(pdf_lookup_hmtx(ctx_, desc, static_cast<int>(*cid)).w);
      if (std::isfinite(w) && w > 0) width = w;
    }
    space_widths_.emplace(desc->font, width);
  } catch (...) {
    fail("out of memory");
  }
}

void TextHooks::take_glyph(fz_font* font, fz_matrix trm, const fz_text_item& item, bool vertical, fz_matrix ctm) {
  const bool in_span = sink_.pending_span.has_value();
  const bool type3 = font && font->t3procs != nullptr;
  // MuPDF reports U+FFFD for a glyph the document gives no text for.
  std::string text;
  if (item.ucs > 0 && item.ucs != FZ_REPLACEMENT_CHARACTER) append_utf8(text, static_cast<char32_t>(item.ucs));
  const auto cps = utf8_code_points(text);

  // Advance in thousandths of the text size.
  float adv = font ? safe_advance(ctx_, font, item.gid, vertical ? 1 : 0) * 1000.0f : NAN;
  if (type3) {
    // A Type 3 glyph id is its character code; codes past 255 have no width.
    if (!(std::isfinite(adv) && adv > 0) || item.gid >= 256) adv = kType3DefaultAdvance;
  } else if (!(std::isfinite(adv) && (adv > 0 || (adv == 0 && zero_width_allowed(cps))))) {
    float outline = font ? safe_outline_width(ctx_, font, item.gid) * 1000.0f : NAN;
    adv = std::isnan(outline) ? kMinOutlineAdvance : std::max(outline, kMinOutlineAdvance);
  }

  trm.e = item.x;
  trm.f = item.y;
  const fz_matrix full = fz_concat(trm, ctm);  // em space to page-text space
  const float w = adv / 1000.0f;
  fz_point corners[4];
  if (vertical) {
    corners[0] = {0, 0.8f}, corners[1] = {0, -0.2f}, corners[2] = {w, -0.2f}, corners[3] = {w, 0.8f};
  } else {
    corners[0] = {0, -0.2f}, corners[1] = {w, -0.2f}, corners[2] = {w, 0.8f}, corners[3] = {0, 0.8f};
  }
  GlyphRecord rec;
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int k = 0; k < 4; ++k) {
    fz_point p = fz_transform_point(corners[k], full);
    rec.quad[2 * k] = p.x;
    rec.quad[2 * k + 1] = p.y;
    if (!std::isnan(p.x)) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    if (!std::isnan(p.y)) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1) ||
      x1 - x0 > kMaxGlyphExtent || y1 - y0 > kMaxGlyphExtent) {
    last_ = Last::None;
    return;
  }
  // Text placed wholly outside the visible page is not shown by any viewer.
  if (x1 < 0 || y1 < 0 || x0 > page_width_ || y0 > page_height_) {
    last_ = Last::None;
    return;
  }
  // Texts the document lacks come from the embedded font program.
  bool font_fallback = false;
  const FontKey font_key = reinterpret_cast<std::uintptr_t>(font);
  const bool repairable = font && !type3 && item.gid >= 0;
  if (repairable) {
    std::span<const std::uint8_t> program;
    if (font->buffer && !font->flags.ft_substitute) program = {font->buffer->data, font->buffer->len};
    prepare_font_repair(sink_.repair, font_key, program);
    text = glyph_record_text(sink_.repair, font_key, static_cast<std::uint32_t>(item.gid), text, font_fallback);
  }
  rec.box = {x0, y0, x1, y1};
  double vx = vertical ? -full.c : full.a, vy = vertical ? -full.d : full.b;
  rec.orientation = orientation_of(vx, vy);
  double len = std::hypot(vx, vy);
  if (len > 0 && std::isfinite(len))
    rec.dir = {vx / len, vy / len};
  else
    rec.dir = {1.0, 0.0};
  rec.dir32 = {static_cast<float>(rec.dir[0]), static_cast<float>(rec.dir[1])};

  if (!in_span) {
    if (text.empty()) {
      if (type3) {
        sink_.glyph_text_missing = true;
        if (debug_enabled()) write_debug(fmt::format("NOUNICODE t3 {}\n", debug_matrix(fz_concat(fz_scale(0.001f, 0.001f), full))));
        last_ = Last::None;
        return;
      }
      text = "\xEF\xBF\xBD";
    }
    if (!has_visible_code_point(text)) {
      last_ = Last::None;
      return;
    }
  }
  rec.text = std::move(text);
  if (debug_enabled()) {
    write_debug(fmt::format("{} {} transform={} glyph_transform={}\n", type3 ? "t3" : "ol", debug_quoted(rec.text),
                            debug_matrix(ctm), debug_matrix(fz_concat(fz_scale(0.001f, 0.001f), trm))));
  }
  if (!vertical) {
    // A font without a space of its own gives no metrics: its gaps are
    // judged by the line's general threshold.
    float s = rec.text == " " && adv > 0 ? adv : (font ? font_space_width(font) : -1);
    if (!(s > 0)) s = 0;
    double scale = std::hypot(full.a, full.b) / 1000.0;
    float tc = std::isfinite(font_size_) && font_size_ != 0 ? char_spacing_ / font_size_ * 1000.0f : 0.0f;
    SpaceMetrics m{static_cast<float>(scale * s), static_cast<float>(scale * tc)};
    if (!(m.space_width > 0 && std::isfinite(m.space_width) && std::isfinite(m.gap_allowance))) m = {};
    sink_.quad_attributes[rec.quad] = m;
  }
  last_ = in_span ? Last::Span : Last::Records;
  if (repairable)
    note_repair_glyph(sink_.repair, font_key, static_cast<std::uint32_t>(item.gid), rec.text, font_fallback,
                      in_span ? -1 : static_cast<std::int64_t>(sink_.records.size()));
  sink_.add_glyph(std::move(rec));
}

fz_device* new_text_device(fz_context* ctx, TextHooks& hooks) {
  fz_device* dev = nullptr;
  fz_var(dev);
  fz_try(ctx) {
    dev = fz_new_device_of_size(ctx, sizeof(TextDevice));
    dev->fill_text = device_fill_text;
    dev->stroke_text = device_stroke_text;
    dev->ignore_text = device_ignore_text;
    dev->clip_text = device_clip_text;
    dev->clip_stroke_text = device_clip_stroke_text;
    reinterpret_cast<TextDevice*>(dev)->hooks = &hooks;
  }
  fz_catch(ctx) { dev = nullptr; }
  return dev;
}

void install_text_hooks(TextHooks* hooks, pdf_processor* proc) {
  auto& o = hooks->originals;
  if (!o.cm) {
    o.bdc = proc->op_BDC;
    o.bmc = proc->op_BMC;
    o.emc = proc->op_EMC;
    o.tc = proc->op_Tc;
    o.tf = proc->op_Tf;
    o.tr = proc->op_Tr;
    o.dquote = proc->op_dquote;
    o.q = proc->op_q;
    o.big_q = proc->op_Q;
    o.cm = proc->op_cm;
  }
  proc->op_BDC = hook_BDC;
  proc->op_BMC = hook_BMC;
  proc->op_EMC = hook_EMC;
  proc->op_Tc = hook_Tc;
  proc->op_Tf = hook_Tf;
  proc->op_Tr = hook_Tr;
  proc->op_dquote = hook_dquote;
  proc->op_q = hook_q;
  proc->op_Q = hook_Q;
}

}  // namespace kv::render
