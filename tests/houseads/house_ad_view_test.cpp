// House-ad views on a screen: filling themselves when their picture arrives, two offsets of one slot,
// taps, animation, a full reload, and the television edition's controller highlight over them.
#include "houseads/house_ad_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/buttons/button_handler.h"
#include "core/game/game_manager.h"
#include "core/screens/house_ad_spot.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_option_highlight_handler.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/render/apng.h"
#include "engine/render/headless_texture_registry.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "houseads/houseads_scene.h"
#include "houseads/scripted_launch.h"
#include "support/fakes/fake_input_manager.h"
#include "support/fakes/fake_message_popup.h"
#include "support/temp_dir.h"

namespace hv::houseads {
namespace {

using namespace scripted;

std::string SampleAnimation() {
    std::ifstream in(std::string(HAULVANE_TESTS_DIR) +
                         "/../tools/houseads/sample_catalogue/uploads/adverts/2c_animated.png",
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A house-ad spot as the screen builder makes it: an empty picture that is a button.
core::HouseAdSpot& MakeSpot(World& world, Transform* parent, int slot, int offset) {
    GameObject& o = world.CreateObject("house ad", parent);
    auto& picture = o.AddComponent<ui::UiImage>();
    picture.SetEnabled(false);
    auto& spot = o.AddComponent<core::HouseAdSpot>();
    spot.slot = slot;
    spot.offset = offset;
    spot.picture = &picture;
    spot.button = &o.AddComponent<ui::UiButton>();
    return spot;
}

class HouseAdViewTest : public ::testing::Test {
protected:
    MemoryPreferenceStore prefs_;
    ScopedInstance<PreferenceStore> prefsScope_{&prefs_};
    HeadlessTextureRegistry textures_;
    ScopedInstance<TextureRegistry> texturesScope_{&textures_};
    hv::test::TempDir data_{"houseads-view"};

    static void TwoSquareAds(ScriptedHttp& http) {
        ServeCatalogue(http, {Entry("1a", 11, "1a.png"), Entry("1b", 12, "1b.png")});
        http.answers[kServer + "/uploads/adverts/1a.png"] = Ok(Png(16, 16, 10));
        http.answers[kServer + "/uploads/adverts/1b.png"] = Ok(Png(16, 16, 20));
    }
    // Views of one screen, switched on together the way a screen opens.
    static std::vector<HouseAdView*> Views(Launch& launch, GameObject& screen,
                                           const std::vector<std::pair<AdSize, int>>& spots) {
        std::vector<HouseAdView*> views;
        screen.SetActive(false);
        for (const auto& [size, offset] : spots) {
            core::HouseAdSpot& spot =
                MakeSpot(launch.world, &screen.transform(), static_cast<int>(size), offset);
            auto& view = spot.gameObject().AddComponent<HouseAdView>();
            view.manager = launch.manager;
            view.spot = &spot;
            view.adSize = size;
            view.adOffset = offset;
            views.push_back(&view);
        }
        screen.SetActive(true);
        return views;
    }
};

TEST_F(HouseAdViewTest, AViewFillsItselfWhenItsPictureArrivesAndTwoOffsetsShowTwoAds) {
    Launch launch(data_.path(), TwoSquareAds);
    GameObject& screen = launch.world.CreateObject("menu");
    const auto views = Views(launch, screen, {{AdSize::Square, 0}, {AdSize::Square, 1}});
    // Switched on before the catalogue is there: empty, and a tap does nothing.
    EXPECT_EQ(views[0]->ShownTexture(), 0u);
    views[0]->spot->button->onClick.Raise();
    views[0]->OnControllerSelect();
    launch.Frames(5);
    EXPECT_TRUE(launch.opened.empty());

    launch.manager->OnStoreStartupFinished();
    launch.Frames(60);
    ASSERT_NE(views[0]->ShownTexture(), 0u);
    ASSERT_NE(views[1]->ShownTexture(), 0u);
    EXPECT_NE(views[0]->ActiveId(), views[1]->ActiveId());
    EXPECT_EQ(launch.http->Count(kServer + "/track/4/11"), 1);
    EXPECT_EQ(launch.http->Count(kServer + "/track/4/12"), 1);

    // The screen closes and opens again, several times: the two views never show the same ad.
    for (int round = 0; round < 5; ++round) {
        screen.SetActive(false);
        launch.Frames(2);
        screen.SetActive(true);
        launch.Frames(2);
        ASSERT_NE(views[0]->ShownTexture(), 0u) << "round " << round;
        EXPECT_NE(views[0]->ActiveId(), views[1]->ActiveId()) << "round " << round;
    }
    // Impressions still once per ad in this launch.
    EXPECT_EQ(launch.http->Count(kServer + "/track/4/11"), 1);

    // A tap reports the click and opens the ad's link.
    views[1]->spot->button->onClick.Raise();
    launch.Frames(5);
    ASSERT_EQ(launch.opened.size(), 1u);
    EXPECT_EQ(launch.http->Count(kServer + "/click/4/" + std::to_string(views[1]->ActiveId())), 1);

    // A full reload empties every view, and a tap on an emptied view does nothing.
    launch.http->hold = true;
    launch.manager->ReDownloadIASData();
    EXPECT_EQ(views[0]->ShownTexture(), 0u);
    EXPECT_EQ(views[1]->ShownTexture(), 0u);
    EXPECT_FALSE(views[0]->IsPictureLoaded());
    views[0]->spot->button->onClick.Raise();
    launch.Frames(5);
    EXPECT_EQ(launch.opened.size(), 1u);
}

TEST_F(HouseAdViewTest, AnAnimatedAdShowsItsStillThenCyclesItsFramesWithTheirDelays) {
    const std::string apng = SampleAnimation();
    ASSERT_FALSE(apng.empty());
    std::string error;
    const auto splitter = ApngSplitter::Open(
        std::span(reinterpret_cast<const std::uint8_t*>(apng.data()), apng.size()), &error);
    ASSERT_TRUE(splitter) << error;
    const std::vector<float> delays = splitter->FrameDelays();
    Launch launch(data_.path(), [&](ScriptedHttp& http) {
        ServeCatalogue(http, {Entry("2a", 5, "2a.png", "2a_anim.png")});
        http.answers[kServer + "/uploads/adverts/2a_anim.png"] = Ok(apng);
    });
    launch.manager->OnStoreStartupFinished();
    launch.Frames(40);
    GameObject& screen = launch.world.CreateObject("pause");
    HouseAdView& view = *Views(launch, screen, {{AdSize::Tall, 0}})[0];
    const std::uint32_t still = view.ShownTexture();
    ASSERT_NE(still, 0u);
    EXPECT_FALSE(view.IsAnimating());

    // Frame by frame: which picture shows, collapsed into runs.
    // The frames are composed on a worker thread: the still shows until they are there.
    ASSERT_TRUE(launch.FramesUntil([&] { return view.IsAnimating(); }));
    std::vector<std::pair<std::uint32_t, int>> runs{{still, 1}};
    runs.push_back({view.ShownTexture(), 1});
    for (int i = 0; i < 60 * 8; ++i) {
        launch.Frames(1);
        const std::uint32_t shown = view.ShownTexture();
        if (shown == runs.back().first)
            ++runs.back().second;
        else
            runs.push_back({shown, 1});
    }
    ASSERT_TRUE(view.IsAnimating());
    const auto* frames =
        launch.manager->GetAdTextureFrames(view.manager->GetAdData(AdSize::Tall, 0)->adTextureId);
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->size(), delays.size());
    ASSERT_GT(runs.size(), frames->size() + 2);
    EXPECT_EQ(runs[0].first, still);
    // Then frame 0, frame 1, ... and round again, each for its own delay (frame 0 the first time for one
    // frame more: it shows at once and its delay starts on the next frame).
    for (std::size_t r = 1; r + 1 < runs.size(); ++r) {
        const std::size_t k = (r - 1) % frames->size();
        EXPECT_EQ(runs[r].first, (*frames)[k].texture) << "run " << r;
        const int expected = static_cast<int>(delays[k] * 60.0f + 0.5f) + (r == 1 ? 1 : 0);
        EXPECT_NEAR(runs[r].second, expected, 1) << "run " << r;
    }
}

// The television edition's highlight steps over a house-ad spot that shows nothing yet, lands on it once
// its picture is there, and confirming it opens the ad, with the wiring the house-ad assembly makes.
TEST_F(HouseAdViewTest, ControllerHighlightSkipsEmptySpotsAndSelectingOneOpensTheAd) {
    World gameWorld;
    auto& game = gameWorld.CreateObject("game").AddComponent<core::GameManager>();
    ScopedInstance<core::GameManager> gameInstance(&game);
    game.config.isAndroidTvBuild = true;

    World world;
    hv::test::FakeInputManager controller;
    ScopedInstance<core::InputManagerScreensSeam> controllerInstance(&controller);
    hv::test::FakeMessagePopup popup;
    ScopedInstance<core::MessagePopupManagerSeam> popupInstance(&popup);
    GameObject& root = world.CreateObject("interface");
    auto& screens = root.AddComponent<core::ScreenManager>();
    GameObject& screen = world.CreateObject("menu", &root.transform());
    screen.SetActive(false);
    screens.screenObj.assign(15, nullptr);
    screens.screenObj[static_cast<int>(core::ScreenType::Menu)] = &screen;
    auto& highlight = screen.AddComponent<core::ScreenOptionHighlightHandler>();
    highlight.screenType = core::ScreenType::Menu;
    highlight.startingSelection = 0;
    {
        GameObject& o = world.CreateObject("button", &screen.transform());
        auto& image = o.AddComponent<ui::UiImage>();
        auto& button = o.AddComponent<core::ButtonHandler>();
        button.buttonActionType = core::ButtonType::AdPersonalisationTogglePreferences;
        button.doHapticFeedback = false;
        highlight.buttons.push_back({&image, &button, nullptr, nullptr, glm::vec4(1.0f)});
    }
    core::HouseAdSpot& spot = MakeSpot(world, &screen.transform(), 1, 0);
    spot.highlight = &highlight;
    spot.buttonIndex = 1;
    highlight.buttons.push_back({nullptr, nullptr, spot.picture, nullptr, glm::vec4(1.0f)});

    std::vector<std::string> opened;
    auto client = std::make_unique<ScriptedHttp>();
    ScriptedHttp* http = client.get();
    TwoSquareAds(*http);
    HouseAdEnvironment env;
    env.http = std::move(client);
    env.openUrl = [&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    };
    HouseAdsSceneOptions options;
    options.contentDir = HAULVANE_CONTENT_DIR;
    options.dataDir = data_.path();
    options.serverOverride = kServer;
    HouseAdManager* manager = AddHouseAds(world, root, std::move(env), nullptr, options);
    ASSERT_TRUE(manager);
    ASSERT_NE(highlight.buttons[1].iasHandler, nullptr);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    };

    screens.SetScreen(core::ScreenType::Menu, true);
    frames(2);
    controller.navigation = 1;  // onto the empty house ad: stepped over, back to the button
    frames(1);
    EXPECT_EQ(highlight.selectedId, 0);

    manager->OnStoreStartupFinished();
    frames(60);
    ASSERT_TRUE(highlight.buttons[1].iasHandler->IsPictureLoaded());
    controller.navigation = 1;
    frames(1);
    EXPECT_EQ(highlight.selectedId, 1);
    controller.confirm = true;
    frames(5);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("play.google.com"), std::string::npos);
    EXPECT_EQ(http->Count(kServer + "/click/4/" +
                          std::to_string(spot.gameObject().GetComponent<HouseAdView>()->ActiveId())),
              1);
}

}  // namespace
}  // namespace hv::houseads
