// The house ads against the real house-ad server on a loopback port, over verified HTTPS with a
// certificate made for the test: impressions and clicks as the server counts them, and what a hostile
// server does to the game (nothing but logged reasons).
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "core/screens/house_ad_spot.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/curl/curl_http_client.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/headless_texture_registry.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "houseads/house_ad_manager.h"
#include "houseads/house_ad_view.h"
#include "houseads/server/house_ad_server.h"
#include "houseads/server/tls_certificate.h"
#include "support/temp_dir.h"

namespace hv::houseads {
namespace {

using nlohmann::json;

// PNG files written by hand, so they can be broken on purpose.
void Chunk(std::string& out, const char* type, const std::string& data) {
    const auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>((v >> s) & 0xff));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    // The checksum covers the type and the data but not the length, which is why the two were
    // joined first.
    be32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

std::string Ihdr(std::uint32_t w, std::uint32_t h) {
    std::string d;
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) d.push_back(static_cast<char>((v >> s) & 0xff));
    // The explicit length keeps the three zero bytes, which would otherwise end the string after
    // two.
    d += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    return d;
}

// compressBound gives room for the worst case, compress2 then writes the real length back into
// size, and the string is cut to it. Level 9 matters for the oversized picture: 64 MiB of zeros
// shrinks to roughly 65 KB, small to serve yet large once unpacked.
std::string Deflate(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    out.resize(size);
    return out;
}

// `rawBytes` of scanline data (filter bytes included) for a w x h RGBA picture.
std::string Png(std::uint32_t w, std::uint32_t h, std::size_t rawBytes) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    Chunk(out, "IHDR", Ihdr(w, h));
    // rawBytes is taken as given and not checked against w and h, so the header can promise more
    // or less than the data holds. Zero bytes are valid rows: filter type 0 followed by
    // transparent black pixels. A 16x16 picture needs 16 * (16 * 4 + 1) = 1040 of them.
    Chunk(out, "IDAT", Deflate(std::string(rawBytes, '\0')));
    Chunk(out, "IEND", "");
    return out;
}

class HouseAdLiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(MakeSelfSignedCertificate(dir_ / "cert.pem", dir_ / "key.pem", 2, &error)) << error;
    }

    // Serves `catalogueDir` (hostile routes too) on a free loopback port.
    void Serve(const std::filesystem::path& catalogueDir) {
        ServerOptions options;
        options.catalogueDir = catalogueDir;
        options.certFile = dir_ / "cert.pem";
        options.keyFile = dir_ / "key.pem";
        options.misbehavingRoutes = true;
        std::string error;
        ASSERT_TRUE(server_.Start(options, &error)) << error;
    }
    std::string Base() const { return "https://localhost:" + std::to_string(server_.Port()); }

    // A launch of the game's house ads with the real client, in a World of its own.
    struct Game {
        World world;
        HouseAdManager* manager = nullptr;
        std::vector<std::string> errors, opened;
        int frames = 0;

        Game(const std::filesystem::path& dataDir, const std::filesystem::path& caFile,
             const std::string& server) {
            HouseAdEnvironment env;
            // The test's self-signed certificate is its own issuer, so handing it over as the CA
            // file lets verification succeed without turning it off.
            env.http = std::make_unique<CurlHttpClient>(HttpClientSettings{caFile, "Haulvane test"});
            env.dataDir = dataDir;
            env.logError = [this](std::string_view e) { errors.emplace_back(e); };
            env.openUrl = [this](std::string_view url) {
                opened.emplace_back(url);
                return true;
            };
            HouseAdSettings settings;
            settings.primaryServer = settings.secondaryServer = server;
            manager = &world.CreateObject("house ads").AddComponent<HouseAdManager>();
            manager->Configure(settings, std::move(env));
        }
        // Frames at 60 a second of game time, with real time passing for the network, until `done` or
        // 20 s of real time.
        bool RunUntil(const std::function<bool()>& done) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!done()) {
                if (std::chrono::steady_clock::now() > until) return false;
                world.Frame(1.0 / 60.0);
                ++frames;
                // A frame advances the game by about 16.7 ms but waits at least 2 ms, so game time
                // can run up to about eight times faster than the network's real time.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return true;
        }
        void RunFrames(int n) {
            int left = n;
            // The counter is read and then lowered: with n = 2 the condition sees 2, 1 and 0,
            // which gives two frames.
            RunUntil([&] { return left-- <= 0; });
        }
    };

    std::map<std::pair<std::string, int>, std::int64_t> Hits() const {
        std::map<std::pair<std::string, int>, std::int64_t> hits;
        // Rows are summed per kind and ad id, so the same ad counted under two catalogues ends up
        // in one total.
        for (const HitCounter::Row& row : server_.Hits().Rows()) hits[{row.kind, row.ad}] += row.count;
        return hits;
    }

    // Each store is declared before the scope that installs it, so the scope ends first and the
    // store outlives it. In the same way the server is destroyed before the directory it serves
    // from.
    MemoryPreferenceStore prefs_;
    ScopedInstance<PreferenceStore> prefsScope_{&prefs_};
    HeadlessTextureRegistry textures_;
    ScopedInstance<TextureRegistry> texturesScope_{&textures_};
    hv::test::TempDir dir_{"houseads-live"};
    HouseAdServer server_;
};

TEST_F(HouseAdLiveTest, ImpressionsAreCountedOncePerAdPerRunAndATapCountsAClick) {
    const std::filesystem::path sample =
        std::string(HAULVANE_TESTS_DIR) + "/../tools/houseads/sample_catalogue";
    // The server keeps its stats file inside the catalogue directory, so it gets a copy: the
    // counts start from nothing and the sample stays unchanged.
    std::filesystem::create_directories(dir_ / "catalogue");
    std::filesystem::copy(sample / "ad", dir_ / "catalogue" / "ad", std::filesystem::copy_options::recursive);
    std::filesystem::copy(sample / "uploads", dir_ / "catalogue" / "uploads",
                          std::filesystem::copy_options::recursive);
    Serve(dir_ / "catalogue");
    std::filesystem::create_directories(dir_ / "data");
    Game game(dir_ / "data", dir_ / "cert.pem", Base());

    // The menu: the square slot's main and back-screen ads and the tall one.
    GameObject& screen = game.world.CreateObject("menu");
    // Kept off while the views are wired, so that none is switched on before its manager, spot and
    // offset are set.
    screen.SetActive(false);
    std::vector<HouseAdView*> views;
    const std::vector<std::pair<AdSize, int>> spots{
        {AdSize::Square, 0}, {AdSize::Square, 1}, {AdSize::Square, 2}, {AdSize::Tall, 0}};
    for (const auto& [size, offset] : spots) {
        GameObject& o = game.world.CreateObject("house ad", &screen.transform());
        auto& spot = o.AddComponent<core::HouseAdSpot>();
        spot.picture = &o.AddComponent<ui::UiImage>();
        spot.button = &o.AddComponent<ui::UiButton>();
        auto& view = o.AddComponent<HouseAdView>();
        view.manager = game.manager;
        view.spot = &spot;
        view.adSize = size;
        view.adOffset = offset;
        views.push_back(&view);
    }
    screen.SetActive(true);
    game.manager->OnStoreStartupFinished();
    const auto allShowing = [&] {
        for (HouseAdView* v : views)
            if (!v->IsPictureLoaded()) return false;
        return true;
    };
    ASSERT_TRUE(game.RunUntil(allShowing)) << (game.errors.empty() ? "" : game.errors.back());

    // The menu is left and shown again a few times: other ads come round, each reported once.
    std::set<int> shown;
    for (int round = 0; round < 4; ++round) {
        for (HouseAdView* v : views) shown.insert(v->ActiveId());
        screen.SetActive(false);
        game.RunFrames(2);
        screen.SetActive(true);
        ASSERT_TRUE(game.RunUntil(allShowing)) << "round " << round;
    }
    // The loop notes the ads at the start of each round, so those from the last reopening are
    // still to be added: five showings in all, four noted inside and one here.
    for (HouseAdView* v : views) shown.insert(v->ActiveId());
    // An animated ad among them plays.
    bool anyAnimated = false;
    for (const auto& [size, offset] : spots)
        anyAnimated = anyAnimated || game.manager->IsAnimatedAdTexture(size, offset);
    if (anyAnimated) {
        EXPECT_TRUE(game.RunUntil([&] {
            for (HouseAdView* v : views)
                if (v->IsAnimating()) return true;
            return false;
        }));
    }

    views[0]->spot->button->onClick.Raise();
    // Zero pings alone could mean that the tap has not been handled yet, so the opened link is
    // awaited as well before the server's counts are read.
    ASSERT_TRUE(game.RunUntil([&] { return !game.opened.empty() && game.manager->ActivePings() == 0; }));
    ASSERT_TRUE(game.RunUntil([&] { return game.manager->ActivePings() == 0; }));
    const auto hits = Hits();
    // A missing key counts as 0 here, so an ad that was not reported fails with its id instead of
    // an exception from at.
    for (int id : shown) EXPECT_EQ(hits.count({"track", id}) ? hits.at({"track", id}) : 0, 1) << "ad " << id;
    std::int64_t impressions = 0;
    for (const auto& [key, count] : hits)
        if (key.first == "track") impressions += count;
    // With one impression for each ad seen, an equal total also proves that no other ad was
    // reported.
    EXPECT_EQ(impressions, static_cast<std::int64_t>(shown.size()));
    EXPECT_EQ(hits.at({"click", views[0]->ActiveId()}), 1);
    EXPECT_TRUE(game.manager->FailedPings().empty());
}

TEST_F(HouseAdLiveTest, AHostileServerLeavesNothingBrokenAndTheGameRunning) {
    // Catalogue answers that fail, each with its reported reason; the frames never stop.
    std::filesystem::create_directories(dir_ / "catalogue" / "ad");
    Serve(dir_ / "catalogue");
    struct Case {
        const char* route;
        const char* reported;
    };
    // Each text is looked for inside the last logged error; "edirect" lacks its first letter, so
    // either capitalisation matches.
    const Case cases[] = {{"/misbehave/error", "IAS JSON download error! Serverside system error!"},
                          {"/misbehave/huge", "larger than"},
                          {"/misbehave/loop", "edirect"},
                          {"/misbehave/slow", "no slots"}};
    for (const Case& c : cases) {
        // The route becomes part of the server address, so the paths the manager asks for come
        // after it and the catalogue request falls under /misbehave/error, for example.
        Game game(dir_.path(), dir_ / "cert.pem", Base() + c.route);
        bool ready = false;
        Subscription<> s(game.manager->onIasDataReady, [&] { ready = true; });
        game.manager->OnStoreStartupFinished();
        ASSERT_TRUE(game.RunUntil([&] { return !game.errors.empty(); })) << c.route;
        EXPECT_NE(game.errors.back().find(c.reported), std::string::npos)
            << c.route << ": " << game.errors.back();
        EXPECT_FALSE(ready) << c.route;
        EXPECT_GT(game.frames, 20) << c.route;  // the game kept running while it waited
    }
}

TEST_F(HouseAdLiveTest, BrokenPicturesLeaveTheirAdsNotReady) {
    const std::filesystem::path catalogue = dir_ / "catalogue";
    std::filesystem::create_directories(catalogue / "ad");
    std::filesystem::create_directories(catalogue / "uploads" / "adverts");
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(catalogue / "uploads" / "adverts" / name, std::ios::binary) << bytes;
    };
    std::string badCrc = Png(16, 16, 16 * (16 * 4 + 1));
    // Offset 29 is 8 signature bytes, 4 of length, 4 of type and 13 of header data, so this
    // changes one bit in the first checksum byte. The picture is otherwise well formed.
    badCrc[29] ^= 0x01;                         // the IHDR's CRC
    // The header calls for 64 * (64 * 4 + 1) = 16448 bytes, while the stream unpacks to 67108864.
    write("bomb.png", Png(64, 64, 64u << 20));  // 64 MiB of rows for a 64x64 picture
    write("badcrc.png", badCrc);
    // The header asks for 100000 * 100000 * 4 bytes, about 40 GB, although the file carries just
    // 1024 bytes of rows.
    write("absurd.png", Png(100000, 100000, 1024));
    // The control: its ad has to become ready, which shows that the catalogue and the connection
    // work and the other ads fail for their pictures.
    write("good.png", Png(16, 16, 16 * (16 * 4 + 1)));
    const auto entry = [](const std::string& slot, int id, const std::string& path) {
        return json{{"slotid", slot},
                    {"adid", id},
                    {"updatetime", 1},
                    {"active", true},
                    {"adurl", "https://play.google.com/store/apps/details?id=com.torvik.g" + slot},
                    {"imgurl", "https://{server}" + path},
                    {"animated_imgurl", ""}};
    };
    std::ofstream(catalogue / "ad" / "4.json") << json{
        {"slots",
         {entry("1a", 1, "/uploads/adverts/bomb.png"), entry("1b", 2, "/uploads/adverts/badcrc.png"),
          entry("1c", 3, "/uploads/adverts/absurd.png"), entry("1d", 4, "/misbehave/huge"),
          entry("2a", 5,
                "/uploads/adverts/good.png")}}}.dump();
    Serve(catalogue);
    std::filesystem::create_directories(dir_ / "data");
    Game game(dir_ / "data", dir_ / "cert.pem", Base());
    game.manager->OnStoreStartupFinished();
    ASSERT_TRUE(game.RunUntil([&] { return game.manager->IsAdReady(AdSize::Tall, 0); }));
    // An absence cannot be waited for, so a fixed span is used: 300 frames are five seconds of
    // game time and at least 0.6 s of real time.
    game.RunFrames(300);  // the square slot's pictures have had their turn
    for (const char letter : {'a', 'b', 'c', 'd'})
        EXPECT_FALSE(game.manager->Data().Ad(1, letter)->isTextureReady) << "1" << letter;
    EXPECT_FALSE(game.manager->IsAdReady(AdSize::Square, 0));
    EXPECT_TRUE(game.manager->IsAdReady(AdSize::Tall, 0));
    // Nor may a rejected picture stay in the data directory, where a later launch could find it.
    for (const char* name : {"IAS_1a.png", "IAS_1b.png", "IAS_1c.png", "IAS_1d.png"})
        EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / name)) << name;
}

}  // namespace
}  // namespace hv::houseads
