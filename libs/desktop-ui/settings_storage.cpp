#include "desktop-ui/settings_storage.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "desktop-ui/dock_json.h"
#include "desktop-ui/portable.h"
#include "desktop-ui/settings_checks.h"
#include "desktop-ui/settings_load.h"
#include "desktop-ui/settings_write.h"
#include "desktop-ui/translate.h"
#include "platform/folders.h"

namespace desktop_ui {

namespace {

using json = nlohmann::json;

// The storage is a flat object of texts; anything deeper is not ours.
constexpr std::size_t kMaxStorageJsonDepth = 8;

std::int64_t unix_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string unreadable_notice(const std::filesystem::path& kept) {
    return fill_placeholders(
        tr("Your settings could not be read, so the defaults are in use. The unreadable "
           "settings were kept in {path}."),
        {{"path", kept.string()}});
}

// A free name beside `file` for keeping an unreadable copy.
std::filesystem::path aside_name(const std::filesystem::path& file) {
    const auto base = file.string() + fmt::format(".unreadable-{}", unix_now());
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)); ++n) {
        candidate = fmt::format("{}-{}", base, n);
    }
    return candidate;
}

}  // namespace

std::optional<std::filesystem::path> settings_storage_folder() {
    if (const auto& portable = portable_mode().settings_folder) return portable;
    return platform::roaming_folder();
}

SettingsStorage SettingsStorage::open(const std::filesystem::path& folder) {
    SettingsStorage storage;
    storage.folder_ = folder;
    const auto path = folder / kStorageFileName;
    auto text = read_file_bounded(path, kMaxStorageFileBytes);
    if (!text && text.error() == std::errc::no_such_file_or_directory) return storage;

    if (text) {
        if (auto root = parse_json_bounded(*text, kMaxStorageJsonDepth);
            root && root->is_object()) {
            for (const auto& [key, value] : root->items()) {
                // Values the program never writes are dropped; the rest stays.
                if (value.is_string()) storage.values_[key] = value.get<std::string>();
            }
            return storage;
        }
    }

    // Writing defaults over a file we cannot read would lose the user's
    // digital IDs, certificates, stamps and actions for good.
    const auto kept = aside_name(path);
    if (std::rename(path.c_str(), kept.c_str()) == 0) {
        storage.notice_ = unreadable_notice(kept);
    } else {
        storage.writable_ = false;
        storage.notice_ = unreadable_notice(path);
    }
    return storage;
}

std::optional<std::string> SettingsStorage::get_string(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SettingsStorage::set_string(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

std::optional<std::filesystem::path> SettingsStorage::file() const {
    if (!folder_) return std::nullopt;
    return *folder_ / kStorageFileName;
}

tl::expected<void, FileError> SettingsStorage::flush() const {
    if (!folder_ || !writable_) return {};
    if (auto ok = platform::ensure_private_folder(*folder_); !ok)
        return tl::unexpected(FileError{ok.error()});
    json root = json::object();
    for (const auto& [key, value] : values_) root[key] = value;
    return write_file_atomic(*file(), root.dump(-1, ' ', false, json::error_handler_t::replace));
}

StartupSettings startup_settings(SettingsStorage& storage, UnitChoice system_units,
                                 const EnvLookup& env) {
    StartupSettings out{default_settings(env), storage.notice()};
    out.settings.units = system_units;

    bool from_current_key = true;
    auto text = storage.get_string(kSettingsKey);
    if (!text) {
        text = storage.get_string(kLegacySettingsKey);
        from_current_key = false;
    }
    if (!text) return out;

    const auto kind = load_settings(out.settings, *text);
    // Only the current key is ever written; a bad text there must survive
    // the save that follows in 30 seconds.
    if (kind == SettingsTextKind::Object || !from_current_key || trim_blanks(*text).empty())
        return out;
    if (!storage.folder()) return out;
    const auto kept = *storage.folder() / fmt::format("settings-unreadable-{}.json", unix_now());
    if (auto ok = platform::ensure_private_folder(*storage.folder());
        ok && write_file_atomic(kept, *text)) {
        out.notice = unreadable_notice(kept);
    } else {
        storage.refuse_writes();
        out.notice = unreadable_notice(*storage.file());
    }
    return out;
}

tl::expected<void, FileError> save_settings_to_storage(SettingsStorage& storage,
                                                       const PersistedSettings& settings,
                                                       const SettingsSaveContext& context) {
    storage.set_string(kSettingsKey, settings_to_json(settings, context));
    return storage.flush();
}

}  // namespace desktop_ui
