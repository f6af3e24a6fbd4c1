#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/net/http_client.h"

namespace hv {

// libcurl's multi interface on one worker thread: every request of the game shares it, so a slow
// server holds up nothing but its own answer. Peers are always verified (system store plus the
// settings' CA file); only https is spoken, also across redirects.
class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(HttpClientSettings settings = {});
    ~CurlHttpClient() override;

    void Get(HttpRequest request, Done done) override;
    void Poll() override;
    int InFlight() const override;

    struct Transfer;  // one request on its way (public for libcurl's C callbacks)

private:
    void Run();

    HttpClientSettings settings_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    std::deque<std::unique_ptr<Transfer>> finished_;
    int inFlight_ = 0;
    bool stopping_ = false;
    void* wakeHandle_ = nullptr;  // the multi handle, for curl_multi_wakeup
    std::thread worker_;
};

}  // namespace hv
