#include "desktop-ui/workspace_recovery_meta.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "desktop-ui/dock_json_detail.h"

namespace desktop_ui {
namespace {

using namespace json_detail;  // NOLINT: the reader helpers are this file's vocabulary

// Names and the documents' paths are not always valid UTF-8; write what can
// be written rather than fail.
std::string json_text(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

constexpr std::string_view kFields[] = {"key", "name", "path", "saved_at", "encrypted"};

}  // namespace

std::string recovery_meta_write(const RecoveryMeta& meta) {
    return fmt::format(
        "{{\n  \"key\": {},\n  \"name\": {},\n  \"path\": {},\n  \"saved_at\": {},\n  "
        "\"encrypted\": {}\n}}",
        json_text(meta.key), json_text(meta.name),
        meta.path ? json_text(*meta.path) : std::string("null"), meta.saved_at,
        meta.encrypted ? "true" : "false");
}

tl::expected<RecoveryMeta, std::string> recovery_meta_read(std::string_view text) {
    if (!nesting_within(text, kMaxRecoveryMetaDepth))
        return Fail(fmt::format("JSON nesting exceeds {} levels", kMaxRecoveryMetaDepth));

    // The file is read directly, so a repeated key is a fault, not "last wins".
    std::vector<std::set<std::string>> open_objects;
    std::optional<std::string> repeated;
    const json::parser_callback_t watch_keys = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open_objects.emplace_back();
        } else if (event == json::parse_event_t::object_end && !open_objects.empty()) {
            open_objects.pop_back();
        } else if (event == json::parse_event_t::key && !open_objects.empty() && !repeated) {
            const auto& key = parsed.get_ref<const std::string&>();
            if (!open_objects.back().insert(key).second) repeated = key;
        }
        return true;
    };
    json value;
    try {
        value = json::parse(text.begin(), text.end(), watch_keys);
    } catch (const json::exception& e) {
        return Fail(std::string(e.what()));
    }
    if (repeated) return Fail(fmt::format("duplicate field `{}`", *repeated));

    RecoveryMeta meta;
    bool seen[5] = {};
    auto read_field = [&](std::size_t i, const json& v) -> Read<void> {
        switch (i) {
            case 0:
            case 1:
                if (!v.is_string()) return invalid_type(v, "a string");
                (i == 0 ? meta.key : meta.name) = v.get<std::string>();
                break;
            case 2:
                if (v.is_null()) {
                    meta.path.reset();
                } else if (v.is_string()) {
                    meta.path = v.get<std::string>();
                } else {
                    return invalid_type(v, "a string");
                }
                break;
            case 3:
                if (v.is_number_unsigned()) {
                    meta.saved_at = v.get<std::uint64_t>();
                } else if (v.is_number_integer()) {
                    return invalid_value(v, "u64");
                } else {
                    return invalid_type(v, "u64");
                }
                break;
            default: {
                auto b = read_boolean(v);
                if (!b) return Fail(b.error());
                meta.encrypted = *b;
            }
        }
        seen[i] = true;
        return {};
    };
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            std::size_t i = 0;
            while (i < 5 && kFields[i] != key) ++i;
            if (i == 5) continue;
            if (auto r = read_field(i, member); !r) return Fail(r.error());
        }
        for (std::size_t i = 0; i < 5; ++i)
            if (!seen[i] && i != 2) return missing_field(kFields[i]);
        return meta;
    }
    if (value.is_array()) {
        const auto& a = value.get_ref<const json::array_t&>();
        for (std::size_t i = 0; i < a.size() && i < 5; ++i)
            if (auto r = read_field(i, a[i]); !r) return Fail(r.error());
        if (a.size() < 5) return invalid_length(a.size(), "struct RecoveryMeta with 5 elements");
        if (a.size() > 5) return invalid_length(a.size(), "fewer elements in array");
        return meta;
    }
    return invalid_type(value, "struct RecoveryMeta");
}

}  // namespace desktop_ui
