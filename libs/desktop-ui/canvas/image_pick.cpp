#include "desktop-ui/canvas/image_pick.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include "desktop-ui/translate.h"
#include "platform/clipboard_x11.h"
#include "render/text/layout_text.h"

namespace desktop_ui::page_tools {

namespace {

bool box_contains(const std::array<double, 4>& b, double x, double y) {
    return x >= std::min(b[0], b[2]) && x <= std::max(b[0], b[2]) && y >= std::min(b[1], b[3]) &&
           y <= std::max(b[1], b[3]);
}

bool all_finite(const std::array<double, 4>& r) {
    return std::all_of(r.begin(), r.end(), [](double v) { return std::isfinite(v); });
}

bool blank(std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Decodes one UTF-8 sequence; invalid bytes count as themselves.
char32_t next_scalar(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (i + extra >= s.size()) extra = 0;  // a cut sequence: the lead byte alone
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += 1 + extra;
    return c;
}

bool digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::uint64_t plus_one(std::uint64_t v) {
    return v == UINT64_MAX ? v : v + 1;
}

}  // namespace

std::optional<std::size_t> image_placement_at(const std::vector<Placement>& placements, double x,
                                              double y) {
    for (std::size_t i = placements.size(); i-- > 0;) {
        if (placements[i].is_image && box_contains(placements[i].box, x, y)) return i;
    }
    return std::nullopt;
}

bool text_vetoes_pick(const kv::render::PageText& text, Point click,
                      const std::array<double, 4>& pdf_rect, const view::ViewPage& geometry) {
    const bool on_letter =
        std::any_of(text.chars.begin(), text.chars.end(), [&](const kv::render::TextChar& c) {
            return click.x >= c.box.x0 && click.x <= c.box.x1 && click.y >= c.box.y0 &&
                   click.y <= c.box.y1 && !blank(c.text);
        });
    if (!on_letter) return false;
    // The image in page-text space: both corners through the page box and
    // the page's own rotation.
    const auto& box = geometry.page_box;
    const double bw = std::max(static_cast<double>(box[2] - box[0]), 0.001);
    const double bh = std::max(static_cast<double>(box[3] - box[1]), 0.001);
    const auto to_text = [&](double x, double y) {
        double u = (x - box[0]) / bw, v = (box[3] - y) / bh;
        switch (geometry.rotation) {
            case 90:
                std::tie(u, v) = std::pair{1 - v, u};
                break;
            case 180:
                std::tie(u, v) = std::pair{1 - u, 1 - v};
                break;
            case 270:
                std::tie(u, v) = std::pair{v, 1 - u};
                break;
            default:
                break;
        }
        return std::pair{u * geometry.width, v * geometry.height};
    };
    const auto [ax, ay] = to_text(pdf_rect[0], pdf_rect[1]);
    const auto [bx, by] = to_text(pdf_rect[2], pdf_rect[3]);
    const double x0 = std::min(ax, bx), x1 = std::max(ax, bx), y0 = std::min(ay, by),
                 y1 = std::max(ay, by);
    const double area = (x1 - x0) * (y1 - y0);
    const double page_area = static_cast<double>(geometry.width) * geometry.height;
    if (!(page_area > 0) || !(area > 0)) return false;
    if (area >= kScanShare * page_area) return true;
    const auto& lines = kv::render::page_text_layout(text).lines;
    std::size_t count = 0;
    double ux0 = 0, uy0 = 0, ux1 = 0, uy1 = 0;
    for (const auto& line : lines) {
        const auto& b = line.box;
        if (!(b.x0 < x1 && b.x1 > x0 && b.y0 < y1 && b.y1 > y0)) continue;
        if (count++ == 0) {
            ux0 = b.x0, uy0 = b.y0, ux1 = b.x1, uy1 = b.y1;
        } else {
            ux0 = std::min<double>(ux0, b.x0), uy0 = std::min<double>(uy0, b.y0);
            ux1 = std::max<double>(ux1, b.x1), uy1 = std::max<double>(uy1, b.y1);
        }
    }
    if (count < 2) return false;
    if (area >= kLetterheadShare * page_area) return true;
    return std::min(x1, ux1) - std::max(x0, ux0) >= 0.5 * (x1 - x0) &&
           std::min(y1, uy1) - std::max(y0, uy0) >= 0.5 * (y1 - y0);
}

void image_pick_step(ImagePick& pick, const PickPage& page, const PagePointer& in, bool select_tool,
                     bool pointer_claimed, bool multi_click) {
    if (!select_tool || pointer_claimed || !in.pointer ||
        !screen_rect_contains(page.map.screen_rect, *in.pointer))
        return;
    if (in.drag_started) {
        pick.state = 0;
        return;
    }
    if (!(in.clicked || in.synthetic_click)) return;
    if (in.clicked && multi_click) {
        pick.state = 0;
        return;
    }
    if (page.page >= page.page_count) return;
    const auto [px, py] = screen_to_pdf(page.map, page.geometry, *in.pointer);
    const auto found =
        page.placements ? image_placement_at(*page.placements, px, py) : std::nullopt;
    pick.page = page.page;
    if (!found) {
        pick.state = 0;
        return;
    }
    pick.state = *found < page.placements->size() ? 1 : 0;
    pick.rect = (*page.placements)[*found].box;
    pick.placement = *found;
    if (pick.state == 1 && page.text && all_finite(pick.rect) &&
        text_vetoes_pick(*page.text, screen_to_page(page.map, *in.pointer), pick.rect,
                         page.geometry)) {
        pick.state = 0;
    }
}

std::optional<view::ScreenRect> pick_outline(const ImagePick& pick, const PickPage& page) {
    if (pick.state != 1 || pick.page != page.page || page.page >= page.page_count ||
        !all_finite(pick.rect)) {
        return std::nullopt;
    }
    return pdf_rect_to_screen(page.map, page.geometry,
                              {static_cast<float>(pick.rect[0]), static_cast<float>(pick.rect[1]),
                               static_cast<float>(pick.rect[2]), static_cast<float>(pick.rect[3])});
}

std::string sanitised_document_name(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size() && count < kCopiedNameLimit; ++count) {
        const std::size_t start = i;
        const char32_t c = next_scalar(name, i);
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        const bool reserved =
            c < 0x80 &&
            std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
        if (control || reserved) {
            out += '_';
        } else {
            out.append(name.substr(start, i - start));
        }
    }
    const auto first = out.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return std::string(kFallbackCopiedName);
    out = out.substr(first, out.find_last_not_of(" \t\r\n\v\f") - first + 1);
    const auto a = out.find_first_not_of('.');
    if (a == std::string::npos) return std::string(kFallbackCopiedName);
    out = out.substr(a, out.find_last_not_of('.') - a + 1);
    return out;
}

std::string copied_image_file_name(std::string_view document_name, std::uint64_t page,
                                   std::uint64_t placement, std::string_view extension) {
    return sanitised_document_name(document_name) + " p" + std::to_string(plus_one(page)) + " img" +
           std::to_string(plus_one(placement)) + "." + std::string(extension);
}

bool is_copied_image_name(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    const auto ext = name.substr(dot + 1);
    if (ext != "jpg" && ext != "png") return false;
    const auto stem = name.substr(0, dot);
    const auto img = stem.rfind(" img");
    if (img == std::string_view::npos || !digits(stem.substr(img + 4))) return false;
    const auto before = stem.substr(0, img);
    const auto p = before.rfind(" p");
    return p != std::string_view::npos && p > 0 && digits(before.substr(p + 2));
}

std::optional<std::filesystem::path> copied_image_folder(
    const std::optional<std::filesystem::path>& portable,
    const std::optional<std::filesystem::path>& local_data) {
    if (portable) return *portable / kClipboardFolderName;
    if (local_data && local_data->is_absolute()) return *local_data / kClipboardFolderName;
    return std::nullopt;
}

tl::expected<std::filesystem::path, std::string> write_copied_image(
    const std::optional<std::filesystem::path>& folder, const std::string& file_name,
    const std::vector<std::uint8_t>& bytes) {
    namespace fs = std::filesystem;
    if (!folder) return tl::make_unexpected(std::string("there is no folder for the copied file"));
    if (!is_copied_image_name(file_name) || file_name.find_first_of("/\\") != std::string::npos) {
        return tl::make_unexpected(std::string("the file name is not valid"));
    }
    std::error_code ec;
    fs::create_directories(*folder, ec);
    if (ec) return tl::make_unexpected(ec.message());
    const auto status = fs::symlink_status(*folder, ec);
    if (ec) return tl::make_unexpected(ec.message());
    if (!fs::is_directory(status))
        return tl::make_unexpected(folder->string() + " is not a folder");
    // Earlier copies go; anything else in the folder stays.
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entry_ec;
        const auto kind = it->symlink_status(entry_ec);
        if (entry_ec || fs::is_directory(kind) || fs::is_symlink(kind)) continue;
        if (is_copied_image_name(it->path().filename().string())) fs::remove(it->path(), entry_ec);
    }
    const fs::path target = *folder / file_name;
    // A new file only: an existing file of that name (or a link planted there) is an error.
    FILE* file = std::fopen(target.c_str(), "wbx");
    if (!file)
        return tl::make_unexpected(std::error_code(errno, std::generic_category()).message());
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int write_errno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        fs::remove(target, ec);
        return tl::make_unexpected(
            std::error_code(written ? errno : write_errno, std::generic_category()).message());
    }
    return target;
}

std::string copy_image_file(std::string_view document_name, std::uint64_t page,
                            std::uint64_t placement,
                            const tl::expected<ImageFile, std::string>& image,
                            const std::optional<std::filesystem::path>& folder,
                            platform::SystemClipboard& clipboard) {
    const auto failed = [](const std::string& e) {
        return fill_placeholders(tr("Couldn't copy the image: {e}"), {{"e", e}});
    };
    if (!image) return failed(image.error());
    const std::string name =
        copied_image_file_name(document_name, page, placement, image->extension);
    const auto written = write_copied_image(folder, name, image->bytes);
    if (!written) return failed(written.error());
    const auto offered = clipboard.offer(platform::file_list_offer({written->string()}));
    if (!offered) return failed(offered.error());
    return fill_placeholders(tr("The image has been copied as a {ext} file"),
                             {{"ext", image->extension}});
}

PickCopy pick_copy_decision(const ImagePick& pick,
                            const std::optional<std::vector<Placement>>& fresh) {
    if (pick.state != 1) return PickCopy::Nothing;
    if (fresh && pick.placement < fresh->size() && (*fresh)[pick.placement].box == pick.rect)
        return PickCopy::Copy;
    return PickCopy::PageChanged;
}

}  // namespace desktop_ui::page_tools
