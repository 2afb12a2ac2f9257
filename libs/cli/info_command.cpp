#include <cmath>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "cli/output.h"
#include "engine/session.h"
#include "inspect/inspect_guarded.h"

namespace cli {
namespace {

constexpr OptionRow kInfoOptions[] = {{"--password", true}};
// The summary lists the labels of this many pages at most.
constexpr std::size_t kMaxPageLabels = 8;

nlohmann::json optional_text(const std::optional<std::string>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json page_size_value(float side) {
  return std::isfinite(side) ? nlohmann::json(static_cast<double>(side)) : nlohmann::json(nullptr);
}

}  // namespace

CommandResult info_command(Args args) {
  if (auto message = check_options("info", args, kInfoOptions)) return fail(*message);
  const auto positional = positional_args(args);
  if (positional.empty()) return fail("info: missing file");
  const std::string& path = positional.front();
  auto bytes = read_document_bytes(path);
  if (!bytes) return fail(bytes.error());
  const auto password = option_value(args, "--password");

  // The font report is never printed here.
  kv::render::InspectOptions inspect_options;
  inspect_options.fonts = false;
  auto inspected = kv::render::inspect_document_guarded(*bytes, password, inspect_options);
  if (!inspected) return fail(inspected.error().message());
  const kv::render::DocumentStructure& s = *inspected;

  // Only a dynamic form is opened a second time, in a session of its own, to
  // learn how its layout came out; a failure there leaves the member null.
  nlohmann::json xfa_layout = nullptr;
  if (s.xfa_dynamic && *s.xfa_dynamic) {
    kv::engine::DocumentSession session;
    if (auto id = kv::engine::open_document_guarded(session, "info.pdf", std::nullopt, *bytes, password)) {
      const auto* document = kv::engine::find_document(session, *id);
      if (document != nullptr && document->xfa_layout) {
        xfa_layout = nlohmann::json::object();
        xfa_layout["fields"] = document->xfa_layout->field_count;
        xfa_layout["pages"] = document->xfa_layout->page_count;
        xfa_layout["warnings"] = document->xfa_layout->warnings;
      }
    }
  }

  nlohmann::json out = nlohmann::json::object();
  out["file"] = path;
  out["pdf_version"] = s.version;
  out["file_size"] = (*bytes)->size();
  out["pages"] = s.pages.size();
  if (s.pages.empty()) {
    out["first_page_pt"] = nullptr;
  } else {
    out["first_page_pt"] = nlohmann::json::array({page_size_value(s.pages[0].size[0]), page_size_value(s.pages[0].size[1])});
  }
  out["title"] = optional_text(s.title);
  out["author"] = optional_text(s.author);
  out["producer"] = optional_text(s.producer);
  out["creator"] = optional_text(s.creator);
  out["encrypted"] = s.encrypted;
  out["tagged"] = s.marked;
  out["javascript"] = s.has_javascript;
  if (s.xfa_dynamic) {
    out["xfa"] = *s.xfa_dynamic ? "dynamic" : "static";
  } else {
    out["xfa"] = nullptr;
  }
  out["xfa_layout"] = std::move(xfa_layout);
  out["bookmarks"] = s.outline.size();
  out["annotations"] = s.comments.size();
  out["fields"] = s.fields.size();
  out["links"] = s.links.size();
  out["layers"] = s.layers.size();
  out["attachments"] = s.attachments.size();
  nlohmann::json labels = nlohmann::json::array();
  for (std::size_t i = 0; i < s.pages.size() && i < kMaxPageLabels; ++i) labels.push_back(s.pages[i].label);
  out["page_labels"] = std::move(labels);
  out["warnings"] = s.warnings;

  std::string text;
  try {
    text = out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (...) {
    text.clear();
  }
  return print_stdout(text);
}

}  // namespace cli
