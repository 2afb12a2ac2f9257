#pragma once
// Line assembly of one orientation group: duplicate removal, runs, lines,
// blocks, the glyph order inside each line and word spaces.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "render/text/text_order.h"
#include "render/text/text_types.h"

namespace kv::render {

struct SpaceMetrics {
  float space_width = 0;    // width of a space in the glyph's font, page units
  float gap_allowance = 0;  // character spacing attached to the glyph, page units
};

struct LineAssembly {
  std::vector<std::uint64_t> order;  // indices into the input
  std::vector<std::uint32_t> line;
  std::vector<std::uint8_t> space_before;
};

// `chars` hold frame boxes (x along the reading direction, y down the lines).
LineAssembly assemble_text_lines(const std::vector<const TextChar*>& chars,
                                 const std::vector<std::optional<SpaceMetrics>>& metrics);

// Whether run b merges into run a; only the height ratio is asymmetric.
bool runs_qualify(const AssembledLine& a, const AssembledLine& b);
// Merges b into a.
void merge_run_into(AssembledLine& a, const AssembledLine& b);
// Merges runs until no pair qualifies, always taking the first qualifying
// ordered pair (a, b) in scan order; a spatial grid keeps it near linear.
void merge_runs(std::vector<AssembledLine>& runs);

// The duplicate-run probe: state owned by the run assembly.
struct RunIndexKey {
  std::uint64_t hash = 0;
  std::int32_t cx = 0, cy = 0;
  bool operator==(const RunIndexKey&) const = default;
};
struct RunIndexKeyHash {
  std::size_t operator()(const RunIndexKey& k) const noexcept;
};

inline constexpr std::uint64_t kNoRun = ~std::uint64_t{0};
// At most this many earlier runs are compared with a new run, so pages with
// thousands of identical runs stay linear.
inline constexpr std::uint32_t kDuplicateRunBudget = 32;

struct RunProbeState {
  std::unordered_map<RunIndexKey, std::uint64_t, RunIndexKeyHash> index;  // key -> latest run
  std::vector<std::uint64_t> chain;  // per run: previous run with the same key, or kNoRun
  std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;  // character ranges
  const std::vector<const TextChar*>* chars = nullptr;
  std::uint32_t budget = kDuplicateRunBudget;
};

// Whether an earlier run in the cell (key + (dx, dy)) repeats `run`.
bool find_duplicate_run(RunProbeState& state, std::pair<std::uint64_t, std::uint64_t> run,
                        const RunIndexKey& key, int dx, int dy);
std::uint64_t run_text_hash(const std::vector<const TextChar*>& chars, std::uint64_t start,
                            std::uint64_t end);
std::int32_t saturating_cell(double value);
std::int32_t saturating_add(std::int32_t a, std::int32_t b);

}  // namespace kv::render
