#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace hv::debug_console {

enum class LogKind { Error, Assert, Warning, Log, Exception };

std::string_view LogKindName(LogKind kind);

struct LoggerSettings {
    bool allowReopen = true;
    bool startHidden = true;  // the console ships hidden: only the tap code opens it
    int maxLinesVisible = 20;
    float labelSpacing = 4.0f;
    int fontSize = 18;
    int repeatedMessageCutOff = 5;
};

struct LogStorage {
    std::string visibleString;
    LogKind stringType = LogKind::Log;
    std::string stackTrace;
};

// The console's recent messages: identical messages in a row are kept only up to the cut-off, messages
// from the editor are counted but never kept, and only the newest `maxLinesVisible` stay.
class LogRing {
public:
    explicit LogRing(LoggerSettings settings = {}) : settings_(settings) {}

    void Capture(std::string_view message, LogKind kind, std::string_view stackTrace = {});
    void Clear();
    // Selects an entry whose details are drawn under it; out of range clears the selection.
    void Target(int index);

    const std::deque<LogStorage>& entries() const { return entries_; }
    int repeatedMessageCounter() const { return repeatedMessageCounter_; }
    bool isClamping() const { return repeatedMessageCounter_ >= settings_.repeatedMessageCutOff; }
    int targetingMessageId() const { return targetingMessageId_; }
    const LoggerSettings& settings() const { return settings_; }

private:
    LoggerSettings settings_;
    std::deque<LogStorage> entries_;
    std::string lastMessage_;
    bool hasLastMessage_ = false;
    int repeatedMessageCounter_ = 0;
    int targetingMessageId_ = -1;
};

}  // namespace hv::debug_console
