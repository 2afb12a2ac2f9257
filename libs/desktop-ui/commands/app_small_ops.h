#pragma once
// Small operations on the application state: the file bookkeeping of open
// documents, the About window's credits line and the print-ready PDF's name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

// Adds one to the document's file generation (1 when it had none).
std::uint64_t bump_file_generation(FileWatch& watch, DocId doc);
// Stores the stamp when given, then bumps the generation.
std::uint64_t record_file_state(FileWatch& watch, DocId doc, std::optional<FileStamp> stamp);
// Reads the path's metadata: a regular file (not a folder, not a symbolic
// link) replaces the stamp; the generation advances in every case.
std::uint64_t record_file_state_from_disk(FileWatch& watch, DocId doc, const std::string& path);

struct Contributor {
    std::string login, first, last;
    std::uint64_t prs = 0, commits = 0, added = 0, deleted = 0, bin_added = 0, bin_deleted = 0;
};
// "1,234,567".
std::string grouped(std::uint64_t value);
std::string credits_line(const Contributor& who);

// The document title without its ".pdf" endings, then " (print).pdf".
std::string print_pdf_suggested_name(std::string_view title);

}  // namespace desktop_ui
