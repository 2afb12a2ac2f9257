#pragma once
// Page lists and file-name stems of the page commands.

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace cli {

// Comma-separated page numbers counted from 1 (blanks around each allowed, an
// optional "+", no ranges) as zero-based indexes in the written order, repeats
// kept. The first refused piece gives "bad page number {piece}" with the piece
// quoted as written.
tl::expected<std::vector<std::uint64_t>, std::string> parse_page_numbers(std::string_view text);

// The file name without its last extension ("a.b.c.pdf" -> "a.b.c"; ".hidden"
// and names without a dot stay whole); the whole path when it has no file name.
std::string path_stem(std::string_view path);

// The text in double quotes with backslash escapes for double quotes,
// backslashes and control characters.
std::string quote_text(std::string_view text);

}  // namespace cli
