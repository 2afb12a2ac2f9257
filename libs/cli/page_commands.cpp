#include <fmt/format.h>

#include <filesystem>
#include <string_view>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/page_numbers.h"
#include "cli/page_requests.h"
#include "engine/organize_services.h"
#include "engine/session.h"

namespace cli {
namespace {

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

CommandResult write_output(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (auto written = write_file_replacing(path, as_text(bytes)); !written)
        return fail(path_error_text(path, written.error()));
    return {};
}

// Reads and opens the one input of extract and split in a session.
tl::expected<kv::engine::DocumentId, std::string> open_input(
    kv::engine::DocumentSession& session, const std::string& path,
    const std::optional<std::string>& password) {
    auto bytes = read_document_bytes(path);
    if (!bytes) return tl::unexpected(bytes.error());
    auto opened = kv::engine::open_document_guarded(session, path, path, *bytes, password);
    if (!opened) return tl::unexpected(opened.error().message());
    return *opened;
}

}  // namespace

CommandResult combine_command(Args args) {
    auto request = read_combine_request(args);
    if (!request) return fail(request.error());
    // Every input is read before anything is parsed or written, so the
    // output may name one of them.
    std::vector<kv::engine::CombineInput> inputs;
    std::vector<std::uint64_t> source_ids;
    for (const std::string& input : request->inputs) {
        const std::string name = path_stem(input);
        auto bytes = read_document_bytes(input);
        if (!bytes) return fail(bytes.error());
        inputs.push_back({name, *bytes, std::nullopt});
        source_ids.push_back(source_ids.size());
    }
    kv::engine::DocumentSession session;
    auto combined = kv::engine::combine_files(session, inputs, source_ids, {}, false);
    if (!combined) return fail(combined.error().message());
    return write_output(request->out, **combined);
}

CommandResult extract_command(Args args) {
    auto request = read_extract_request(args);
    if (!request) return fail(request.error());
    kv::engine::DocumentSession session;
    auto id = open_input(session, request->input, request->password);
    if (!id) return fail(id.error());
    auto extracted = kv::engine::extract_pages(session, *id, request->pages);
    if (!extracted) return fail(extracted.error().message());
    return write_output(request->out, **extracted);
}

CommandResult split_command(Args args) {
    auto request = read_split_request(args);
    if (!request) return fail(request.error());
    kv::engine::DocumentSession session;
    auto id = open_input(session, request->input, request->password);
    if (!id) return fail(id.error());
    const std::string stem = path_stem(request->input);
    kv::organize::SplitPlan plan;
    if (const auto* every = std::get_if<SplitEvery>(&request->plan))
        plan = kv::organize::SplitEvery{every->pages};
    else
        plan = kv::organize::SplitStarts{std::get<SplitBefore>(request->plan).pages};
    auto parts = kv::engine::split_into_parts(session, *id, plan);
    if (!parts) return fail(parts.error().message());
    const std::filesystem::path folder(request->out_dir);
    if (!request->out_dir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            return fail(fmt::format("split: --out-dir {}: {}", request->out_dir, error.message()));
    }
    for (const auto& part : *parts) {
        const std::string path =
            (folder / split_part_name(stem, part.first_page, part.last_page)).string();
        if (auto written = write_output(path, *part.pdf_bytes); !written) return written;
        if (auto printed = print_stdout(path); !printed) return printed;
    }
    return {};
}

}  // namespace cli
