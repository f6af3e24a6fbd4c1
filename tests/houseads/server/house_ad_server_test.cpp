/*
 * Runs the house-ad server over TLS on the loopback address and checks it from outside with an
 * HTTPS client. For each test SetUp makes a certificate and a one-entry catalogue in a temporary
 * directory, then starts a server on them, and Get opens a new connection per request. The tests
 * cover the address filled into the catalogue, the hit counts in memory and in the stats file, and
 * the refusal of paths that must not be served.
 */
#include "houseads/server/house_ad_server.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "houseads/server/tls_certificate.h"
#include "support/temp_dir.h"

namespace hv::houseads {
namespace {

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

class HouseAdServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(MakeSelfSignedCertificate(dir_ / "cert.pem", dir_ / "key.pem", 2, &error)) << error;
        WriteFile(dir_ / "catalogue" / "ad" / "1.json",
                  R"({"slots":[{"imgurl":"https://{server}/uploads/adverts/1a.png"}]})");
        WriteFile(dir_ / "catalogue" / "uploads" / "adverts" / "1a.png", "picture bytes");
        ServerOptions options;
        options.catalogueDir = dir_ / "catalogue";
        options.certFile = dir_ / "cert.pem";
        options.keyFile = dir_ / "key.pem";
        ASSERT_TRUE(server_.Start(options, &error)) << error;
    }

    // Verification stays on in both cases. The flag decides only whether the self-signed
    // certificate, which is its own issuer, is given to the client as its CA.
    httplib::Result Get(const std::string& path, bool trustOurCertificate = true) {
        httplib::SSLClient client("127.0.0.1", server_.Port());
        if (trustOurCertificate) client.set_ca_cert_path((dir_ / "cert.pem").c_str());
        client.enable_server_certificate_verification(true);
        return client.Get(path);
    }

    // Declared before the server, so the server is destroyed while its files still exist.
    test::TempDir dir_{"houseads-server"};
    HouseAdServer server_;
};

TEST_F(HouseAdServerTest, ServesTheCatalogueWithItsOwnAddressAndThePictures) {
    auto catalogue = Get("/ad/1.json");
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->status, 200);
    EXPECT_NE(catalogue->body.find("https://127.0.0.1:" + std::to_string(server_.Port()) +
                                   "/uploads/adverts/1a.png"),
              std::string::npos)
        << catalogue->body;
    auto picture = Get("/uploads/adverts/1a.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->body, "picture bytes");
    // A client that does not trust the certificate gets no answer at all.
    EXPECT_FALSE(Get("/ad/1.json", false));
}

TEST_F(HouseAdServerTest, CountsImpressionsAndClicksPerAd) {
    for (const char* path : {"/track/1/5", "/track/1/5", "/click/1/5", "/track/4/7"}) {
        auto r = Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_EQ(r->status, 200) << path;
    }
    // Four requests make three rows because the two impressions of ad 5 share one. The checks rely
    // on the row order: ad 5's click, its impressions, then catalogue 4.
    const auto rows = server_.Hits().Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].kind, "click");
    EXPECT_EQ(rows[0].count, 1);
    EXPECT_EQ(rows[1].kind, "track");
    EXPECT_EQ(rows[1].count, 2);
    EXPECT_EQ(rows[2].catalogue, 4);
    std::vector<HitCounter::Row> fromFile;
    ASSERT_TRUE(HitCounter::ReadFile(dir_ / "catalogue" / kStatsFileName, fromFile, nullptr));
    EXPECT_EQ(fromFile.size(), 3u);
}

TEST_F(HouseAdServerTest, NothingOutsideTheCatalogueIsServed) {
    for (const char* path : {"/uploads/../houseads_stats.sqlite", "/uploads/%2e%2e/houseads_stats.sqlite",
                             "/ad/..%2fcert.json", "/ad/x.json", "/track/1/abc", "/key.pem"}) {
        // A refusal has to arrive as an HTTP error status; a dropped connection fails the test.
        auto r = Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_GE(r->status, 400) << path;
    }
}

}  // namespace
}  // namespace hv::houseads
