#pragma once
// Picking an image on a page with a click of the default tool, and copying
// the picked image as a file: the file is written into the per-user
// clipboard folder and offered on the system clipboard as a one-file list.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/canvas/select_input.h"
#include "desktop-ui/canvas/select_mapping.h"
#include "render/text/text_types.h"

namespace platform {
class SystemClipboard;
}

namespace desktop_ui::page_tools {

// The picked image of a view; not persisted.
struct ImagePick {
    std::uint64_t state = 0;       // 0 nothing picked, 1 an image is picked
    std::array<double, 4> rect{};  // the placement's box in PDF user space as listed when picked
    std::uint64_t page = 0;
    std::uint64_t placement = 0;
};

inline constexpr std::size_t kCopiedNameLimit = 80;
inline constexpr std::string_view kFallbackCopiedName = "Kelvora PDF";
inline constexpr std::string_view kClipboardFolderName = "Clipboard";
// Text over an image this large (a share of the page) always wins the click.
inline constexpr double kScanShare = 0.95;
inline constexpr double kLetterheadShare = 0.6;
// Outline of the pick.
inline constexpr std::array<std::uint8_t, 4> kPickFill{11, 24, 47, 50};
inline constexpr std::array<std::uint8_t, 4> kPickOutline{58, 123, 240, 255};
inline constexpr float kPickOutlineWidth = 2.0f;

// One image or form placement of a page: its box in PDF user space and
// whether it shows an image.
struct Placement {
    std::array<double, 4> box{};
    bool is_image = false;
};

// The topmost (last painted) image placement whose box contains the point.
std::optional<std::size_t> image_placement_at(const std::vector<Placement>& placements, double x,
                                              double y);

struct PickPage {
    std::uint64_t page = 0;
    std::uint64_t page_count = 0;
    PageMapping map;
    view::ViewPage geometry;
    const std::vector<Placement>* placements = nullptr;  // the page's listing
    const kv::render::PageText* text = nullptr;          // the cached text, if any
};

// The click of the default tool on one drawn page. `select_tool`: the
// current tool is the default one; `pointer_claimed`: another tool took the
// pointer this frame; `multi_click`: this click is the second or third of a
// double or triple click.
void image_pick_step(ImagePick& pick, const PickPage& page, const PagePointer& input,
                     bool select_tool, bool pointer_claimed, bool multi_click);

// The click lands on text printed over the image (a scan's text layer, a
// letterhead), which then keeps the click for text selection.
bool text_vetoes_pick(const kv::render::PageText& text, Point click,
                      const std::array<double, 4>& image_pdf_rect, const view::ViewPage& geometry);

// Where the pick is drawn, when it is on this page.
std::optional<view::ScreenRect> pick_outline(const ImagePick& pick, const PickPage& page);

// The document's name made safe for a file name: extension cut, at most 80
// characters, reserved and control characters as "_", blanks and dots
// trimmed; "Kelvora PDF" when nothing is left.
std::string sanitised_document_name(std::string_view name);
// "<name> p<page+1> img<placement+1>.<ext>"
std::string copied_image_file_name(std::string_view document_name, std::uint64_t page,
                                   std::uint64_t placement, std::string_view extension);
bool is_copied_image_name(std::string_view name);

// The portable data folder's "Clipboard", else the local data folder's.
std::optional<std::filesystem::path> copied_image_folder(
    const std::optional<std::filesystem::path>& portable_folder,
    const std::optional<std::filesystem::path>& local_data_folder);

// Writes the image as a new file in the folder after deleting the files of
// earlier copies; the file's full path, or the error text.
tl::expected<std::filesystem::path, std::string> write_copied_image(
    const std::optional<std::filesystem::path>& folder, const std::string& file_name,
    const std::vector<std::uint8_t>& bytes);

// The image of one placement as stored (jpg) or converted (png).
struct ImageFile {
    std::string extension;
    std::vector<std::uint8_t> bytes;
};

// Copies one image placement as a file: writes it and offers it on the
// clipboard. The message for the status line (success or failure).
std::string copy_image_file(std::string_view document_name, std::uint64_t page,
                            std::uint64_t placement,
                            const tl::expected<ImageFile, std::string>& image,
                            const std::optional<std::filesystem::path>& folder,
                            platform::SystemClipboard& clipboard);

// What the copy event does with a pick (the text selection, when there is
// one, was copied instead).
enum class PickCopy : std::uint8_t { Nothing, Copy, PageChanged };
// `fresh`: the page's placement list read again now (none: the document is gone).
PickCopy pick_copy_decision(const ImagePick& pick,
                            const std::optional<std::vector<Placement>>& fresh);

}  // namespace desktop_ui::page_tools
