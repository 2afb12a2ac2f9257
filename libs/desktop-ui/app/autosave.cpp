#include "desktop-ui/app/autosave.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "desktop-ui/recovery_store.h"
#include "logging/log.h"
#include "platform/thread.h"

namespace desktop_ui {
namespace {

struct SnapshotJob {
    RecoveryMeta meta;
    SharedBytes bytes;
    DocId doc = 0;
    std::uint64_t generation = 0;
};

}  // namespace

bool tab_has_unsaved_work(const AppState& state, std::size_t tab) {
    if (state.hooks.tab_has_unsaved_work) return state.hooks.tab_has_unsaved_work(state, tab);
    if (tab >= state.tabs.size()) return false;
    const auto* doc = kv::engine::find_document(
        const_cast<kv::engine::DocumentSession&>(state.session), state.tabs[tab].doc_id);
    return doc && doc->modified;
}

bool any_unsaved_work(const AppState& state) {
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        if (tab_has_unsaved_work(state, i)) return true;
    }
    return false;
}

void run_autosave(AppState& state, std::uint64_t unix_seconds) {
    if (!state.recovery_folder) return;
    std::vector<SnapshotJob> jobs;
    for (auto& doc : state.session.documents) {
        if (!doc.modified || doc.generation == doc.snapshot_generation || !doc.bytes) continue;
        if (std::find(state.autosave_in_flight.begin(), state.autosave_in_flight.end(), doc.id) !=
            state.autosave_in_flight.end()) {
            continue;
        }
        auto* app = find_app_document(state, doc.id);
        if (!app) continue;
        if (!app->recovery_key)
            app->recovery_key = recovery_snapshot_key(unix_seconds, ::getpid(), doc.id);
        SnapshotJob job;
        job.meta.key = *app->recovery_key;
        job.meta.name = doc.name;
        job.meta.path = doc.path;
        job.meta.saved_at = unix_seconds;
        job.meta.encrypted =
            doc.inspection.encrypted || (doc.document && doc.document->read_security != nullptr);
        job.bytes = doc.bytes;
        job.doc = doc.id;
        job.generation = doc.generation;
        jobs.push_back(std::move(job));
        state.autosave_in_flight.push_back(doc.id);
    }
    if (jobs.empty()) return;
    const RecoveryStore store{*state.recovery_folder};
    auto results = state.autosave_results;
    auto wake = state.request_frame;
    auto body = [store, results, wake, jobs = std::move(jobs)] {
        for (const auto& job : jobs) {
            AutosaveWrite done{job.doc, job.generation, job.meta.key, std::nullopt};
            if (auto written = write_recovery_snapshot(store, job.meta, *job.bytes); !written) {
                done.error = written.error().message();
            }
            results->push(std::move(done));
        }
        if (wake) wake();
    };
    if (auto started = platform::start_named_thread("autosave", body); !started) {
        logging::warn("orvane_desktop_ui::recovery", "autosave: no writer thread ({})",
                      started.error().message());
        for (const auto& job : jobs) std::erase(state.autosave_in_flight, job.doc);
    }
}

void collect_autosave_results(AppState& state) {
    for (auto& done : state.autosave_results->take_all()) {
        std::erase(state.autosave_in_flight, done.doc);
        if (done.error) {
            logging::warn("orvane_desktop_ui::recovery", "autosave of document {} failed: {}",
                          done.doc, *done.error);
            continue;
        }
        if (std::find(state.session_snapshots.begin(), state.session_snapshots.end(), done.key) ==
            state.session_snapshots.end()) {
            state.session_snapshots.push_back(done.key);
        }
        if (auto* doc = engine_document(state, done.doc)) {
            doc->snapshot_generation = std::max(doc->snapshot_generation, done.generation);
        } else if (state.recovery_folder) {
            // Closed while its snapshot was being written: nothing to recover.
            remove_recovery_snapshot(RecoveryStore{*state.recovery_folder}, done.key);
            std::erase(state.session_snapshots, done.key);
        }
    }
}

void clear_session_recovery(AppState& state) {
    if (any_unsaved_work(state) || !state.recovery_folder) return;
    const RecoveryStore store{*state.recovery_folder};
    for (const auto& key : state.session_snapshots) remove_recovery_snapshot(store, key);
    state.session_snapshots.clear();
}

bool overwrite_needs_confirmation(const AppState& state, DocId id) {
    const auto* app = find_app_document(state, id);
    if (!app || !app->recovered_from) return false;
    struct stat info {};
    if (::stat(app->recovered_from->c_str(), &info) != 0) return true;
    return static_cast<std::uint64_t>(info.st_mtim.tv_sec) >= app->recovered_saved_at;
}

}  // namespace desktop_ui
