#pragma once
// The system clipboard for what the toolkit's own clipboard cannot carry:
// file lists and pictures. A selection owner of ours on the X display
// answers other programs' requests for the clipboard until something else
// takes the clipboard over.

#include <cstdint>
#include <memory>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

namespace platform {

// What a copy offers: the same content in one or more formats, each a target
// name (a MIME type or an X target such as UTF8_STRING) with its bytes.
struct ClipboardOffer {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> formats;
};

// A list of files as file managers paste it: text/uri-list,
// x-special/gnome-copied-files ("copy" then the URIs) and the paths as text.
ClipboardOffer file_list_offer(const std::vector<std::string>& absolute_paths);
// A picture as PNG bytes (image/png).
ClipboardOffer png_offer(std::vector<std::uint8_t> png);

// file:// URI of an absolute path, bytes outside the unreserved set and "/"
// percent-encoded.
std::string file_uri(const std::string& absolute_path);

class SystemClipboard {
  public:
    virtual ~SystemClipboard() = default;
    // Replaces the clipboard's contents; the error is the clipboard's own text.
    virtual tl::expected<void, std::string> offer(ClipboardOffer offer) = 0;
};

// The clipboard of an X display (the DISPLAY variable when `display` is
// empty). Keeps its own connection and serving thread until destroyed.
tl::expected<std::unique_ptr<SystemClipboard>, std::string> open_x11_clipboard(
    const std::string& display = {});

}  // namespace platform
