/*
 * Builds the default spdlog logger behind the hv::log wrappers and keeps the state around it: the
 * capture sink and the path of the log file. Init has to run first, since OpenFile and SetLevel
 * work on the sinks of whatever logger is the default at that moment. g_mutex guards both globals,
 * and their getters return copies taken under it.
 */
#include "engine/core/log.h"

#include "engine/core/log_capture.h"

#include <mutex>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace hv::log {
namespace {
std::mutex g_mutex;
std::filesystem::path g_filePath;
std::shared_ptr<LogCaptureSink> g_capture;
constexpr std::size_t kMaxFileBytes = 2 * 1024 * 1024;
constexpr std::size_t kMaxFiles = 3;
}  // namespace

void Init(spdlog::level::level_enum stderrLevel) {
    std::lock_guard lock(g_mutex);
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    sink->set_level(stderrLevel);
    // The debug console's capture joins now, before any thread logs: sinks must not change later.
    if (g_capture == nullptr) {
        g_capture = std::make_shared<LogCaptureSink>();
        g_capture->set_level(spdlog::level::info);
    }
    // The stderr sink goes first because SetLevel changes the front sink only.
    auto logger = std::make_shared<spdlog::logger>("haulvane", spdlog::sinks_init_list{sink, g_capture});
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    spdlog::set_default_logger(logger);
}

void OpenFile(const std::filesystem::path& directory) {
    std::lock_guard lock(g_mutex);
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    try {
        auto path = directory / "haulvane.log";
        auto sink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), kMaxFileBytes, kMaxFiles);
        sink->set_level(spdlog::level::debug);
        // The pattern set in Init reached only the sinks present then, so this one needs its own.
        sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        spdlog::default_logger()->sinks().push_back(sink);
        // Set only once the file is open; after a failure FilePath keeps returning the earlier
        // value.
        g_filePath = path;
    } catch (const spdlog::spdlog_ex& e) {
        spdlog::warn("Could not open the log file in {}: {}", directory.string(), e.what());
    }
}

void SetLevel(spdlog::level::level_enum level) {
    auto& sinks = spdlog::default_logger()->sinks();
    if (!sinks.empty()) sinks.front()->set_level(level);
}

std::shared_ptr<LogCaptureSink> Capture() {
    std::lock_guard lock(g_mutex);
    return g_capture;
}

std::filesystem::path FilePath() {
    std::lock_guard lock(g_mutex);
    return g_filePath;
}

}  // namespace hv::log
