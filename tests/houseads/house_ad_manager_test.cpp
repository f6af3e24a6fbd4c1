// The house-ad manager over a scripted HTTP client: the catalogue's course from start-up to pictures on
// screen, the cache across launches, tracking, link opening and what hostile answers do.
#include "houseads/house_ad_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/headless_texture_registry.h"
#include "engine/render/image.h"
#include "houseads/scripted_launch.h"
#include "support/temp_dir.h"

namespace hv::houseads {
namespace {

using nlohmann::json;
using namespace scripted;

class HouseAdManagerTest : public ::testing::Test {
protected:
    MemoryPreferenceStore prefs_;
    ScopedInstance<PreferenceStore> prefsScope_{&prefs_};
    HeadlessTextureRegistry textures_;
    ScopedInstance<TextureRegistry> texturesScope_{&textures_};
    hv::test::TempDir data_{"houseads"};
};

TEST_F(HouseAdManagerTest, CatalogueToPicturesAndTheCacheOfTheNextLaunch) {
    const auto script = [](ScriptedHttp& http) {
        ServeCatalogue(http, {Entry("1a", 11, "1a.png"), Entry("1b", 12, "1b.png"), Entry("2a", 21, "2a.png"),
                              Entry("1c", 13, "odd.png")});
        http.answers[kServer + "/uploads/adverts/1a.png"] = Ok(Png(64, 64, 10));
        http.answers[kServer + "/uploads/adverts/1b.png"] = Ok(Png(300, 250, 20));  // not a power of two
        http.answers[kServer + "/uploads/adverts/2a.png"] = Ok(Png(32, 64, 30));
        http.answers[kServer + "/uploads/adverts/odd.png"] = Ok("not a picture at all");
    };
    {
        Launch first(data_.path(), script);
        first.Run();
        EXPECT_TRUE(first.manager->StoreSupportsIAS());
        EXPECT_EQ(first.manager->ActiveCatalogueUrl(), kServer + "/ad/4.json");
        EXPECT_TRUE(first.manager->IsAdReady(AdSize::Tall, 0));
        EXPECT_TRUE(std::filesystem::exists(data_ / "IAS_1a.png"));
        EXPECT_FALSE(std::filesystem::exists(data_ / "IAS_1b.png"));     // shown, never cached
        EXPECT_FALSE(first.manager->Data().Ad(1, 'c')->isTextureReady);  // a broken picture is not shown
        // Each picture is fetched once however many views refresh.
        first.manager->RefreshActiveAdSlots();
        first.manager->RefreshActiveAdSlots();
        first.Frames(20);
        EXPECT_EQ(first.http->Count(kServer + "/uploads/adverts/1a.png"), 1);
        // One report per ad per launch, then the link opens.
        first.manager->OnImpression(11);
        first.manager->OnImpression(11);
        first.manager->OnClick(11);
        first.manager->OpenURL("https://play.google.com/store/apps/details?id=com.torvik.game1a");
        first.Frames(10);
        EXPECT_EQ(first.http->Count(kServer + "/track/4/11"), 1);
        EXPECT_EQ(first.http->Count(kServer + "/click/4/11"), 1);
        EXPECT_EQ(first.opened.size(), 1u);
        EXPECT_EQ(first.manager->FailedPings().size(), 2u);  // the script has no tracking answers
    }
    ASSERT_TRUE(prefs_.HasKey(HouseAdManager::kStoreKey));  // saved at quit
    // Second launch, offline: the cache gives the ads; the cached picture is read from disk.
    Launch second(data_.path(), [](ScriptedHttp&) {});
    second.online = false;
    second.Run();
    EXPECT_TRUE(second.manager->IsAdReady(AdSize::Square, 0) ||
                second.manager->Data().Ad(1, 'a')->isTextureReady);
    EXPECT_EQ(second.http->Count(kServer + "/uploads/adverts/1a.png"), 0);
    // The network comes back: the first slot-less refresh reloads once.
    second.online = true;
    second.manager->RefreshBanners(0);
    second.manager->RefreshBanners(0);
    second.Frames(5);
    EXPECT_EQ(second.http->Count(kServer + "/ad/4.json"), 1);

    // Online but the server is down: the cache serves as offline, and a later refresh tries again.
    Launch third(data_.path(), [](ScriptedHttp&) {});
    third.Run();
    EXPECT_TRUE(third.manager->Data().Ad(1, 'a') && third.manager->Data().Ad(1, 'a')->isTextureReady);
    third.manager->RefreshBanners(0);
    third.Frames(5);
    EXPECT_EQ(third.http->Count(kServer + "/ad/4.json"), 2);
}

TEST_F(HouseAdManagerTest, HostileAnswersAreReportedAndNothingLeavesTheDataFolder) {
    Launch launch(data_.path(), [](ScriptedHttp& http) {
        ServeCatalogue(http, {Entry("1/../../a", 1, "escape.png"), Entry("1b", 2, "1b.png")});
        http.answers[kServer + "/uploads/adverts/1b.png"] = Ok(Png(16, 16, 1));
    });
    launch.Run();
    ASSERT_TRUE(launch.manager->Data().Slot(1));
    EXPECT_EQ(launch.manager->Data().Slot(1)->advert.size(), 1u);  // the name that climbs out is skipped
    EXPECT_FALSE(launch.errors.empty());
    for (const auto& entry : std::filesystem::directory_iterator(data_.path().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("escape"), std::string::npos);

    {
        Launch broken(data_.path(), [](ScriptedHttp& http) {
            http.answers[kServer + "/ad/4.json"] = Ok("There was an error");
        });
        prefs_.SetString(HouseAdManager::kStoreKey, "%%% not base64");
        broken.Run();
        ASSERT_FALSE(broken.errors.empty());
        EXPECT_EQ(broken.errors.back(), "IAS JSON download error! Serverside system error!");
    }
    // Nothing stored is lost, not even by the save at quit.
    EXPECT_EQ(prefs_.GetString(HouseAdManager::kStoreKey), "%%% not base64");
}

TEST_F(HouseAdManagerTest, AnimatedAdBuildsItsFramesOnceAndRebuildsAMissingOne) {
    std::ifstream in(std::string(HAULVANE_TESTS_DIR) +
                         "/../tools/houseads/sample_catalogue/uploads/adverts/2c_animated.png",
                     std::ios::binary);
    const std::string apng((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(apng.empty());
    const auto script = [&](ScriptedHttp& http) {
        ServeCatalogue(http, {Entry("2a", 5, "2a.png", "2a_anim.png")});
        http.answers[kServer + "/uploads/adverts/2a_anim.png"] = Ok(apng);
    };
    std::vector<int> ready;
    const auto animate = [&](Launch& l) {
        ready.clear();
        Subscription<int> s(l.manager->onAnimatedTexturesReady, [&](int id) { ready.push_back(id); });
        const AdData* ad = l.manager->GetAdData(AdSize::Tall, 0);
        ASSERT_TRUE(ad && ad->isTextureReady);
        l.manager->LoadAnimatedTextures(ad->adTextureId, AdSize::Tall, 0);
        ASSERT_TRUE(l.FramesUntil([&] { return !ready.empty(); }));
        const auto* frames = l.manager->GetAdTextureFrames(ready.back());
        ASSERT_TRUE(frames);
        EXPECT_EQ(frames->size(), 24u);
    };
    {
        Launch first(data_.path(), script);
        first.Run();
        animate(first);
    }
    EXPECT_TRUE(std::filesystem::exists(data_ / "IAS_2a_animated_frame_24.png"));
    std::filesystem::remove(data_ / "IAS_2a_animated_frame_24.png");
    {
        Launch second(data_.path(), script);
        second.Run();
        animate(second);
    }  // frame files are written off the main thread; the manager waits for them when it goes
    EXPECT_TRUE(std::filesystem::exists(data_ / "IAS_2a_animated_frame_24.png"));
    // All frame files there: read back, not built again; a frame file that does not decode has them
    // all built again.
    const auto frame3 = data_ / "IAS_2a_animated_frame_3.png";
    std::ofstream(frame3, std::ios::binary | std::ios::trunc) << "not a picture";
    const auto untouched = std::filesystem::last_write_time(data_ / "IAS_2a_animated_frame_5.png");
    {
        Launch third(data_.path(), script);
        third.Run();
        animate(third);
    }
    EXPECT_GT(std::filesystem::file_size(frame3), 100u);
    const auto rebuilt = std::filesystem::last_write_time(data_ / "IAS_2a_animated_frame_5.png");
    {
        Launch fourth(data_.path(), script);
        fourth.Run();
        animate(fourth);
    }
    EXPECT_NE(rebuilt, untouched);
    EXPECT_EQ(std::filesystem::last_write_time(data_ / "IAS_2a_animated_frame_5.png"), rebuilt);

    // A full reload while the frames are being built stops the build: its frames never arrive.
    std::filesystem::remove(data_ / "IAS_2a_animated_frame_24.png");
    Launch fifth(data_.path(), script);
    fifth.Run();
    Subscription<int> s(fifth.manager->onAnimatedTexturesReady, [&](int id) { ready.push_back(id); });
    ready.clear();
    const AdData* ad = fifth.manager->GetAdData(AdSize::Tall, 0);
    ASSERT_TRUE(ad && ad->isTextureReady);
    fifth.manager->LoadAnimatedTextures(ad->adTextureId, AdSize::Tall, 0);
    fifth.Frames(2);
    fifth.http->hold = true;
    fifth.manager->ReDownloadIASData();
    EXPECT_FALSE(fifth.manager->IsAnimatedTextureAlreadyInLoadQueue(0));
    fifth.FramesUntil([] { return false; }, 0.3);
    EXPECT_TRUE(ready.empty());
}

}  // namespace
}  // namespace hv::houseads

namespace hv::houseads {
namespace {

using namespace scripted;

class HouseAdTrackingAndCacheTest : public ::testing::Test {
protected:
    MemoryPreferenceStore prefs_;
    ScopedInstance<PreferenceStore> prefsScope_{&prefs_};
    HeadlessTextureRegistry textures_;
    ScopedInstance<TextureRegistry> texturesScope_{&textures_};
    hv::test::TempDir data_{"houseads-cache"};
};

TEST_F(HouseAdTrackingAndCacheTest, FailedReportsAreSentAgainUntilTheyArrive) {
    Launch launch(data_.path(),
                  [](ScriptedHttp& http) { ServeCatalogue(http, {Entry("1a", 11, "1a.png")}); });
    launch.Run();
    launch.manager->OnImpression(11);
    launch.manager->OnImpression(12);
    launch.manager->OnClick(11);
    launch.Frames(3);
    EXPECT_EQ(launch.manager->FailedPings().size(), 3u);
    EXPECT_EQ(launch.manager->ActivePings(), 0);

    launch.http->answers[kServer + "/track/4/11"] = Ok("");
    launch.manager->RetryFailedPings();
    launch.Frames(3);
    const std::map<std::string, int> left{{kServer + "/click/4/11", 1}, {kServer + "/track/4/12", 1}};
    EXPECT_EQ(launch.manager->FailedPings(), left);  // a failed retry keeps its count
    launch.manager->RetryFailedPings();
    launch.Frames(3);
    EXPECT_EQ(launch.http->Count(kServer + "/track/4/11"), 2);  // not sent again once it arrived
    EXPECT_EQ(launch.http->Count(kServer + "/track/4/12"), 3);
}

TEST_F(HouseAdTrackingAndCacheTest, ADownloadDeletesCacheFilesNoAdUses) {
    const std::vector<std::string> kept{"IAS_1a.png", "IAS_2a_animated.png", "IAS_2a_animated_frame_1.png",
                                        "notes.txt"};
    const std::vector<std::string> deleted{"IAS_old.png", "IAS_9z_animated_frame_1.png", "IAS_1a_frame_1.png",
                                           "IAS_1a.png.partial"};
    for (const auto& names : {kept, deleted})
        for (const std::string& name : names) std::ofstream(data_ / name) << "x";
    Launch launch(data_.path(), [](ScriptedHttp& http) {
        ServeCatalogue(http, {Entry("1a", 11, "1a.png"), Entry("2a", 21, "2a.png", "2a_anim.png")});
    });
    launch.manager->OnStoreStartupFinished();
    launch.Frames(30);
    for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(data_ / name)) << name;
    for (const std::string& name : deleted) EXPECT_FALSE(std::filesystem::exists(data_ / name)) << name;
}

}  // namespace
}  // namespace hv::houseads
