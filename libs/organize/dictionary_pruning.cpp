#include "organize/dictionary_pruning.h"

#include <vector>

namespace kv::organize {

std::size_t retain_dictionary_keys(cos::Dictionary& dictionary,
                                   const std::unordered_set<std::string>& keep) {
    std::vector<std::string> drop;
    for (const auto& [key, value] : dictionary) {
        if (!keep.contains(key)) drop.push_back(key);
    }
    for (const std::string& key : drop) dictionary.remove(key);
    return drop.size();
}

std::optional<std::size_t> find_rdf_li_end(std::string_view text) {
    const std::size_t at = text.find("</rdf:li>");
    if (at == std::string_view::npos) return std::nullopt;
    return at;
}

}  // namespace kv::organize
