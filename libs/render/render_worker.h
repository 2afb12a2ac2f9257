#pragma once
// The worker threads of a render pool: the hub they share, the slots that
// show the owner what each is working on, and the one shared parse of the
// document that they use until a crash or an overrun makes it untrusted.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "render/page_job.h"
#include "render/render_queue.h"

namespace kv::render {

// A channel of empty messages with room for one.
class Doorbell {
  public:
    // Never waits; a full or disconnected doorbell ignores the signal.
    void signal();
    // Waits for a message; false once disconnected.
    bool wait();
    void disconnect();
    bool disconnected();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool message_ = false;
    bool disconnected_ = false;
};

enum class DeadlineMode : std::uint8_t {
    // Still getting a document: the job's clock is not running.
    Untimed = 0,
    SharedParse = 1,
    OwnParse = 2,
};

struct WorkerSlot {
    bool busy = false;
    RenderRequest request;
    Clock::time_point started;
    std::shared_ptr<CancelToken> cancel;
    ValidityToken alive;
    DeadlineMode mode = DeadlineMode::Untimed;
};

enum class ParserState { Idle, Parsing, Ready, Retired };

struct WorkerHub {
    std::shared_ptr<RenderQueue> queue;
    SharedBackend backend;
    // Whether the shared parse may still be trusted; also a validity token of
    // every result drawn from it.
    ValidityToken shared_parser_on = make_token(true);

    std::mutex parser_mutex;
    std::condition_variable parser_wake;
    ParserState parser_state = ParserState::Idle;
    SharedParse shared_parse;

    std::mutex slot_mutex;
    std::vector<WorkerSlot> slots;

    std::mutex skip_mutex;
    // (page, text flag) of jobs that crashed or overran on a worker's own parse.
    std::set<std::pair<std::uint64_t, bool>> skip_set;

    std::mutex retire_mutex;
    std::vector<ValidityToken> retire_flags;
};

void retire_shared_parser(WorkerHub& hub);
bool set_slot_deadline_mode(WorkerHub& hub, std::size_t slot, DeadlineMode mode);

struct WorkerArgs {
    std::size_t slot = 0;
    std::shared_ptr<WorkerHub> hub;
    std::shared_ptr<RenderQueue> queue;
    SharedBytes bytes;
    RenderOptions options;
    ValidityToken retire;
    std::shared_ptr<Doorbell> doorbell;
};

void render_worker_main(WorkerArgs args);

std::string skipped_message(std::uint64_t page);
std::string overrun_message(const RenderRequest& request, Clock::duration limit);

}  // namespace kv::render
