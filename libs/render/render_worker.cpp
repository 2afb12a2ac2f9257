#include "render/render_worker.h"

#include <fmt/format.h>

namespace kv::render {
namespace {

// Workers waiting for another worker's parse look again this often.
constexpr auto kParserRecheck = std::chrono::milliseconds(50);

struct CurrentDocument {
    std::optional<RenderDocument> document;
    bool shared = false;
};

RenderDocument document_on(SharedParse parse, const WorkerArgs& a) {
    RenderDocument document;
    document.parsed = std::move(parse);
    document.options = a.options;
    document.settings = make_interpreter_settings(a.options);
    document.bytes = a.bytes;
    document.backend = a.hub->backend;
    return document;
}

void mark_idle(WorkerHub& hub, std::size_t slot) {
    std::lock_guard lock(hub.slot_mutex);
    hub.slots[slot].busy = false;
}

bool stopping(const WorkerArgs& a, const CancelToken& cancel) {
    return cancel.cancelled() || a.retire->load();
}

// The worker's document for its first job or after it dropped one: the
// shared parse while it is trusted, otherwise a parse of its own.
std::optional<CurrentDocument> get_document(const WorkerArgs& a, const CancelToken& cancel) {
    WorkerHub& hub = *a.hub;
    std::unique_lock lock(hub.parser_mutex);
    for (;;) {
        if (stopping(a, cancel) || a.doorbell->disconnected()) return std::nullopt;
        switch (hub.parser_state) {
            case ParserState::Parsing:
                hub.parser_wake.wait_for(lock, kParserRecheck);
                continue;
            case ParserState::Idle: {
                hub.parser_state = ParserState::Parsing;
                lock.unlock();
                SharedParse parse = parse_render_bytes(hub.backend, a.bytes, a.options.password);
                lock.lock();
                if (hub.parser_state == ParserState::Parsing) {
                    hub.parser_state = ParserState::Ready;
                    hub.shared_parse = parse;
                    hub.parser_wake.notify_all();
                    return CurrentDocument{document_on(std::move(parse), a), true};
                }
                continue;  // retired meanwhile: this parse is not trusted either
            }
            case ParserState::Ready:
                return CurrentDocument{document_on(hub.shared_parse, a), true};
            case ParserState::Retired: {
                lock.unlock();
                if (stopping(a, cancel)) return std::nullopt;
                if (!set_slot_deadline_mode(hub, a.slot, DeadlineMode::Untimed))
                    return std::nullopt;
                return CurrentDocument{
                    document_on(parse_render_bytes(hub.backend, a.bytes, a.options.password), a),
                    false};
            }
        }
    }
}

}  // namespace

void Doorbell::signal() {
    std::lock_guard lock(mutex_);
    if (disconnected_ || message_) return;
    message_ = true;
    changed_.notify_one();
}

bool Doorbell::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return message_ || disconnected_; });
    if (message_) {
        message_ = false;
        return true;
    }
    return false;
}

void Doorbell::disconnect() {
    std::lock_guard lock(mutex_);
    disconnected_ = true;
    changed_.notify_all();
}

bool Doorbell::disconnected() {
    std::lock_guard lock(mutex_);
    return disconnected_;
}

void retire_shared_parser(WorkerHub& hub) {
    std::lock_guard lock(hub.parser_mutex);
    hub.shared_parser_on->store(false);
    hub.shared_parse.reset();
    hub.parser_state = ParserState::Retired;
    hub.parser_wake.notify_all();
}

bool set_slot_deadline_mode(WorkerHub& hub, std::size_t slot, DeadlineMode mode) {
    std::lock_guard lock(hub.slot_mutex);
    if (slot >= hub.slots.size() || !hub.slots[slot].busy) return false;
    WorkerSlot& s = hub.slots[slot];
    if (s.mode != mode) {
        s.mode = mode;
        s.started = Clock::now();
    }
    return true;
}

std::string skipped_message(std::uint64_t page) {
    return fmt::format("page {} was skipped earlier because rendering failed or took too long",
                       page + 1);
}

std::string overrun_message(const RenderRequest& request, Clock::duration limit) {
    const float seconds = std::max(std::chrono::duration<float>(limit).count(), 1.0f);
    return fmt::format(
        "{} {} took longer than {:.0f} s and was skipped; the page may be damaged or extremely "
        "complex",
        request.text ? "text extraction for page" : "page", request.page + 1, seconds);
}

void render_worker_main(WorkerArgs a) {
    WorkerHub& hub = *a.hub;
    RenderQueue& queue = *a.queue;
    CurrentDocument current;
    for (;;) {
        if (a.retire->load()) return;
        if (current.document && current.shared && !hub.shared_parser_on->load())
            current.document.reset();

        std::optional<RenderRequest> taken = take_pending_request(queue);
        if (!taken) {
            if (!a.doorbell->wait()) return;
            continue;
        }
        const RenderRequest request = *taken;
        if (is_request_stale(queue, request)) continue;

        auto cancel = std::make_shared<CancelToken>();
        ValidityToken alive = make_token(true);

        bool skipped = false;
        {
            std::lock_guard lock(hub.skip_mutex);
            skipped = hub.skip_set.count({request.page, request.text}) != 0;
        }
        if (skipped) {
            RenderResult result;
            result.request = request;
            result.error = skipped_message(request.page);
            const std::uint64_t cost = result_cost(result);
            if (deliver_render_result(queue, std::move(result), {}, cost)) return;
            continue;
        }

        const auto start = Clock::now();
        {
            std::lock_guard lock(hub.slot_mutex);
            WorkerSlot& slot = hub.slots[a.slot];
            slot.busy = true;
            slot.request = request;
            slot.started = start;
            slot.cancel = cancel;
            slot.alive = alive;
            slot.mode = !current.document ? DeadlineMode::Untimed
                        : current.shared  ? DeadlineMode::SharedParse
                                          : DeadlineMode::OwnParse;
        }
        if (is_request_stale(queue, request)) {
            mark_idle(hub, a.slot);
            continue;
        }
        if (!current.document) {
            if (auto got = get_document(a, *cancel)) current = std::move(*got);
            // The interpreter's own open of the file is still part of getting a
            // document: it happens before the job's clock starts.
            if (current.document && !stopping(a, *cancel)) open_page_drawer(*current.document);
        }
        if (stopping(a, *cancel) || !current.document) {
            mark_idle(hub, a.slot);
            forget_in_flight(queue, request);
            continue;
        }
        const bool shared = current.shared;
        if (!set_slot_deadline_mode(hub, a.slot,
                                    shared ? DeadlineMode::SharedParse : DeadlineMode::OwnParse))
            continue;
        if (is_request_stale(queue, request)) {
            mark_idle(hub, a.slot);
            continue;
        }
        if (shared && !hub.shared_parser_on->load()) {
            mark_idle(hub, a.slot);
            {
                std::lock_guard lock(queue.mutex);
                requeue_render_request(queue, request);
            }
            queue.wake.notify_all();
            current.document.reset();
            continue;
        }

        auto notes = std::make_shared<JobNotes>();
        const InterpreterSettings settings =
            job_interpreter_settings(current.document->settings, notes);
        JobOutcome outcome =
            current.document->parsed
                ? run_page_job(*current.document, settings, job_colour_setting(request, a.options),
                               a.options.strict_scale, request, cancel.get())
                : JobOutcome(JobFailure{kNotParsedMessage, false});
        mark_idle(hub, a.slot);
        // Retired during the job: the owner has had its answer for the request,
        // or the request is back in the queue for another worker. Either way it
        // is no longer this worker's to answer or hand back.
        if (a.retire->load()) return;
        // A job stopped because it was cancelled did not crash: its result is
        // thrown away, and the page must stay eligible for a retry.
        const bool crashed = !cancel->cancelled() && std::holds_alternative<JobFailure>(outcome) &&
                             std::get<JobFailure>(outcome).crashed;
        RenderResult result = make_render_result(request, start, std::move(outcome), notes->take());

        std::vector<ValidityToken> tokens{alive};
        if (crashed) {
            retire_shared_parser(hub);
            {
                std::lock_guard lock(hub.skip_mutex);
                hub.skip_set.insert({request.page, request.text});
            }
            current.document.reset();
        } else if (shared) {
            tokens.push_back(hub.shared_parser_on);
            if (!hub.shared_parser_on->load()) current.document.reset();
        }
        const std::uint64_t cost = result_cost(result);
        if (deliver_render_result(queue, std::move(result), std::move(tokens), cost)) return;
    }
}

}  // namespace kv::render
