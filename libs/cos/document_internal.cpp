#include "cos/document_internal.h"

#include <unordered_map>
#include <vector>

namespace kv::cos::detail {

std::optional<std::int64_t> whole_number_of(const Object& object) {
    if (auto i = object.as_integer()) return i;
    if (auto r = object.as_real()) return integral_real(*r);
    return std::nullopt;
}

std::optional<std::int64_t> whole_number(const Dictionary& dict, std::string_view key) {
    const Object* value = dict.get(key);
    return value ? whole_number_of(*value) : std::nullopt;
}

bool name_is(const Dictionary& dict, std::string_view key, std::string_view name) {
    auto value = dict.get_name(key);
    return value && *value == name;
}

SharedObject make_null() {
    return std::make_shared<const Object>();
}

namespace {

struct ThreadLoadState {
    std::vector<std::uint32_t> loading;
    std::unordered_map<std::uint32_t, std::optional<std::int64_t>> lengths;
};

ThreadLoadState& thread_state() {
    thread_local ThreadLoadState state;
    return state;
}

}  // namespace

bool LoadGuard::enter(std::uint32_t number) {
    auto& state = thread_state();
    if (state.loading.size() >= kMaxLoadDepth) return false;
    for (std::uint32_t n : state.loading) {
        if (n == number) return false;
    }
    state.loading.push_back(number);
    return true;
}

void LoadGuard::leave() {
    auto& state = thread_state();
    if (!state.loading.empty()) state.loading.pop_back();
    if (state.loading.empty()) state.lengths.clear();
}

bool LoadGuard::active() {
    return !thread_state().loading.empty();
}

std::optional<std::optional<std::int64_t>> cached_length(std::uint32_t number) {
    auto& lengths = thread_state().lengths;
    if (auto it = lengths.find(number); it != lengths.end()) return it->second;
    return std::nullopt;
}

void store_length(std::uint32_t number, std::optional<std::int64_t> value) {
    thread_state().lengths.insert_or_assign(number, value);
}

}  // namespace kv::cos::detail
