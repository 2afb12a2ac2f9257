#include "cli/page_requests.h"

#include <fmt/format.h>

#include "cli/page_numbers.h"

namespace cli {
namespace {

constexpr OptionRow kCombineOptions[] = {{"--out", true}};
constexpr OptionRow kExtractOptions[] = {{"--out", true}, {"--pages", true}, {"--password", true}};
constexpr OptionRow kSplitOptions[] = {
    {"--every", true}, {"--before", true}, {"--out-dir", true}, {"--password", true}};

}  // namespace

tl::expected<CombineRequest, std::string> read_combine_request(Args args) {
    if (auto message = check_options("combine", args, kCombineOptions))
        return tl::unexpected(*message);
    const auto out = option_value(args, "--out");
    if (!out) return tl::unexpected(std::string("combine: missing --out"));
    auto inputs = positional_args(args);
    if (inputs.size() < 2)
        return tl::unexpected(std::string("combine: give at least two input files"));
    return CombineRequest{std::move(inputs), *out};
}

tl::expected<ExtractRequest, std::string> read_extract_request(Args args) {
    if (auto message = check_options("extract", args, kExtractOptions))
        return tl::unexpected(*message);
    const auto positional = positional_args(args);
    if (positional.empty()) return tl::unexpected(std::string("extract: missing file"));
    const auto out = option_value(args, "--out");
    if (!out) return tl::unexpected(std::string("extract: missing --out"));
    const auto pages_text = option_value(args, "--pages");
    if (!pages_text) return tl::unexpected(std::string("extract: missing --pages"));
    auto pages = parse_page_numbers(*pages_text);
    if (!pages) return tl::unexpected(pages.error());
    return ExtractRequest{positional.front(), *out, std::move(*pages),
                          option_value(args, "--password")};
}

tl::expected<SplitRequest, std::string> read_split_request(Args args) {
    if (auto message = check_options("split", args, kSplitOptions)) return tl::unexpected(*message);
    const auto positional = positional_args(args);
    if (positional.empty()) return tl::unexpected(std::string("split: missing file"));
    const auto every = option_value(args, "--every");
    const auto before = option_value(args, "--before");
    if (every.has_value() == before.has_value())
        return tl::unexpected(std::string("split: give either --every N or --before PAGES"));
    SplitRequest request;
    request.input = positional.front();
    if (before) {
        auto pages = parse_page_numbers(*before);
        if (!pages) return tl::unexpected(pages.error());
        request.plan = SplitBefore{std::move(*pages)};
    } else {
        const auto n = parse_unsigned(*every);
        if (!n) return tl::unexpected(std::string("bad --every"));
        request.plan = SplitEvery{*n};
    }
    request.out_dir = option_value(args, "--out-dir").value_or(".");
    request.password = option_value(args, "--password");
    return request;
}

std::string split_part_name(const std::string& stem, std::uint64_t first, std::uint64_t last) {
    if (first == last) return fmt::format("{}-p{}.pdf", stem, first);
    return fmt::format("{}-p{}-{}.pdf", stem, first, last);
}

}  // namespace cli
