#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace hv::analytics {

// One recorded call: what kind ("event", "user_property", "user_id", "log", "error", "custom_key",
// "collection"), its name and its details as JSON text.
struct AnalyticsRecord {
    std::int64_t id = 0;
    std::string time;  // UTC, ISO 8601 with milliseconds
    std::string kind;
    std::string name;
    std::string details;
};

// Appends records to a SQLite file on its own thread, so the frame never waits for the disk: Append
// only queues; the writer takes everything queued so far and writes it in one transaction. Rows are
// never changed or removed. A file that cannot be opened or written is logged once and the records are
// dropped; the game goes on.
class AnalyticsRecorder {
public:
    explicit AnalyticsRecorder(std::filesystem::path file);
    ~AnalyticsRecorder();  // writes what is still queued
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

    void Append(std::string kind, std::string name, std::string details);
    // Returns once everything appended before the call is written (or dropped).
    void Flush();

    std::uint64_t BatchesWritten() const;
    const std::filesystem::path& File() const { return file_; }

    static constexpr const char* kFileName = "analytics.sqlite";

    // Reads the file: the last `tail` records (all when 0), only events named `eventName` when given.
    // Nothing when the file is missing; the reason in `error` when it cannot be read.
    static std::vector<AnalyticsRecord> Read(const std::filesystem::path& file, std::size_t tail,
                                             const std::optional<std::string>& eventName, std::string& error);

private:
    void Run();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<AnalyticsRecord> queued_;
    std::uint64_t appended_ = 0;
    std::uint64_t done_ = 0;
    std::uint64_t batches_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace hv::analytics
