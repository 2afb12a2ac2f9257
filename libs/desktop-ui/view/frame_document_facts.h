#pragma once
// What the document view frame reads of a tab's open document each frame:
// its page list, the status the information bar chooses from, and its
// security as the permission checks read it; and the services through which
// links reach the rest of the program.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/view/frame_info_bar.h"
#include "desktop-ui/view/frame_links.h"

namespace desktop_ui {
struct AppDocument;
}

namespace desktop_ui::view {

struct FrameDocumentFacts {
    std::vector<ViewPage> pages;
    InfoBarInputs status;
    bool engine_open = false;
    bool restrictions_in_force = false;
    std::uint32_t permissions = 0xFFFFFFFF;
    std::string name;
    std::optional<std::string> path;
};

FrameDocumentFacts frame_document_facts(const AppDocument& document);

// Links of the document: addresses checked, linked files resolved against
// its folder (no layer switching yet: the engine has no operation for it).
LinkServices document_link_services(const AppDocument& document);

}  // namespace desktop_ui::view
