#pragma once
// What the page dialogs start once they are confirmed or before they open:
// choosing the replacement file, extracting pages and splitting the
// document into files in a chosen folder, and taking the pictures chosen for
// a new PDF. New files are written beside nothing they would overwrite.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/dialogs/dialog_requests.h"
#include "desktop-ui/dialogs/dialog_states.h"
#include "engine/session.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::dialogs {

// "page.replace": asks for the replacement PDF, then opens the dialog.
void choose_replacement_file(AppState& state);

// Fills the replacement state for the active tab's document from the
// chosen file and opens the dialog; the file's problem when it can't be
// used ("Couldn't use {name}: {e}" is shown for it).
tl::expected<void, std::string> open_replace_pages(AppState& state, DocId doc, std::string name,
                                                   std::string path, kv::engine::SharedBytes bytes);

// The pages (from 0) the extract dialog takes: the selection, else the
// current page; none without a document.
std::vector<std::uint64_t> pages_to_extract(const AppState& state);

// Asks for a folder, then writes the extracted pages there.
void start_extract(AppState& state);
// Asks for a folder, then writes the parts of the plan there.
void start_split(AppState& state, const SplitPlan& plan);

// A file name the user typed, as one component inside the chosen folder:
// none when it would leave the folder or names nothing.
std::optional<std::string> safe_file_stem(std::string_view typed);

// `folder/stem.pdf`, or `folder/stem (2).pdf` and so on when that exists.
std::filesystem::path unused_pdf_path(const std::filesystem::path& folder, std::string_view stem);

// Writes the files (stem, bytes) into the folder; the paths written, or the
// first failure.
tl::expected<std::vector<std::filesystem::path>, std::string> write_new_pdfs(
    const std::filesystem::path& folder,
    const std::vector<std::pair<std::string, kv::engine::SharedBytes>>& files);

// Moves the paths chosen for a new PDF into the image dialog and opens it;
// a file that can't be read is reported and nothing opens.
void take_chosen_images(AppState& state);

// Reads the chosen pictures and makes them one new PDF, a page each, at `dpi` (none: each
// picture's own resolution), which opens in a new tab with unsaved changes.
tl::expected<DocId, std::string> create_pdf_from_images(AppState& state,
                                                        const std::vector<ChosenImage>& images,
                                                        std::optional<double> dpi);

}  // namespace desktop_ui::dialogs
