// Locking, marks, review states and replies, and deleting a comment with everything that
// hangs on it.

#include <fmt/format.h>

#include <array>
#include <set>
#include <utility>

#include "annot/comment_dict.h"
#include "annot/comment_edits.h"
#include "annot/edit_support.h"
#include "annot/page_ids.h"

namespace kv::annot {

namespace {

// Hidden, Print, NoZoom, NoRotate: a mark is recorded, not shown.
inline constexpr std::int64_t kMarkFlags = kFlagHidden | kFlagPrint | kFlagNoZoom | kFlagNoRotate;
// Print, NoZoom, NoRotate.
inline constexpr std::int64_t kReplyFlags = kFlagPrint | kFlagNoZoom | kFlagNoRotate;

using IdKey = std::pair<std::uint32_t, std::uint16_t>;

IdKey key_of(cos::ObjectId id) {
    return {id.number, id.generation};
}

cos::Object text_string(std::string_view text) {
    return cos::Object::string(cos::encode_text_string(text));
}

std::string author_or_unknown(std::string_view author) {
    return author.empty() ? std::string("unknown") : std::string(author);
}

// The reply dictionary's place-and-link entries copied from the answered comment.
cos::Object rect_or_zeros(const cos::Dictionary& comment) {
    if (const cos::Object* rect = comment.get("Rect")) return *rect;
    return real_array({0, 0, 0, 0});
}

// Appends a reference to the page's /Annots; gives the position it got.
tl::expected<std::uint64_t, AnnotError> append_to_page(cos::Document& document, cos::ObjectId page,
                                                       cos::ObjectId annotation) {
    std::vector<cos::Object> list = page_annotations(document, page);
    const std::uint64_t position = list.size();
    list.push_back(cos::Object::reference(annotation));
    if (auto written = set_page_annotations(document, page, std::move(list)); !written)
        return tl::unexpected(written.error());
    return position;
}

}  // namespace

std::string_view review_state_name(ReviewState state) {
    static constexpr std::array<std::string_view, 5> kNames = {"None", "Accepted", "Rejected",
                                                               "Cancelled", "Completed"};
    const auto index = static_cast<std::size_t>(state);
    return index < kNames.size() ? kNames[index] : kNames[0];
}

tl::expected<void, AnnotError> set_annotation_locked(cos::Document& document,
                                                     std::uint64_t page_index,
                                                     std::uint64_t comment_index, bool locked) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const std::int64_t flags = annotation_flags(document, ids->annotation);
    return detail::change_object(document, ids->annotation, [&](cos::Dictionary& d) {
        d.set("F", cos::Object::integer((flags & ~kFlagLocked) | (locked ? kFlagLocked : 0)));
    });
}

tl::expected<std::uint64_t, AnnotError> mark_annotation(cos::Document& document,
                                                        std::uint64_t page_index,
                                                        std::uint64_t comment_index, bool marked,
                                                        std::string_view author,
                                                        const EditMeta& meta) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::Dictionary comment = detail::object_entries(document, ids->annotation);
    if (comment.get_name("Subtype") == std::optional<std::string_view>("Popup"))
        return tl::unexpected(AnnotError::invalid("pop-ups can't be marked"));
    const std::string_view state = marked ? "Marked" : "Unmarked";
    cos::Dictionary reply = new_annotation_dictionary(
        "Text", 0, 0, 0, 0, ids->page,
        fmt::format("{} set by {}", state, author_or_unknown(author)), author, meta);
    reply.set("Rect", rect_or_zeros(comment));
    reply.set("IRT", cos::Object::reference(ids->annotation));
    reply.set("F", cos::Object::integer(kMarkFlags));
    reply.set("State", text_string(state));
    reply.set("StateModel", text_string("Marked"));
    const cos::ObjectId reply_id = document.add_object(std::move(reply));
    return append_to_page(document, ids->page, reply_id);
}

tl::expected<std::uint64_t, AnnotError> add_reply(cos::Document& document, std::uint64_t page_index,
                                                  std::uint64_t comment_index,
                                                  std::string_view contents,
                                                  std::string_view author, const EditMeta& meta,
                                                  std::optional<ReviewState> state) {
    auto ids = locate_annotation(document, page_index, comment_index);
    if (!ids) return tl::unexpected(ids.error());
    const cos::Dictionary comment = detail::object_entries(document, ids->annotation);
    if (comment.get_name("Subtype") == std::optional<std::string_view>("Popup"))
        return tl::unexpected(AnnotError::invalid("pop-ups can't be replied to"));
    cos::Dictionary reply =
        new_annotation_dictionary("Text", 0, 0, 0, 0, ids->page, contents, author, meta);
    reply.set("Rect", rect_or_zeros(comment));
    reply.set("IRT", cos::Object::reference(ids->annotation));
    reply.set("F", cos::Object::integer(kReplyFlags));
    reply.set("Name", cos::Object::name("Comment"));
    if (const cos::Object* colour = comment.get("C")) reply.set("C", *colour);
    if (state) {
        reply.set("State", text_string(review_state_name(*state)));
        reply.set("StateModel", text_string("Review"));
        reply.set("Subj", text_string("Status"));
    }
    // A reply shows as an icon in the comments list, not on the page: its appearance is
    // an empty form.
    cos::Dictionary form;
    form.set("Type", cos::Object::name("XObject"));
    form.set("Subtype", cos::Object::name("Form"));
    form.set("BBox", real_array({0, 0, 0, 0}));
    const cos::ObjectId appearance =
        document.add_object(cos::Object::stream(cos::Stream::make(std::move(form), {})));
    cos::Dictionary ap;
    ap.set("N", cos::Object::reference(appearance));
    reply.set("AP", cos::Object::dictionary(std::move(ap)));
    const cos::ObjectId reply_id = document.add_object(std::move(reply));
    return append_to_page(document, ids->page, reply_id);
}

tl::expected<std::uint64_t, AnnotError> set_review_state(cos::Document& document,
                                                         std::uint64_t page_index,
                                                         std::uint64_t comment_index,
                                                         ReviewState state, std::string_view author,
                                                         const EditMeta& meta) {
    const std::string contents =
        fmt::format("{} set by {}", review_state_name(state), author_or_unknown(author));
    return add_reply(document, page_index, comment_index, contents, author, meta, state);
}

tl::expected<void, AnnotError> delete_annotation(cos::Document& document, std::uint64_t page_index,
                                                 std::uint64_t comment_index) {
    auto pages = collect_page_ids(document);
    if (!pages) return tl::unexpected(pages.error());
    if (page_index >= pages->size()) return tl::unexpected(AnnotError::page_not_found(page_index));
    const cos::ObjectId page = (*pages)[page_index];
    std::vector<cos::Object> list = page_annotations(document, page);
    if (comment_index >= list.size())
        return tl::unexpected(AnnotError::comment_not_found(page_index, comment_index));

    std::set<IdKey> removal;
    const cos::Object& entry = list[comment_index];
    if (const auto ref = entry.as_reference()) {
        if (detail::is_locked(document, *ref)) return tl::unexpected(detail::locked_error());
        removal.insert(key_of(*ref));
    } else if (const cos::Dictionary* inline_dict = entry.dict_of()) {
        // An inline comment carries its lock like a stored one.
        if ((detail::flags_of(document, *inline_dict) & kFlagLocked) != 0)
            return tl::unexpected(detail::locked_error());
    }

    const auto member_ref = [&](const cos::Dictionary& d, std::string_view key) {
        const auto ref = d.get_reference(key);
        return ref && removal.count(key_of(*ref)) != 0;
    };
    while (true) {
        const std::size_t before = removal.size();
        const std::set<IdKey> start = removal;
        for (const cos::Object& item : list) {
            const auto ref = item.as_reference();
            if (!ref || removal.count(key_of(*ref)) != 0) continue;
            const cos::SharedObject object = document.get_object(ref->number);
            const cos::Dictionary* d = object ? object->dict_of() : nullptr;
            if (d == nullptr) continue;
            if (member_ref(*d, "IRT") || member_ref(*d, "Parent")) removal.insert(key_of(*ref));
        }
        for (const IdKey& member : start) {
            auto loaded = document.load_object(member.first);
            if (!loaded || !*loaded) continue;
            const cos::Dictionary* d = (*loaded)->dict_of();
            const auto popup = d != nullptr ? d->get_reference("Popup") : std::nullopt;
            if (popup) removal.insert(key_of(*popup));
        }
        if (removal.size() == before) break;
    }

    std::vector<cos::Object> kept;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == comment_index) continue;
        const auto ref = list[i].as_reference();
        if (ref && removal.count(key_of(*ref)) != 0) continue;
        kept.push_back(std::move(list[i]));
    }
    return set_page_annotations(document, page, std::move(kept));
}

}  // namespace kv::annot
