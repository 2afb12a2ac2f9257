#pragma once
// Paths the settings keep for later runs, made independent of the folder
// the program was started from.

#include <string>

namespace desktop_ui {

// The path made absolute against the current folder, with "." and ".."
// removed lexically; the file need not exist. "" stays "". When the full
// form cannot be computed (a NUL in the text, no current folder) the input
// comes back unchanged, so a stored path is never lost.
std::string absolute_path_text(const std::string& path);

}  // namespace desktop_ui
