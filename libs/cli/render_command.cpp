#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "cli/commands.h"
#include "cli/output.h"
#include "imageio/page_image.h"
#include "render/page_job.h"
#include "render/render_pool.h"
#include "render/render_worker.h"

namespace cli {
namespace {

constexpr OptionRow kRenderOptions[] = {
    {"--page", true}, {"--dpi", true}, {"--out", true}, {"--password", true}};
constexpr float kPointsPerInch = 72.0f;

// A page job that did not stop when cancelled at its time limit still runs on
// the document: the command reports the time-out and ends the process rather
// than wait for it.
[[noreturn]] void end_after_time_out(std::string_view command,
                                     const kv::render::RenderRequest& request) {
    write_stderr(fmt::format("{}: {}\n", command,
                             kv::render::overrun_message(request, kv::render::kRenderTimeLimit)));
    std::_Exit(1);
}

}  // namespace

CommandResult render_command(Args args) {
    if (auto message = check_options("render", args, kRenderOptions)) return fail(*message);
    const auto positional = positional_args(args);
    if (positional.empty()) return fail("render: missing file");
    const auto page = parse_unsigned(option_value(args, "--page").value_or("1"));
    if (!page) return fail("bad --page");
    if (*page == 0) return fail("--page must be at least 1");
    const auto dpi = parse_float32(option_value(args, "--dpi").value_or("96"));
    if (!dpi) return fail("bad --dpi");
    const auto out = option_value(args, "--out");
    if (!out) return fail("render: missing --out (.png, .jpg, .tif or .pam)");
    // Only ASCII extensions match, so one that is not valid text matches none.
    const auto format = imageio::format_from_path(*out);
    if (!format)
        return fail(fmt::format("render: --out {}: use a .png, .jpg, .tif or .pam name", *out));

    auto bytes = read_document_bytes(positional.front());
    if (!bytes) return fail(bytes.error());
    kv::render::RenderOptions options;
    if (auto password = option_value(args, "--password"))
        options.password = std::make_shared<const std::string>(*password);
    options.strict_scale = true;
    // Only the requested page is sized: a one-page command need not walk the whole page tree.
    auto document = std::make_shared<kv::render::RenderDocument>(
        kv::render::open_render_document_for_page(*bytes, options, *page - 1));

    kv::render::RenderRequest request;
    request.page = *page - 1;
    request.scale = *dpi / kPointsPerInch;
    // The same time limit as the render pool's, on a thread of its own.
    const auto bounded =
        kv::render::render_page_within(document, request, kv::render::kRenderTimeLimit);
    if (!bounded) end_after_time_out("render", request);
    const kv::render::RenderResult& result = *bounded;
    if (result.error) return fail(*result.error);

    auto encoded = imageio::encode_page_image(result.pixels, result.width, result.height, *format);
    if (!encoded) return fail(encoded.error());
    const std::string_view data(reinterpret_cast<const char*>(encoded->data()), encoded->size());
    if (auto written = write_file_replacing(*out, data); !written)
        return fail(path_error_text(*out, written.error()));

    std::string status = fmt::format("rendered page {} at {} dpi: {}\u00D7{} px in {} ms\n", *page,
                                     kv::render::shortest_float(*dpi), result.width, result.height,
                                     result.elapsed_ms);
    for (std::uint64_t i = 0; i < result.notes[2]; ++i) {
        status += fmt::format(
            "warning: page {}: content past the page's safety budget was skipped\n", *page);
    }
    write_stderr(status);
    return {};
}

}  // namespace cli
