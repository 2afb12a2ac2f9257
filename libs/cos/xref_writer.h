#pragma once
// Cross-reference sections, trailers' closing lines and file identifiers: the
// pieces that end every saved revision.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace kv::cos {

using ByteBuffer = std::vector<std::uint8_t>;

// One line of a classic cross-reference table.
struct XrefTableEntry {
  std::uint64_t offset = 0;
  std::uint16_t generation = 0;
  bool in_use = false;
};

enum class XrefFreeHead { Omit, Include };

// Appends "xref", then the entries cut into subsections of consecutive numbers,
// each line exactly 20 bytes. With XrefFreeHead::Include object 0 is listed as
// the head of the free list (generation 65535).
void write_xref_table(const std::map<std::uint32_t, XrefTableEntry>& entries, XrefFreeHead head,
                      ByteBuffer& out);

// Appends "\nstartxref\n<offset>\n%%EOF\n".
void write_startxref(std::uint64_t offset, ByteBuffer& out);

// The 16 identifier bytes derived from a seed and a file's bytes: an FNV-1a
// hash over a sparse sample of the bytes and their tail, then a mixed second half.
std::array<std::uint8_t, 16> file_id_bytes(std::uint64_t seed, std::span<const std::uint8_t> bytes);

}  // namespace kv::cos
