#pragma once
// The text device MuPDF draws a page into, and the hooks on MuPDF's run
// processor that tell it what the device cannot see: ActualText marked
// content, the character spacing and the font size. The hooks flush the run
// processor's pending text before they act, so the device has received every
// glyph shown before a marked-content boundary when the boundary is handled.

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/text/text_spans.h"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

namespace kv::render {

// State of one page's extraction, shared by the device and the hooks. Its
// member functions never throw: a C++ failure is kept and reported after
// the interpreter has returned.
class TextHooks {
 public:
  TextHooks(fz_context* ctx, TextSink& sink);
  ~TextHooks();
  TextHooks(const TextHooks&) = delete;
  TextHooks& operator=(const TextHooks&) = delete;

  const std::optional<std::string>& failure() const { return failure_; }

  // Called from MuPDF frames.
  void take_text(const fz_text* text, fz_matrix ctm) noexcept;
  void begin_marked_content(const char* actual_text, std::size_t length, bool has_actual_text) noexcept;
  void end_marked_content() noexcept;
  void set_char_spacing(float value) noexcept { char_spacing_ = value; }
  void set_font_size(float value) noexcept { font_size_ = value; }
  void set_render_mode(int value) noexcept { render_mode_ = value; }
  // Text the interpreter hands over as a clip: filled or stroked with a
  // pattern in the plain fill and stroke modes (0 to 2) it is shown text;
  // in the clipping modes (4 to 7) it is not shown again.
  void take_clip_text(const fz_text* text, fz_matrix ctm) noexcept {
    if (render_mode_ >= 0 && render_mode_ <= 2) take_text(text, ctm);
  }
  // Notes the word-space width of a font as the PDF defines it, when the
  // font is selected.
  void note_font(pdf_font_desc* font) noexcept;
  // Glyphs whose box lies wholly outside (0, 0)-(width, height), the visible
  // page in page-text coordinates, are not text of the page.
  void set_page_bounds(float width, float height) noexcept {
    page_width_ = width;
    page_height_ = height;
  }
  void save_state() noexcept;
  void restore_state() noexcept;

  // The run processor's own operators, kept when the hooks are installed.
  struct Originals {
    decltype(pdf_processor::op_BDC) bdc = nullptr;
    decltype(pdf_processor::op_BMC) bmc = nullptr;
    decltype(pdf_processor::op_EMC) emc = nullptr;
    decltype(pdf_processor::op_Tc) tc = nullptr;
    decltype(pdf_processor::op_Tf) tf = nullptr;
    decltype(pdf_processor::op_Tr) tr = nullptr;
    decltype(pdf_processor::op_dquote) dquote = nullptr;
    decltype(pdf_processor::op_q) q = nullptr;
    decltype(pdf_processor::op_Q) big_q = nullptr;
    decltype(pdf_processor::op_cm) cm = nullptr;
  };
  Originals originals;

 private:
  void take_glyph(fz_font* font, fz_matrix trm, const fz_text_item& item, bool vertical, fz_matrix ctm);
  float font_space_width(const fz_font* font) const;
  void fail(const char* what) noexcept;

  fz_context* ctx_;
  TextSink& sink_;
  std::optional<std::string> failure_;
  float char_spacing_ = 0;
  float font_size_ = 0;
  int render_mode_ = 0;
  std::vector<std::array<float, 3>> saved_;
  float page_width_ = INFINITY;
  float page_height_ = INFINITY;
  // Space widths per font, thousandths of an em; negative when the font
  // defines no space.
  std::unordered_map<const fz_font*, float> space_widths_;
  // The last text object taken: fill-and-stroke modes hand the same text
  // to the device twice.
  const fz_text* last_text_ = nullptr;
  std::array<float, 3> last_signature_{};
  // Where the last recorded glyph went, for the extra characters MuPDF
  // reports of one glyph.
  enum class Last { None, Records, Span } last_ = Last::None;
  TextHooks* previous_ = nullptr;
};

// A device that hands shown text to `hooks`; null when MuPDF cannot make one.
fz_device* new_text_device(fz_context* ctx, TextHooks& hooks);
// Puts the hooks into a run processor made by pdf_new_run_processor.
void install_text_hooks(TextHooks* hooks, pdf_processor* proc);

// Debug lines of shown glyphs go to standard error when this is set.
inline constexpr const char* kTextDebugVariable = "ORVANE_TEXT_DEBUG";
// "1.0", "612.0", "-0.5", "1e16", "1.5e-5", "NaN", "inf".
std::string debug_number(double value);
std::string debug_matrix(const fz_matrix& m);
std::string debug_quoted(const std::string& text);

}  // namespace kv::render
