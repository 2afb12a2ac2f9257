// Reverting, reloading in place, unlocking and render settings of open
// documents.

#include <map>

#include "engine/crash_guard.h"
#include "engine/document_commit.h"
#include "engine/document_operation.h"

namespace kv::engine {
namespace {

std::optional<cos::Bytes> password_bytes(const std::optional<std::string>& password) {
    if (!password) return std::nullopt;
    return cos::Bytes(password->begin(), password->end());
}

bool colour_settings_equal(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kOff = 2;
    const bool a_off = (a & 0xFF) == kOff;
    const bool b_off = (b & 0xFF) == kOff;
    if (a_off || b_off) return a_off && b_off;
    constexpr std::uint64_t kCompared = 0xFFFF'FFFF'FFFF'0101ULL;
    return (a & kCompared) == (b & kCompared);
}

// Lifts the restrictions of one state with the owner password; false when
// the password does not open it.
tl::expected<bool, EngineError> unlock_state(cos::Document& document, const std::string& password) {
    if (!document.read_security() || !document.read_security()->restricted) return false;
    auto unlocked = document.authenticate(password);
    if (!unlocked) {
        if (unlocked.error().kind() == cos::CosError::Kind::WrongPassword)
            return tl::unexpected(EngineError::wrong_password());
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Security, unlocked.error().message()));
    }
    return true;
}

void apply_layer_states(OpenDocument& document) {
    auto visibility = std::make_shared<render::LayerVisibility>();
    for (const render::LayerEntry& layer : document.inspection.layers) {
        visibility->push_back({render::LayerId{layer.id.number, layer.id.generation}, layer.on});
    }
    document.render_options.layer_visibility = std::move(visibility);
    respawn_render_pool(document);
}

}  // namespace

tl::expected<void, EngineError> revert_to_saved(DocumentSession& session, DocumentId id) {
    OpenDocument* found = find_document(session, id);
    if (found == nullptr) return tl::unexpected(EngineError::no_such_document());
    OpenDocument& open = *found;
    if (!open.document)
        return tl::unexpected(EngineError::not_editable(open.read_only_reason.value_or("")));
    const SharedBytes saved = open.document->file_bytes();

    using Candidate = std::pair<std::optional<std::string>, std::optional<std::string>>;
    std::vector<Candidate> candidates{{open.user_password, open.owner_password}};
    for (auto it = open.undo.rbegin(); it != open.undo.rend(); ++it)
        candidates.push_back({it->user_password, it->owner_password});
    candidates.push_back({std::nullopt, std::nullopt});

    for (const Candidate& candidate : candidates) {
        auto loaded = run_guarded([&] {
            return cos::Document::load(saved, password_bytes(candidate.second),
                                       kSessionDecodeLimit);
        });
        if (!loaded || !*loaded) continue;
        open.document = std::move(**loaded);
        open.user_password = candidate.first;
        open.owner_password = candidate.second;
        open.undo.clear();
        open.redo.clear();
        sync_open_password(open);
        open.modified = false;
        open.edit_counter += 1;
        open.generation += 1;
        if (auto committed = commit_document_edits(open); !committed) {
            respawn_render_pool(open);
            return committed;
        }
        return {};
    }
    return tl::unexpected(EngineError::reopen_failed("the saved file can't be opened"));
}

tl::expected<void, render::OpenError> reload_document_in_place(DocumentSession& session,
                                                               DocumentId id, SharedBytes bytes) {
    const auto position = [&session](DocumentId wanted) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < session.documents.size(); ++i) {
            if (session.documents[i].id == wanted) return i;
        }
        return std::nullopt;
    };
    const auto old_index = position(id);
    if (!old_index) return tl::unexpected(render::OpenError::message("the document is not open"));
    const OpenDocument& old = session.documents[*old_index];
    const std::optional<std::string> password =
        old.document && old.owner_password ? old.owner_password : old.open_password;
    const std::uint64_t old_counter = old.edit_counter;
    const std::uint64_t old_generation = old.generation;

    auto opened = open_document_guarded(session, old.name, old.path, std::move(bytes), password);
    if (!opened) return tl::unexpected(opened.error());
    const auto new_index = position(*opened);
    if (!new_index)
        return tl::unexpected(render::OpenError::message("the new version was not kept"));
    OpenDocument replacement = std::move(session.documents[*new_index]);
    session.documents.erase(session.documents.begin() + static_cast<std::ptrdiff_t>(*new_index));

    const auto place = position(id);
    if (!place || *place != *old_index)
        return tl::unexpected(render::OpenError::message("the document is not open"));
    replacement.id = id;
    replacement.edit_counter = old_counter + 1;
    // Views keyed on the generation must redraw the new content.
    replacement.generation = old_generation + 1;
    session.documents[*place] = std::move(replacement);
    return {};
}

tl::expected<void, EngineError> unlock_document(DocumentSession& session, DocumentId id,
                                                const std::string& password) {
    OpenDocument* found = find_document(session, id);
    if (found == nullptr) return tl::unexpected(EngineError::no_such_document());
    OpenDocument& open = *found;
    if (!open.document)
        return tl::unexpected(EngineError::not_editable(open.read_only_reason.value_or("")));
    auto unlocked = unlock_state(*open.document, password);
    if (!unlocked) return tl::unexpected(unlocked.error());
    if (!*unlocked) return {};
    if (!open.document->security_changed()) open.owner_password = password;
    for (std::deque<UndoEntry>* history : {&open.undo, &open.redo}) {
        for (UndoEntry& entry : *history) {
            auto done = unlock_state(entry.document, password);
            if (done && *done && !entry.document.security_changed())
                entry.owner_password = password;
        }
    }
    return {};
}

bool set_page_colour_mode(DocumentSession& session, DocumentId id, std::uint64_t colour_setting) {
    OpenDocument* open = find_document(session, id);
    if (open == nullptr ||
        colour_settings_equal(open->render_options.colour_setting, colour_setting))
        return false;
    open->render_options.colour_setting = colour_setting;
    respawn_render_pool(*open);
    open->generation += 1;
    return true;
}

bool set_comments_hidden(DocumentSession& session, DocumentId id, bool hidden) {
    OpenDocument* open = find_document(session, id);
    if (open == nullptr || open->render_options.hide_comments == hidden) return false;
    open->render_options.hide_comments = hidden;
    respawn_render_pool(*open);
    open->generation += 1;
    return true;
}

bool set_layer_visible(DocumentSession& session, DocumentId id, std::size_t layer_index,
                       bool visible) {
    OpenDocument* open = find_document(session, id);
    if (open == nullptr || layer_index >= open->inspection.layers.size()) return false;
    render::LayerEntry& layer = open->inspection.layers[layer_index];
    if (layer.on == visible) return false;
    layer.on = visible;
    apply_layer_states(*open);
    return true;
}

bool apply_layer_state_action(DocumentSession& session, DocumentId id,
                              const std::vector<LayerChange>& changes,
                              bool preserve_radio_buttons) {
    OpenDocument* open = find_document(session, id);
    if (open == nullptr) return false;
    std::vector<render::LayerEntry>& layers = open->inspection.layers;
    std::vector<bool> before;
    std::map<cos::ObjectId, std::size_t> by_id;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        before.push_back(layers[i].on);
        by_id[layers[i].id] = i;  // a later layer with the same id wins
    }
    const auto switch_off_group_members = [&](const cos::ObjectId& layer_id) {
        for (const auto& group : open->inspection.layer_groups) {
            if (std::find(group.begin(), group.end(), layer_id) == group.end()) continue;
            for (const cos::ObjectId& member : group) {
                if (member == layer_id) continue;
                if (auto it = by_id.find(member); it != by_id.end()) layers[it->second].on = false;
            }
        }
    };
    for (const LayerChange& change : changes) {
        const auto it = by_id.find(change.layer);
        if (it == by_id.end()) continue;
        render::LayerEntry& layer = layers[it->second];
        switch (change.action) {
            case LayerAction::Off:
                layer.on = false;
                break;
            case LayerAction::On:
                layer.on = true;
                if (preserve_radio_buttons) switch_off_group_members(change.layer);
                break;
            case LayerAction::Toggle:
                layer.on = !layer.on;
                if (layer.on && preserve_radio_buttons) switch_off_group_members(change.layer);
                break;
        }
    }
    bool changed = false;
    for (std::size_t i = 0; i < layers.size(); ++i) changed = changed || layers[i].on != before[i];
    if (!changed) return false;
    apply_layer_states(*open);
    return true;
}

}  // namespace kv::engine
