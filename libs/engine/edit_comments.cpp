#include "engine/edit_comments.h"

#include <fmt/format.h>

#include <algorithm>

#include "annot/comment_edits.h"
#include "annot/links/links.h"
#include "annot/new_comment.h"
#include "engine/comment_edit_data.h"
#include "engine/edit_executor.h"
#include "engine/operation_label.h"
#include "engine/stamp_artwork.h"
#include "organize/page_operations.h"

namespace kv::engine {

namespace {

EngineError annot_error(const annot::AnnotError& error) {
    return EngineError::wrapped(EngineError::Kind::Annot, error.message());
}

EngineError measure_error(const measure::MeasureError& error) {
    return EngineError::wrapped(EngineError::Kind::Measure, error.message());
}

EngineError edit_error(std::string text) {
    return EngineError::wrapped(EngineError::Kind::Edit, std::move(text));
}

// A fresh name and the operation's date for a comment the edit creates or changes.
annot::EditMeta new_identity(EditContext& context) {
    AnnotationIdentity identity = new_annotation_identity(context);
    return annot::EditMeta{std::move(identity.name), std::move(identity.modification_date)};
}

template <typename T>
tl::expected<void, EngineError> done(const tl::expected<T, annot::AnnotError>& result) {
    if (!result) return tl::unexpected(annot_error(result.error()));
    return {};
}

// Stamps placed at a point are at most this many points on their longer side.
constexpr double kPointStampSide = 200;

tl::expected<void, EngineError> add_stamp(cos::Document& document, const AnnotationEditData& a,
                                          EditContext& context) {
    if (!a.artwork) return tl::unexpected(edit_error("the stamp's artwork is missing"));
    auto artwork = make_stamp_artwork(document, *a.artwork);
    if (!artwork) return tl::unexpected(artwork.error());
    auto rotation = organize::page_rotation(document, a.page);
    if (!rotation)
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Organize, rotation.error().message()));
    const double width = std::max(artwork->width, 1.0);
    const double height = std::max(artwork->height, 1.0);

    annot::Corners rect = a.rect;
    if (rect.a.x == rect.b.x && rect.a.y == rect.b.y) {
        const double scale = std::min(1.0, kPointStampSide / std::max(width, height));
        double w = width * scale;
        double h = height * scale;
        if (*rotation == 90 || *rotation == 270) std::swap(w, h);
        const annot::Point at = rect.a;
        rect = annot::Corners{{at.x - w / 2, at.y - h / 2}, {at.x + w / 2, at.y + h / 2}};
    }
    annot::NewAnnotation request;
    request.page = a.page;
    request.contents = a.stamp_label;
    request.author = a.stamp_text;
    request.kind = annot::kinds::PictureStamp{
        artwork->from_picture, rect, artwork->id, width, height, a.stamp_label};
    const annot::EditMeta meta = new_identity(context);
    auto created = annot::create_annotation(document, request, meta);
    if (!created) return tl::unexpected(annot_error(created.error()));
    return done(annot::orient_stamp(document, a.page, *created, *rotation));
}

annot::ReviewState review_state(ReviewStatus status) {
    return static_cast<annot::ReviewState>(status);
}

}  // namespace

tl::expected<void, EngineError> execute_comment_edit(cos::Document& document,
                                                     const DocumentEdit& edit,
                                                     EditContext& context) {
    // Without its own record an edit addresses the comment through the flat fields: the
    // page in `pages`, the comment's position in `objects`.
    AnnotationEditData flat;
    if (!edit.annotation) {
        if (!edit.pages.empty()) flat.page = edit.pages.front();
        if (!edit.objects.empty()) flat.comment = edit.objects.front();
        if (!edit.pages.empty())
            flat.link_pages = std::vector<std::size_t>(edit.pages.begin(), edit.pages.end());
    }
    const AnnotationEditData& a = edit.annotation ? *edit.annotation : flat;
    switch (edit.kind) {
        case EditKind::AddMeasurement: {
            if (!a.measurement) return tl::unexpected(edit_error("the measurement is missing"));
            const annot::EditMeta meta = new_identity(context);
            auto built = measure::build_measurement_annotation(document, *a.measurement, meta);
            if (!built) return tl::unexpected(measure_error(built.error()));
            return {};
        }
        case EditKind::SetMeasurementScale: {
            if (!a.viewport_scale)
                return tl::unexpected(edit_error("the measurement scale is missing"));
            auto added = measure::add_measurement_viewport(document, a.page, a.viewport_rect,
                                                           a.viewport_name, *a.viewport_scale);
            if (!added) return tl::unexpected(measure_error(added.error()));
            return {};
        }
        case EditKind::AddComment: {
            if (!a.request) return tl::unexpected(edit_error("the new comment is missing"));
            const annot::EditMeta meta = new_identity(context);
            return done(annot::create_annotation(document, *a.request, meta));
        }
        case EditKind::AddStamp:
            return add_stamp(document, a, context);
        case EditKind::DeleteComment:
            return done(annot::delete_annotation(document, a.page, a.comment));
        case EditKind::EditComment: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::set_annotation_contents(document, a.page, a.comment, a.text, meta));
        }
        case EditKind::ReplyToComment: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::add_reply(document, a.page, a.comment, a.text, a.author, meta,
                                         std::nullopt));
        }
        case EditKind::SetReviewStatus: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::set_review_state(document, a.page, a.comment,
                                                review_state(edit.status), a.author, meta));
        }
        case EditKind::EraseInk: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::erase_ink(document, a.page, a.comment, a.eraser_path,
                                         a.eraser_width / 2, meta));
        }
        case EditKind::ReplaceText: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::create_replace_text(document, a.page, a.quads, a.text, a.author,
                                                   a.strike_style, a.caret_style, meta));
        }
        case EditKind::SetCheckmark: {
            const annot::EditMeta meta = new_identity(context);
            return done(
                annot::mark_annotation(document, a.page, a.comment, edit.flag, a.author, meta));
        }
        case EditKind::SetCommentLock:
            return done(annot::set_annotation_locked(document, a.page, a.comment, edit.flag));
        case EditKind::MoveComment: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::move_annotation(document, a.page, a.comment, a.dx, a.dy, meta));
        }
        case EditKind::ResizeComment: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::resize_annotation(document, a.page, a.comment, a.rect, meta));
        }
        case EditKind::RestyleComment: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::set_comment_style(document, a.page, a.comment, a.restyle, meta));
        }
        case EditKind::SetCommentFill: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::set_fill_colour(document, a.page, a.comment, a.fill, meta));
        }
        case EditKind::SetNoteIcon: {
            const annot::EditMeta meta = new_identity(context);
            return done(annot::set_comment_properties(document, a.page, a.comment, a.new_author,
                                                      a.subject, a.icon, meta));
        }
        case EditKind::AddLink:
            if (!a.link_target) return tl::unexpected(edit_error("the link's target is missing"));
            return done(annot::create_link(document, a.page, a.link_rect, *a.link_target,
                                           a.link_style.value_or(annot::LinkStyle{})));
        case EditKind::SetLinkProperties:
            return done(annot::edit_link(document, a.page, a.comment, a.new_link_rect,
                                         a.link_target, a.link_style));
        case EditKind::DeleteLink:
            return done(annot::delete_link(document, a.page, a.comment));
        case EditKind::RemoveAllLinks: {
            auto removed = annot::delete_page_links(document, a.link_pages);
            if (!removed) return tl::unexpected(annot_error(removed.error()));
            if (*removed == 0) return tl::unexpected(edit_error("there are no links to remove"));
            return {};
        }
        case EditKind::CreateLinksFromText: {
            auto created = annot::create_address_links(document, a.addresses,
                                                       a.link_style.value_or(annot::LinkStyle{}));
            if (!created) return tl::unexpected(annot_error(created.error()));
            if (*created == 0) return tl::unexpected(edit_error("no web addresses were found"));
            return {};
        }
        default:
            break;
    }
    const char* capability = missing_capability(edit.kind);
    return tl::unexpected(EngineError::message(fmt::format("{}: {} is not available yet",
                                                           operation_undo_label(edit).text,
                                                           capability ? capability : "this edit")));
}

}  // namespace kv::engine
