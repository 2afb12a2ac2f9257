#include "logging/log.h"

#include "logging/logger.h"

namespace logging {
namespace {

// Never destroyed: detached threads (the single-instance listener, control
// connections) may still log while the process runs its exit handlers.
std::shared_ptr<Logger>& slot() {
    static auto* logger = new std::shared_ptr<Logger>;
    return *logger;
}

std::atomic<Logger*> g_logger{nullptr};

}  // namespace

namespace detail {
std::atomic<int> g_max_level{static_cast<int>(LevelFilter::Off)};

void write(std::string_view target, Level level, std::string_view message) {
    if (Logger* l = g_logger.load(std::memory_order_acquire)) l->log_record(target, level, message);
}

bool enabled_slow(std::string_view target, Level level) {
    Logger* l = g_logger.load(std::memory_order_acquire);
    return l != nullptr && l->enabled(target, level);
}
}  // namespace detail

void install(std::shared_ptr<Logger> logger) {
    // The previous logger stays alive: another thread may still be inside it.
    static auto* retired = new std::vector<std::shared_ptr<Logger>>;
    if (slot()) retired->push_back(slot());
    slot() = std::move(logger);
    g_logger.store(slot().get(), std::memory_order_release);
    detail::g_max_level.store(slot() ? static_cast<int>(slot()->filter().max_level()) : 0,
                              std::memory_order_relaxed);
}

Logger* installed_logger() {
    return g_logger.load(std::memory_order_acquire);
}

}  // namespace logging
