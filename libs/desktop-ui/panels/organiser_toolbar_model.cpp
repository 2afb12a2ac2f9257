#include "desktop-ui/panels/organiser_toolbar_model.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace desktop_ui {

namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

double at_least_one(double size) {
    if (std::isnan(size)) return size;
    return std::max(std::fabs(size), 1.0);
}

}  // namespace

bool organiser_can_delete(const OrganiserSelection& s) {
    return s.pages.size() < s.page_count;
}
bool organiser_can_move_earlier(const OrganiserSelection& s) {
    return s.first > 0;
}
bool organiser_can_move_later(const OrganiserSelection& s) {
    return s.last + 1 < s.page_count;
}

DocumentEdit rotate_pages_edit(std::span<const std::uint64_t> pages, std::int32_t degrees) {
    DocumentEdit edit;
    edit.kind = EditKind::RotatePages;
    edit.pages.assign(pages.begin(), pages.end());
    edit.degrees = degrees;
    return edit;
}

DocumentEdit delete_pages_edit(std::span<const std::uint64_t> pages) {
    DocumentEdit edit;
    edit.kind = EditKind::DeletePages;
    edit.pages.assign(pages.begin(), pages.end());
    return edit;
}

DocumentEdit move_pages_edit(std::span<const std::uint64_t> pages, std::uint64_t landing,
                             std::uint64_t page_count) {
    DocumentEdit edit;
    edit.kind = EditKind::MovePages;
    edit.pages.assign(pages.begin(), pages.end());
    // The session takes the page before which the moved pages go, in the old
    // order: the landing-th page that is not moved (the end when none is).
    const std::set<std::uint64_t> moved(pages.begin(), pages.end());
    std::uint64_t kept = 0;
    edit.target = page_count;
    for (std::uint64_t i = 0; i < page_count; ++i) {
        if (moved.contains(i)) continue;
        if (kept == landing) {
            edit.target = i;
            break;
        }
        ++kept;
    }
    return edit;
}

std::optional<DocumentEdit> insert_blank_after_edit(const OrganiserSelection& s,
                                                    std::span<const view::ViewPage> pages) {
    if (s.last >= pages.size()) return std::nullopt;
    const auto& page = pages[s.last];
    DocumentEdit edit;
    edit.kind = EditKind::InsertBlankPage;
    edit.target = s.last + 1;
    edit.width = at_least_one(static_cast<double>(page.width));
    edit.height = at_least_one(static_cast<double>(page.height));
    return edit;
}

std::optional<DocumentEdit> page_drop(DocView& view, std::vector<std::uint64_t> dragged,
                                      std::uint64_t insertion) {
    std::sort(dragged.begin(), dragged.end());
    dragged.erase(std::unique(dragged.begin(), dragged.end()), dragged.end());
    if (dragged.empty()) return std::nullopt;
    const auto before = static_cast<std::uint64_t>(std::count_if(
        dragged.begin(), dragged.end(), [&](std::uint64_t p) { return p < insertion; }));
    const std::uint64_t target = insertion - before;
    const bool contiguous = dragged.back() - dragged.front() + 1 == dragged.size();
    if (contiguous && dragged.front() == target) return std::nullopt;
    view.current_page = target;
    view.selected_pages.clear();
    for (std::uint64_t i = 0; i < dragged.size(); ++i) view.selected_pages.insert(target + i);
    DocumentEdit edit = move_pages_edit(dragged, target, view.page_count);
    view.pending_edit = edit;
    return edit;
}

std::optional<PageDialogRequest> organiser_click(DocView& view, OrganiserButton button,
                                                 const OrganiserSelection& s,
                                                 std::span<const view::ViewPage> pages) {
    switch (button) {
        case OrganiserButton::RotateCcw:
            view.pending_edit = rotate_pages_edit(s.pages, -90);
            break;
        case OrganiserButton::RotateCw:
            view.pending_edit = rotate_pages_edit(s.pages, 90);
            break;
        case OrganiserButton::Delete:
            if (organiser_can_delete(s)) view.pending_edit = delete_pages_edit(s.pages);
            break;
        case OrganiserButton::InsertBlank:
            if (auto edit = insert_blank_after_edit(s, pages)) view.pending_edit = std::move(*edit);
            break;
        case OrganiserButton::InsertFromFile:
            return PageDialogRequest::InsertFromFile;
        case OrganiserButton::Replace:
            return PageDialogRequest::Replace;
        case OrganiserButton::Extract:
            return PageDialogRequest::Extract;
        case OrganiserButton::Split:
            return PageDialogRequest::Split;
        case OrganiserButton::MoveEarlier:
            if (organiser_can_move_earlier(s))
                view.pending_edit = move_pages_edit(s.pages, s.first - 1, s.page_count);
            break;
        case OrganiserButton::MoveLater:
            if (organiser_can_move_later(s))
                view.pending_edit = move_pages_edit(s.pages, s.first + 1, s.page_count);
            break;
    }
    return std::nullopt;
}

}  // namespace desktop_ui
