/*
 * Turns log records into text lines and queues them until a reader takes them. spdlog calls
 * sink_it_ for a record, which is dropped unless SetCapturing(true) came before. linesMutex_
 * guards the queue and the flag, because Take and SetCapturing do not go through the base sink's
 * own mutex.
 */
#include "engine/core/log_capture.h"

#include <utility>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace hv::log {
namespace {

LineKind KindOf(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::critical:
            return LineKind::Exception;
        case spdlog::level::err:
            return LineKind::Error;
        case spdlog::level::warn:
            return LineKind::Warning;
        default:
            return LineKind::Log;
    }
}

// Beyond this many lines waiting (a console that is never drawn), the oldest go: the ring keeps only
// the newest ones anyway.
constexpr std::size_t kMaxWaiting = 256;

}  // namespace

void LogCaptureSink::sink_it_(const spdlog::details::log_msg& msg) {
    {
        // Checked before the line is built, so nothing is formatted while no one reads; the lock
        // is dropped so a reader need not wait for the formatting.
        std::lock_guard lock(linesMutex_);
        if (!capturing_) return;
    }
    // The payload is only a view, so the line needs its own copy.
    Line line{std::string(msg.payload.data(), msg.payload.size()), KindOf(msg.level),
              fmt::format("{:%H:%M:%S} thread {}", fmt::localtime(spdlog::log_clock::to_time_t(msg.time)),
                          msg.thread_id)};
    if (msg.source.filename != nullptr)
        line.detail += fmt::format(" at {}:{}", msg.source.filename, msg.source.line);
    std::lock_guard lock(linesMutex_);
    lines_.push_back(std::move(line));
    if (lines_.size() > kMaxWaiting) lines_.erase(lines_.begin());
}

std::vector<LogCaptureSink::Line> LogCaptureSink::Take() {
    std::lock_guard lock(linesMutex_);
    return std::exchange(lines_, {});
}

void LogCaptureSink::SetCapturing(bool capturing) {
    std::lock_guard lock(linesMutex_);
    capturing_ = capturing;
    if (!capturing) lines_.clear();
}

}  // namespace hv::log
