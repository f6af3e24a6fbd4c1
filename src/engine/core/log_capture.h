#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

namespace hv::log {

// The kind of a captured line, as the debug console names them.
enum class LineKind { Error, Warning, Log, Exception };

// Keeps the newest lines the game logged, from any thread, until a reader takes them (the debug
// console, on the main thread). Set up with the logger, before any thread starts, so no sink is ever
// added while another thread logs.
class LogCaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    struct Line {
        std::string message;
        LineKind kind;
        std::string detail;  // where and when it was logged, in place of a stack trace
    };
    std::vector<Line> Take();

    // Whether a reader wants the lines; until one does, nothing is kept.
    void SetCapturing(bool capturing);

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override {}

private:
    std::mutex linesMutex_;
    std::vector<Line> lines_;
    bool capturing_ = false;
};

// The logger's capture sink (made by Init; null before it).
std::shared_ptr<LogCaptureSink> Capture();

}  // namespace hv::log
