#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/edit_round_trip.h"
#include "cli/output.h"
#include "inspect/inspect_guarded.h"
#include "render/page_job.h"
#include "render/render_pool.h"
#include "render/render_worker.h"

namespace cli {
namespace {

constexpr OptionRow kCheckOneOptions[] = {{"--dpi", true}, {"--edit", false}};
// Pages beyond this are counted but not rendered: the check must stay short.
constexpr std::uint64_t kMaxCheckedPages = 500;
// The detail is cut to this many characters so a report line stays readable.
constexpr std::size_t kMaxDetailChars = 400;
constexpr std::size_t kOpenErrorCodeWords = 4;

// Up to four letter-or-digit words of the message, joined by "-", lower-cased.
std::string open_error_code(const std::string& message) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(message);
    std::vector<icu::UnicodeString> words;
    icu::UnicodeString current;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        const bool word_char = u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
                               u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
        if (word_char) {
            current.append(c);
        } else if (!current.isEmpty()) {
            words.push_back(current);
            current.remove();
        }
    }
    if (!current.isEmpty()) words.push_back(current);
    icu::UnicodeString joined;
    for (std::size_t i = 0; i < words.size() && i < kOpenErrorCodeWords; ++i) {
        if (i > 0) joined.append(u'-');
        joined.append(words[i]);
    }
    joined.toLower();
    std::string out;
    joined.toUTF8String(out);
    return out;
}

// A page job that did not stop when cancelled at its time limit still runs on
// the document: the command reports the time-out and ends the process rather
// than wait for it.
[[noreturn]] void end_after_time_out(std::string_view command,
                                     const kv::render::RenderRequest& request) {
    write_stderr(fmt::format("{}: {}\n", command,
                             kv::render::overrun_message(request, kv::render::kRenderTimeLimit)));
    std::_Exit(1);
}

std::string first_chars(const std::string& text, std::size_t count) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    if (u.countChar32() <= static_cast<int32_t>(count)) return text;
    const int32_t end = u.moveIndex32(0, static_cast<int32_t>(count));
    std::string out;
    u.tempSubString(0, end).toUTF8String(out);
    return out;
}

}  // namespace

CommandResult check_one_command(Args args) {
    if (auto message = check_options("check-one", args, kCheckOneOptions)) return fail(*message);
    const auto positional = positional_args(args);
    if (positional.empty()) return fail("check-one: missing file");
    const std::string& path = positional.front();
    const auto dpi = parse_float32(option_value(args, "--dpi").value_or("36"));
    if (!dpi) return fail("bad --dpi");
    const auto start = std::chrono::steady_clock::now();
    auto bytes = read_document_bytes(path);
    if (!bytes) return fail(bytes.error());

    std::string status;
    std::string detail;
    std::uint64_t pages = 0;
    std::uint64_t failed_pages = 0;
    std::uint64_t warnings = 0;
    // The font report is never printed here.
    kv::render::InspectOptions inspect_options;
    inspect_options.fonts = false;
    auto inspected = kv::render::inspect_document_guarded(*bytes, std::nullopt, inspect_options);
    if (!inspected) {
        detail = inspected.error().message();
        status = "open-error:" + open_error_code(detail);
    } else {
        pages = inspected->pages.size();
        warnings = inspected->warnings.size();
        inspected = {};
        auto document = std::make_shared<kv::render::RenderDocument>(
            kv::render::open_render_document(*bytes, kv::render::RenderOptions{}));
        // Each job has the render pool's time limit, on a thread of its own.
        const auto run = [&](const kv::render::RenderRequest& request) {
            auto bounded =
                kv::render::render_page_within(document, request, kv::render::kRenderTimeLimit);
            if (!bounded) end_after_time_out("check-one", request);
            return std::move(*bounded);
        };
        std::vector<std::string> failures;
        for (std::uint64_t index = 0; index < std::min(pages, kMaxCheckedPages); ++index) {
            kv::render::RenderRequest render;
            render.page = index;
            render.scale = *dpi / 72.0f;
            const auto drawn = run(render);
            kv::render::RenderRequest text;
            text.page = index;
            text.scale = 1.0f;
            text.text = true;
            const auto read = run(text);
            if (read.error) failures.push_back(fmt::format("p{} text: {}", index + 1, *read.error));
            if (drawn.error) failures.push_back(fmt::format("p{}: {}", index + 1, *drawn.error));
        }
        status = failures.empty() ? "ok" : "page-errors";
        detail = fmt::format("{}", fmt::join(failures, " | "));
        failed_pages = failures.size();
    }
    if (has_flag(args, "--edit")) {
        auto again = read_document_bytes(path);
        if (!again) {
            // The message without the path in front: the I/O error's own text.
            const std::string& text = again.error();
            return fail(text.size() > path.size() + 2 ? text.substr(path.size() + 2) : text);
        }
        edit_round_trip(**again);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();

    nlohmann::json line = nlohmann::json::object();
    line["detail"] = first_chars(detail, kMaxDetailChars);
    line["failed_pages"] = failed_pages;
    line["file"] = path;
    line["ms"] = static_cast<std::uint64_t>(ms < 0 ? 0 : ms);
    line["pages"] = pages;
    line["status"] = status;
    line["warnings"] = warnings;
    return print_stdout(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace cli
