// Page text of real files against poppler's pdftotext -raw, ignoring white
// space: the characters must agree and come in nearly the same order.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/page_job.h"
#include "render/text_query.h"
#include "render/text_unicode.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

std::string shell_quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string peer_text(const fs::path& pdf, std::uint64_t page) {
  std::string cmd = "pdftotext -q -raw -enc UTF-8 -f " + std::to_string(page + 1) + " -l " +
                    std::to_string(page + 1) + " " + shell_quote(pdf.string()) + " - 2>/dev/null";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

std::vector<char32_t> visible(const std::string& s) {
  std::vector<char32_t> out;
  for (char32_t c : utf8_code_points(s))
    if (!is_white_space(c) && c != 0x0C) out.push_back(c);
  return out;
}

// Share of characters both sides hold (as multisets).
double common_share(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
  std::map<char32_t, long> count;
  for (auto c : a) ++count[c];
  long common = 0;
  for (auto c : b)
    if (count[c]-- > 0) ++common;
  return static_cast<double>(common) / static_cast<double>(std::max(a.size(), b.size()));
}

// Share of the peer's 4-character windows found in ours, in any place.
double order_share(const std::vector<char32_t>& ours, const std::vector<char32_t>& peer) {
  if (peer.size() < 4 || ours.size() < 4) return 1.0;
  std::map<std::u32string, long> grams;
  for (std::size_t i = 0; i + 4 <= ours.size(); ++i) ++grams[std::u32string(ours.begin() + i, ours.begin() + i + 4)];
  long hit = 0, total = 0;
  for (std::size_t i = 0; i + 4 <= peer.size(); ++i, ++total)
    if (grams[std::u32string(peer.begin() + i, peer.begin() + i + 4)]-- > 0) ++hit;
  return static_cast<double>(hit) / static_cast<double>(total);
}

std::vector<fs::path> sample_files(const fs::path& root) {
  std::vector<fs::path> all;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() == ".pdf") all.push_back(e.path());
  std::sort(all.begin(), all.end());
  std::vector<fs::path> picked;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::string name = all[i].string();
    // Every file with CJK text, all PDF 2.0 examples, and an even spread of the rest.
    if (name.find("CIDFonts") != std::string::npos || name.find("pdf20examples") != std::string::npos ||
        i % 25 == 0)
      picked.push_back(all[i]);
  }
  return picked;
}

TEST(TextPeer, RealFilesAgreeWithPdftotext) {
  const fs::path root = KV_TESTDATA_DIR;
  if (!fs::exists(root)) GTEST_SKIP() << "no test data at " << root;
  if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  int compared = 0;
  for (const auto& path : sample_files(root)) {
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                 std::istreambuf_iterator<char>());
    RenderDocument doc = open_render_document(bytes, {});
    if (!doc.parsed) continue;
    const std::size_t pages = std::min<std::size_t>(doc.parsed->pages().size(), 3);
    for (std::size_t p = 0; p < pages; ++p) {
      RenderRequest request;
      request.page = p;
      request.text = true;
      RenderResult result = render_page(doc, request);
      if (!result.page_text) continue;
      const auto theirs = visible(peer_text(path, p));
      if (theirs.size() < 8) continue;
      const auto ours = visible(char_range_text(*result.page_text, 0, result.page_text->chars.size()));
      ++compared;
      EXPECT_GE(common_share(ours, theirs), 0.9) << path << " page " << p + 1;
      EXPECT_GE(order_share(ours, theirs), 0.8) << path << " page " << p + 1;
    }
  }
  EXPECT_GT(compared, 20);
}

}  // namespace
}  // namespace kv::render
