#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace hv {

struct HttpRequest {
    std::string url;               // https only; anything else fails without a request
    double timeoutSeconds = 15.0;  // the whole transfer
    double connectTimeoutSeconds = 8.0;
    std::size_t maxBytes = 4u << 20;  // a longer answer is cut off and fails
    int maxRedirects = 3;
};

struct HttpResponse {
    bool ok = false;    // the transfer finished (any status)
    std::string error;  // why it did not (time-out, TLS, too large, redirect loop, ...)
    long status = 0;    // HTTP status when `ok`
    std::vector<std::uint8_t> body;

    bool Succeeded() const { return ok && status == 200; }
    std::string Text() const { return std::string(body.begin(), body.end()); }
};

struct HttpClientSettings {
    // Extra certificate authorities to trust (PEM), beside the system's own store; empty = system only.
    std::filesystem::path caFile;
    std::string userAgent = "Haulvane";
};

// Asynchronous HTTPS GETs. Requests run off the calling thread; their answers are handed back by
// Poll(), which the owner calls once per frame on the main thread, so a callback never runs on a
// network thread and a frame never waits on the network.
class HttpClient {
public:
    using Done = std::function<void(HttpResponse)>;
    virtual ~HttpClient() = default;
    virtual void Get(HttpRequest request, Done done) = 0;
    // Runs the callbacks of finished requests, in the order they finished.
    virtual void Poll() = 0;
    virtual int InFlight() const = 0;
};

// True for the addresses the game may fetch: https with a host, no spaces or control characters.
bool IsFetchableUrl(const std::string& url);

}  // namespace hv
