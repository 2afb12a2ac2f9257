#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "automation/redaction_audit.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cos/document.h"

namespace cli {
namespace {

constexpr OptionRow kAuditOptions[] = {{"--password", true}};
// The audit decodes no stream past this size.
constexpr std::uint64_t kAuditDecodeLimit = 1'073'741'824;

nlohmann::json coordinate(double value) {
    return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
}

}  // namespace

CommandResult audit_command(Args args) {
    if (auto message = check_options("audit", args, kAuditOptions)) return fail(*message);
    const auto positional = positional_args(args);
    if (positional.empty()) return fail("audit: missing file");
    const std::string& path = positional.front();
    auto bytes = read_document_bytes(path);
    if (!bytes) return fail(bytes.error());
    std::optional<kv::cos::Bytes> password;
    if (const auto value = option_value(args, "--password"))
        password = kv::cos::Bytes(value->begin(), value->end());
    auto document = kv::cos::Document::load(*bytes, password, kAuditDecodeLimit);
    if (!document) return fail(fmt::format("{}: {}", path, document.error().message()));
    auto findings = automation::faux_redaction_audit(*document);
    if (!findings) return fail(fmt::format("{}: {}", path, findings.error().message()));

    nlohmann::json list = nlohmann::json::array();
    for (const automation::AuditFinding& finding : *findings) {
        nlohmann::json item = nlohmann::json::object();
        item["covered_text"] = finding.covered_text;
        item["kind"] = automation::finding_kind_name(finding.kind);
        item["page"] = finding.page + 1;
        item["rect"] =
            nlohmann::json::array({coordinate(finding.rect[0]), coordinate(finding.rect[1]),
                                   coordinate(finding.rect[2]), coordinate(finding.rect[3])});
        list.push_back(std::move(item));
    }
    nlohmann::json out = nlohmann::json::object();
    out["count"] = findings->size();
    out["file"] = to_valid_utf8(path);
    out["findings"] = std::move(list);
    const CommandResult printed =
        print_stdout(out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    // The audit is a gate: findings fail the run even when nobody reads the
    // report any more (a closed pipe would otherwise end it with success).
    if (!findings->empty())
        return fail(fmt::format("audit: {} faux redaction(s) found", findings->size()));
    return printed;
}

}  // namespace cli
