#include "automation/text_runs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "automation/matrix_math.h"
#include "automation/object_lookup.h"
#include "fonts/doc_font_text.h"
#include "fonts/loaded_font.h"

namespace automation {
namespace {

using kv::content::Operation;
using kv::cos::Dictionary;
using kv::cos::Object;
using kv::cos::SharedObject;

struct TextState {
    std::string font_name;
    const fonts::LoadedFont* font = nullptr;
    double size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    double horizontal_scale = 1;
    double leading = 0;
    double rise = 0;
    std::int64_t render_mode = 0;
};

struct GraphicsState {
    MatrixValues ctm = kIdentity;
    FillColour fill;
    TextState text;
};

// One text-showing operation.
struct Show {
    std::string text;
    std::array<double, 4> box{0, 0, 0, 0};
    std::optional<Rgb> colour;
    std::string font_name;
    double font_size = 0;
    double baseline_y = 0;
    double start_x = 0;
    double end_x = 0;
    std::uint64_t op_index = 0;
    std::uint64_t stream_index = 0;
    std::uint64_t text_object = 0;
    std::int64_t render_mode = 0;
};

std::optional<double> number_at(const std::vector<Object>& operands, std::size_t from_end) {
    if (operands.size() < from_end) return std::nullopt;
    const auto v = operands[operands.size() - from_end].as_number();
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

bool is_blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

bool same_colour(const std::optional<Rgb>& a, const std::optional<Rgb>& b) {
    if (!a || !b) return !a && !b;
    return a->r == b->r && a->g == b->g && a->b == b->b;
}

class TextScanner {
  public:
    TextScanner(const kv::cos::Document& document, const Dictionary& resources,
                const PageContent& content)
        : document_(document), resources_(resources), content_(content) {
        SharedObject holder;
        if (const Dictionary* fonts = lookup_dict(document, resources, "Font", holder))
            fonts_ = *fonts;
    }

    std::vector<Show> run() {
        const auto& ops = content_.content.operations;
        for (std::size_t i = 0; i < ops.size(); ++i) step(ops[i], i);
        return std::move(shows_);
    }

  private:
    const fonts::LoadedFont* font_for(const std::string& name) {
        auto found = cache_.find(name);
        if (found != cache_.end()) return &found->second;
        SharedObject holder;
        const Dictionary* dict = lookup_dict(document_, fonts_, name, holder);
        fonts::LoadedFont font = dict != nullptr ? fonts::LoadedFont::from_pdf(document_, *dict)
                                                 : fonts::LoadedFont::new_default();
        return &cache_.emplace(name, std::move(font)).first->second;
    }

    void next_line(double tx, double ty) {
        line_matrix_ = multiply({1, 0, 0, 1, tx, ty}, line_matrix_);
        text_matrix_ = line_matrix_;
    }

    void step(const Operation& op, std::size_t index) {
        const std::string& name = op.operator_name;
        const auto& args = op.operands;
        TextState& ts = state_.text;
        if (name == "q") {
            if (stack_.size() < kMaxSavedStates) stack_.push_back(state_);
        } else if (name == "Q") {
            if (!stack_.empty()) {
                state_ = std::move(stack_.back());
                stack_.pop_back();
            }
        } else if (name == "cm") {
            if (const auto m = kv::content::operands_to_matrix(args)) {
                if (std::all_of(m->begin(), m->end(), [](double v) { return std::isfinite(v); }))
                    state_.ctm = multiply(*m, state_.ctm);
            }
        } else if (name == "g") {
            state_.fill.set_gray(args);
        } else if (name == "rg") {
            state_.fill.set_rgb(args);
        } else if (name == "k") {
            state_.fill.set_cmyk(args);
        } else if (name == "cs") {
            state_.fill.set_space(document_, args, &resources_);
        } else if (name == "sc" || name == "scn") {
            state_.fill.set_components(document_, args);
        } else if (name == "BT") {
            text_matrix_ = line_matrix_ = kIdentity;
            ++text_object_;
        } else if (name == "Tf") {
            if (args.size() >= 2 && args[args.size() - 2].is_name()) {
                ts.font_name = std::string(*args[args.size() - 2].as_name());
                ts.font = font_for(ts.font_name);
            }
            if (const auto v = number_at(args, 1)) ts.size = *v;
        } else if (name == "Tc") {
            if (const auto v = number_at(args, 1)) ts.char_spacing = *v;
        } else if (name == "Tw") {
            if (const auto v = number_at(args, 1)) ts.word_spacing = *v;
        } else if (name == "Tz") {
            if (const auto v = number_at(args, 1)) ts.horizontal_scale = *v / 100;
        } else if (name == "TL") {
            if (const auto v = number_at(args, 1)) ts.leading = *v;
        } else if (name == "Ts") {
            if (const auto v = number_at(args, 1)) ts.rise = *v;
        } else if (name == "Tr") {
            if (!args.empty()) ts.render_mode = args.back().as_integer().value_or(-1);
        } else if (name == "Td" || name == "TD") {
            const auto tx = number_at(args, 2);
            const auto ty = number_at(args, 1);
            if (tx && ty) {
                if (name == "TD") ts.leading = -*ty;
                next_line(*tx, *ty);
            }
        } else if (name == "Tm") {
            if (const auto m = kv::content::operands_to_matrix(args)) {
                if (std::all_of(m->begin(), m->end(), [](double v) { return std::isfinite(v); }))
                    text_matrix_ = line_matrix_ = *m;
            }
        } else if (name == "T*") {
            next_line(0, -ts.leading);
        } else if (name == "Tj") {
            if (!args.empty()) show({&args.back(), 1}, index);
        } else if (name == "'") {
            next_line(0, -ts.leading);
            if (!args.empty()) show({&args.back(), 1}, index);
        } else if (name == "\"") {
            if (args.size() >= 3) {
                if (const auto v = number_at(args, 3)) ts.word_spacing = *v;
                if (const auto v = number_at(args, 2)) ts.char_spacing = *v;
            }
            next_line(0, -ts.leading);
            if (!args.empty()) show({&args.back(), 1}, index);
        } else if (name == "TJ") {
            if (!args.empty() && args.back().as_array() != nullptr)
                show(*args.back().as_array(), index);
        }
    }

    // Draws the strings of a Tj or TJ: the pen moves along the text line and
    // the glyphs' boxes, from the font's descent to its ascent, make the box.
    void show(std::span<const Object> items, std::size_t index) {
        const TextState& ts = state_.text;
        static const fonts::LoadedFont kDefaultFont = fonts::LoadedFont::new_default();
        const fonts::LoadedFont& font = ts.font != nullptr ? *ts.font : kDefaultFont;
        std::string text;
        std::string scratch;
        double pen = 0;
        double low = 0;
        double high = 0;
        for (const Object& item : items) {
            if (const auto adjust = item.as_number()) {
                if (std::isfinite(*adjust)) pen -= *adjust / 1000 * ts.size * ts.horizontal_scale;
                low = std::min(low, pen);
                high = std::max(high, pen);
                continue;
            }
            const auto* string = item.as_string();
            if (string == nullptr) continue;
            for (const fonts::SplitCode& code : fonts::split_codes(font, string->bytes)) {
                if (auto piece = font.to_unicode.lookup(code.code, scratch)) text += *piece;
                double advance = font.advance(code.code) * ts.size + ts.char_spacing;
                if (code.length == 1 && code.code == 32) advance += ts.word_spacing;
                pen += advance * ts.horizontal_scale;
                low = std::min(low, pen);
                high = std::max(high, pen);
            }
        }
        const MatrixValues to_user = multiply(text_matrix_, state_.ctm);
        Show s;
        s.text = std::move(text);
        const double bottom = font.descent * ts.size + ts.rise;
        const double top = font.ascent * ts.size + ts.rise;
        const auto box = kv::content::transform_rect_bounds(to_user, {low, bottom, high, top});
        s.box = {box[0], box[1], box[2], box[3]};
        s.colour = state_.fill.colour();
        s.font_name = ts.font_name;
        const double vx = text_matrix_[2] * state_.ctm[0] + text_matrix_[3] * state_.ctm[2];
        const double vy = text_matrix_[2] * state_.ctm[1] + text_matrix_[3] * state_.ctm[3];
        const double scale = std::hypot(vx, vy);
        s.font_size = ts.size * scale > 0 ? ts.size * scale : ts.size;
        const auto [sx, sy] = apply(to_user, 0, ts.rise);
        const auto [ex, ey] = apply(to_user, pen, ts.rise);
        (void)ey;
        s.start_x = sx;
        s.baseline_y = sy;
        s.end_x = ex;
        s.op_index = index;
        s.stream_index =
            stream_index_at(content_.stream_ends, content_.content.operations[index].span.start);
        s.text_object = text_object_;
        s.render_mode = ts.render_mode;
        shows_.push_back(std::move(s));
        text_matrix_ = multiply({1, 0, 0, 1, pen, 0}, text_matrix_);
    }

    const kv::cos::Document& document_;
    const Dictionary& resources_;
    const PageContent& content_;
    Dictionary fonts_;
    std::map<std::string, fonts::LoadedFont> cache_;
    GraphicsState state_;
    std::vector<GraphicsState> stack_;
    MatrixValues text_matrix_ = kIdentity;
    MatrixValues line_matrix_ = kIdentity;
    std::uint64_t text_object_ = 0;
    std::vector<Show> shows_;
};

std::array<double, 4> union_box(const std::array<double, 4>& a, const std::array<double, 4>& b) {
    auto pick = [](double x, double y, bool low) {
        if (std::isnan(x)) return y;
        if (std::isnan(y)) return x;
        return low ? std::min(x, y) : std::max(x, y);
    };
    return {pick(a[0], b[0], true), pick(a[1], b[1], true), pick(a[2], b[2], false),
            pick(a[3], b[3], false)};
}

// Whether `show` continues the run that `previous` ended.
bool continues(const TextRun& run, double run_size, const std::string& run_font,
               const Show& previous, const Show& show) {
    if (show.stream_index != previous.stream_index) return false;
    if (!is_blank(show.text)) {
        if (show.font_name != run_font || std::fabs(show.font_size - run_size) >= 0.01 ||
            !same_colour(show.colour, run.fill_colour))
            return false;
    }
    const double s = std::max(previous.font_size, 1.0);
    const double gap = show.start_x - previous.end_x;
    if (!(std::fabs(show.baseline_y - previous.baseline_y) < 0.3 * s)) return false;
    if (!(gap > -s)) return false;
    if (!(gap < (show.text_object == previous.text_object ? 3.0 : 1.5) * s)) return false;
    if (show.render_mode == 3 && !(gap < 0.6 * s)) return false;
    return true;
}

}  // namespace

std::vector<TextRun> page_text_runs(const kv::cos::Document& document, const Dictionary& resources,
                                    const PageContent& content) {
    const std::vector<Show> shows = TextScanner(document, resources, content).run();
    std::vector<TextRun> runs;
    double run_size = 0;
    std::string run_font;
    for (std::size_t i = 0; i < shows.size(); ++i) {
        const Show& show = shows[i];
        if (i > 0 && !runs.empty() &&
            continues(runs.back(), run_size, run_font, shows[i - 1], show)) {
            TextRun& run = runs.back();
            const double gap = show.start_x - shows[i - 1].end_x;
            if (gap > 0.2 * run_size && !run.text.empty() && run.text.back() != ' ' &&
                !show.text.empty() && show.text.front() != ' ')
                run.text += ' ';
            run.text += show.text;
            run.box = union_box(run.box, show.box);
            run.op_indices.push_back(show.op_index);
            continue;
        }
        TextRun run;
        run.text = show.text;
        run.box = show.box;
        run.fill_colour = show.colour;
        run.stream_index = show.stream_index;
        run.op_indices.push_back(show.op_index);
        runs.push_back(std::move(run));
        run_size = show.font_size;
        run_font = show.font_name;
    }
    std::erase_if(runs, [](const TextRun& run) { return is_blank(run.text); });
    return runs;
}

}  // namespace automation
