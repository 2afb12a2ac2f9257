#pragma once
// Small PDFs written in the test, opened through both document access
// implementations, so every inspection rule is checked on each of them.

#include <memory>
#include <string>
#include <vector>

#include "cos/document.h"
#include "inspect/inspect_access.h"
#include "inspect/inspect_reader.h"
#include "inspect/inspect_structure.h"
#include "testsupport/pdf_builder.h"

namespace kv::render::testing {

// A PDF whose object N is objects[N - 1]; object 1 is the catalog.
inline SharedFileBytes make_pdf(const std::vector<std::string>& objects, const std::string& trailer_extra = "") {
  std::string layout = "%PDF-1.7\n";
  for (std::size_t i = 0; i < objects.size(); ++i) {
    layout += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  layout += "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R " + trailer_extra + " >>\n{{startxref}}\n";
  return testsupport::build_pdf(layout).shared();
}

struct Opened {
  std::string name;
  std::shared_ptr<DocumentAccess> access;
};

inline std::shared_ptr<ConvertedDocument> open_converted(const SharedFileBytes& bytes) {
  auto doc = cos::Document::load(bytes, std::nullopt, 268'435'456);
  if (!doc) return nullptr;
  auto view = ConvertedDocument::make(std::make_shared<const cos::Document>(std::move(*doc)));
  if (!view) return nullptr;
  return std::shared_ptr<ConvertedDocument>(std::move(*view));
}

inline std::shared_ptr<ReaderDocument> open_reader(const SharedFileBytes& bytes) {
  auto doc = ReaderDocument::load(bytes, std::nullopt);
  if (!doc) return nullptr;
  return std::shared_ptr<ReaderDocument>(std::move(*doc));
}

inline std::vector<Opened> open_both(const SharedFileBytes& bytes) {
  return {{"object layer", open_converted(bytes)}, {"reader", open_reader(bytes)}};
}

// The structure record as the guarded driver would start it: one page entry
// per page id, labelled with its number.
inline DocumentStructure inspect(const DocumentAccess& doc) {
  DestinationIndex index = build_destination_index(doc);
  DocumentStructure record;
  for (std::size_t i = 0; i < index.pages.size(); ++i) record.pages.push_back({std::to_string(i + 1), {}, {}, 0});
  inspect_structure(index, record);
  return record;
}

// Catalog plus a page tree of `count` pages, objects 1 .. 2 + count; further
// objects follow from number 3 + count.
inline std::vector<std::string> with_pages(std::size_t count, const std::string& catalog_extra = "",
                                           const std::string& page_extra = "") {
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>");
  std::string kids;
  for (std::size_t i = 0; i < count; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
  for (std::size_t i = 0; i < count; ++i) {
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + page_extra + " >>");
  }
  return objects;
}

}  // namespace kv::render::testing
