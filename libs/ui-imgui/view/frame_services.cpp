#include "ui-imgui/view/frame_services.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/canvas/area_snapshot.h"
#include "desktop-ui/canvas/image_pick_frame.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/app_view.h"
#include "desktop-ui/view/frame_status.h"
#include "platform/open_url.h"
#include "ui-imgui/dialogs/confirm_cards.h"
#include "ui-imgui/dialogs/dialog_widgets.h"
#include "ui-imgui/look/widgets.h"
#include "ui-imgui/panels/find_bar_view.h"
#include "ui-imgui/panels/organiser_toolbar_view.h"

namespace ui_imgui {

namespace dv = desktop_ui::view;

FrameClipboard::~FrameClipboard() {
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    if (io.ClipboardUserData != this) return;
    io.ClipboardUserData = nullptr;
    io.SetClipboardTextFn = nullptr;
    io.GetClipboardTextFn = nullptr;
}

void FrameClipboard::install() {
    ImGuiIO& io = ImGui::GetIO();
    if (tried_ || io.ClipboardUserData) return;
    tried_ = true;
    auto opened = platform::open_x11_clipboard();
    if (!opened) return;
    system_ = std::move(*opened);
    io.ClipboardUserData = this;
    io.SetClipboardTextFn = [](void* data, const char* text) {
        auto* self = static_cast<FrameClipboard*>(data);
        self->text_ = text ? text : "";
        const std::vector<std::uint8_t> bytes(self->text_.begin(), self->text_.end());
        platform::ClipboardOffer offer;
        for (const char* format : {"UTF8_STRING", "text/plain;charset=utf-8", "STRING", "TEXT"})
            offer.formats.emplace_back(format, bytes);
        (void)self->system_->offer(std::move(offer));
    };
    io.GetClipboardTextFn = [](void* data) -> const char* {
        return static_cast<FrameClipboard*>(data)->text_.c_str();
    };
}

void draw_document_tab(desktop_ui::AppState& state, DocumentViewServices& services,
                       desktop_ui::WidgetTreeBuilder& tree, WindowPort& window, std::size_t tab,
                       ImVec2 min, ImVec2 max) {
    services.clipboard.install();
    const ImGuiIO& io = ImGui::GetIO();
    const float ppp = io.DisplayFramebufferScale.x > 0 ? io.DisplayFramebufferScale.x : 1.0f;
    // The per-frame update pumps the render cache; drawing only shows it.
    // The panels' find bar row unless the window hosts another.
    if (!services.hooks.find_bar_contents)
        services.hooks.find_bar_contents = panels::find_bar_contents;
    DocumentViewInputs in = document_view_inputs(state, tab);
    in.window_focused = window.focused();
    in.pixels_per_logical = ppp;
    in.now = ImGui::GetTime();
    // The snapshot tool's area, rendered at the screen's resolution and put
    // on the X clipboard (opened on the first snapshot).
    in.copy_page_area = [&state, &services, tab, ppp](std::uint64_t page,
                                                      const std::array<float, 4>& area)
        -> tl::expected<std::pair<std::uint32_t, std::uint32_t>, std::string> {
        const kv::engine::OpenDocument* doc = desktop_ui::page_tools::tab_document(state, tab);
        if (!doc) return tl::unexpected(std::string("no document"));
        if (!services.canvas.clipboard) {
            auto opened = platform::open_x11_clipboard();
            if (!opened) return tl::unexpected(opened.error());
            services.canvas.clipboard = std::move(*opened);
        }
        auto picture = desktop_ui::page_tools::render_snapshot(doc->bytes, doc->open_password, page,
                                                               area, ppp, state.tabs[tab].zoom,
                                                               *services.canvas.clipboard);
        if (!picture) return tl::unexpected(picture.error());
        return std::pair{picture->width, picture->height};
    };

    ImGui::SetCursorScreenPos(min);
    const std::string id = "kv-document-view-" + std::to_string(state.tabs[tab].doc_id);
    ImGui::BeginChild(id.c_str(), {max.x - min.x, max.y - min.y}, false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    FrameHooks hooks = services.hooks;
    if (!hooks.organise_strips) {
        hooks.organise_strips = [&state](dv::DocView& view, bool, bool can_reorganise) {
            panels::organise_strip(state, view, can_reorganise);
        };
    }
    if (!hooks.page_canvas) {
        const std::uint32_t max_texture =
            services.textures ? services.textures->max_texture_side() : 4096;
        hooks.page_canvas = document_page_canvas(state, tab, services.canvas, ppp, max_texture,
                                                 [] { return ImGui::GetTime(); });
    }
    const DocumentViewOutcome out = document_view(state, tab, in, hooks, services.prompts);
    ImGui::EndChild();
    // Escape or a finished one-shot tool hands back the default tool.
    if (out.tool != in.tools.active_tool) {
        state.quick_tool = out.tool;
        state.quick_tool_detail = 0;
    }
    // The organise grid's copy, cut and paste go through the commands.
    if (out.page_command != dv::PageCommand::None && state.hooks.run_command) {
        const char* command = out.page_command == dv::PageCommand::Copy  ? "page.copy"
                              : out.page_command == dv::PageCommand::Cut ? "page.cut"
                                                                         : "page.paste";
        state.hooks.run_command(state, command);
    }
    draw_link_prompts(state, services);
    if (out.repaint_after) window.request_repaint(*out.repaint_after);

    const auto* document = desktop_ui::find_app_document(state, state.tabs[tab].doc_id);
    if (!document || tab >= state.tabs.size()) return;
    const dv::ScreenRect& seen = state.tabs[tab].viewport_rect;
    for (const auto& page : state.tabs[tab].pages_on_screen) {
        // The part of the page inside the visible area.
        const float x0 = std::max(page.rect.min_x, seen.min_x),
                    y0 = std::max(page.rect.min_y, seen.min_y);
        const float x1 = std::min(page.rect.max_x, seen.max_x),
                    y1 = std::min(page.rect.max_y, seen.max_y);
        if (!(x0 < x1 && y0 < y1)) continue;
        desktop_ui::WidgetNode node;
        node.role = "Image";
        node.label = document->doc.name;
        node.description = "page " + std::to_string(page.page + 1);
        node.bounds = desktop_ui::WidgetBounds{x0, y0, x1, y1};
        tree.add(ImGui::GetID(("kv-page-" + std::to_string(page.page)).c_str()), std::move(node));
    }
}

void draw_link_prompts(desktop_ui::AppState& state, DocumentViewServices& services) {
    auto& prompts = services.prompts;
    if (prompts.linked_file) {
        const std::string path = prompts.linked_file->path.string();
        std::uint8_t answer = dialogs::kNoAnswer;
        const auto input =
            dialogs::draw_dialog_card("remote_link_prompt", desktop_ui::tr("Open this local PDF?"),
                                      460, [&] { dialogs::local_pdf_prompt_body(path, answer); });
        if (input.escape || input.backdrop_click) answer = 0;
        if (answer != dialogs::kNoAnswer) {
            if (auto open = dv::answer_linked_file_prompt(prompts, answer == 1))
                desktop_ui::open_document_path(state, open->path.string());
        }
    } else if (prompts.address) {
        const std::string address = prompts.address->address;
        const std::string who = prompts.address->requester;
        std::uint8_t answer = dialogs::kNoAnswer;
        const auto input =
            dialogs::draw_dialog_card("link_prompt", desktop_ui::tr("Open this web page?"), 460,
                                      [&] { dialogs::link_prompt_body(who, address, answer); });
        if (input.escape || input.backdrop_click) answer = 0;
        if (answer != dialogs::kNoAnswer) {
            prompts.address.reset();
            if (answer == 1 && !platform::open_url_in_browser(address)) {
                dv::frame_status(state, std::string(desktop_ui::tr("Couldn't open the address.")));
            }
        }
    }
}

}  // namespace ui_imgui
