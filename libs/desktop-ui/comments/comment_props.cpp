#include "desktop-ui/comments/comment_props.h"

#include <memory>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "engine/comment_edit_data.h"

namespace desktop_ui::comments {

namespace {

kv::engine::DocumentEdit addressed(kv::engine::EditKind kind, const CommentPropsState& s,
                                   std::shared_ptr<kv::engine::AnnotationEditData> data = {}) {
    if (!data) data = std::make_shared<kv::engine::AnnotationEditData>();
    data->page = s.page;
    data->comment = s.annotation;
    kv::engine::DocumentEdit edit;
    edit.kind = kind;
    edit.pages = {s.page};
    edit.objects = {s.annotation};
    edit.annotation = std::move(data);
    return edit;
}

}  // namespace

std::optional<CommentPropsState> read_comment_props(const kv::cos::Document& document,
                                                    std::uint64_t page, std::uint64_t annotation) {
    auto style = kv::annot::read_annotation_style(document, page, annotation);
    if (!style) return std::nullopt;
    CommentPropsState s;
    s.initial = *style;
    s.edited = *style;
    s.page = page;
    s.annotation = annotation;
    return s;
}

std::optional<kv::engine::DocumentEdit> comment_property_edit(const CommentPropsState& s) {
    using kv::engine::EditKind;
    const auto& a = s.initial;
    const auto& b = s.edited;
    std::vector<kv::engine::DocumentEdit> edits;
    const bool lock_changed = a.locked != b.locked;
    if (lock_changed && !b.locked) {
        auto e = addressed(EditKind::SetCommentLock, s);
        e.flag = false;
        edits.push_back(std::move(e));
    }
    if (b.can_regenerate) {
        kv::annot::CommentStyleChange change;
        if (b.colour != a.colour) change.colour = b.colour;
        if (b.opacity != a.opacity) change.opacity = b.opacity;
        if (b.border_width != a.border_width) change.border_width = b.border_width;
        if (b.line_endings != a.line_endings) change.line_endings = b.line_endings;
        if (change.colour || change.opacity || change.border_width || change.line_endings) {
            auto data = std::make_shared<kv::engine::AnnotationEditData>();
            data->restyle = change;
            edits.push_back(addressed(EditKind::RestyleComment, s, std::move(data)));
        }
        if (b.fillable && b.interior_colour != a.interior_colour) {
            auto data = std::make_shared<kv::engine::AnnotationEditData>();
            data->fill = b.interior_colour;
            edits.push_back(addressed(EditKind::SetCommentFill, s, std::move(data)));
        }
    }
    if (b.icon != a.icon || b.author != a.author || b.subject != a.subject) {
        auto data = std::make_shared<kv::engine::AnnotationEditData>();
        data->icon = b.icon;
        if (b.author != a.author) data->new_author = b.author;
        if (b.subject != a.subject) data->subject = b.subject;
        edits.push_back(addressed(EditKind::SetNoteIcon, s, std::move(data)));
    }
    if (lock_changed && b.locked) {
        auto e = addressed(EditKind::SetCommentLock, s);
        e.flag = true;
        edits.push_back(std::move(e));
    }
    if (edits.empty()) return std::nullopt;
    if (edits.size() == 1) return std::move(edits.front());
    kv::engine::DocumentEdit batch;
    batch.kind = EditKind::Batch;
    batch.label = "Change comment properties";
    batch.members = std::move(edits);
    return batch;
}

void open_comment_properties(AppState& state, std::uint64_t page, std::uint64_t annotation) {
    const AppDocument* doc = active_document(state);
    if (doc == nullptr || !doc->doc.document) return;
    auto props = read_comment_props(*doc->doc.document, page, annotation);
    if (!props) return;
    state.comment_props = std::move(*props);
    dialogs::open_dialog(state, DialogKind::CommentProps);
}

}  // namespace desktop_ui::comments
