// Page labels from the catalog's number tree. Every structure walked and
// every text built is bounded; a file that breaks a bound loses its custom
// labels as a whole (one warning) and keeps its physical page numbers.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cos/page_labels.h"
#include "inspect/inspect_structure.h"

namespace kv::render {
namespace {

// Nodes, pairs and kids together; a Nums array of 400,000 pairs is hostile.
constexpr std::uint64_t kLabelBudget = 200'000;
constexpr int kMaxLabelTreeDepth = 32;
constexpr std::size_t kMaxPendingNodes = 200'000;
constexpr std::size_t kMaxRawPrefix = 2050;
constexpr std::size_t kMaxPrefix = 1024;
constexpr std::uint64_t kMaxPrefixTotal = 4'194'304;
constexpr std::uint64_t kMaxLabelTotal = 4'194'304;
constexpr std::uint64_t kLabelRoom = 1024;

struct Failure {
  std::string message;
};

struct Range {
  std::uint64_t start = 0;
  std::string prefix;
  std::int64_t first = 1;
  std::optional<std::string> style;
};

const char* const kUnresolvable = "a number tree reference is missing or cyclic";

std::optional<Failure> walk(const DocumentAccess& doc, const ObjDict& root, std::map<std::uint64_t, const ObjDict*>& ranges,
                            std::vector<std::string>& notes) {
  std::vector<std::pair<const ObjDict*, int>> pending{{&root, 0}};
  std::set<const ObjDict*> visited;
  std::uint64_t budget = kLabelBudget;
  while (!pending.empty()) {
    if (budget == 0) return Failure{"the number tree has too many entries"};
    auto [node, depth] = pending.back();
    pending.pop_back();
    if (depth > kMaxLabelTreeDepth) return Failure{"the number tree is too deep"};
    if (!visited.insert(node).second) return Failure{"the number tree repeats a node or contains a cycle"};
    budget -= 1;
    if (const Obj* nums_stored = node->get("Nums")) {
      auto nums = doc.resolve(*nums_stored);
      if (!nums) return Failure{kUnresolvable};
      if (const ObjArray* items = nums->object->as_array()) {
        std::uint64_t n = items->size();
        std::uint64_t cost = n - n / 2;
        if (budget < cost) return Failure{"the number tree has too many entries"};
        budget -= cost;
        for (std::size_t i = 0; i + 1 < items->size(); i += 2) {
          auto key = doc.resolve((*items)[i]);
          if (!key) return Failure{kUnresolvable};
          auto value = doc.resolve((*items)[i + 1]);
          if (!value) return Failure{kUnresolvable};
          const std::int64_t* k = key->object->as_integer();
          const ObjDict* range = value->object->dict_like();
          if (k == nullptr || *k < 0 || range == nullptr) continue;
          auto start = static_cast<std::uint64_t>(*k);
          auto [it, inserted] = ranges.insert_or_assign(start, range);
          if (!inserted) notes.push_back(fmt::format("a range starts on page {} twice; the later one is used", start + 1));
        }
      }
    }
    if (const Obj* kids_stored = node->get("Kids")) {
      auto kids = doc.resolve(*kids_stored);
      if (!kids) return Failure{kUnresolvable};
      if (const ObjArray* items = kids->object->as_array()) {
        std::uint64_t n = items->size();
        if (budget < n) return Failure{"the number tree has too many entries"};
        budget -= n;
        if (n > kMaxPendingNodes - pending.size()) return Failure{"the number tree has too many pending nodes"};
        if (depth == kMaxLabelTreeDepth && n > 0) return Failure{"the number tree is too deep"};
        for (const Obj& kid : *items) {
          auto r = doc.resolve(kid);
          if (!r) return Failure{kUnresolvable};
          if (const ObjDict* d = r->object->dict_like()) pending.emplace_back(d, depth + 1);
        }
      }
    }
  }
  return std::nullopt;
}

std::optional<Failure> build(const DocumentAccess& doc, const ObjDict& root, std::size_t page_count,
                             std::vector<std::pair<std::size_t, std::string>>& labels, std::vector<std::string>& notes) {
  std::map<std::uint64_t, const ObjDict*> range_map;
  if (auto failed = walk(doc, root, range_map, notes)) return failed;

  std::vector<Range> ranges;
  std::uint64_t prefix_total = 0;
  for (const auto& [start, dict] : range_map) {
    Range range;
    range.start = start;
    Obj st = resolved_entry(doc, *dict, "St");
    if (st && st->as_integer() != nullptr) range.first = std::max<std::int64_t>(*st->as_integer(), 1);
    if (const Obj* p_stored = dict->get("P")) {
      auto p = doc.resolve(*p_stored);
      if (p) {
        if (auto raw = p->object->name_or_string_bytes()) {
          if (raw->size() > kMaxRawPrefix) return Failure{"a raw prefix exceeds 2050 bytes"};
          range.prefix = text_entry(doc, *dict, "P").value_or("");
          if (range.prefix.size() > kMaxPrefix) return Failure{"a decoded prefix exceeds 1024 UTF-8 bytes"};
        }
      }
    }
    prefix_total += range.prefix.size();
    if (prefix_total > kMaxPrefixTotal) return Failure{"decoded prefixes exceed 4 MiB in total"};
    Obj s = resolved_entry(doc, *dict, "S");
    if (s && s->as_name() != nullptr) range.style = s->as_name()->bytes;
    ranges.push_back(std::move(range));
  }

  std::uint64_t label_total = 0;
  std::set<std::string> noted;
  std::size_t r = 0;
  for (std::size_t i = 0; i < page_count; ++i) {
    while (r + 1 < ranges.size() && ranges[r + 1].start <= i) ++r;
    if (ranges.empty() || ranges[r].start > i) continue;
    const Range& range = ranges[r];
    std::optional<std::string> number = std::string();
    if (range.style && range.style->size() == 1 && std::string_view("DRrAa").find((*range.style)[0]) != std::string_view::npos) {
      std::uint64_t offset = i - range.start;
      std::uint64_t value = offset + static_cast<std::uint64_t>(range.first);
      if (value < offset) return Failure{"a page number overflows"};
      std::uint64_t room = kLabelRoom - range.prefix.size();
      char style = (*range.style)[0];
      if (style == 'D') {
        std::string digits = std::to_string(value);
        if (digits.size() > room) number.reset();
        else number = digits;
      } else if (style == 'A' || style == 'a') {
        number = cos::format_letters(value, room);
      } else {
        number = cos::format_roman(value, room);
      }
      if (number && (style == 'A' || style == 'R')) {
        for (char& c : *number) {
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
      }
    }
    if (!number) {
      std::string note = fmt::format("labels from page {} exceed {} UTF-8 bytes; those pages show their physical page numbers",
                                     range.start + 1, kLabelRoom);
      if (noted.insert(note).second) notes.push_back(std::move(note));
      continue;
    }
    std::string label = range.prefix + *number;
    if (label.empty()) continue;
    label_total += label.size();
    if (label_total > kMaxLabelTotal) return Failure{"custom labels exceed 4 MiB in total"};
    labels.emplace_back(i, std::move(label));
  }
  return std::nullopt;
}

}  // namespace

void read_page_labels(const DocumentAccess& doc, const ObjDict& catalog, DocumentStructure& record) {
  const Obj* stored = catalog.get("PageLabels");
  if (stored == nullptr) return;
  std::vector<std::pair<std::size_t, std::string>> labels;
  std::vector<std::string> notes;
  std::optional<Failure> failed;
  auto root = doc.resolve(*stored);
  if (!root) {
    failed = Failure{kUnresolvable};
  } else if (const ObjDict* dict = root->object->dict_like()) {
    failed = build(doc, *dict, record.pages.size(), labels, notes);
  } else {
    return;
  }
  if (failed) {
    record.warnings.push_back(fmt::format("Page labels were skipped: {}; using physical page numbers.", failed->message));
    return;
  }
  for (auto& [i, label] : labels) record.pages[i].label = std::move(label);
  for (const std::string& note : notes) record.warnings.push_back(fmt::format("Page labels: {}.", note));
}

}  // namespace kv::render
