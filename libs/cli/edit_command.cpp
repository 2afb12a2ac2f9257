#include <fmt/format.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/page_numbers.h"
#include "cos/page_tree.h"
#include "engine/document_commit.h"
#include "engine/document_operation.h"
#include "engine/session.h"

namespace cli {
namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

// Size of a page added by --insert-blank: US Letter in points.
constexpr double kBlankPageWidth = 612;
constexpr double kBlankPageHeight = 792;

// One edit option with the option word it came from, for the messages.
struct EditStep {
    std::string option;
    DocumentEdit edit;
};

struct EditRequest {
    std::optional<std::string> input;
    std::optional<std::string> out;
    std::optional<std::string> password;
    bool full = false;
    std::vector<EditStep> steps;
};

// An optional sign and one or more ASCII digits fitting a signed 64-bit value.
std::optional<std::int64_t> parse_signed(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text[0] == '+') return std::nullopt;
    const auto magnitude = parse_unsigned(text);
    if (!magnitude) return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        if (*magnitude > kMax + 1) return std::nullopt;
        return *magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                      : -static_cast<std::int64_t>(*magnitude);
    }
    if (*magnitude > kMax) return std::nullopt;
    return static_cast<std::int64_t>(*magnitude);
}

DocumentEdit page_edit(EditKind kind, std::vector<std::uint64_t> pages) {
    DocumentEdit edit;
    edit.kind = kind;
    edit.pages = std::move(pages);
    return edit;
}

tl::expected<DocumentEdit, std::string> rotate_step(std::string_view value) {
    const auto colon = value.find(':');
    if (colon == std::string_view::npos)
        return tl::unexpected(std::string("--rotate PAGES:DEGREES"));
    auto pages = parse_page_numbers(value.substr(0, colon));
    if (!pages) return tl::unexpected(pages.error());
    const auto degrees = parse_signed(value.substr(colon + 1));
    if (!degrees) return tl::unexpected(std::string("bad degrees"));
    DocumentEdit edit = page_edit(EditKind::RotatePages, std::move(*pages));
    // Whole turns change nothing, and a remainder keeps whether the angle is a
    // multiple of 90, so the engine judges the reduced angle the same way.
    edit.degrees = static_cast<std::int32_t>(*degrees % 360);
    return edit;
}

tl::expected<DocumentEdit, std::string> move_step(std::string_view value) {
    const auto colon = value.find(':');
    if (colon == std::string_view::npos) return tl::unexpected(std::string("--move PAGES:TO"));
    const auto to = parse_unsigned(value.substr(colon + 1));
    if (!to) return tl::unexpected(std::string("bad target"));
    auto pages = parse_page_numbers(value.substr(0, colon));
    if (!pages) return tl::unexpected(pages.error());
    if (*to == 0) return tl::unexpected(std::string("--move target must be at least 1"));
    DocumentEdit edit = page_edit(EditKind::MovePages, std::move(*pages));
    edit.target = *to - 1;
    return edit;
}

tl::expected<DocumentEdit, std::string> insert_blank_step(std::string_view value) {
    const auto position = parse_unsigned(value);
    if (!position) return tl::unexpected(std::string("bad position"));
    if (*position == 0) return tl::unexpected(std::string("--insert-blank must be at least 1"));
    DocumentEdit edit;
    edit.kind = EditKind::InsertBlankPage;
    edit.target = *position - 1;
    edit.width = kBlankPageWidth;
    edit.height = kBlankPageHeight;
    return edit;
}

DocumentEdit info_step(std::string key, std::string value) {
    DocumentEdit edit;
    edit.kind = EditKind::SetDocumentInfo;
    edit.key = std::move(key);
    edit.value = std::move(value);
    return edit;
}

tl::expected<EditRequest, std::string> read_edit_arguments(Args args) {
    EditRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--full") {
            request.full = true;
            continue;
        }
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (request.input)
                return tl::unexpected(
                    fmt::format("edit: unexpected argument {} (one input file, then options)",
                                quote_text(arg)));
            request.input = arg;
            continue;
        }
        if (i + 1 == args.size()) return tl::unexpected(fmt::format("edit: {} needs a value", arg));
        const std::string& value = args[++i];
        tl::expected<DocumentEdit, std::string> step = tl::unexpected(std::string());
        if (arg == "--out") {
            request.out = value;
            continue;
        }
        if (arg == "--password") {
            request.password = value;
            continue;
        }
        if (arg == "--rotate") {
            step = rotate_step(value);
        } else if (arg == "--delete") {
            auto pages = parse_page_numbers(value);
            if (!pages) return tl::unexpected(pages.error());
            step = page_edit(EditKind::DeletePages, std::move(*pages));
        } else if (arg == "--move") {
            step = move_step(value);
        } else if (arg == "--insert-blank") {
            step = insert_blank_step(value);
        } else if (arg == "--title") {
            step = info_step("Title", value);
        } else if (arg == "--author") {
            step = info_step("Author", value);
        } else {
            return tl::unexpected(fmt::format(
                "edit: unknown option {} (expected one of: --out, --password, --full, --rotate, "
                "--delete, --move, --insert-blank, --title, --author)",
                quote_text(arg)));
        }
        if (!step) return tl::unexpected(step.error());
        request.steps.push_back({arg, std::move(*step)});
    }
    if (!request.input) return tl::unexpected(std::string("edit: missing file"));
    if (!request.out) return tl::unexpected(std::string("edit: missing --out"));
    return request;
}

std::optional<std::string> check_pages(const EditStep& step, std::uint64_t count) {
    for (std::uint64_t index : step.edit.pages) {
        if (index >= count)
            return fmt::format(
                "{}: page {} does not exist; after the earlier options the document has {} pages",
                step.option, index + 1, count);
    }
    return std::nullopt;
}

// The step's own checks against the document as the earlier steps left it.
std::optional<std::string> check_step(const EditStep& step, std::uint64_t count) {
    switch (step.edit.kind) {
        case EditKind::RotatePages:
        case EditKind::DeletePages:
            return check_pages(step, count);
        case EditKind::MovePages:
            if (step.edit.target > count)
                return fmt::format(
                    "--move target {} is past the end: it must be between 1 and {} (the "
                    "document has {} pages)",
                    step.edit.target + 1, count + 1, count);
            return check_pages(step, count);
        case EditKind::InsertBlankPage:
            if (step.edit.target > count)
                return fmt::format(
                    "--insert-blank {} is past the end: it must be between 1 and {} (the "
                    "document has {} pages)",
                    step.edit.target + 1, count + 1, count);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::uint64_t page_count(kv::engine::DocumentSession& session, kv::engine::DocumentId id) {
    const auto* document = kv::engine::find_document(session, id);
    if (document == nullptr) return 0;
    if (document->document) return kv::cos::walk_page_tree(*document->document).size();
    return document->inspection.pages.size();
}

}  // namespace

CommandResult edit_command(Args args) {
    auto request = read_edit_arguments(args);
    if (!request) return fail(request.error());

    kv::engine::DocumentSession session;
    auto bytes = read_document_bytes(*request->input);
    if (!bytes) return fail(bytes.error());
    auto opened = kv::engine::open_document_guarded(session, *request->input, *request->input,
                                                    *bytes, request->password);
    if (!opened) return fail(opened.error().message());
    const kv::engine::DocumentId id = *opened;

    for (const EditStep& step : request->steps) {
        if (auto refused = check_step(step, page_count(session, id))) return fail(*refused);
        if (auto applied = kv::engine::apply_document_operation(session, id, step.edit); !applied)
            return fail(applied.error().message());
    }
    auto saved = request->full ? kv::engine::save_document_full(session, id)
                               : kv::engine::save_document_incremental(session, id);
    if (!saved) return fail(saved.error().message());
    const auto& data = **saved;
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    if (auto written = write_file_replacing(*request->out, text); !written)
        return fail(path_error_text(*request->out, written.error()));
    return {};
}

}  // namespace cli
