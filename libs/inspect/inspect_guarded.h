#pragma once
// The one entry point that reads a PDF file's version, pages and structure.
// It never lets a defect of the file or an internal failure escape: the
// structure is read through our object layer first and, when that attempt
// fails in any way, through the MuPDF object reader.

#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "inspect/inspect_reader.h"
#include "inspect/inspect_structure.h"
#include "render/open_error.h"

namespace kv::render {

tl::expected<DocumentStructure, OpenError> inspect_document_guarded(SharedFileBytes bytes,
                                                                    const std::optional<std::string>& password,
                                                                    const InspectOptions& options = {});

// The header version ("1.4") of the first "%PDF-" within the first 2,000
// bytes; "1.0" when there is none or it is not one of 1.0 to 1.7 and 2.0.
std::string header_version(const std::vector<std::uint8_t>& bytes);

// The displayed size of a page from its boxes, user unit and quarter turns.
StructurePage structure_page(std::size_t number, const std::array<double, 4>& media,
                             const std::array<double, 4>& crop, float user_unit, int rotation);

}  // namespace kv::render
