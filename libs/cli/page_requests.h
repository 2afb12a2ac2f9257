#pragma once
// What the combine, extract and split commands are asked to do, read from
// their arguments before any file is touched.

#include <cstdint>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <variant>
#include <vector>

#include "cli/options.h"

namespace cli {

struct CombineRequest {
    std::vector<std::string> inputs;
    std::string out;
};

struct ExtractRequest {
    std::string input;
    std::string out;
    std::vector<std::uint64_t> pages;  // zero-based, in the written order
    std::optional<std::string> password;
};

struct SplitEvery {
    std::uint64_t pages = 0;  // 0 counts as 1
};
struct SplitBefore {
    std::vector<std::uint64_t> pages;  // zero-based
};

struct SplitRequest {
    std::string input;
    std::variant<SplitEvery, SplitBefore> plan;
    std::string out_dir;
    std::optional<std::string> password;
};

tl::expected<CombineRequest, std::string> read_combine_request(Args args);
tl::expected<ExtractRequest, std::string> read_extract_request(Args args);
tl::expected<SplitRequest, std::string> read_split_request(Args args);

// "{stem}-p{first}.pdf" for one page, "{stem}-p{first}-{last}.pdf" otherwise.
std::string split_part_name(const std::string& stem, std::uint64_t first, std::uint64_t last);

}  // namespace cli
