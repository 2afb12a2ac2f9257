#include "cos/xref_writer.h"

#include <bit>
#include <string_view>

#include <fmt/format.h>

namespace kv::cos {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15ULL;
// Sampling keeps identifier cost flat on huge files: about 4096 spread bytes
// plus the tail, where an incremental update differs from its base.
constexpr std::size_t kIdSampleCount = 4096;
constexpr std::size_t kIdTailBytes = 64;

void append(ByteBuffer& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void append_entry_line(ByteBuffer& out, const XrefTableEntry& entry) {
  fmt::format_to(std::back_inserter(out), "{:010} {:05} {} \n", entry.offset, entry.generation,
                 entry.in_use ? 'n' : 'f');
}

}  // namespace

void write_xref_table(const std::map<std::uint32_t, XrefTableEntry>& entries, XrefFreeHead head,
                      ByteBuffer& out) {
  append(out, "xref\n");
  std::vector<std::pair<std::uint32_t, XrefTableEntry>> rows;
  rows.reserve(entries.size() + 1);
  if (head == XrefFreeHead::Include) rows.push_back({0, XrefTableEntry{0, 65535, false}});
  for (const auto& [number, entry] : entries) {
    // A caller-given object 0 would duplicate the free head.
    if (head == XrefFreeHead::Include && number == 0) continue;
    rows.emplace_back(number, entry);
  }
  if (rows.empty()) {
    append(out, "0 0\n");
    return;
  }
  std::size_t i = 0;
  while (i < rows.size()) {
    std::size_t j = i + 1;
    while (j < rows.size() && static_cast<std::uint64_t>(rows[j - 1].first) + 1 == rows[j].first) ++j;
    fmt::format_to(std::back_inserter(out), "{} {}\n", rows[i].first, j - i);
    for (std::size_t k = i; k < j; ++k) append_entry_line(out, rows[k].second);
    i = j;
  }
}

void write_startxref(std::uint64_t offset, ByteBuffer& out) {
  fmt::format_to(std::back_inserter(out), "\nstartxref\n{}\n%%EOF\n", offset);
}

std::array<std::uint8_t, 16> file_id_bytes(std::uint64_t seed, std::span<const std::uint8_t> bytes) {
  std::uint64_t h = seed ^ kFnvOffsetBasis;
  auto step = [&h](std::uint8_t b) { h = (h ^ b) * kFnvPrime; };
  const std::size_t n = bytes.size();
  const std::size_t stride = std::max<std::size_t>(n / kIdSampleCount, 1);
  for (std::size_t pos = 0; pos < n; pos += stride) step(bytes[pos]);
  const std::size_t tail = std::min(n, kIdTailBytes);
  for (std::size_t k = 0; k < tail; ++k) step(bytes[n - 1 - k]);

  const std::uint64_t second = std::rotl(kGoldenRatio * h, 29);
  std::array<std::uint8_t, 16> id{};
  for (int k = 0; k < 8; ++k) {
    id[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(h >> (56 - 8 * k));
    id[static_cast<std::size_t>(8 + k)] = static_cast<std::uint8_t>(second >> (56 - 8 * k));
  }
  return id;
}

}  // namespace kv::cos
