#pragma once
// Cross-reference sections, trailers' closing lines and file identifiers: the
// pieces that end every saved revision.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "cos/document.h"
#include "cos/object.h"

namespace kv::cos {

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
                      Bytes& out);

// Appends "\nstartxref\n<offset>\n%%EOF\n".
void write_startxref(std::uint64_t offset, Bytes& out);

// The 16 identifier bytes derived from a seed and a file's bytes: an FNV-1a
// hash over a sparse sample of the bytes and their tail, then a mixed second half.
std::array<std::uint8_t, 16> file_id_bytes(std::uint64_t seed, std::span<const std::uint8_t> bytes);

// Gives the trailer a file identifier unless its /ID already is a two-element
// array: two equal 16-byte hex strings from file_id_bytes(seed, bytes), put in
// place of a malformed /ID or appended.
void ensure_file_id(Dictionary& trailer, std::uint64_t seed, std::span<const std::uint8_t> bytes);

// Appends a complete cross-reference stream object numbered `stream_number`
// and its closing startxref lines. `base_offset` is the number of file bytes
// that precede `out`. The stream lists `entries` plus itself (and the free
// head when the trailer has no /Prev); its dictionary is the trailer with
// /Type, /Size, /W and /Index set. Afterwards the trailer's /Size is
// stream_number + 1.
void write_xref_stream(std::uint64_t base_offset, Dictionary& trailer,
                       std::map<std::uint32_t, XrefEntry> entries, std::uint32_t stream_number,
                       Bytes& out);

}  // namespace kv::cos
