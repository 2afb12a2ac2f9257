#pragma once
// The fill colour of a content walk as red, green and blue, through the
// device operators and the colour-space operators (cs with sc/scn) over
// device, calibrated, ICC, Lab, indexed and tint-transform spaces.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "cos/document.h"
#include "cos/object.h"

namespace automation {

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};

// Colour-space arrays nest (indexed over ICC, tint over indexed...); deeper
// nesting than this is not a real colour space.
inline constexpr int kMaxColourSpaceDepth = 8;

// What a colour space turns its components into.
struct ColourSpace {
    enum class Kind : std::uint8_t { Gray, Rgb, Cmyk, Lab, Indexed, Tint, NoInk, Unknown };
    Kind kind = Kind::Gray;
    // Components an sc/scn gives.
    std::size_t components = 1;
    // Indexed: the base space, highest index and the lookup bytes.
    std::shared_ptr<const ColourSpace> base;
    std::int64_t high_index = 0;
    kv::cos::Bytes lookup;
    // Tint: the alternate space and the tint transform.
    kv::cos::SharedObject function;
};

// Reads a colour space given by name or array; names other than the device
// families resolve through the resources' /ColorSpace entry.
ColourSpace read_colour_space(const kv::cos::Document& document, const kv::cos::Object& space,
                              const kv::cos::Dictionary* resources, int depth = 0);

// The fill colour of a walk. None when it cannot be told (a pattern, a tint
// transform that cannot be evaluated): the caller decides what unknown means.
class FillColour {
  public:
    // g, rg, k with the operand rules of the device operators.
    void set_gray(std::span<const kv::cos::Object> operands);
    void set_rgb(std::span<const kv::cos::Object> operands);
    void set_cmyk(std::span<const kv::cos::Object> operands);
    // cs: the space and its initial colour.
    void set_space(const kv::cos::Document& document, std::span<const kv::cos::Object> operands,
                   const kv::cos::Dictionary* resources);
    // sc, scn: components in the current space; operands that do not fit
    // leave the colour as it was.
    void set_components(const kv::cos::Document& document,
                        std::span<const kv::cos::Object> operands);

    const std::optional<Rgb>& colour() const { return colour_; }
    // The current space paints nothing (a separation named None).
    bool paints_nothing() const { return space_->kind == ColourSpace::Kind::NoInk; }

  private:
    std::shared_ptr<const ColourSpace> space_ = std::make_shared<const ColourSpace>();
    std::optional<Rgb> colour_ = Rgb{};
};

// The colour `components` give in `space`; none when it cannot be told.
std::optional<Rgb> colour_in_space(const kv::cos::Document& document, const ColourSpace& space,
                                   std::span<const double> components, int depth = 0);

// The sRGB relative luminance of a colour, components clamped to 0..1.
double relative_luminance(const Rgb& colour);

}  // namespace automation
