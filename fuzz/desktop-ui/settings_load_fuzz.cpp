// Stored settings text and recovery metadata are read from files the user
// (or anything running as the user) can change: neither may crash or hang
// the program, and whatever loads must write back as valid JSON.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "desktop-ui/recovery_store.h"
#include "desktop-ui/settings_load.h"
#include "desktop-ui/settings_write.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto settings = desktop_ui::default_settings(
        [](std::string_view) -> std::optional<std::string> { return std::nullopt; });
    desktop_ui::load_settings(settings, text,
                              [](const std::string&) { return desktop_ui::PathPresence::Present; });
    const std::string written = desktop_ui::settings_to_json(settings);
    if (!nlohmann::json::accept(written)) __builtin_trap();
    (void)desktop_ui::recovery_meta_read(text);
    return 0;
}
