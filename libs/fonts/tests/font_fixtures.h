#pragma once
// Shared helpers for the fonts tests: the data folder of the build tree and small
// byte-level edits of real font files (a renamed table, a patched field).

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fonts::testing {

inline void use_build_data_dir() { ::setenv("KV_DATA_DIR", KV_DATA_DIR_FOR_TESTS, 1); }

inline std::vector<std::uint8_t> read_font(const std::string& name) {
  std::ifstream in(std::string(KV_DATA_DIR_FOR_TESTS) + "/fonts/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Offset of a table's directory entry, or 0.
inline std::size_t table_entry(const std::vector<std::uint8_t>& f, const char* tag) {
  const std::size_t count = (f[4] << 8) | f[5];
  for (std::size_t i = 0; i < count; ++i)
    if (std::memcmp(&f[12 + i * 16], tag, 4) == 0) return 12 + i * 16;
  return 0;
}

inline std::size_t table_offset(const std::vector<std::uint8_t>& f, const char* tag) {
  const std::size_t e = table_entry(f, tag);
  return e ? (std::size_t(f[e + 8]) << 24 | std::size_t(f[e + 9]) << 16 | std::size_t(f[e + 10]) << 8 | f[e + 11]) : 0;
}

inline void rename_table(std::vector<std::uint8_t>& f, const char* from, const char* to) {
  const std::size_t e = table_entry(f, from);
  if (e) std::memcpy(&f[e], to, 4);
}

inline void set_u16(std::vector<std::uint8_t>& f, std::size_t at, std::uint16_t v) {
  f[at] = static_cast<std::uint8_t>(v >> 8);
  f[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

}  // namespace fonts::testing
