/*
 * Keeps a bounded list of recent messages, counts consecutive repeats and tracks which entry is
 * selected by its index.
 */
#include "services/debug_console/log_ring.h"

namespace hv::debug_console {

std::string_view LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Error:
            return "Error";
        case LogKind::Assert:
            return "Assert";
        case LogKind::Warning:
            return "Warning";
        case LogKind::Log:
            return "Log";
        case LogKind::Exception:
            return "Exception";
    }
    return "Log";
}

void LogRing::Capture(std::string_view message, LogKind kind, std::string_view stackTrace) {
    if (hasLastMessage_ && message == lastMessage_)
        ++repeatedMessageCounter_;
    else
        repeatedMessageCounter_ = 0;
    // With a cut-off of 5, the first message and four repeats are kept; the fifth repeat brings
    // the counter to 5 and is dropped.
    if (repeatedMessageCounter_ >= settings_.repeatedMessageCutOff) return;
    // Adding and trimming shift the indices, so the selection is cleared.
    targetingMessageId_ = -1;
    if (!message.starts_with("Editor:")) {
        entries_.push_back({std::string(message), kind, std::string(stackTrace)});
        // A limit of zero or less counts as 0 and keeps nothing.
        while (entries_.size() >
               static_cast<std::size_t>(settings_.maxLinesVisible > 0 ? settings_.maxLinesVisible : 0))
            entries_.pop_front();
    }
    lastMessage_ = message;
    hasLastMessage_ = true;
}

void LogRing::Clear() {
    entries_.clear();
    repeatedMessageCounter_ = 0;
    targetingMessageId_ = -1;
}

void LogRing::Target(int index) {
    targetingMessageId_ = index >= 0 && static_cast<std::size_t>(index) < entries_.size() ? index : -1;
}

}  // namespace hv::debug_console
