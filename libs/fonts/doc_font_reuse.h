#pragma once
// Making the font program embedded in a PDF font usable with Unicode text, so that edited
// text can be shaped with the document's own font.

#include <cstdint>
#include <optional>
#include <vector>

#include "cos/document.h"
#include "cos/object.h"

namespace fonts {

namespace cos = kv::cos;

// Embedded programs are decoded under this bound.
inline constexpr std::uint64_t kMaxDocumentFontProgramBytes = 16u << 20;

// The TrueType/OpenType program of the font (its descendant's for a composite font) with
// a usable Unicode character map: the program as embedded when it has one, else with a
// character map built from the PDF font's own codes and texts. None when neither works.
std::optional<std::vector<std::uint8_t>> load_document_font(const cos::Document& document,
                                                            const cos::Dictionary& font);
// The dictionary an object stands for (a Stream's dictionary included), resolved.
std::optional<cos::Dictionary> resolve_dictionary(const cos::Document& document,
                                                  const cos::Object* object);

}  // namespace fonts
