/*
 * Exercises the game manager inside a small World: pausing, ad pacing, the back key, start screen,
 * level entry, gifts, safe area, containment and saved settings. A typical test installs fakes
 * through scoped instances, creates the manager, runs one frame for start-up, then calls into it
 * or sets fake input and runs more frames. Results are read from the flow state, the preference
 * store, the fakes' fields and a journal in which fakes log calls in order. The manager also has
 * to work when a collaborator is not installed, so each test provides only what it needs.
 */
#include <gtest/gtest.h>

#include "core/counting_preference_store.h"
#include "core/fake_managers.h"
#include "core/game/game_manager.h"
#include "core/save/save_data_manager.h"
#include "core/save/utf16.h"
#include "core/screens/screen_fakes.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/platform/headless_device_info.h"
#include "engine/platform/url_opener.h"
#include "support/test_context.h"

namespace hv::core {
namespace {

using test::Journal;

// A trailer that is never broken and has no body; its collider list is the one thing a test can
// set.
class FakeTrailer : public TrailerControlSeam {
public:
    bool IsTrailerBroken() const override { return false; }
    RigidBodySeam* SelfRigidbody() override { return nullptr; }
    std::vector<Bounds> AllColliders() const override { return colliders; }
    std::vector<Bounds> colliders;
};

// A truck reduced to its colliders and an optional trailer. It has no transform, body or camera
// point, so code run against it must not count on those.
class FakeTruck : public VehicleSeam {
public:
    Transform* VehicleTransform() override { return nullptr; }
    RigidBodySeam* Body() override { return nullptr; }
    bool HasHandler() const override { return true; }
    void ResetVehicle() override {}
    std::vector<Bounds> AllChildBoxColliders() const override { return colliders; }
    void SetContainerActive(bool) override {}
    Transform* Camera3rdPersonTransform() override { return nullptr; }
    TrailerControlSeam* TrailerControl() override { return trailer; }
    std::vector<Bounds> colliders;
    // Borrowed, not owned; null means the truck pulls no trailer.
    FakeTrailer* trailer = nullptr;
};

// The world is declared after the store, the device and their scopes, so it is destroyed before
// them and components never outlive the services they look up.
class GameManagerTest : public ::testing::Test {
protected:
    GameManager& Create() {
        gm_ = &world_.CreateObject("GameManager").AddComponent<GameManager>();
        return *gm_;
    }
    void Frames(int n) {
        // Fixed steps of 1/60 s make durations exact: 60 frames are one second of real time, and
        // of game time too while the time scale is 1.
        for (int i = 0; i < n; ++i) world_.Frame(1.0 / 60.0);
    }

    test::CountingPreferenceStore store_;
    ScopedInstance<PreferenceStore> storeScope_{&store_};
    HeadlessDeviceInfo device_{1280, 720, true};
    ScopedInstance<DeviceInfo> deviceScope_{&device_};
    World world_;
    GameManager* gm_ = nullptr;
};

// The second pause sees a clock at 0 and a muted game. It must not take these as the values to
// restore, or the resume would leave the game frozen.
TEST_F(GameManagerTest, PausingTwiceAndResumingOnceRestoresTheTimeScaleAndMute) {
    GameManager& gm = Create();
    Frames(1);
    world_.SetTimeScale(0.5f);
    gm.Flow().SetMutedState(true);
    gm.Flow().SetPausedState(true);
    gm.Flow().SetPausedState(true);
    EXPECT_EQ(world_.time().timeScale, 0.0f);
    EXPECT_EQ(gm.Flow().Roaming(), RoamingState::Paused);
    gm.Flow().SetPausedState(false);
    EXPECT_EQ(world_.time().timeScale, 0.5f);
    EXPECT_TRUE(gm.Flow().IsMuted()) << "muted before the pause, muted after it";
    EXPECT_EQ(gm.Flow().Roaming(), RoamingState::FreeRoam);

    // The same round trip from an unmuted start: the pause mutes the game by itself, and the
    // resume takes that mute away again.
    gm.Flow().SetMutedState(false);
    gm.Flow().TogglePausedState();
    EXPECT_TRUE(gm.Flow().IsMuted());
    gm.Flow().TogglePausedState();
    EXPECT_FALSE(gm.Flow().IsMuted());
}

TEST_F(GameManagerTest, PauseOverAStoppedClockResumesAtNormalSpeed) {
    // Running dry stops the clock before it pauses; the resume must not bring back the stopped clock.
    GameManager& gm = Create();
    Frames(1);
    world_.SetTimeScale(0.0f);
    gm.Flow().SetPausedState(true);
    gm.Flow().SetPausedState(false);
    EXPECT_EQ(world_.time().timeScale, 1.0f);

    // A plain resume would return to the 0.5 in force before the pause; this call drops that value
    // and goes to 1.
    world_.SetTimeScale(0.5f);
    gm.Flow().SetPausedState(true);
    gm.Flow().ResumeAtFullSpeed();
    EXPECT_FALSE(gm.Flow().IsPaused());
    EXPECT_EQ(world_.time().timeScale, 1.0f);
}

// The countdown lasts 120 s of unpaused play. 200 paused seconds leave it untouched, 119 s of play
// are too few, and two more make 121. Asking is not a plain read: the call that answers true also
// restarts the countdown, which is why the very next one answers false.
TEST_F(GameManagerTest, InterstitialPacingCountsOnlyUnpausedTime) {
    GameManager& gm = Create();
    gm.Flow().SetPausedState(true);
    Frames(200 * 60);
    EXPECT_FALSE(gm.Pacing().IsItTimeToShowInterstitialAd());
    gm.Flow().SetPausedState(false);
    Frames(119 * 60);
    EXPECT_FALSE(gm.Pacing().IsItTimeToShowInterstitialAd());
    Frames(2 * 60);
    EXPECT_TRUE(gm.Pacing().IsItTimeToShowInterstitialAd());
    EXPECT_FALSE(gm.Pacing().IsItTimeToShowInterstitialAd()) << "restarted at 120 s";
    EXPECT_FLOAT_EQ(gm.Pacing().InterstitialCountdown(), 120.0f);
}

// The key is held in the fake for three frames, and each frame acts as a new press: the first
// pauses, the second opens the back screen, the third closes it.
TEST_F(GameManagerTest, BackKeyInGamePausesThenOpensAndClosesTheBackScreen) {
    Journal journal;
    test::FakeScreens screens(journal);
    test::FakeInput input;
    ScopedInstance<ScreenManagerSeam> s(&screens);
    ScopedInstance<InputManagerSeam> i(&input);
    GameManager& gm = Create();
    Frames(1);
    // Set after the first frame, because start-up chooses a screen of its own and would otherwise
    // replace this one.
    screens.active = {ScreenType::Ingame};

    input.backPressed = true;
    Frames(1);
    EXPECT_TRUE(gm.Flow().IsPaused());
    EXPECT_TRUE(screens.IsScreenActive(ScreenType::Pause));
    EXPECT_FALSE(gm.Flow().IsBackscreenOpen());
    screens.active.push_back(ScreenType::Ingame);  // the pause screen sits over the game

    Frames(1);
    EXPECT_TRUE(gm.Flow().IsBackscreenOpen());
    EXPECT_TRUE(screens.IsScreenActive(ScreenType::Backscreen));
    Frames(1);
    input.backPressed = false;
    EXPECT_FALSE(gm.Flow().IsBackscreenOpen());
    EXPECT_FALSE(screens.IsScreenActive(ScreenType::Backscreen));
    EXPECT_TRUE(gm.Flow().IsPaused()) << "closing the back screen leaves the game paused";
}

// Stands in for the camera manager, which sends the player to the yard's truck selection on its first
// frame to set up the showroom behind the menu.
class ShowsTruckSelectOnStart : public Component {
public:
    void Start() override { ScreenManagerSeam::Instance()->SetScreen(ScreenType::TruckSelect, true); }
};

// With no ad manager, the first session alone decides whether the consent question comes up. With
// one, the granted flag decides and the session no longer matters: granted on a first run gives
// the menu, not granted on a later run gives the question.
TEST_F(GameManagerTest, StartScreenIsTheMenuOrTheConsentQuestionOverTheYard) {
    struct Case {
        bool adManager;
        bool granted;
        bool firstSession;
        ScreenType expected;
    };
    for (const Case c :
         {Case{false, false, true, ScreenType::AdPersonalisation},
          Case{false, false, false, ScreenType::Menu}, Case{true, true, true, ScreenType::Menu},
          Case{true, false, false, ScreenType::AdPersonalisation}}) {
        Journal journal;
        test::FakeScreens screens(journal);
        test::FakeAds ads(journal);
        ads.granted = c.granted;
        ScopedInstance<ScreenManagerSeam> s(&screens);
        // A null instance stands for a build without an ad manager.
        ScopedInstance<AdManagerSeam> a(c.adManager ? &ads : nullptr);
        test::CountingPreferenceStore store;
        // A stored 0 marks a later run; with the key absent the manager takes the session for the
        // first. It has to be written before the manager is created.
        if (!c.firstSession) store.SetInt("IsFirstSession", 0);
        ScopedInstance<PreferenceStore> p(&store);
        // Declared after the fakes and the store, so this case's manager is gone before anything
        // it uses.
        World world;
        world.CreateObject("GameManager").AddComponent<GameManager>();
        world.CreateObject("CameraManager").AddComponent<ShowsTruckSelectOnStart>();
        world.Frame(1.0 / 60.0);
        EXPECT_EQ(screens.active, std::vector<ScreenType>{c.expected})
            << "ads " << c.adManager << " granted " << c.granted << " first " << c.firstSession;
    }
}

// The way back depends on the screen and on whether a map is loaded. From truck select with the
// truck in map 0, picking map 0 again returns to the road, but picking map 1 steps back to the
// level select. From the menu, a loaded map leads to the pause screen and no map leads to the back
// screen.
TEST_F(GameManagerTest, BackStepsFromTruckSelectToLevelSelectToMenuAndFromThatMenuToThePause) {
    struct Case {
        ScreenType shown;
        GameState state;
        ScreenType expected;
        bool backscreen;
        int picked;  // the map the level select picked; the truck is in map 0
    };
    Journal journal;
    test::FakeScreens screens(journal);
    test::FakeInput input;
    ScopedInstance<ScreenManagerSeam> s(&screens);
    ScopedInstance<InputManagerSeam> i(&input);
    GameManager& gm = Create();
    Frames(1);
    for (const Case c :
         {Case{ScreenType::LevelSelect, GameState::Initialised, ScreenType::Menu, false, 0},
          Case{ScreenType::TruckSelect, GameState::Initialised, ScreenType::LevelSelect, false, 0},
          Case{ScreenType::TruckSelect, GameState::InMap, ScreenType::Ingame, false, 0},
          Case{ScreenType::TruckSelect, GameState::InMap, ScreenType::LevelSelect, false, 1},
          Case{ScreenType::Menu, GameState::InMap, ScreenType::Pause, false, 0},
          Case{ScreenType::Menu, GameState::Initialised, ScreenType::Backscreen, true, 0}}) {
        // The cases share one manager, so each resets the flow first; the third, for one, leaves
        // the game unpaused. The screen list is set last so that nothing these calls show can
        // replace the screen under test.
        gm.Flow().SetBackscreenState(false);
        gm.Flow().SetPausedState(true);
        // Only the InMap cases put the truck in map 0; the others pass -1 for it.
        gm.Flow().SetMapStateDirectly(c.state, c.picked, c.state == GameState::InMap ? 0 : -1);
        screens.active = {c.shown};
        input.backPressed = true;
        Frames(1);
        input.backPressed = false;
        EXPECT_TRUE(screens.IsScreenActive(c.expected)) << static_cast<int>(c.shown);
        EXPECT_EQ(gm.Flow().IsBackscreenOpen(), c.backscreen) << static_cast<int>(c.shown);
        // The pause was switched on above, so this proves that going back to the road also resumes
        // the game.
        if (c.expected == ScreenType::Ingame) {
            EXPECT_FALSE(gm.Flow().IsPaused()) << "back on the road, driving";
        }
    }
}

// An open popup takes the key before the flow sees it. Back gives the No answer and confirm gives
// Yes, and each closes or answers the popup without a second effect in the same frame.
TEST_F(GameManagerTest, EscAndEnterAnswerAnOpenPopupAndNothingElse) {
    Journal journal;
    test::FakeScreens screens(journal);
    test::FakeInput input;
    test::ScriptedController menu;
    test::FakePopup popup;
    ScopedInstance<ScreenManagerSeam> s(&screens);
    ScopedInstance<InputManagerSeam> i(&input);
    ScopedInstance<InputManagerScreensSeam> m(&menu);
    ScopedInstance<MessagePopupManagerSeam> p(&popup);
    GameManager& gm = Create();
    Frames(1);
    // With the game screen showing, a back key that slipped past the popup would pause the game,
    // which the check below would catch.
    screens.active = {ScreenType::Ingame};
    std::string answer;
    const auto ask = [&] {
        popup.ShowQuestionMessage(
            "Q", "?", [&] { answer = "yes"; }, [&] { answer = "no"; }, "Yes", "No");
    };

    ask();
    input.backPressed = true;
    Frames(1);
    input.backPressed = false;
    EXPECT_EQ(answer, "no");
    EXPECT_FALSE(popup.visible);
    EXPECT_FALSE(gm.Flow().IsPaused()) << "the key closed the popup; it did not also pause the game";

    // The answer still holds "no" from the first round, so "yes" can only come from the confirm
    // key.
    ask();
    menu.confirm = true;
    Frames(1);
    EXPECT_EQ(answer, "yes");

    popup.ShowMessage("Keys", "W A S D");  // the key help: Esc closes it too
    input.backPressed = true;
    Frames(1);
    input.backPressed = false;
    EXPECT_FALSE(popup.visible);
    EXPECT_FALSE(gm.Flow().IsBackscreenOpen());
}

TEST_F(GameManagerTest, MoreGamesAndRateOpenTheStorePageOrSayWhereToFindIt) {
    struct Opener : UrlOpener {
        // Logs the address even when it reports failure. The string is copied because a
        // string_view need not stay valid after the call.
        bool OpenUrl(std::string_view url) override {
            opened.emplace_back(url);
            return works;
        }
        std::vector<std::string> opened;
        bool works = true;
    } opener;
    test::FakePopup popup;
    ScopedInstance<UrlOpener> o(&opener);
    ScopedInstance<MessagePopupManagerSeam> p(&popup);
    GameManager& gm = Create();
    gm.OpenMoreGamesLink();
    gm.OpenRateLink();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{gm.config.moreGamesUrl, gm.config.rateUrl}));
    // A link that opens shows no message; the popup is only the fallback for when OpenUrl returns
    // false.
    EXPECT_FALSE(popup.visible);

    opener.works = false;  // a headless run starts no browser
    gm.OpenMoreGamesLink();
    EXPECT_TRUE(popup.visible);
    EXPECT_EQ(popup.title, "More Games!");
}

// Compares the full journal, so a missing, repeated, extra or misplaced step fails. A change to
// the entry sequence has to be repeated in the expected list.
TEST_F(GameManagerTest, LevelEntryRunsItsStepsInOrder) {
    Journal journal;
    test::FakeScreens screens(journal);
    test::FakeTraffic traffic(journal);
    test::FakeVehicles vehicles(journal);
    test::FakeYard yard(journal);
    FakeTruck truck;
    vehicles.active = &truck;
    test::TestContext context;
    context.Provide<ScreenManagerSeam>(&screens)
        .Provide<TrafficLaneManagerSeam>(&traffic)
        .Provide<VehicleManagerSeam>(&vehicles)
        .Provide<YardDepotManagerSeam>(&yard);

    InputState touch;
    touch.SetHasTouchScreen(true);  // a phone: the control question is asked
    ScopedInstance<InputState> in(&touch);
    GameManager& gm = Create();
    GameObject& spawn = world_.CreateObject("Spawn1");
    spawn.transform().SetPosition({5, 0, 7});
    // Indexed by map: map 0 has no spawn point here and map 1 uses the object at (5, 0, 7), which
    // is where the truck must appear.
    gm.config.spawnPositions = {nullptr, &spawn.transform()};
    Frames(1);
    // Drops what start-up logged, so the journal holds level entry alone.
    journal.clear();
    gm.Flow().SetMap(1);
    gm.Flow().EnterGame();
    // Entry is spread over many frames; 300 of them give it five seconds to finish.
    Frames(300);

    const Journal expected = {"hide trucks", "screen 0", "traffic",    "spawn truck", "save distance",
                              "screen 2",    "screen 5", "reset yard", "unlink"};
    EXPECT_EQ(journal, expected);
    // Map 1 is filled with 200 cars before play, twice as many as map 0.
    EXPECT_GE(traffic.cars, 200);
    EXPECT_EQ(vehicles.spawnedAt, glm::vec3(5, 0, 7));
    EXPECT_EQ(gm.Flow().State(), GameState::InMap);
    EXPECT_EQ(gm.Flow().Roaming(), RoamingState::FreeRoam);
}

// One flag drives both expectations: without a touchscreen no question appears and the game runs
// on, with one the question is up and the game is paused.
TEST_F(GameManagerTest, ControlQuestionOnlyWithATouchscreenAndTheTruckWaitsForIt) {
    for (const bool touchScreen : {false, true}) {
        Journal journal;
        test::FakeScreens screens(journal);
        ScopedInstance<ScreenManagerSeam> s(&screens);
        InputState input;
        input.SetHasTouchScreen(touchScreen);
        ScopedInstance<InputState> in(&input);
        // A new world for each pass keeps the first level entry from affecting the second.
        World world;
        auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
        world.Frame(1.0 / 60.0);
        // Clears any earlier pause, so a pause found at the end comes from level entry.
        gm.Flow().SetPausedState(false);
        gm.Flow().EnterGame();
        for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60.0);
        EXPECT_EQ(gm.Flow().State(), GameState::InMap);
        EXPECT_EQ(screens.IsScreenActive(ScreenType::ControlSelect), touchScreen) << touchScreen;
        EXPECT_EQ(gm.Flow().IsPaused(), touchScreen) << "stopped while the question is up";
    }
}

// No screen, traffic, vehicle, yard or ad manager is installed, so the entry sequence has to pass
// over their steps and still reach the map instead of waiting for them.
TEST_F(GameManagerTest, LevelEntryWithoutOtherManagersStillCompletes) {
    GameManager& gm = Create();
    Frames(1);
    gm.Flow().EnterGame();
    Frames(300);
    EXPECT_EQ(gm.Flow().State(), GameState::InMap);
    EXPECT_EQ(gm.Flow().Roaming(), RoamingState::FreeRoam);
}

// Maps 0, 1 and 2 ask for 100, 200 and no cars. A capacity of 1 << 20 is far above all of these
// and never limits them. In the last case only 30 of the 100 fit, and the fill must give up there,
// or level entry would never end.
TEST_F(GameManagerTest, TrafficPrefillPerMapAndBoundedWhenTheMapIsFull) {
    struct Case {
        int map;
        int capacity;
        int expectedCars;
    };
    for (const Case c :
         {Case{0, 1 << 20, 100}, Case{1, 1 << 20, 200}, Case{2, 1 << 20, 0}, Case{0, 30, 30}}) {
        Journal journal;
        test::FakeTraffic traffic(journal);
        traffic.capacity = c.capacity;
        ScopedInstance<TrafficLaneManagerSeam> t(&traffic);
        World world;
        auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
        world.Frame(1.0 / 60.0);
        gm.Flow().SetMap(c.map);
        gm.Flow().EnterGame();
        for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60.0);
        EXPECT_EQ(traffic.cars, c.expectedCars) << "map " << c.map;
        EXPECT_EQ(gm.Flow().State(), GameState::InMap) << "map " << c.map;
    }
}

// No ad ever becomes ready here. After 3 s only the load has been logged; by 5 s the request is
// cancelled and the level opens, so a slow ad delays the player but cannot block entry.
TEST_F(GameManagerTest, InterstitialStillLoadingAfterTheWaitIsCancelled) {
    Journal journal;
    test::FakeAds ads(journal);
    ScopedInstance<AdManagerSeam> a(&ads);
    GameManager& gm = Create();
    Frames(1);
    gm.Flow().SetInterstitialWanted(true);
    gm.Flow().SetPausedState(true);  // the wait runs on real time, so a paused clock cannot stall it
    // Start-up may log ad calls of its own; the checks below compare the whole journal.
    journal.clear();
    gm.Flow().EnterGame();
    Frames(3 * 60);
    EXPECT_EQ(journal, (Journal{"load interstitial"}));
    Frames(2 * 60);
    EXPECT_EQ(journal, (Journal{"load interstitial", "cancel interstitial"}));
    EXPECT_EQ(gm.Flow().State(), GameState::InMap);
}

TEST_F(GameManagerTest, FirstSessionFlagIsTrueOnTheFirstRunOnly) {
    EXPECT_TRUE(Create().IsFirstSession());
    EXPECT_GE(store_.saves, 1);
    // A second world over the same store acts as the next launch, which must find the flag the
    // first one saved.
    World second;
    auto& later = second.CreateObject("GameManager").AddComponent<GameManager>();
    EXPECT_FALSE(later.IsFirstSession());
    EXPECT_FALSE(gm_->IsFirstSession());
}

TEST_F(GameManagerTest, PersistedCountersAreCreatedAndFlushed) {
    GameManager& gm = Create();
    // Read after Create to leave start-up saves out of the sum below.
    const int before = store_.saves;
    EXPECT_FALSE(gm.DontAskRatingAnymore());
    EXPECT_TRUE(store_.HasKey("DontAskRatingAnymore"));
    EXPECT_EQ(gm.CompletedMissionsSuccessfullyCount(), 0);
    gm.SetCompletedMissionsSuccessfullyCount(gm.CompletedMissionsSuccessfullyCount() + 1);
    EXPECT_EQ(store_.GetInt("CompletedMissionsCount"), 1);
    // Reading a missing value creates and saves it, which accounts for two saves; setting the
    // count is the third. Reading the count again inside the set call costs nothing.
    EXPECT_EQ(store_.saves, before + 3);
}

// The amount is 1000 less 100 for each gift in the last 12 hours. Only five times are remembered,
// so it cannot fall below 1000 - 5 * 100 = 500, and the sixth and seventh gifts are worth the
// same.
TEST_F(GameManagerTest, FreeGiftFallsByHundredPerRecentGiftAndRingOverwritesTheOldest) {
    GameManager& gm = Create();
    LocalDateTime now = std::chrono::local_days{std::chrono::year{2026} / 3 / 14} + std::chrono::hours{9};
    // Replaces the real clock with a variable the test moves by hand. It is captured by reference,
    // so later changes to it take effect at once.
    gm.Gifts().clock = [&] { return now; };
    std::vector<int> amounts;
    for (int gift = 0; gift < 7; ++gift) {
        // The amount is read before the gift is saved, so the first one is still the full 1000.
        amounts.push_back(gm.Gifts().GiftAmount());
        gm.Gifts().SaveRewardTime();
        now += std::chrono::minutes{10};
    }
    EXPECT_EQ(amounts, (std::vector<int>{1000, 900, 800, 700, 600, 500, 500}));
    // Counts all gifts ever saved, not the slots in use; the remainder by five picks the slot.
    EXPECT_EQ(store_.GetInt("RewardTimesLength"), 7);
    // Seven gifts in a ring of five: slot 7 % 5 = 2 holds the newest, slot 1 the sixth.
    EXPECT_EQ(store_.GetString("RewardTimes2"), "03/14/2026 10:00:00");
    EXPECT_EQ(store_.GetString("RewardTimes1"), "03/14/2026 09:50:00");
    // The third gift, at 09:00 plus two steps of ten minutes, is now the oldest one left; the next
    // save would land on 8 % 5 = 3 and replace it.
    EXPECT_EQ(store_.GetString("RewardTimes3"), "03/14/2026 09:20:00");

    // The loop ends at 10:10, so this makes it 22:10, and even the newest gift from 10:00 is 12
    // hours and 10 minutes old.
    now += std::chrono::hours{12};
    EXPECT_EQ(gm.Gifts().GiftAmount(), 1000) << "gifts older than 12 hours no longer count";
    // A stored time that cannot be parsed loads as the minimum date instead of failing, so one
    // damaged entry does not spoil the rest.
    store_.SetString("RewardTimes0", "garbage");
    gm.Gifts().LoadRewardTimes();
    EXPECT_EQ(gm.Gifts().RewardTimes()[0], MinimumDateTime());
}

// Insets are fractions of the 1280 x 720 screen. Left is 640 / 1280 = 0.5, cut to 0.3; right is
// (1280 - 640 - 600) / 1280 = 40 / 1280. Top and bottom each lose 36 / 720 = 0.05, and the bottom
// gains the 0.1 passed in, giving 0.15.
TEST_F(GameManagerTest, SafeAreaInsetsAreClampedToThirtyPercent) {
    GameManager& gm = Create();
    device_.safeArea = ScreenRect{640, 36, 600, 648};  // half the width lost on the left
    gm.Fitting().UpdateSafeArea(0.0f, 0.1f);
    const glm::vec4 insets = gm.Fitting().LastSafeAreaInsets();  // left, right, top, bottom
    EXPECT_FLOAT_EQ(insets.x, 0.3f);
    EXPECT_NEAR(insets.y, 40.0f / 1280.0f, 1e-6f);
    EXPECT_NEAR(insets.z, 0.05f, 1e-6f);
    EXPECT_NEAR(insets.w, 0.15f, 1e-6f);
}

// A box fits when its centre plus or minus its half size stays within the zone, edges included: 4
// + 1 = 5 fits, 4.5 + 1 = 5.5 does not. One box outside fails the whole list, and an empty list
// passes.
TEST_F(GameManagerTest, ContainmentIsInclusiveAndAnEmptyListFits) {
    const Bounds zone{{0, 0, 0}, {5, 2, 5}};
    EXPECT_TRUE(GameManager::DoesBoxColFullyContainsTheColliders(zone, {}));
    EXPECT_TRUE(GameManager::DoesBoxColFullyContainsTheColliders(zone, {{{4, 0, 0}, {1, 2, 1}}}));
    EXPECT_FALSE(GameManager::DoesBoxColFullyContainsTheColliders(
        zone, {{{0, 0, 0}, {1, 1, 1}}, {{4.5f, 0, 0}, {1, 1, 1}}}));

    Journal journal;
    test::FakeVehicles vehicles(journal);
    ScopedInstance<VehicleManagerSeam> v(&vehicles);
    GameManager& gm = Create();
    EXPECT_FALSE(gm.IsTruckInsideTheBox(zone)) << "no active truck";
    FakeTruck truck;
    FakeTrailer trailer;
    vehicles.active = &truck;
    truck.colliders = {{{0, 0, 0}, {1, 1, 2}}};
    EXPECT_TRUE(gm.IsTruckInsideTheBox(zone));
    truck.trailer = &trailer;
    // Spans z from 4 to 8 while the zone ends at 5, so the trailer alone makes the answer false.
    trailer.colliders = {{{0, 0, 6}, {1, 1, 2}}};
    EXPECT_FALSE(gm.IsTruckInsideTheBox(zone)) << "the trailer sticks out";
    EXPECT_FALSE(gm.IsTrailerInsideTheDropOffZone()) << "no missions manager";
}

TEST_F(GameManagerTest, AppliesStoredSettingsOnEveryLoad) {
    World& w = world_;
    auto& save =
        w.CreateObject("Save").AddComponent<SaveDataManager>(SaveCodecSettings{Utf8ToUtf16("key"), 500});
    GameManager& gm = Create();
    GameObject& right = w.CreateObject("Right");
    GameObject& left = w.CreateObject("Left");
    GameObject& tilt = w.CreateObject("Tilt");
    GameObject& buttons = w.CreateObject("Buttons");
    // Filled in before the first frame, since start-up already shows and hides these objects
    // according to the settings.
    gm.config.rightHandedObjects = {&right};
    gm.config.leftHandedObjects = {&left};
    gm.config.tiltControlsContainer = &tilt;
    gm.config.buttonControlsContainer = &buttons;
    Frames(1);
    EXPECT_EQ(gm.SelectedControlMethod(), ControlMethods::Joystick);
    EXPECT_FALSE(tilt.activeSelf());
    EXPECT_FALSE(left.activeSelf());

    gm.ToggleHandedMode();
    // Bypasses the manager, so the containers can only change when the load makes it apply the
    // settings again. Saving first matters, as the load reads back what was stored.
    save.PlayerSettings.ControlMethod = ControlMethods::Tilt;
    save.SaveData();
    save.LoadData();
    EXPECT_EQ(gm.SelectedControlMethod(), ControlMethods::Tilt);
    EXPECT_TRUE(tilt.activeSelf());
    EXPECT_FALSE(buttons.activeSelf());
    EXPECT_FALSE(gm.IsRightHandedMode());
    EXPECT_TRUE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());

    // Removing the save returns hand mode and control method to their defaults straight away, with
    // no frame in between.
    save.DeleteSaveData();
    EXPECT_TRUE(gm.IsRightHandedMode());
    EXPECT_EQ(gm.SelectedControlMethod(), ControlMethods::Joystick);
}

TEST_F(GameManagerTest, TelevisionEditionSwitchesAdsOff) {
    Journal journal;
    test::FakeAds ads(journal);
    ScopedInstance<AdManagerSeam> a(&ads);
    auto& save =
        world_.CreateObject("Save").AddComponent<SaveDataManager>(SaveCodecSettings{Utf8ToUtf16("key"), 500});
    GameManager& gm = Create();
    // Has to be set before the first frame, in which the manager acts on it and disables the ads.
    gm.config.isAndroidTvBuild = true;
    Frames(1);
    EXPECT_TRUE(save.isSaveDataReady);
    EXPECT_TRUE(ads.adsDisabled);
}

}  // namespace
}  // namespace hv::core
