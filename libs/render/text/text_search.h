#pragma once
// Folded search over a page's text. Both sides fold with NFKC, Arabic
// letter and digit unification, optional diacritic removal, collapsed
// white space and optional case folding; every folded code point keeps the
// characters it came from, so matches come back as character ranges.

#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "render/text/text_types.h"

namespace kv::render {

using CharRange = std::pair<std::size_t, std::size_t>;  // [start, end)

struct FoldedText {
  std::vector<char32_t> code_points;
  std::vector<std::optional<CharRange>> sources;
};

class FoldCache {
 public:
  std::shared_ptr<const FoldedText> get(std::uint64_t hash, int slot) const;
  // Stores unless the slot already holds a text for this hash; returns the
  // text the slot holds afterwards.
  std::shared_ptr<const FoldedText> put(std::uint64_t hash, int slot,
                                        std::shared_ptr<const FoldedText> text);

 private:
  mutable std::shared_mutex lock_;
  std::uint64_t hash_ = 0;
  std::shared_ptr<const FoldedText> slots_[4];
};

struct SearchOptions {
  bool case_sensitive = false;
  bool whole_word = false;
  bool keep_diacritics = false;
  std::size_t max_matches = SIZE_MAX;
};

char32_t arabic_fold_char(char32_t c);
FoldedText fold_code_points(const std::vector<std::pair<char32_t, std::optional<CharRange>>>& input,
                            bool case_sensitive, bool keep_diacritics);
std::shared_ptr<const FoldedText> folded_page_text(const PageText& page, bool case_sensitive,
                                                   bool keep_diacritics);
std::vector<CharRange> find_text_matches(const PageText& page, std::string_view query,
                                         const SearchOptions& options);
std::uint64_t page_text_content_hash(const PageText& page);

}  // namespace kv::render
