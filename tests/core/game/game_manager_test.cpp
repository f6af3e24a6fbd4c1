/*
 * Checks the game manager's work outside the flow of play: store links, the first-run flag, saved
 * counters, box containment, stored settings and the television switch. Tests that need a
 * collaborator install a fake or a real save component, then create the manager through the
 * fixture. Where start-up matters, the config is filled in between Create and the first frame.
 * Results show in the fakes, the preference store and the active flags of game objects.
 */
#include "core/game/game_manager_fixture.h"

namespace hv::core::testing {
namespace {

TEST_F(GameManagerTest, MoreGamesAndRateOpenTheStorePageOrSayWhereToFindIt) {
    test::FakeUrlOpener opener;
    test::FakeMessagePopup popup;
    ScopedInstance<UrlOpener> o(&opener);
    ScopedInstance<MessagePopupManagerSeam> p(&popup);
    GameManager& gm = Create();
    gm.OpenMoreGamesLink();
    gm.OpenRateLink();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{gm.config.moreGamesUrl, gm.config.rateUrl}));
    EXPECT_FALSE(popup.visible);

    opener.works = false;  // a headless run starts no browser
    gm.OpenMoreGamesLink();
    EXPECT_TRUE(popup.visible);
    EXPECT_EQ(popup.title, "More Games!");
}

// Both managers share the fixture's store, so the second world plays the part of a later run of
// the same installation.
TEST_F(GameManagerTest, FirstSessionFlagIsTrueOnTheFirstRunOnly) {
    EXPECT_TRUE(Create().IsFirstSession());
    EXPECT_GE(store_.saves, 1);
    World second;
    auto& later = second.CreateObject("GameManager").AddComponent<GameManager>();
    EXPECT_FALSE(later.IsFirstSession());
    // The first manager answers false by now too, so its earlier true does not last as long as the
    // object; a caller that needs it later must keep it.
    EXPECT_FALSE(gm_->IsFirstSession());
}

TEST_F(GameManagerTest, PersistedCountersAreCreatedAndFlushed) {
    GameManager& gm = Create();
    // Taken after Create, so the saves made during start-up do not count.
    const int before = store_.saves;
    EXPECT_FALSE(gm.DontAskRatingAnymore());
    EXPECT_TRUE(store_.HasKey("DontAskRatingAnymore"));
    EXPECT_EQ(gm.CompletedMissionsSuccessfullyCount(), 0);
    gm.SetCompletedMissionsSuccessfullyCount(gm.CompletedMissionsSuccessfullyCount() + 1);
    EXPECT_EQ(store_.GetInt("CompletedMissionsCount"), 1);
    // Three saves: one for each of the two values created on first read and one for the new count.
    // The second read of the count adds none.
    EXPECT_EQ(store_.saves, before + 3);
}

TEST_F(GameManagerTest, ContainmentIsInclusiveAndAnEmptyListFits) {
    const Bounds zone{{0, 0, 0}, {5, 2, 5}};
    EXPECT_TRUE(GameManager::DoesBoxColFullyContainsTheColliders(zone, {}));
    // Bounds hold a centre and half sizes: 4 + 1 = 5 just touches the zone's side and still fits,
    // while 4.5 + 1 = 5.5 below does not.
    EXPECT_TRUE(GameManager::DoesBoxColFullyContainsTheColliders(zone, {{{4, 0, 0}, {1, 2, 1}}}));
    EXPECT_FALSE(GameManager::DoesBoxColFullyContainsTheColliders(
        zone, {{{0, 0, 0}, {1, 1, 1}}, {{4.5f, 0, 0}, {1, 1, 1}}}));

    Calls journal;
    test::FakeVehicleManager vehicles(journal);
    ScopedInstance<VehicleManagerSeam> v(&vehicles);
    GameManager& gm = Create();
    EXPECT_FALSE(gm.IsTruckInsideTheBox(zone)) << "no active truck";
    test::FakeVehicle truck;
    test::FakeTrailerControl trailer;
    vehicles.activeVehicle = &truck;
    truck.colliders = {{{0, 0, 0}, {1, 1, 2}}};
    EXPECT_TRUE(gm.IsTruckInsideTheBox(zone));
    truck.trailer = &trailer;
    // The trailer reaches z = 6 + 2 = 8, beyond the zone's 5, so the truck fails although its own
    // box still fits.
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
    gm.config.rightHandedObjects = {&right};
    gm.config.leftHandedObjects = {&left};
    gm.config.tiltControlsContainer = &tilt;
    gm.config.buttonControlsContainer = &buttons;
    Frames(1);
    EXPECT_EQ(gm.SelectedControlMethod(), ControlMethods::Joystick);
    EXPECT_FALSE(tilt.activeSelf());
    EXPECT_FALSE(left.activeSelf());

    gm.ToggleHandedMode();
    // Written straight into the save data, without telling the manager, so only the load can
    // switch the tilt and button containers.
    save.playerSettings.controlMethod = ControlMethods::Tilt;
    save.SaveData();
    save.LoadData();
    EXPECT_EQ(gm.SelectedControlMethod(), ControlMethods::Tilt);
    EXPECT_TRUE(tilt.activeSelf());
    EXPECT_FALSE(buttons.activeSelf());
    EXPECT_FALSE(gm.IsRightHandedMode());
    EXPECT_TRUE(left.activeSelf());
    EXPECT_FALSE(right.activeSelf());

    // Deleting the save must bring back the defaults at once; no frame or explicit load follows.
    save.DeleteSaveData();
    EXPECT_TRUE(gm.IsRightHandedMode());
    EXPECT_EQ(gm.SelectedControlMethod(), ControlMethods::Joystick);
}

TEST_F(GameManagerTest, TelevisionEditionSwitchesAdsOff) {
    Calls journal;
    test::FakeAdManager ads(journal);
    // Consent is granted, so a refusal cannot be what turns the ads off.
    ads.granted = true;
    ScopedInstance<AdManagerSeam> a(&ads);
    auto& save =
        world_.CreateObject("Save").AddComponent<SaveDataManager>(SaveCodecSettings{Utf8ToUtf16("key"), 500});
    GameManager& gm = Create();
    gm.config.isAndroidTvBuild = true;
    Frames(1);
    EXPECT_TRUE(save.isSaveDataReady);
    EXPECT_TRUE(ads.adsDisabled);
}

}  // namespace
}  // namespace hv::core::testing
