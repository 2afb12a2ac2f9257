#pragma once

// Builds the normal appearance of one comment from its dictionary alone. The generator
// reads the dictionary, never changes it and never stores anything: it hands back an
// unstored form XObject, or nothing when the comment cannot be drawn.

#include <memory>
#include <optional>
#include <string>

#include "annot/appearance/form.h"
#include "cos/document.h"
#include "cos/object.h"

namespace kv::annot {

// The values the generator reads once and hands to the builder of the comment's kind.
struct AppearanceContext {
    // The comment's dictionary, read only.
    const cos::Dictionary* dict = nullptr;
    // The bytes of /Subtype.
    std::string subtype;
    // The normalised rectangle: llx <= urx, lly <= ury, all finite.
    double llx = 0;
    double lly = 0;
    double urx = 0;
    double ury = 0;
    // /C: Missing or Rgb, never Malformed.
    ColourEntry colour;
    // /CA clamped to 0..1.
    double opacity = 1;
    // The border width, never negative, always finite.
    double line_width = 1;
    // True only for a Polygon with a cloudy border effect.
    bool cloudy = false;
    // The content stream and resources built so far; the frame owns them until the form
    // is made.
    std::string content;
    cos::Dictionary resources;
    // Where a free text in fallback fonts embeds its fonts; only free text looks at it.
    cos::Document* font_document = nullptr;
};

// What a kind builder hands back: it declines, or it only appended to the context's
// content and resources and leaves the form to the frame, or it made the form itself.
class KindOutcome {
  public:
    enum class Kind { Declined, Appended, Form };

    static KindOutcome declined() { return KindOutcome(Kind::Declined); }
    static KindOutcome appended() { return KindOutcome(Kind::Appended); }
    static KindOutcome made(cos::Object form) {
        KindOutcome outcome(Kind::Form);
        outcome.form_ = std::make_unique<cos::Object>(std::move(form));
        return outcome;
    }

    Kind kind() const { return kind_; }
    // The form (Form only).
    cos::Object take_form() { return form_ ? std::move(*form_) : cos::Object(); }

  private:
    explicit KindOutcome(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::unique_ptr<cos::Object> form_;
};

// The normal appearance form of a comment, or nothing. `font_document` is given only by
// callers that know a free text needs a fallback font; fonts are embedded into it.
std::optional<cos::Object> generate_appearance(const cos::Dictionary& dict,
                                               cos::Document* font_document = nullptr);

}  // namespace kv::annot
