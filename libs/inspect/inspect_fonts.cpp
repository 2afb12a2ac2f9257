// The font report: the distinct fonts of all pages, with the face drawn in
// place of each font that is not embedded and the reason, for the user.

#include <algorithm>
#include <set>
#include <tuple>

#include <fmt/format.h>

#include "fonts/face.h"
#include "inspect/inspect_structure.h"

namespace kv::render {
namespace {

std::optional<std::string> explanation_of(fonts::SubstitutionReason reason) {
  using R = fonts::SubstitutionReason;
  switch (reason) {
    case R::Embedded: return std::nullopt;
    case R::StandardName:
      return "names one of the standard 14 fonts, or a well-known alias of one, whose metrics are exact";
    case R::StandardHint:
      return "not embedded and not a known family, but its name hints at one (Serif, Roman or Mono), so the nearest "
             "standard-14 face was chosen from that hint";
    case R::SameFamily: return "this exact family is available, so no other family was chosen";
    case R::ScriptFace: return "substituted by a face for the script the font declares";
    case R::NoScriptFace:
      return "no licensed face is available for the script this font declares, so nothing is drawn for it rather "
             "than the wrong glyphs";
    case R::DescriptorFlags:
      return "not embedded and not a known family, so the nearest standard-14 face was chosen by its descriptor flags";
  }
  return std::nullopt;
}

bool is_subset_prefix(std::string_view name) {
  if (name.size() < 8 || name[6] != '+') return false;
  return std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

FontEntry describe_font(const DocumentAccess& doc, const ObjDict& font) {
  FontEntry entry;
  const Obj* base = font.get("BaseFont");
  entry.name = base != nullptr && (*base)->as_name() != nullptr ? lossy_utf8((*base)->as_name()->bytes) : "(unnamed)";
  entry.subtype = name_entry(doc, font, "Subtype").value_or("");
  if (Obj enc = resolved_entry(doc, font, "Encoding")) {
    if (enc->as_stream() != nullptr) entry.encoding = "Embedded CMap";
    else if (enc->as_dictionary() != nullptr) entry.encoding = "Custom";
    else if (const ObjName* n = enc->as_name()) entry.encoding = lossy_utf8(n->bytes);
  }
  const ObjDict* descendant = nullptr;
  Obj descendants = resolved_entry(doc, font, "DescendantFonts");
  if (descendants && descendants->as_array() != nullptr && !descendants->as_array()->empty()) {
    descendant = dictionary_of(doc, descendants->as_array()->front());
  }
  const ObjDict* descriptor = dictionary_of(doc, resolved_entry(doc, font, "FontDescriptor"));
  if (descriptor == nullptr && descendant != nullptr) {
    descriptor = dictionary_of(doc, resolved_entry(doc, *descendant, "FontDescriptor"));
  }
  if (entry.subtype == "Type3") {
    entry.embedded = true;
  } else if (descriptor != nullptr) {
    entry.embedded = descriptor->contains("FontFile") || descriptor->contains("FontFile2") || descriptor->contains("FontFile3");
  }
  std::uint32_t flags = 0;
  if (descriptor != nullptr) {
    Obj f = resolved_entry(doc, *descriptor, "Flags");
    if (f && f->as_integer() != nullptr && *f->as_integer() >= 0 && *f->as_integer() <= 4'294'967'295) {
      flags = static_cast<std::uint32_t>(*f->as_integer());
    }
  }
  std::optional<std::string> ordering;
  if (descendant != nullptr) {
    if (const ObjDict* info = dictionary_of(doc, resolved_entry(doc, *descendant, "CIDSystemInfo"))) {
      ordering = text_entry(doc, *info, "Ordering");
    }
  }
  if (is_subset_prefix(entry.name)) {
    entry.name.erase(0, 7);
    entry.subset = true;
  }
  fonts::FontSubstitution choice = fonts::substitute_for_font({entry.name, ordering, flags, entry.embedded});
  if (choice.kind == fonts::SubstitutionKind::Standard) {
    entry.substitute = std::string(fonts::standard_font_name(choice.standard_index));
  } else if (choice.kind == fonts::SubstitutionKind::Face && choice.face != nullptr) {
    entry.substitute = fmt::format("{} {}", choice.face->family, choice.face->style);
  }
  entry.explanation = explanation_of(choice.reason);
  return entry;
}

}  // namespace

void sort_fonts(std::vector<FontEntry>& list) {
  std::stable_sort(list.begin(), list.end(), [](const FontEntry& a, const FontEntry& b) {
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
  });
}

void read_fonts(const DestinationIndex& index, DocumentStructure& record) {
  const DocumentAccess& doc = *index.doc;
  std::set<std::tuple<std::string, std::string, bool>> seen;
  for (const ObjectId& page : index.pages) {
    auto page_fonts = doc.page_fonts(page);
    if (!page_fonts) continue;
    for (const auto& [resource_name, font] : *page_fonts) {
      FontEntry entry = describe_font(doc, *font->as_dictionary());
      if (!seen.emplace(entry.name, entry.subtype, entry.embedded).second) continue;
      record.fonts.push_back(std::move(entry));
    }
  }
  if (record.fonts.size() >= 2) sort_fonts(record.fonts);
}

}  // namespace kv::render
