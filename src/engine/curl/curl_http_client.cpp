/*
 * Runs HTTP downloads on a worker thread and hands the answers back on whichever thread calls
 * Poll. A Transfer moves from incoming_ to the worker's own running list, then to finished_, where
 * Poll picks it up and calls its callback. The two queues, inFlight_ and stopping_ are shared
 * under mutex_. Answers arrive only while someone keeps calling Poll, and destroying the client
 * drops those not yet delivered.
 */
#include "engine/curl/curl_http_client.h"

#include <curl/curl.h>

#include <vector>

#include "engine/core/log.h"

namespace hv {

// libcurl keeps raw pointers to this object and its errorText, so it lives behind a unique_ptr:
// moving it between the queues leaves its address unchanged.
struct CurlHttpClient::Transfer {
    HttpRequest request;
    Done done;
    HttpResponse response;
    CURL* easy = nullptr;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<CurlHttpClient::Transfer*>(user);
    const std::size_t n = size * count;
    // Counts the bytes that have really arrived: with maxBytes 1000 and 900 held, a chunk of 200
    // is refused while one of 100 still fits.
    if (t->response.body.size() + n > t->request.maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->response.body.insert(t->response.body.end(), data, data + n);
    return n;
}

// libcurl's global set-up, once per process, before any thread uses it.
void InitCurlOnce() {
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!done) log::Error("libcurl could not be set up: house ads and other downloads will fail");
}

}  // namespace

CurlHttpClient::CurlHttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {
    InitCurlOnce();
    CURLM* multi = curl_multi_init();
    wakeHandle_ = multi;
    // Started last, since Run reads wakeHandle_ without the lock.
    worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Without the wake-up the join could wait out the worker's one-second poll. The multi handle
    // is cleaned up only after the join, as the worker uses it until it ends.
    if (wakeHandle_) curl_multi_wakeup(static_cast<CURLM*>(wakeHandle_));
    if (worker_.joinable()) worker_.join();
    if (wakeHandle_) curl_multi_cleanup(static_cast<CURLM*>(wakeHandle_));
}

void CurlHttpClient::Get(HttpRequest request, Done done) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    {
        std::lock_guard lock(mutex_);
        // Refused requests count too, because Poll subtracts every transfer it takes from
        // finished_.
        ++inFlight_;
        if (!IsFetchableUrl(t->request.url)) {
            // Refused here: answered on the next Poll like any other failure, never inside Get().
            t->response.error = "refused address (https only): " + t->request.url.substr(0, 200);
            finished_.push_back(std::move(t));
            return;
        }
        incoming_.push_back(std::move(t));
    }
    if (wakeHandle_) curl_multi_wakeup(static_cast<CURLM*>(wakeHandle_));
}

void CurlHttpClient::Poll() {
    std::deque<std::unique_ptr<Transfer>> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the queue under the lock and calling back outside it lets a callback start
        // another Get without deadlock; what finishes meanwhile waits for the next Poll.
        ready.swap(finished_);
        inFlight_ -= static_cast<int>(ready.size());
    }
    for (auto& t : ready)
        if (t->done) t->done(std::move(t->response));
}

int CurlHttpClient::InFlight() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

void CurlHttpClient::Run() {
    auto* multi = static_cast<CURLM*>(wakeHandle_);
    if (!multi) return;
    std::vector<std::unique_ptr<Transfer>> running;
    for (;;) {
        std::deque<std::unique_ptr<Transfer>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            fresh.swap(incoming_);
        }
        for (auto& t : fresh) {
            CURL* e = curl_easy_init();
            t->easy = e;
            curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(t->request.maxRedirects));
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t->request.timeoutSeconds * 1000.0));
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                             static_cast<long>(t->request.connectTimeoutSeconds * 1000.0));
            // Stops an answer whose announced size is too big; Collect covers those that announce
            // none.
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBytes));
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            if (!settings_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str());
            curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str());
            // Keeps libcurl from using signals for its timeouts, which do not mix well with
            // threads.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
            curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
            curl_multi_add_handle(multi, e);
            running.push_back(std::move(t));
        }
        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            const CURLcode code = msg->data.result;
            // CURLE_OK means that an answer came, whatever its HTTP status: a 404 also sets ok, so
            // callers must look at status as well.
            if (code == CURLE_OK) {
                raw->response.ok = true;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &raw->response.status);
            } else {
                // A partial body is dropped. tooLarge is tested first because an abort from
                // Collect arrives here as a plain write error.
                raw->response.ok = false;
                raw->response.body.clear();
                raw->response.error =
                    raw->tooLarge || code == CURLE_FILESIZE_EXCEEDED
                        ? "answer larger than " + std::to_string(raw->request.maxBytes) + " bytes"
                    : raw->errorText[0] ? std::string(raw->errorText)
                                        : std::string(curl_easy_strerror(code));
            }
            curl_multi_remove_handle(multi, msg->easy_handle);
            curl_easy_cleanup(msg->easy_handle);
            for (auto it = running.begin(); it != running.end(); ++it) {
                if (it->get() == raw) {
                    std::lock_guard lock(mutex_);
                    finished_.push_back(std::move(*it));
                    running.erase(it);
                    break;
                }
            }
        }
        // Sleeps until a socket is ready, a wake-up comes or a second has passed. A wake-up sent
        // just before the wait still ends it, so a new request is picked up promptly.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Easy handles must leave the multi handle before the destructor cleans it up; these transfers
    // end without their callback.
    for (auto& t : running) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
}

}  // namespace hv
