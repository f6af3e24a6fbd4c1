/*
 * Runs the game manager's flow against fakes: pausing and muting, the back key, the start screen,
 * entering a map, filling it with traffic and waiting for an ad. Each test puts its fakes in place
 * before the game manager is created, then advances frames and looks at the flow's state, the
 * screens shown or the shared journal. Map entry is spread over many frames, so tests that need it
 * finished run 300 of them. Tests with several setups build a new world for each one, or reset the
 * shared flow by hand.
 */
#include "core/game/game_manager_fixture.h"

namespace hv::core::testing {
namespace {

// Competes with the game manager for the first screen: it closes the others and opens the truck
// selection when it starts.
class ShowsTruckSelectOnStart : public Component {
public:
    void Start() override { ScreenManagerSeam::Instance()->SetScreen(ScreenType::TruckSelect, true); }
};

TEST_F(GameManagerTest, PausingTwiceAndResumingOnceRestoresTheTimeScaleAndMute) {
    GameManager& gm = Create();
    Frames(1);
    world_.SetTimeScale(0.5f);
    gm.Flow().SetMutedState(true);
    gm.Flow().SetPausedState(true);
    // The second pause must not save the state again: by now the time scale is 0 and the sound is
    // muted, and the resume would bring those back instead of 0.5 and the player's own setting.
    gm.Flow().SetPausedState(true);
    EXPECT_EQ(world_.time().timeScale, 0.0f);
    EXPECT_EQ(gm.Flow().Roaming(), RoamingState::Paused);
    gm.Flow().SetPausedState(false);
    EXPECT_EQ(world_.time().timeScale, 0.5f);
    EXPECT_TRUE(gm.Flow().IsMuted()) << "muted before the pause, muted after it";
    EXPECT_EQ(gm.Flow().Roaming(), RoamingState::FreeRoam);

    // The same round trip from an unmuted start: the pause mutes by itself, and the resume has to
    // take that back.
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

    // From half speed an ordinary resume would return to 0.5, as the test above shows;
    // ResumeAtFullSpeed ignores the saved value and sets 1.
    world_.SetTimeScale(0.5f);
    gm.Flow().SetPausedState(true);
    gm.Flow().ResumeAtFullSpeed();
    EXPECT_FALSE(gm.Flow().IsPaused());
    EXPECT_EQ(world_.time().timeScale, 1.0f);
}

TEST_F(GameManagerTest, ADriveStartedWhileTheTruckSelectionOpensIsNotPausedAfterwards) {
    // The truck selection resumes, then stops the game behind it a moment later; its drive button
    // pressed in that moment resumes for the road, and the late stop must not freeze the drive.
    GameManager& gm = Create();
    Frames(1);
    gm.Flow().PauseWithDelay();
    // Few enough frames that the delayed stop is still pending when the drive resumes the game.
    Frames(2);
    gm.Flow().SetPausedState(false);
    // Long enough for the delayed stop to have happened; the last step of this test shows that it
    // does happen within 30 frames if nobody resumes.
    Frames(30);
    EXPECT_FALSE(gm.Flow().IsPaused());
    EXPECT_EQ(world_.time().timeScale, 1.0f);

    // Left alone, the truck selection still stops the game behind it.
    gm.Flow().PauseWithDelay();
    Frames(30);
    EXPECT_TRUE(gm.Flow().IsPaused());
}

TEST_F(GameManagerTest, BackKeyInGamePausesThenOpensAndClosesTheBackScreen) {
    Calls journal;
    test::FakeScreenManager screens(journal);
    test::FakeInputManager input;
    ScopedInstance<ScreenManagerSeam> s(&screens);
    ScopedInstance<InputManagerSeam> i(&input);
    GameManager& gm = Create();
    Frames(1);
    screens.active = {ScreenType::Ingame};

    // The fake key stays down until it is reset, so each of the next three frames counts as a
    // press: the first pauses, the second opens the back screen and the third closes it.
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

TEST_F(GameManagerTest, BackKeyWhileAMapLoadsKeepsTheBackScreenOverTheRoadUntilAnswered) {
    Calls journal;
    test::FakeScreenManager screens(journal);
    test::FakeInputManager input;
    ScopedInstance<ScreenManagerSeam> s(&screens);
    ScopedInstance<InputManagerSeam> i(&input);
    GameManager& gm = Create();
    Frames(1);
    gm.Flow().EnterGame();
    // Enough to get the loading screen up but not to finish the entry, so the key arrives in the
    // middle of the load.
    Frames(2);
    ASSERT_TRUE(screens.IsScreenActive(ScreenType::Loading));
    input.backPressed = true;
    Frames(1);
    input.backPressed = false;
    ASSERT_TRUE(gm.Flow().IsBackscreenOpen());

    // The load carries on behind the back screen and reaches the map. Showing the Ingame screen
    // must not sweep the question away, or the game would stand paused without saying why.
    Frames(300);
    EXPECT_EQ(gm.Flow().State(), GameState::InMap);
    EXPECT_TRUE(screens.IsScreenActive(ScreenType::Ingame));
    EXPECT_TRUE(screens.IsScreenActive(ScreenType::Backscreen)) << "the paused game shows why it stands";
    gm.Flow().SetBackscreenState(false);  // Resume
    EXPECT_FALSE(screens.IsScreenActive(ScreenType::Backscreen));
    EXPECT_FALSE(gm.Flow().IsPaused());
}

TEST_F(GameManagerTest, StartScreenIsTheMenuOrTheConsentQuestionOverTheYard) {
    struct Case {
        bool adManager;
        bool granted;
        bool firstSession;
        ScreenType expected;
    };
    // Without an ad manager the first session decides whether consent is asked for; with one, only
    // the granted flag counts, so a granted first session goes to the menu and a later session
    // without a grant is asked again.
    for (const Case c :
         {Case{false, false, true, ScreenType::AdPersonalisation},
          Case{false, false, false, ScreenType::Menu}, Case{true, true, true, ScreenType::Menu},
          Case{true, false, false, ScreenType::AdPersonalisation}}) {
        Calls journal;
        test::FakeScreenManager screens(journal);
        test::FakeAdManager ads(journal);
        ads.granted = c.granted;
        ScopedInstance<ScreenManagerSeam> s(&screens);
        ScopedInstance<AdManagerSeam> a(c.adManager ? &ads : nullptr);
        test::CountingPreferenceStore store;
        // A store without this key counts as a first session, so only the later sessions write it.
        if (!c.firstSession) store.SetInt("IsFirstSession", 0);
        ScopedInstance<PreferenceStore> p(&store);
        World world;
        world.CreateObject("GameManager").AddComponent<GameManager>();
        // Created after the game manager and opening its own screen on start. The expected screen
        // must still be the only one left after the first frame.
        world.CreateObject("CameraManager").AddComponent<ShowsTruckSelectOnStart>();
        world.Frame(1.0 / 60.0);
        EXPECT_EQ(screens.active, std::vector<ScreenType>{c.expected})
            << "ads " << c.adManager << " granted " << c.granted << " first " << c.firstSession;
    }
}

TEST_F(GameManagerTest, BackStepsFromTruckSelectToLevelSelectToMenuAndFromThatMenuToThePause) {
    struct Case {
        ScreenType shown;
        GameState state;
        ScreenType expected;
        bool backscreen;
        int picked;  // the map the level select picked; the truck is in map 0
    };
    Calls journal;
    test::FakeScreenManager screens(journal);
    test::FakeInputManager input;
    ScopedInstance<ScreenManagerSeam> s(&screens);
    ScopedInstance<InputManagerSeam> i(&input);
    GameManager& gm = Create();
    Frames(1);
    // The two truck selection cases inside a map differ only in the picked map. Picking map 0,
    // where the truck stands, goes back to the road; picking map 1 goes back to the level select.
    for (const Case c :
         {Case{ScreenType::LevelSelect, GameState::Initialised, ScreenType::Menu, false, 0},
          Case{ScreenType::TruckSelect, GameState::Initialised, ScreenType::LevelSelect, false, 0},
          Case{ScreenType::TruckSelect, GameState::InMap, ScreenType::Ingame, false, 0},
          Case{ScreenType::TruckSelect, GameState::InMap, ScreenType::LevelSelect, false, 1},
          Case{ScreenType::Menu, GameState::InMap, ScreenType::Pause, false, 0},
          Case{ScreenType::Menu, GameState::Initialised, ScreenType::Backscreen, true, 0}}) {
        // All cases share one game manager, so the back screen, the pause and the map state are
        // put back by hand before each key press.
        gm.Flow().SetBackscreenState(false);
        gm.Flow().SetPausedState(true);
        // The last argument is the map the truck is in: 0 once a map is loaded, -1 before that.
        gm.Flow().SetMapStateDirectly(c.state, c.picked, c.state == GameState::InMap ? 0 : -1);
        screens.active = {c.shown};
        input.backPressed = true;
        Frames(1);
        input.backPressed = false;
        EXPECT_TRUE(screens.IsScreenActive(c.expected)) << static_cast<int>(c.shown);
        EXPECT_EQ(gm.Flow().IsBackscreenOpen(), c.backscreen) << static_cast<int>(c.shown);
        if (c.expected == ScreenType::Ingame) {
            EXPECT_FALSE(gm.Flow().IsPaused()) << "back on the road, driving";
        }
    }
}

TEST_F(GameManagerTest, EscAndEnterAnswerAnOpenPopupAndNothingElse) {
    Calls journal;
    test::FakeScreenManager screens(journal);
    test::FakeInputManager input;
    // A second input fake, because the confirm key is read through the menu's own input interface
    // while the back key comes from the game's.
    test::FakeInputManager menu;
    test::FakeMessagePopup popup;
    ScopedInstance<ScreenManagerSeam> s(&screens);
    ScopedInstance<InputManagerSeam> i(&input);
    ScopedInstance<InputManagerScreensSeam> m(&menu);
    ScopedInstance<MessagePopupManagerSeam> p(&popup);
    GameManager& gm = Create();
    Frames(1);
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
    // One press must be used up by the popup. If it also reached the normal back handling, the
    // Ingame screen would have led to a pause.
    EXPECT_FALSE(gm.Flow().IsPaused()) << "the key closed the popup; it did not also pause the game";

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

// The screens, traffic, vehicles and yard write to one journal, so a single comparison covers the
// order across all four.
TEST_F(GameManagerTest, LevelEntryRunsItsStepsInOrder) {
    Calls journal;
    test::FakeScreenManager screens(journal);
    test::FakeTrafficLaneManager traffic(journal);
    test::FakeVehicleManager vehicles(journal);
    test::FakeYardDepotManager yard(journal);
    test::FakeVehicle truck;
    vehicles.activeVehicle = &truck;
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
    // The index is the map number: map 0 gets no spawn point and map 1 gets the one at (5, 0, 7),
    // which must be where the truck ends up.
    gm.config.spawnPositions = {nullptr, &spawn.transform()};
    Frames(1);
    // Drops what the start-up frame wrote, so the journal begins with the map choice.
    journal.clear();
    gm.Flow().SetMap(1);
    gm.Flow().EnterGame();
    Frames(300);

    // The old trucks are hidden before the loading screen, and traffic is placed before the truck.
    // The control question comes up over the Ingame screen, and the yard reset and unlinking
    // follow it.
    const Calls expected = {"traffic map 1", "hide trucks",   "screen Loading", "spawn traffic",
                            "spawn truck",   "save distance", "screen Ingame",  "screen ControlSelect over",
                            "reset yard",    "unlink"};
    EXPECT_EQ(journal, expected);
    EXPECT_GE(traffic.cars, 200);
    EXPECT_EQ(vehicles.spawnedAt, glm::vec3(5, 0, 7));
    EXPECT_EQ(gm.Flow().State(), GameState::InMap);
    EXPECT_EQ(gm.Flow().Roaming(), RoamingState::FreeRoam);
}

TEST_F(GameManagerTest, ControlQuestionOnlyWithATouchscreenAndTheTruckWaitsForIt) {
    for (const bool touchScreen : {false, true}) {
        Calls journal;
        test::FakeScreenManager screens(journal);
        ScopedInstance<ScreenManagerSeam> s(&screens);
        InputState input;
        input.SetHasTouchScreen(touchScreen);
        ScopedInstance<InputState> in(&input);
        // A new world for each pass, so that the answer for one device does not affect the other.
        World world;
        auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
        world.Frame(1.0 / 60.0);
        gm.Flow().SetPausedState(false);
        gm.Flow().EnterGame();
        for (int i = 0; i < 300; ++i) world.Frame(1.0 / 60.0);
        EXPECT_EQ(gm.Flow().State(), GameState::InMap);
        EXPECT_EQ(screens.IsScreenActive(ScreenType::ControlSelect), touchScreen) << touchScreen;
        // With a touchscreen the truck must stand still until the question is answered; without
        // one there is no question and the drive starts at once.
        EXPECT_EQ(gm.Flow().IsPaused(), touchScreen) << "stopped while the question is up";
    }
}

// Each manager the flow talks to may be absent; its step is then skipped and the entry must still
// reach free roam.
TEST_F(GameManagerTest, LevelEntryWithoutOtherManagersStillCompletes) {
    GameManager& gm = Create();
    Frames(1);
    gm.Flow().EnterGame();
    Frames(300);
    EXPECT_EQ(gm.Flow().State(), GameState::InMap);
    EXPECT_EQ(gm.Flow().Roaming(), RoamingState::FreeRoam);
}

TEST_F(GameManagerTest, TrafficPrefillPerMapAndBoundedWhenTheMapIsFull) {
    struct Case {
        int map;
        int capacity;
        int expectedCars;
    };
    // The first three cases have room for a million cars, so they show the target per map: 100,
    // 200 and none. In the last, map 0 wants 100 but holds 30, and the entry must stop trying and
    // finish instead of looping forever.
    for (const Case c :
         {Case{0, 1 << 20, 100}, Case{1, 1 << 20, 200}, Case{2, 1 << 20, 0}, Case{0, 30, 30}}) {
        Calls journal;
        test::FakeTrafficLaneManager traffic(journal);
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

TEST_F(GameManagerTest, InterstitialStillLoadingAfterTheWaitIsCancelled) {
    Calls journal;
    test::FakeAdManager ads(journal);
    ads.granted = true;
    ads.interstitialLoading = true;  // and it stays loading
    ads.interstitialWanted = true;
    ScopedInstance<AdManagerSeam> a(&ads);
    GameManager& gm = Create();
    Frames(1);
    gm.Flow().SetInterstitialWanted(true);
    gm.Flow().SetPausedState(true);  // the wait runs on real time, so a paused clock cannot stall it
    // Forgets start-up calls, so the comparisons below see only what the map entry asks of the
    // ads.
    journal.clear();
    gm.Flow().EnterGame();
    // After these 180 frames the ad has been requested once and is still being waited for; the
    // cancel has to come within the next 120.
    Frames(3 * 60);
    EXPECT_EQ(journal, (Calls{"load interstitial"}));
    Frames(2 * 60);
    EXPECT_EQ(journal, (Calls{"load interstitial", "cancel interstitial"}));
    // The ad never arrived, and the player still gets into the map.
    EXPECT_EQ(gm.Flow().State(), GameState::InMap);
}

}  // namespace
}  // namespace hv::core::testing
