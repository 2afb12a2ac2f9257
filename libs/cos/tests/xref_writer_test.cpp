#include "cos/xref_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string text(const kv::cos::ByteBuffer& b) { return std::string(b.begin(), b.end()); }

std::map<std::uint32_t, kv::cos::XrefTableEntry> entries_3_4_5_9() {
  return {{3, {100, 0, true}}, {4, {200, 0, true}}, {5, {0, 1, false}}, {9, {300, 2, true}}};
}

TEST(XrefTable, SubsectionsWithAndWithoutFreeHead) {
  kv::cos::ByteBuffer out;
  kv::cos::write_xref_table(entries_3_4_5_9(), kv::cos::XrefFreeHead::Omit, out);
  EXPECT_EQ(text(out),
            "xref\n3 3\n"
            "0000000100 00000 n \n"
            "0000000200 00000 n \n"
            "0000000000 00001 f \n"
            "9 1\n"
            "0000000300 00002 n \n");

  out.clear();
  kv::cos::write_xref_table(entries_3_4_5_9(), kv::cos::XrefFreeHead::Include, out);
  EXPECT_EQ(text(out).substr(0, 33), "xref\n0 1\n0000000000 65535 f \n3 3\n");
}

TEST(XrefTable, EmptyTables) {
  kv::cos::ByteBuffer out;
  kv::cos::write_xref_table({}, kv::cos::XrefFreeHead::Omit, out);
  EXPECT_EQ(text(out), "xref\n0 0\n");
  out.clear();
  kv::cos::write_xref_table({}, kv::cos::XrefFreeHead::Include, out);
  EXPECT_EQ(text(out), "xref\n0 1\n0000000000 65535 f \n");
}

TEST(XrefTable, StartxrefLines) {
  kv::cos::ByteBuffer out;
  kv::cos::write_startxref(1234, out);
  EXPECT_EQ(text(out), "\nstartxref\n1234\n%%EOF\n");
}

TEST(FileId, DeterministicAndSampled) {
  const std::vector<std::uint8_t> a(10000, 'a');
  std::vector<std::uint8_t> b = a;
  EXPECT_EQ(kv::cos::file_id_bytes(7, a), kv::cos::file_id_bytes(7, b));
  EXPECT_NE(kv::cos::file_id_bytes(7, a), kv::cos::file_id_bytes(8, a));
  b.back() = 'b';  // the tail is always hashed
  EXPECT_NE(kv::cos::file_id_bytes(7, a), kv::cos::file_id_bytes(7, b));
  // Empty bytes hash only the seed: first half is seed ^ basis.
  const auto empty = kv::cos::file_id_bytes(0, {});
  const std::uint64_t basis = 0xcbf29ce484222325ULL;
  for (int k = 0; k < 8; ++k) EXPECT_EQ(empty[k], static_cast<std::uint8_t>(basis >> (56 - 8 * k)));
}

}  // namespace
