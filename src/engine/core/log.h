#pragma once

#include <filesystem>
#include <string_view>

#include <spdlog/spdlog.h>

namespace hv::log {

// Logging goes to stderr and, once OpenFile() ran, to a rotating file in the data directory.
// Call sites use the spdlog macros through these wrappers so the sink set stays in one place.
void Init(spdlog::level::level_enum stderrLevel = spdlog::level::info);
void OpenFile(const std::filesystem::path& directory);
void SetLevel(spdlog::level::level_enum level);
std::filesystem::path FilePath();

template <class... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::debug(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::error(fmt, std::forward<Args>(args)...);
}

}  // namespace hv::log
