#pragma once
// Path tests of the save flows: whether a document lives in a mail program's
// attachment cache (saved elsewhere instead of in place), and the name under
// which a saved file is mentioned in messages.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// True for paths inside the attachment caches of the Windows mail programs
// (Outlook's Content.Outlook folders, the new Outlook's folder); separators
// and ASCII case do not matter. Harmless on Linux, where such paths only
// appear on mounted Windows disks.
bool is_mail_cache_path(std::string_view path);

// The path's final component, or the whole path when it has none (a root or
// ".."), with anything that is not UTF-8 replaced by U+FFFD.
std::string file_display_name(const std::filesystem::path& path);

}  // namespace platform
