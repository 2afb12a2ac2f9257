#pragma once
// The key-value storage the settings record lives in: one JSON object of
// text values in a file of the settings folder, written whole through a
// temporary sibling, readable by the user alone. And the start-up path that
// turns what it holds into the settings record.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "desktop-ui/settings_file_io.h"
#include "desktop-ui/settings_record.h"
#include "desktop-ui/settings_write.h"

namespace desktop_ui {

inline constexpr std::string_view kStorageFileName = "storage.json";

// A storage file beyond this holds no settings the program wrote: the
// largest members (stamps, signature pictures) stay far below it.
inline constexpr std::size_t kMaxStorageFileBytes = std::size_t{256} << 20;

// The portable data folder in portable mode, else $XDG_CONFIG_HOME/KelvoraPDF;
// none when neither is known (the program then keeps its defaults and
// stores nothing).
std::optional<std::filesystem::path> settings_storage_folder();

class SettingsStorage {
  public:
    // A storage that keeps its values in memory only.
    SettingsStorage() = default;

    // The storage of the folder. A missing file is an empty storage. A file
    // that cannot be read or understood is renamed aside, so that no later
    // save replaces it, and `notice` tells the user where it went.
    static SettingsStorage open(const std::filesystem::path& folder);

    std::optional<std::string> get_string(std::string_view key) const;
    void set_string(std::string_view key, std::string value);

    // Writes every value to the file (folder mode 0700, file mode 0600).
    // A storage without a folder, or whose unreadable file could not be
    // moved aside, writes nothing.
    tl::expected<void, FileError> flush() const;

    // The storage file; none for a storage in memory.
    std::optional<std::filesystem::path> file() const;
    const std::optional<std::filesystem::path>& folder() const { return folder_; }

    // A message for the user about a file that had to be set aside.
    const std::optional<std::string>& notice() const { return notice_; }

    // From now on `flush` writes nothing: what the file holds could not be
    // kept anywhere else.
    void refuse_writes() { writable_ = false; }

  private:
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, std::string, std::less<>> values_;
    std::optional<std::string> notice_;
    bool writable_ = true;
};

struct StartupSettings {
    PersistedSettings settings;
    // Set when the stored settings could not be used; the caller shows it.
    std::optional<std::string> notice;
};

// Defaults, the system's units, then the text stored under `orvane` (else
// under the earlier key `quillstone`) applied on top. A text under `orvane`
// that holds no settings object is copied to a file beside the storage
// before the next save can replace it.
StartupSettings startup_settings(SettingsStorage& storage, UnitChoice system_units,
                                 const EnvLookup& env = process_env);

// Stores the record's text under `orvane` and writes the storage.
tl::expected<void, FileError> save_settings_to_storage(SettingsStorage& storage,
                                                       const PersistedSettings& settings,
                                                       const SettingsSaveContext& context);

}  // namespace desktop_ui
