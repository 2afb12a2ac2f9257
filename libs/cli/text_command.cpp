#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <string_view>

#include "cli/commands.h"
#include "cli/output.h"
#include "engine/session.h"
#include "inspect/inspect_guarded.h"
#include "render/page_job.h"
#include "render/render_pool.h"
#include "render/render_worker.h"
#include "render/text/text_query.h"

namespace cli {
namespace {

// A page job that did not stop when cancelled at its time limit still runs on
// the document: the command reports the time-out and ends the process rather
// than wait for it.
[[noreturn]] void end_after_time_out(std::string_view command,
                                     const kv::render::RenderRequest& request) {
    write_stderr(fmt::format("{}: {}\n", command,
                             kv::render::overrun_message(request, kv::render::kRenderTimeLimit)));
    std::_Exit(1);
}

constexpr OptionRow kTextOptions[] = {{"--page", true}, {"--password", true}};
constexpr const char* kBadPage = "bad --page: expected a positive page number";
// Bit 5 of the permission flags: copy or extract text and graphics.
constexpr std::uint32_t kCopyTextPermission = 16;

// Every "--page" must carry a positive number; the first one counts.
tl::expected<std::optional<std::uint64_t>, std::string> page_option(Args args) {
    std::optional<std::uint64_t> page;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--page") {
            if (i + 1 >= args.size()) return tl::unexpected(std::string(kBadPage));
            const auto value = parse_unsigned(args[i + 1]);
            if (!value || *value == 0) return tl::unexpected(std::string(kBadPage));
            if (!page) page = *value;
            ++i;
        } else if (arg.size() >= 2 && arg.compare(0, 2, "--") == 0) {
            ++i;
        }
    }
    return page;
}

std::string page_text_to_string(const kv::render::PageText& text) {
    return kv::render::char_range_text(text, 0, text.chars.size());
}

// Text of a document whose owner forbade copying is not handed out without
// the owner password.
bool copying_forbidden(const std::string& name, const SharedBytes& bytes,
                       const std::optional<std::string>& password) {
    kv::engine::DocumentSession session;
    auto id = kv::engine::open_document_guarded(session, name, std::nullopt, bytes, password);
    if (!id) return false;
    const auto* document = kv::engine::find_document(session, *id);
    if (document == nullptr || !document->document) return false;
    const auto& security = document->document->read_security();
    if (!security || !security->restricted) return false;
    return (static_cast<std::uint32_t>(security->dictionary.p) & kCopyTextPermission) == 0;
}

}  // namespace

CommandResult text_command(Args args) {
    if (auto message = check_options("text", args, kTextOptions)) return fail(*message);
    const auto positional = positional_args(args);
    if (positional.empty()) return fail("text: missing file");
    const auto page = page_option(args);
    if (!page) return fail(page.error());
    const auto password = option_value(args, "--password");
    const std::string& path = positional.front();
    auto bytes = read_document_bytes(path);
    if (!bytes) return fail(bytes.error());

    kv::render::RenderOptions options;
    if (password) options.password = std::make_shared<const std::string>(*password);
    auto document = std::make_shared<kv::render::RenderDocument>(
        kv::render::open_render_document(*bytes, options));
    const std::size_t page_count = document->parsed ? document->parsed->page_count() : 0;
    if (page_count == 0) {
        auto inspected = kv::render::inspect_document_guarded(*bytes, password);
        if (!inspected) return fail("text: " + inspected.error().message());
        if (!inspected->pages.empty()) return fail("text: the document could not be parsed");
    }
    if (copying_forbidden(path, *bytes, password)) {
        return fail(
            "text: the document's permissions don't allow copying its text; pass the owner "
            "password with --password to "
            "extract it");
    }

    std::vector<std::uint64_t> pages;
    if (*page) {
        pages.push_back(**page - 1);
    } else {
        for (std::size_t i = 0; i < page_count; ++i) pages.push_back(i);
    }
    std::vector<std::uint64_t> failed;
    for (std::size_t k = 0; k < pages.size(); ++k) {
        kv::render::RenderRequest request;
        request.page = pages[k];
        request.scale = 1.0f;
        request.text = true;
        // The same time limit as the render pool's, on a thread of its own.
        const auto bounded =
            kv::render::render_page_within(document, request, kv::render::kRenderTimeLimit);
        if (!bounded) end_after_time_out("text", request);
        const kv::render::RenderResult& result = *bounded;
        if (result.error) {
            write_stderr(fmt::format("page {}: {}\n", pages[k] + 1, *result.error));
            failed.push_back(pages[k] + 1);
            continue;
        }
        if (k > 0) {
            if (auto r = print_stdout("\f"); !r) return r;
        }
        const std::string text =
            result.page_text ? page_text_to_string(*result.page_text) : std::string();
        if (auto r = print_stdout(text); !r) return r;
    }
    if (!failed.empty())
        return fail(fmt::format("text: page(s) {} could not be read", fmt::join(failed, ", ")));
    return {};
}

}  // namespace cli
