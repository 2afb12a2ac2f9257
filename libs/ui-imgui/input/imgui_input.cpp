#include "ui-imgui/input/imgui_input.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <string>

#include "desktop-ui/frame/key_names.h"

namespace ui_imgui {
namespace {

// Named keys first, then letters, digits and function keys.
constexpr std::array<std::string_view, 30> kNamedKeys = {
    "Tab",      "Left",        "Right",        "Up",          "Down",      "PageUp",
    "PageDown", "Home",        "End",          "Insert",      "Delete",    "Backspace",
    "Space",    "Enter",       "Escape",       "KeypadEnter", "Minus",     "Equals",
    "Plus",     "Comma",       "Period",       "Slash",       "Backslash", "Semicolon",
    "Quote",    "OpenBracket", "CloseBracket", "Backtick",    "Menu",      "CapsLock",
};
constexpr int kLetterBase = 64;     // "A" .. "Z"
constexpr int kDigitBase = 96;      // "0" .. "9"
constexpr int kFunctionBase = 112;  // "F1" .. "F24"

void set_mods(ImGuiIO& io, const desktop_ui::KeyMods& mods) {
    io.KeyCtrl = mods.ctrl;
    io.KeyShift = mods.shift;
    io.KeyAlt = mods.alt;
    io.KeySuper = mods.super;
}

std::vector<std::uint64_t>& focus_requests() {
    static std::vector<std::uint64_t> requests;
    return requests;
}

}  // namespace

bool take_focus_request(std::uint64_t widget) {
    auto& requests = focus_requests();
    const auto it = std::find(requests.begin(), requests.end(), widget);
    if (it == requests.end()) return false;
    requests.erase(it);
    return true;
}

void clear_focus_requests() {
    focus_requests().clear();
}

int key_code(std::string_view spelled) {
    const auto canonical = desktop_ui::canonical_key_name(spelled);
    if (!canonical) return -1;
    const std::string_view name = *canonical;
    for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
        if (kNamedKeys[i] == name) return static_cast<int>(i) + 1;
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return kLetterBase + (name[0] - 'A');
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return kLetterBase + (name[0] - 'a');
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return kDigitBase + (name[0] - '0');
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return -1;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 24) return kFunctionBase + n - 1;
    }
    return -1;
}

std::string_view key_name(int code) {
    static const auto names = [] {
        std::array<std::string, 512> out{};
        for (std::size_t i = 0; i < kNamedKeys.size(); ++i) out[i + 1] = kNamedKeys[i];
        for (int c = 0; c < 26; ++c)
            out[kLetterBase + c] = std::string(1, static_cast<char>('A' + c));
        for (int c = 0; c < 10; ++c)
            out[kDigitBase + c] = std::string(1, static_cast<char>('0' + c));
        for (int c = 1; c <= 24; ++c) out[kFunctionBase + c - 1] = "F" + std::to_string(c);
        return out;
    }();
    if (code < 0 || code >= 512) return {};
    return names[static_cast<std::size_t>(code)];
}

void install_key_map(ImGuiIO& io) {
    const std::pair<ImGuiKey_, std::string_view> map[] = {
        {ImGuiKey_Tab, "Tab"},
        {ImGuiKey_LeftArrow, "Left"},
        {ImGuiKey_RightArrow, "Right"},
        {ImGuiKey_UpArrow, "Up"},
        {ImGuiKey_DownArrow, "Down"},
        {ImGuiKey_PageUp, "PageUp"},
        {ImGuiKey_PageDown, "PageDown"},
        {ImGuiKey_Home, "Home"},
        {ImGuiKey_End, "End"},
        {ImGuiKey_Insert, "Insert"},
        {ImGuiKey_Delete, "Delete"},
        {ImGuiKey_Backspace, "Backspace"},
        {ImGuiKey_Space, "Space"},
        {ImGuiKey_Enter, "Enter"},
        {ImGuiKey_Escape, "Escape"},
        {ImGuiKey_KeyPadEnter, "KeypadEnter"},
        {ImGuiKey_A, "A"},
        {ImGuiKey_C, "C"},
        {ImGuiKey_V, "V"},
        {ImGuiKey_X, "X"},
        {ImGuiKey_Y, "Y"},
        {ImGuiKey_Z, "Z"},
    };
    for (const auto& [key, name] : map) io.KeyMap[key] = key_code(name);
}

// Modifier state follows the key events (the window reports the modifiers
// with every key, the modifier keys included).
void InputApplier::apply(ImGuiIO& io, const desktop_ui::RawInput& input) {
    for (int code : release_keys_) io.KeysDown[code] = false;
    for (int button : release_buttons_) io.MouseDown[button] = false;
    release_keys_.clear();
    release_buttons_.clear();
    std::vector<int> pressed_keys;
    std::vector<int> pressed_buttons;
    for (const auto& event : input.events) {
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, desktop_ui::KeyEvent>) {
                    set_mods(io, e.mods);
                    const int code = key_code(e.key);
                    if (code < 0) return;
                    if (e.down) {
                        io.KeysDown[code] = true;
                        pressed_keys.push_back(code);
                    } else if (std::find(pressed_keys.begin(), pressed_keys.end(), code) !=
                               pressed_keys.end()) {
                        release_keys_.push_back(code);
                    } else {
                        io.KeysDown[code] = false;
                    }
                } else if constexpr (std::is_same_v<T, desktop_ui::TextEvent>) {
                    for (char32_t c : e.text) io.AddInputCharacter(static_cast<unsigned int>(c));
                } else if constexpr (std::is_same_v<T, desktop_ui::PointerMoveEvent>) {
                    io.MousePos = ImVec2(e.x, e.y);
                } else if constexpr (std::is_same_v<T, desktop_ui::PointerButtonEvent>) {
                    if (e.button < 0 || e.button >= 5) return;
                    if (e.down) {
                        io.MouseDown[e.button] = true;
                        pressed_buttons.push_back(e.button);
                    } else if (std::find(pressed_buttons.begin(), pressed_buttons.end(),
                                         e.button) != pressed_buttons.end()) {
                        release_buttons_.push_back(e.button);
                    } else {
                        io.MouseDown[e.button] = false;
                    }
                } else if constexpr (std::is_same_v<T, desktop_ui::WheelEvent>) {
                    io.MouseWheel += e.dy;
                    io.MouseWheelH += e.dx;
                } else if constexpr (std::is_same_v<T, desktop_ui::FocusEvent>) {
                    io.AddFocusEvent(e.focused);
                } else if constexpr (std::is_same_v<T, desktop_ui::AccessActionEvent>) {
                    if (e.focus) {
                        focus_requests().push_back(e.widget);
                        return;
                    }
                    // A click on the widget where it was last drawn.
                    io.MousePos = ImVec2(e.x, e.y);
                    io.MouseDown[0] = true;
                    pressed_buttons.push_back(0);
                    release_buttons_.push_back(0);
                } else if constexpr (std::is_same_v<T, desktop_ui::PointerLeftEvent>) {
                    io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
                }
            },
            event);
    }
}

}  // namespace ui_imgui
