#include "glfw_window.h"

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/ui_options.h"
#include "desktop-ui/commands/app_facts.h"
#include "desktop-ui/control/control_shared.h"
#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/locale.h"
#include "desktop-ui/menus/app_menus.h"
#include "desktop-ui/recovery_store.h"
#include "desktop-ui/settings_storage.h"
#include "desktop-ui/view/autosave.h"
#include "desktop-ui/view/texture_manager.h"
#include "logging/log.h"
#include "mardel-ui-imgui/dock_panel_area.h"
#include "mardel-ui-imgui/look_bridge.h"
#include "orvane-app/application.h"
#include "ui-imgui/chrome/window_frame.h"
#include "ui-imgui/input/imgui_input.h"
#include "ui-imgui/look/look.h"
#include "ui-imgui/look/splash.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/panels/find_bar_view.h"
#include "ui-imgui/panels/quick_tools_view.h"
#include "ui-imgui/shell/draw_interface.h"
#include "ui-imgui/shell/imgui_frame_context.h"
#include "window_control_glfw.h"

namespace orvane {
namespace {

// The central area's docking: the dock area over the stored workspace, with
// each panel's body drawn by the shell.
class DockHost {
  public:
    void draw(desktop_ui::AppState& state, ui_imgui::ShellFrame& frame, ImVec2 min, ImVec2 max) {
        Viewer viewer{state, frame};
        mardel_ui_imgui::DockPanelAreaParams params;
        params.area = {min.x, min.y, max.x, max.y};
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        params.screen = {0, 0, display.x, display.y};
        params.window_focused = frame.window.focused();
        params.widgets = &frame.tree;
        mardel_ui_imgui::dock_panel_area(
            state, params, mardel_ui_imgui::dock_theme(ui_imgui::look::current_theme()), viewer,
            memory_);
    }

  private:
    struct Viewer : mardel_ui_imgui::PanelViewer {
        Viewer(desktop_ui::AppState& s, ui_imgui::ShellFrame& f) : state(s), frame(f) {}
        void show_body(desktop_ui::PanelId panel) override {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            const ImVec2 room = ImGui::GetContentRegionAvail();
            ui_imgui::draw_dock_panel_body(state, frame, panel, at,
                                           ImVec2(at.x + room.x, at.y + room.y));
        }
        desktop_ui::AppState& state;
        ui_imgui::ShellFrame& frame;
    };
    mardel_ui_imgui::DockMemory memory_;
};

constexpr std::string_view kTarget = "orvane";
// The toolkit's own memory (window positions, collapsed sections) is kept
// beside the settings record under this key.
constexpr std::string_view kToolkitMemoryKey = "imgui";
// Frames drawn right after start and after input, so that the toolkit's
// layout settles and deferred releases are seen.
constexpr int kSettleFrames = 3;

std::string glfw_key_name(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return std::string(1, static_cast<char>('A' + key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return std::string(1, static_cast<char>('0' + key - GLFW_KEY_0));
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) {
        return std::string(1, static_cast<char>('0' + key - GLFW_KEY_KP_0));
    }
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F24)
        return "F" + std::to_string(key - GLFW_KEY_F1 + 1);
    switch (key) {
        case GLFW_KEY_TAB:
            return "Tab";
        case GLFW_KEY_LEFT:
            return "Left";
        case GLFW_KEY_RIGHT:
            return "Right";
        case GLFW_KEY_UP:
            return "Up";
        case GLFW_KEY_DOWN:
            return "Down";
        case GLFW_KEY_PAGE_UP:
            return "PageUp";
        case GLFW_KEY_PAGE_DOWN:
            return "PageDown";
        case GLFW_KEY_HOME:
            return "Home";
        case GLFW_KEY_END:
            return "End";
        case GLFW_KEY_INSERT:
            return "Insert";
        case GLFW_KEY_DELETE:
            return "Delete";
        case GLFW_KEY_BACKSPACE:
            return "Backspace";
        case GLFW_KEY_SPACE:
            return "Space";
        case GLFW_KEY_ENTER:
            return "Enter";
        case GLFW_KEY_KP_ENTER:
            return "KeypadEnter";
        case GLFW_KEY_ESCAPE:
            return "Escape";
        case GLFW_KEY_MINUS:
        case GLFW_KEY_KP_SUBTRACT:
            return "Minus";
        case GLFW_KEY_EQUAL:
            return "Equals";
        case GLFW_KEY_KP_ADD:
            return "Plus";
        case GLFW_KEY_COMMA:
            return "Comma";
        case GLFW_KEY_PERIOD:
            return "Period";
        case GLFW_KEY_SLASH:
            return "Slash";
        case GLFW_KEY_BACKSLASH:
            return "Backslash";
        case GLFW_KEY_SEMICOLON:
            return "Semicolon";
        case GLFW_KEY_APOSTROPHE:
            return "Quote";
        case GLFW_KEY_LEFT_BRACKET:
            return "OpenBracket";
        case GLFW_KEY_RIGHT_BRACKET:
            return "CloseBracket";
        case GLFW_KEY_GRAVE_ACCENT:
            return "Backtick";
        case GLFW_KEY_MENU:
            return "Menu";
        case GLFW_KEY_CAPS_LOCK:
            return "CapsLock";
        default:
            return {};
    }
}

desktop_ui::KeyMods mods_of(int mods) {
    return {(mods & GLFW_MOD_CONTROL) != 0, (mods & GLFW_MOD_SHIFT) != 0,
            (mods & GLFW_MOD_ALT) != 0, (mods & GLFW_MOD_SUPER) != 0};
}

// Modifier keys report the state before their own change; this is after.
desktop_ui::KeyMods mods_after(int key, int action, int mods) {
    auto out = mods_of(mods);
    const bool down = action != GLFW_RELEASE;
    if (key == GLFW_KEY_LEFT_CONTROL || key == GLFW_KEY_RIGHT_CONTROL) out.ctrl = down;
    if (key == GLFW_KEY_LEFT_SHIFT || key == GLFW_KEY_RIGHT_SHIFT) out.shift = down;
    if (key == GLFW_KEY_LEFT_ALT || key == GLFW_KEY_RIGHT_ALT) out.alt = down;
    if (key == GLFW_KEY_LEFT_SUPER || key == GLFW_KEY_RIGHT_SUPER) out.super = down;
    return out;
}

class Window final : public ui_imgui::WindowPort {
  public:
    explicit Window(GLFWwindow* window) : window_(window) {
        glfwSetWindowUserPointer(window_, this);
        glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int mods) {
            auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
            const auto m = mods_after(key, action, mods);
            const std::string name = glfw_key_name(key);
            if (name.empty()) {
                // A modifier alone: the state travels with an event of no key.
                self->input_.events.push_back(desktop_ui::KeyEvent{"", action != GLFW_RELEASE, m});
                return;
            }
            self->input_.events.push_back(desktop_ui::KeyEvent{name, action != GLFW_RELEASE, m});
        });
        glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int c) {
            auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
            self->input_.events.push_back(
                desktop_ui::TextEvent{std::u32string(1, static_cast<char32_t>(c))});
        });
        glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
            auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
            self->input_.events.push_back(
                desktop_ui::PointerMoveEvent{static_cast<float>(x), static_cast<float>(y)});
        });
        glfwSetCursorEnterCallback(window_, [](GLFWwindow* w, int entered) {
            auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
            if (!entered) self->input_.events.push_back(desktop_ui::PointerLeftEvent{});
        });
        glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int mods) {
            auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
            const int ours = button == GLFW_MOUSE_BUTTON_LEFT     ? 0
                             : button == GLFW_MOUSE_BUTTON_RIGHT  ? 1
                             : button == GLFW_MOUSE_BUTTON_MIDDLE ? 2
                                                                  : button;
            self->input_.events.push_back(
                desktop_ui::PointerButtonEvent{ours, action == GLFW_PRESS, mods_of(mods)});
        });
        glfwSetScrollCallback(window_, [](GLFWwindow* w, double dx, double dy) {
            auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
            desktop_ui::KeyMods mods;
            mods.ctrl = glfwGetKey(w, GLFW_KEY_LEFT_CONTROL) == GLFW_PRESS ||
                        glfwGetKey(w, GLFW_KEY_RIGHT_CONTROL) == GLFW_PRESS;
            mods.shift = glfwGetKey(w, GLFW_KEY_LEFT_SHIFT) == GLFW_PRESS ||
                         glfwGetKey(w, GLFW_KEY_RIGHT_SHIFT) == GLFW_PRESS;
            mods.alt = glfwGetKey(w, GLFW_KEY_LEFT_ALT) == GLFW_PRESS ||
                       glfwGetKey(w, GLFW_KEY_RIGHT_ALT) == GLFW_PRESS;
            self->input_.events.push_back(desktop_ui::WheelEvent{desktop_ui::WheelUnit::Lines,
                                                                 static_cast<float>(dx),
                                                                 static_cast<float>(dy), mods});
        });
        glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) {
            auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
            self->focused_ = focused != 0;
            self->input_.events.push_back(desktop_ui::FocusEvent{focused != 0});
        });
        glfwSetDropCallback(window_, [](GLFWwindow* w, int count, const char** paths) {
            auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
            for (int i = 0; i < count; ++i) self->input_.dropped_files.emplace_back(paths[i]);
        });
        glfwSetWindowRefreshCallback(window_, [](GLFWwindow* w) {
            static_cast<Window*>(glfwGetWindowUserPointer(w))->request_repaint(0.0);
        });
        focused_ = glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0;
    }

    desktop_ui::RawInput take_input() {
        desktop_ui::RawInput out = std::move(input_);
        input_ = {};
        return out;
    }

    // Frame bookkeeping.
    void begin_frame() { close_seen_ = glfwWindowShouldClose(window_) != 0; }
    double next_repaint() const { return next_repaint_; }
    void repainted() { next_repaint_ = std::numeric_limits<double>::infinity(); }

    bool close_requested() const override { return close_seen_; }
    void cancel_close() override { glfwSetWindowShouldClose(window_, GLFW_FALSE); }
    void close() override { glfwSetWindowShouldClose(window_, GLFW_TRUE); }
    void set_full_screen(bool on) override {
        if (on == full_screen_) return;
        full_screen_ = on;
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        if (on && monitor) {
            glfwGetWindowPos(window_, &saved_[0], &saved_[1]);
            glfwGetWindowSize(window_, &saved_[2], &saved_[3]);
            const GLFWvidmode* mode = glfwGetVideoMode(monitor);
            glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height,
                                 mode->refreshRate);
        } else {
            glfwSetWindowMonitor(window_, nullptr, saved_[0], saved_[1], saved_[2], saved_[3], 0);
        }
    }
    bool focused() const override { return focused_; }
    float native_pixels_per_point() const override {
        float x = 0, y = 0;
        glfwGetWindowContentScale(window_, &x, &y);
        return x;
    }
    std::optional<bool> system_dark() const override { return std::nullopt; }
    void request_repaint(double after) override {
        next_repaint_ = std::min(next_repaint_, glfwGetTime() + std::max(0.0, after));
    }

    void set_size(float width, float height) override {
        glfwSetWindowSize(window_, static_cast<int>(std::lround(width)),
                          static_cast<int>(std::lround(height)));
        request_repaint(0.0);
    }
    void request_screenshot(std::uint64_t id) override {
        wanted_shots_.push_back(id);
        request_repaint(0.0);
    }
    std::vector<desktop_ui::FrameContext::Screenshot> take_screenshots() override {
        auto out = std::move(delivered_shots_);
        delivered_shots_.clear();
        return out;
    }
    // After the frame was drawn: reads the framebuffer for the screenshots
    // asked for; they are delivered with the next frame.
    void capture_screenshots(int width, int height) {
        if (wanted_shots_.empty() || width <= 0 || height <= 0) return;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                          static_cast<std::size_t>(height));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // OpenGL's rows run bottom-up.
        for (int y = 0; y < height / 2; ++y) {
            std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                             pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width,
                             pixels.begin() + static_cast<std::ptrdiff_t>(height - 1 - y) * width);
        }
        for (const auto id : wanted_shots_) {
            delivered_shots_.push_back({id, static_cast<std::uint32_t>(width),
                                        static_cast<std::uint32_t>(height), pixels});
        }
        wanted_shots_.clear();
        request_repaint(0.0);
    }

    void set_texture_manager(std::shared_ptr<desktop_ui::view::TextureManager> textures) {
        textures_ = std::move(textures);
    }
    std::shared_ptr<desktop_ui::view::TextureManager> texture_manager() const override {
        return textures_;
    }

  private:
    GLFWwindow* window_;
    desktop_ui::RawInput input_;
    bool close_seen_ = false;
    bool focused_ = false;
    bool full_screen_ = false;
    int saved_[4] = {0, 0, 1440, 920};
    double next_repaint_ = 0.0;
    std::vector<std::uint64_t> wanted_shots_;
    std::vector<desktop_ui::FrameContext::Screenshot> delivered_shots_;
    std::shared_ptr<desktop_ui::view::TextureManager> textures_;
};

// OpenGL textures for the look (fonts, icons, glyphs; straight alpha) and
// for the document views (page images). The views may drop an image on any
// thread: its texture is freed on the interface thread, at the next frame.
class GlTextures final : public ui_imgui::look::TextureFactory,
                         public desktop_ui::view::TextureManager {
  public:
    GlTextures() {
        GLint side = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
        max_side_ = side > 0 ? static_cast<std::uint32_t>(side) : 1024;
    }

    ui_imgui::look::TextureId create_rgba(int width, int height,
                                          const std::uint8_t* pixels) override {
        return upload(pixels, width, height, width);
    }
    void update_rgba(ui_imgui::look::TextureId id, int width, int height,
                     const std::uint8_t* pixels) override {
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    void destroy(ui_imgui::look::TextureId id) override {
        const auto name = static_cast<GLuint>(id);
        glDeleteTextures(1, &name);
    }

    std::uint32_t max_texture_side() const override { return max_side_; }
    std::optional<desktop_ui::view::TextureId> create_texture(std::string_view,
                                                              const std::uint32_t* pixels,
                                                              std::uint32_t width,
                                                              std::uint32_t height,
                                                              std::uint32_t row_pixels) override {
        const auto id =
            upload(reinterpret_cast<const std::uint8_t*>(pixels), static_cast<int>(width),
                   static_cast<int>(height), static_cast<int>(row_pixels));
        if (id == 0) return std::nullopt;
        return id;
    }
    void free_texture(desktop_ui::view::TextureId id) override {
        std::lock_guard lock(mutex_);
        to_free_.push_back(static_cast<GLuint>(id));
    }
    // On the interface thread, with the context current.
    void free_released() {
        std::vector<GLuint> names;
        {
            std::lock_guard lock(mutex_);
            names.swap(to_free_);
        }
        if (!names.empty()) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    }

  private:
    std::uintptr_t upload(const std::uint8_t* pixels, int width, int height, int row_pixels) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        if (texture == 0) return 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, row_pixels);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        if (glGetError() != GL_NO_ERROR) {
            glDeleteTextures(1, &texture);
            return 0;
        }
        return texture;
    }

    std::uint32_t max_side_ = 1024;
    std::mutex mutex_;
    std::vector<GLuint> to_free_;
};

void store_everything(const orvane_app::Application& app, desktop_ui::SettingsStorage& storage) {
    orvane_app::store_settings(app, storage);
    std::size_t size = 0;
    const char* memory = ImGui::SaveIniSettingsToMemory(&size);
    storage.set_string(kToolkitMemoryKey, std::string(memory, size));
    if (auto flushed = storage.flush(); !flushed) {
        logging::warn(kTarget, "couldn't store the settings: {}", flushed.error().message());
    }
}

struct GlfwSession {
    GlfwSession() { ok = glfwInit() == GLFW_TRUE; }
    ~GlfwSession() {
        if (ok) glfwTerminate();
    }
    bool ok = false;
};

}  // namespace

tl::expected<void, orvane_app::FrameworkFailure> run_window(
    const orvane_app::WindowOptions& options, orvane_app::CreatorInput input) {
    using Failure = orvane_app::FrameworkFailure;
    glfwSetErrorCallback([](int code, const char* text) {
        logging::warn(kTarget, "window system: {} ({})", text, code);
    });
    GlfwSession session;
    if (!session.ok)
        return tl::unexpected(Failure{Failure::Kind::Other, "couldn't start the window system"});
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 2);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    // The title row, its caption buttons and the resize edges are ours.
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_id.c_str());
    GLFWwindow* handle = glfwCreateWindow(static_cast<int>(options.initial_width),
                                          static_cast<int>(options.initial_height),
                                          options.title.c_str(), nullptr, nullptr);
    if (!handle)
        return tl::unexpected(
            Failure{Failure::Kind::Other, "couldn't open a window with OpenGL 3"});
    glfwSetWindowSizeLimits(handle, static_cast<int>(options.min_width),
                            static_cast<int>(options.min_height), GLFW_DONT_CARE, GLFW_DONT_CARE);
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(1);
    logging::info(kTarget, "drawing with OpenGL {} ({})",
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    IMGUI_CHECKVERSION();
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ui_imgui::install_key_map(io);
    // Text goes to and comes from the system clipboard through the window, so
    // other programs can paste what is copied here and the other way round.
    io.ClipboardUserData = handle;
    io.SetClipboardTextFn = [](void* window, const char* text) {
        glfwSetClipboardString(static_cast<GLFWwindow*>(window), text ? text : "");
    };
    io.GetClipboardTextFn = [](void* window) -> const char* {
        const char* text = glfwGetClipboardString(static_cast<GLFWwindow*>(window));
        return text ? text : "";
    };
    if (!ImGui_ImplOpenGL3_Init("#version 150")) {
        ImGui::DestroyContext(imgui);
        glfwDestroyWindow(handle);
        return tl::unexpected(
            Failure{Failure::Kind::Other, "couldn't prepare OpenGL 3 for drawing"});
    }

    auto storage = options.storage_folder
                       ? desktop_ui::SettingsStorage::open(*options.storage_folder)
                       : desktop_ui::SettingsStorage();
    if (auto memory = storage.get_string(kToolkitMemoryKey)) {
        ImGui::LoadIniSettingsFromMemory(memory->data(), memory->size());
    }

    // The backend's own objects now, so its first frame does not replace the
    // fonts texture the look makes.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    Window window(handle);
    auto textures = std::make_shared<GlTextures>();
    window.set_texture_manager(textures);
    ui_imgui::look::RsvgRasteriser rasteriser;
    auto look = std::make_unique<ui_imgui::look::Look>(*textures, rasteriser);
    ui_imgui::ToolkitSettings toolkit;
    orvane_app::CreationContext context;
    context.storage = &storage;
    context.request_frame = [] { glfwPostEmptyEvent(); };
    context.raise_window = [handle] {
        glfwRestoreWindow(handle);
        glfwFocusWindow(handle);
    };
    context.renderer = "OpenGL";
    context.recovery_dir = desktop_ui::recovery_dir();
    auto created = orvane_app::create_application(input, context);
    if (!created) {
        look.reset();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(imgui);
        glfwDestroyWindow(handle);
        return tl::unexpected(Failure{Failure::Kind::Other, created.error()});
    }
    std::unique_ptr<orvane_app::Application> app = std::move(*created);
    {
        ui_imgui::DocumentViewServices view_services;
        view_services.textures = textures;
        view_services.hooks.find_bar_contents = ui_imgui::panels::find_bar_contents;
        view_services.hooks.quick_bar_contents = [&app](ImVec2, ImVec2) {
            if (auto command = ui_imgui::panels::quick_tools_bar(app->state))
                app->state.queued_commands.push_back({std::move(*command), std::nullopt});
        };
        ui_imgui::InputApplier applier;
        desktop_ui::WidgetTreeBuilder tree;
        ui_imgui::ChromeMemory chrome;
        ui_imgui::ChromeServices services;
        services.run_command = [](desktop_ui::AppState& state, std::string_view id) {
            if (state.hooks.run_command) state.hooks.run_command(state, id);
        };
        services.command_facts = [](const desktop_ui::AppState& state) {
            return desktop_ui::app_command_facts(state);
        };
        services.open_file_dialog = [](desktop_ui::AppState& state) {
            if (state.hooks.run_command) state.hooks.run_command(state, "file.open");
        };
        // A mode chosen on the mode bar shows that mode's tool.
        services.set_mode = [](desktop_ui::AppState& state, desktop_ui::WorkspaceMode mode) {
            desktop_ui::set_workspace_mode(state.workspace, mode, true);
        };
        services.open_path = [](desktop_ui::AppState& state, std::string_view path) {
            desktop_ui::open_document_path(state, std::string(path));
        };
        GlfwWindowControl window_control(handle);
        services.window_control = &window_control;
        services.start_window_move = [&window_control] { window_control.begin_move(); };
        services.toggle_maximised = [&window_control] {
            window_control.set_maximized(!window_control.is_maximized());
        };
        services.view_action = [](desktop_ui::AppState& state,
                                  const desktop_ui::ViewAction& action) {
            desktop_ui::menus::apply_view_action(state, action);
        };
        services.open_tool = [](desktop_ui::AppState& state, std::string_view tool) {
            desktop_ui::open_tool(state, tool);
        };
        ui_imgui::look::ThemeRecord theme;
        ui_imgui::look::SplashState splash;
        splash.title = app->splash.product;
        splash.version = app->splash.version;
        splash.badge = app->splash.channel;
        splash.subtitle = app->splash.subtitle;
        splash.finished = app->splash.finished;
        DockHost dock;
        double last_store = glfwGetTime();
        double last_time = glfwGetTime();
        int settle = kSettleFrames;

        while (!glfwWindowShouldClose(handle)) {
            const double now = glfwGetTime();
            const double until_store =
                std::max(0.0, last_store + orvane_app::kSettingsStorePeriod.count() - now);
            const double wait =
                settle > 0 ? 0.0 : std::min(window.next_repaint() - now, until_store);
            if (wait > 0.0) {
                glfwWaitEventsTimeout(wait);
            } else {
                glfwPollEvents();
            }
            window.repainted();
            textures->free_released();

            desktop_ui::RawInput raw = window.take_input();
            if (!raw.events.empty() || !raw.dropped_files.empty()) settle = std::max(settle, 2);
            int width = 0, height = 0, fb_width = 0, fb_height = 0;
            glfwGetWindowSize(handle, &width, &height);
            glfwGetFramebufferSize(handle, &fb_width, &fb_height);
            io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
            if (width > 0 && height > 0) {
                io.DisplayFramebufferScale =
                    ImVec2(static_cast<float>(fb_width) / static_cast<float>(width),
                           static_cast<float>(fb_height) / static_cast<float>(height));
            }
            const double frame_time = glfwGetTime();
            io.DeltaTime = static_cast<float>(std::max(frame_time - last_time, 1e-4));
            last_time = frame_time;

            // Control input: one queued batch per frame, after the window's own.
            if (app->state.control) {
                bool more = false;
                if (auto batch = desktop_ui::take_input_batch(*app->state.control->shared, more)) {
                    raw.events.insert(raw.events.end(), batch->begin(), batch->end());
                    settle = std::max(settle, 2);
                }
                if (more) window.request_repaint(0.0);
            }
            if (window_control.update()) window.request_repaint(0.0);
            window.begin_frame();
            {
                ui_imgui::ImGuiFrameContext before(window, toolkit, {});
                orvane_app::filter_raw_input(*app, before, raw);
            }
            applier.apply(io, raw);

            // The look between frames: fonts for the language and zoom, the theme.
            tree.begin_frame();
            const auto& locale = desktop_ui::current_locale();
            theme.choice = app->state.dark_mode ? desktop_ui::ThemeChoice::Dark
                                                : desktop_ui::ThemeChoice::Light;
            look->before_frame({locale.code, locale.right_to_left, toolkit.zoom,
                                ui_imgui::look::PlatformTheme::Unknown, &tree},
                               theme);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui::NewFrame();
            ui_imgui::ImGuiFrameContext ctx(window, toolkit, std::move(raw.dropped_files));
            orvane_app::run_frame_logic(*app, ctx);
            const auto keys = ui_imgui::menu_entry_keys(
                ui_imgui::key_code("F10"), ui_imgui::chrome_keys_blocked(app->state, chrome));
            ui_imgui::ShellFrame shell{tree, toolkit, window, chrome, services, keys};
            shell.view = &view_services;
            shell.central_area = [&dock](desktop_ui::AppState& state, ui_imgui::ShellFrame& frame,
                                         ImVec2 min,
                                         ImVec2 max) { dock.draw(state, frame, min, max); };
            ui_imgui::draw_interface(app->state, shell);
            ui_imgui::chrome::draw_resize_edges(window_control,
                                                {0, 0, io.DisplaySize.x, io.DisplaySize.y});
            // The start-up splash over the interface (unless suppressed), until it has faded.
            if (!splash.finished && ui_imgui::look::show_splash(splash, glfwGetTime())) {
                window.request_repaint(1.0 / 60.0);
            }
            app->state.widgets = tree.finish();
            ui_imgui::clear_focus_requests();
            look->before_render();
            ImGui::Render();
            look->after_frame();
            glViewport(0, 0, fb_width, fb_height);
            const auto& bg = orvane_app::kBackgroundColour;
            glClearColor(bg[0], bg[1], bg[2], bg[3]);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            window.capture_screenshots(fb_width, fb_height);
            if (app->state.control)
                desktop_ui::finish_control_frame(*app->state.control->shared, app->state.widgets);
            glfwSwapBuffers(handle);
            if (settle > 0) --settle;

            if (glfwGetTime() - last_store >= orvane_app::kSettingsStorePeriod.count()) {
                store_everything(*app, storage);
                last_store = glfwGetTime();
            }
        }
        desktop_ui::view::finish_recovery_writes(app->state);
        store_everything(*app, storage);
    }
    app.reset();
    textures->free_released();
    look.reset();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext(imgui);
    glfwDestroyWindow(handle);
    return {};
}

}  // namespace orvane
