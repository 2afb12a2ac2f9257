// Page text of real files against its peers, word by word: the words (text
// split at white space) must be those pdftotext -raw or mutool reads, so a
// missing or a spurious space counts; the characters must agree with
// pdftotext's and come in nearly the same order.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/page_job.h"
#include "render/text/text_query.h"
#include "render/text/text_unicode.h"
#include "testsupport/commands.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;
using testsupport::command_output;
using testsupport::shell_quote;

std::string peer_text(const fs::path& pdf, std::uint64_t page) {
  return command_output("pdftotext -q -raw -enc UTF-8 -f " + std::to_string(page + 1) + " -l " +
                        std::to_string(page + 1) + " " + shell_quote(pdf.string()) + " - 2>/dev/null");
}

// MuPDF's text of the page, empty when mutool is not installed.
std::string mutool_text(const fs::path& pdf, std::uint64_t page) {
  return command_output("mutool draw -q -F txt -o - " + shell_quote(pdf.string()) + " " +
                        std::to_string(page + 1) + " 2>/dev/null");
}

std::vector<char32_t> visible(const std::string& s) {
  std::vector<char32_t> out;
  for (char32_t c : utf8_code_points(s))
    if (!is_white_space(c) && c != 0x0C) out.push_back(c);
  return out;
}

std::vector<std::u32string> words(const std::string& s) {
  std::vector<std::u32string> out;
  std::u32string word;
  for (char32_t c : utf8_code_points(s)) {
    if (is_white_space(c) || c == 0x0C) {
      if (!word.empty()) out.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

// Share of items both sides hold (as multisets).
template <typename T>
double common_share(const std::vector<T>& a, const std::vector<T>& b) {
  std::map<T, long> count;
  for (const auto& c : a) ++count[c];
  long common = 0;
  for (const auto& c : b)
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

TEST(TextPeer, RealFilesAgreeWithPeers) {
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
      const std::string peer = peer_text(path, p);
      const auto theirs = visible(peer);
      if (theirs.size() < 8) continue;
      const std::string text = char_range_text(*result.page_text, 0, result.page_text->chars.size());
      const auto ours = visible(text);
      ++compared;
      // The peers do not always agree on where a word ends: our words must
      // match those of one of them.
      const auto our_words = words(text);
      double word_share = common_share(our_words, words(peer));
      if (word_share < 1.0) word_share = std::max(word_share, common_share(our_words, words(mutool_text(path, p))));
      if (std::getenv("KV_PEER_REPORT"))
        std::printf("%.3f %.3f %.3f %s %zu\n", word_share, common_share(ours, theirs), order_share(ours, theirs),
                    path.c_str(), p + 1);
      EXPECT_GE(word_share, 0.9) << path << " page " << p + 1;
      EXPECT_GE(common_share(ours, theirs), 0.9) << path << " page " << p + 1;
      EXPECT_GE(order_share(ours, theirs), 0.8) << path << " page " << p + 1;
    }
  }
  EXPECT_GT(compared, 20);
}

}  // namespace
}  // namespace kv::render
