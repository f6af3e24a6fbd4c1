/*
 * Runs the curl-backed client against a live TLS server and checks three things: a good fetch,
 * failures that carry a readable reason, and refusal of an unknown certificate. Each test gets a
 * fresh server from SetUp, builds requests with At and waits for answers in Fetch, which drives
 * the client by calling Poll. What the server counts as to the client depends on the certificate
 * list given to its constructor.
 */
#include "engine/curl/curl_http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "houseads/server/house_ad_server.h"
#include "houseads/server/tls_certificate.h"
#include "support/temp_dir.h"

namespace hv {
namespace {

// A real HTTPS server on a loopback port with a certificate made for the test, including the routes
// that misbehave on purpose.
class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The certificate must exist before Start, whose options name its files. A fatal failure
        // here also keeps the test body from running.
        ASSERT_TRUE(houseads::MakeSelfSignedCertificate(dir_ / "cert.pem", dir_ / "key.pem", 2, &error))
            << error;
        std::filesystem::create_directories(dir_ / "catalogue" / "ad");
        std::ofstream(dir_ / "catalogue" / "ad" / "1.json") << R"({"slots":[]})";
        houseads::ServerOptions options;
        options.catalogueDir = dir_ / "catalogue";
        options.certFile = dir_ / "cert.pem";
        options.keyFile = dir_ / "key.pem";
        options.misbehavingRoutes = true;
        ASSERT_TRUE(server_.Start(options, &error)) << error;
    }

    // Waits (polling like the game's frames do) for one answer.
    HttpResponse Fetch(HttpClient& client, HttpRequest request) {
        std::optional<HttpResponse> answer;
        client.Get(std::move(request), [&](HttpResponse r) { answer = std::move(r); });
        // The callback may only run from a later Poll, so code calling Get is not re-entered by
        // its own answer.
        EXPECT_FALSE(answer) << "answered inside Get()";
        // Far above the 1 second timeout of the slow case, so a client that never answers fails
        // the test instead of hanging it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            client.Poll();
        }
        EXPECT_TRUE(answer) << "no answer";
        return answer.value_or(HttpResponse{});
    }

    HttpRequest At(const std::string& path) {
        HttpRequest r;
        r.url = "https://localhost:" + std::to_string(server_.Port()) + path;
        return r;
    }

    // Declared before server_ and so destroyed after it: the server is gone before its folder is.
    test::TempDir dir_{"curl"};
    houseads::HouseAdServer server_;
};

TEST_F(CurlHttpClientTest, FetchesOverVerifiedHttps) {
    CurlHttpClient client({dir_ / "cert.pem"});
    const HttpResponse r = Fetch(client, At("/ad/1.json"));
    EXPECT_TRUE(r.Succeeded()) << r.error;
    EXPECT_EQ(r.Text(), R"({"slots":[]})");
    EXPECT_EQ(Fetch(client, At("/ad/9.json")).status, 404);
    EXPECT_EQ(client.InFlight(), 0);
}

TEST_F(CurlHttpClientTest, HostileAnswersFailWithAReason) {
    CurlHttpClient client({dir_ / "cert.pem"});
    struct Case {
        const char* what;
        HttpRequest request;
        const char* reason;
    };
    HttpRequest slow = At("/misbehave/slow");
    slow.timeoutSeconds = 1.0;
    HttpRequest huge = At("/misbehave/huge");
    // 1u << 20 is 1,048,576 bytes.
    huge.maxBytes = 1u << 20;
    HttpRequest plain = At("/ad/1.json");
    // Swaps the five characters of "https" for "http", keeping host, port and path, so only the
    // scheme can cause the refusal.
    plain.url.replace(0, 5, "http");
    HttpRequest script;
    script.url = "javascript:alert(1)";
    // Each reason is searched for as a substring; "edirect" matches with either a capital or a
    // small first letter.
    const Case cases[] = {{"slow", slow, "timed out"},
                          {"huge", huge, "larger than"},
                          {"redirect loop", At("/misbehave/loop"), "edirect"},
                          {"plain http", plain, "https only"},
                          {"not a web address", script, "https only"}};
    // One client serves all the cases, so a failed request must leave it usable for the next.
    for (const Case& c : cases) {
        const HttpResponse r = Fetch(client, c.request);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
}

TEST_F(CurlHttpClientTest, AServerWeDoNotTrustIsRefused) {
    CurlHttpClient client;  // the system store only: the test certificate is not in it
    const HttpResponse r = Fetch(client, At("/ad/1.json"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
}

}  // namespace
}  // namespace hv
