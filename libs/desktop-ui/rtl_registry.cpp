#include "desktop-ui/rtl_registry.h"

#include <mutex>
#include <unordered_set>

#include "desktop-ui/catalog.h"
#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_set<std::string, TextHash, std::equal_to<>> permanent;
    std::unordered_set<std::string, TextHash, std::equal_to<>> runtime;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool in_registry_range(UChar32 c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

}  // namespace

bool holds_rtl_char_for_registry(std::string_view text) {
    return any_code_point(text, in_registry_range);
}

void register_rtl_text(std::string_view text) {
    if (!holds_rtl_char_for_registry(text)) return;
    auto& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (r.permanent.find(text) == r.permanent.end()) r.permanent.emplace(text);
}

void register_rtl_text_once(std::string_view text) {
    if (!holds_rtl_char_for_registry(text)) return;
    auto& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    if (r.runtime.find(text) != r.runtime.end()) return;
    if (r.runtime.size() >= kRtlRuntimeTextLimit) r.runtime.clear();
    r.runtime.emplace(text);
}

bool is_registered_rtl_text(std::string_view text) {
    auto& r = registry();
    const std::lock_guard<std::mutex> lock(r.mutex);
    return r.permanent.find(text) != r.permanent.end() || r.runtime.find(text) != r.runtime.end();
}

}  // namespace desktop_ui
