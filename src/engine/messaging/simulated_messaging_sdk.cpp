/*
 * Delivers push messages from a local folder on one worker thread. Setting handlers and changing
 * subscriptions only queue jobs and wake that thread, which runs the queued jobs first, then scans
 * the inbox if a message handler is set, then sleeps until the poll interval passes, a job arrives
 * or the destructor sets the stop flag. The mutex guards the queue, the handlers and that flag,
 * and is released while jobs and handlers run.
 */
#include "engine/messaging/simulated_messaging_sdk.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "engine/core/file_text.h"
#include "engine/core/log.h"
#include "engine/messaging/push_inbox.h"

namespace hv::messaging {
namespace {

constexpr const char* kTokenFile = "registration_token";

std::string NewToken() {
    std::random_device device;
    std::string token;
    constexpr const char* kDigits = "0123456789abcdef";
    // LoadOrMakeToken requires this same length of 64 from a stored token, so the two must change
    // together.
    for (int i = 0; i < 64; ++i) token += kDigits[device() % 16];
    return token;
}

bool IsMessageFile(const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return !name.empty() && name.front() != '.' && entry.path().extension() == ".json";
}

}  // namespace

SimulatedMessagingSdk::SimulatedMessagingSdk(std::filesystem::path dataDir,
                                             std::chrono::milliseconds pollInterval)
    : dataDir_(std::move(dataDir)),
      inbox_(PushInbox::Folder(dataDir_)),
      pollInterval_(pollInterval),
      thread_([this] { Run(); }) {}

SimulatedMessagingSdk::~SimulatedMessagingSdk() {
    {
        // Set under the mutex so the thread cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Waits for the job or inbox pass in progress; jobs still queued are dropped. Must not run on
    // the SDK thread, which cannot join itself.
    thread_.join();
}

void SimulatedMessagingSdk::SetHandlers(TokenHandler tokenReceived, MessageHandler messageReceived) {
    {
        std::lock_guard lock(mutex_);
        tokenHandler_ = std::move(tokenReceived);
        messageHandler_ = std::move(messageReceived);
    }
    // The token is known (or made) at once and goes out on the SDK's thread, as a hosted SDK's would.
    Post([this] {
        const std::string token = LoadOrMakeToken();
        // Copied under the lock and called outside it, so the handler may itself call SetHandlers
        // or Subscribe without a deadlock. It is read when the job runs, so the newest handler
        // gets the token.
        TokenHandler handler;
        {
            std::lock_guard lock(mutex_);
            handler = tokenHandler_;
        }
        if (handler) handler(token);
    });
}

void SimulatedMessagingSdk::Subscribe(const std::string& /*topic*/, TaskHandler done) {
    Post([done = std::move(done)] {
        if (done) done(TaskResult{});
    });
}

void SimulatedMessagingSdk::Unsubscribe(const std::string& /*topic*/, TaskHandler done) {
    Post([done = std::move(done)] {
        if (done) done(TaskResult{});
    });
}

void SimulatedMessagingSdk::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

std::string SimulatedMessagingSdk::LoadOrMakeToken() {
    const std::filesystem::path folder = dataDir_ / "push";
    const std::filesystem::path file = folder / kTokenFile;
    // A stored text of any other length counts as no token and is replaced.
    if (const std::optional<std::string> stored = ReadFileText(file); stored && stored->size() == 64)
        return *stored;
    std::string token = NewToken();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string reason;
    if (!WriteFileAtomically(file, token, &reason, folder / ".registration_token.tmp"))
        log::Warn("Messaging: the registration token could not be kept in {}: {}", file.string(), reason);
    // Returned even when saving failed, so this run still has a token; a later load then makes
    // another.
    return token;
}

void SimulatedMessagingSdk::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        while (!jobs_.empty() && !stop_) {
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            // The job may lock mutex_ itself, as the token job does, and the mutex is not
            // recursive.
            lock.unlock();
            job();
            lock.lock();
        }
        if (stop_) break;
        MessageHandler handler = messageHandler_;
        if (handler) {
            lock.unlock();
            PollInbox(handler);
            lock.lock();
        }
        // The condition is tested before sleeping, so a job posted during the poll runs without
        // waiting out the interval.
        wake_.wait_for(lock, pollInterval_, [this] { return stop_ || !jobs_.empty(); });
    }
}

void SimulatedMessagingSdk::PollInbox(const MessageHandler& handler) {
    std::error_code ec;
    if (!std::filesystem::is_directory(inbox_, ec)) return;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(inbox_, ec))
        if (entry.is_regular_file(ec) && IsMessageFile(entry)) files.push_back(entry.path());
    // Directory order is unspecified; names from PushInbox::Drop start with a padded time, so
    // sorting gives sending order.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        if (refused_.contains(file)) continue;
        std::string error;
        std::optional<PushMessage> message;
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        if (ec) continue;  // gone since the listing
        if (size > PushInbox::kMaxMessageBytes) {
            error =
                fmt::format("{} bytes, more than a message may hold ({})", size, PushInbox::kMaxMessageBytes);
        } else if (const std::optional<std::string> text = ReadFileText(file)) {
            message = PushInbox::Decode(*text, error);
        } else {
            error = "it could not be read";
        }
        if (message) {
            // Removed first, so the message is not delivered again if the process ends inside the
            // handler.
            std::filesystem::remove(file, ec);
            handler(*message);
            continue;
        }
        // Kept, not deleted: whoever dropped it can see what was wrong with it.
        const std::filesystem::path rejected = PushInbox::RejectedFolder(dataDir_);
        std::filesystem::create_directories(rejected, ec);
        std::filesystem::rename(file, rejected / file.filename(), ec);
        log::Error("Messaging: {} in the push inbox is not a message ({}); moved to {}",
                   file.filename().string(), error, rejected.string());
        if (ec) refused_.insert(file);  // left where it is, but not read again on every poll
    }
}

}  // namespace hv::messaging
