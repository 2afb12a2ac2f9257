#include "desktop-ui/view/autosave.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "desktop-ui/translate.h"
#include "desktop-ui/view/recovery_writer.h"
#include "logging/log.h"

namespace desktop_ui::view {

namespace fs = std::filesystem;

namespace {

std::uint64_t unix_now(const AutosaveState& autosave) {
    if (autosave.unix_clock) return autosave.unix_clock();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
}

RecoveryWriter* writer_of(AppState& state) {
    if (!state.recovery_folder) return nullptr;
    if (!state.autosave.writer) {
        state.autosave.writer =
            std::make_shared<RecoveryWriter>(RecoveryStore{*state.recovery_folder});
    }
    return state.autosave.writer.get();
}

bool protected_document(const kv::engine::OpenDocument& doc) {
    return doc.inspection.encrypted || doc.user_password || doc.owner_password ||
           (doc.document && doc.document->read_security() != nullptr);
}

void set_status(AppState& state, std::string text) {
    state.status = std::move(text);
    state.status_age = 0.0;
}

}  // namespace

void install_recovery_store(AppState& state, std::filesystem::path folder) {
    state.recovery_entries = scan_recovery_snapshots(folder);
    if (!state.recovery_entries.empty()) state.dialog = DialogKind::Recovery;
    state.recovery_folder = std::move(folder);
}

bool autosave_tick(AppState& state, double now) {
    collect_autosave_results(state);
    if (!state.recovery_folder || now - state.autosaved_at < kAutosaveIntervalSeconds) {
        return false;
    }
    state.autosaved_at = now;
    autosave_pass(state);
    return true;
}

void autosave_pass(AppState& state) {
    RecoveryWriter* writer = writer_of(state);
    if (!writer) return;
    AutosaveState& autosave = state.autosave;
    for (const AppDocument& app_doc : state.documents) {
        const auto& doc = app_doc.doc;
        if (!doc.modified || doc.generation == doc.snapshot_generation) continue;
        if (autosave.in_flight.count(app_doc.id)) continue;
        auto [entry, fresh] = autosave.keys.try_emplace(app_doc.id);
        if (fresh) {
            const std::int64_t pid = autosave.pid != 0 ? autosave.pid : ::getpid();
            entry->second = recovery_snapshot_key(unix_now(autosave), pid, app_doc.id);
        }
        RecoveryMeta meta;
        meta.key = entry->second;
        meta.name = doc.name;
        meta.path = doc.path ? doc.path : app_doc.recovered_from;
        meta.saved_at = unix_now(autosave);
        meta.encrypted = protected_document(doc);
        autosave.in_flight.insert(app_doc.id);
        writer->write(SnapshotWrite{app_doc.id, doc.generation, std::move(meta), doc.bytes});
    }
}

void collect_autosave_results(AppState& state) {
    if (!state.autosave.writer) return;
    for (auto& done : state.autosave.writer->take_finished()) {
        state.autosave.in_flight.erase(done.doc);
        if (done.error) {
            logging::warn(kLogRecovery, "autosave failed: {}", *done.error);
            continue;
        }
        if (AppDocument* app_doc = find_app_document(state, done.doc)) {
            app_doc->doc.snapshot_generation = done.generation;
        }
    }
}

void adopt_recovered_document(AppState& state, const RecoveryMeta& record) {
    if (state.tabs.empty()) return;
    const DocId id = state.tabs.back().doc_id;
    AppDocument* app_doc = find_app_document(state, id);
    bool encrypted = record.encrypted;
    if (app_doc) {
        auto& doc = app_doc->doc;
        doc.path.reset();
        app_doc->recovered_from = record.path;
        doc.modified = true;
        doc.generation += 1;
        doc.snapshot_generation = doc.generation;
        encrypted = protected_document(doc);
    }
    std::string key = record.key;
    if (state.recovery_folder) {
        // The snapshot is renamed under this run's process id: another copy
        // of the program started meanwhile then sees it as live and neither
        // offers it nor deletes it.
        const fs::path& folder = *state.recovery_folder;
        const std::int64_t pid = state.autosave.pid != 0 ? state.autosave.pid : ::getpid();
        const std::string fresh = recovery_snapshot_key(unix_now(state.autosave), pid, id);
        if (fresh != key) {
            std::error_code error;
            fs::rename(folder / (key + ".pdf"), folder / (fresh + ".pdf"), error);
            if (!error) {
                fs::remove(folder / (key + ".json"), error);
            } else if (app_doc) {
                // Someone else took the files: the next pass writes a new
                // snapshot of the bytes this document holds.
                app_doc->doc.snapshot_generation = app_doc->doc.generation - 1;
            }
            key = fresh;
        }
        RecoveryMeta meta = record;
        meta.key = key;
        meta.encrypted = encrypted;
        ensure_recovery_meta(RecoveryStore{folder}, meta);
    }
    state.autosave.keys[id] = key;
}

void drop_recovery_snapshot(AppState& state, DocId doc) {
    const auto it = state.autosave.keys.find(doc);
    if (it == state.autosave.keys.end()) return;
    std::string key = std::move(it->second);
    state.autosave.keys.erase(it);
    if (RecoveryWriter* writer = writer_of(state)) writer->remove(std::move(key));
}

void discard_recovery_snapshots(AppState& state, const std::vector<std::string>& keys) {
    if (state.recovery_folder) {
        if (keys.empty()) return;
        const RecoveryStore store{*state.recovery_folder};
        for (const auto& key : keys) remove_recovery_snapshot(store, key);
    }
    std::erase_if(state.recovery_entries, [&](const RecoveryMeta& entry) {
        return std::find(keys.begin(), keys.end(), entry.key) != keys.end();
    });
}

void recover_snapshots(AppState& state, const std::vector<std::string>& keys,
                       const SnapshotOpener& open) {
    if (!state.recovery_folder) return;
    for (const auto& key : keys) {
        const auto entry =
            std::find_if(state.recovery_entries.begin(), state.recovery_entries.end(),
                         [&](const RecoveryMeta& meta) { return meta.key == key; });
        if (entry == state.recovery_entries.end()) continue;
        const RecoveryMeta record = *entry;
        if (auto error = open(record)) {
            set_status(state, fill_placeholders(tr("Couldn't recover {name}: {e}"),
                                                {{"name", record.name}, {"e", *error}}));
        }
    }
    std::erase_if(state.recovery_entries, [&](const RecoveryMeta& entry) {
        return std::find(keys.begin(), keys.end(), entry.key) != keys.end();
    });
}

void drop_all_recovery_snapshots(AppState& state, bool any_tab_modified) {
    if (any_tab_modified || !state.recovery_folder) return;
    RecoveryWriter* writer = writer_of(state);
    for (auto& [doc, key] : state.autosave.keys) writer->remove(std::move(key));
    state.autosave.keys.clear();
}

void finish_recovery_writes(AppState& state) {
    if (state.autosave.writer) state.autosave.writer->wait_idle();
    collect_autosave_results(state);
}

}  // namespace desktop_ui::view
