/*
 * Checks the yard's truck showroom and the truck selection screen against one three-truck roster.
 * The fixture hands two map roots to the yard builder, and the first test drives the yard manager
 * and reads back which podium models are shown. The screen tests attach an updater to a screen,
 * change the selection through the vehicle manager, ask it for a refresh, and then read label
 * texts, overlays and buttons. The text formatting functions are also checked alone with fixed
 * inputs.
 */
#include <gtest/gtest.h>

#include "core/buttons/button_handler.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_option_highlight_handler.h"
#include "driving/truck_select_screen.h"
#include "driving/truck_select_updater.h"
#include "driving/yard/yard_depot_manager.h"
#include "driving/yard/yard_scene.h"
#include "driving_fixture.h"
#include "engine/ui/ui_graphic.h"

namespace hv::driving::test {
namespace {

// Position in this list is the truck index used throughout. The Siren's 1000 and 20 come back as
// "1,000" and "Drive 20.0 more mi" in the screen test, so changing them breaks those strings.
std::vector<content::TruckDef> Trucks() {
    return {Truck("Starter", 0, 0), Truck("Middle", 500, 10), Truck("Siren", 1000, 20)};
}

// Two map roots, hidden as the world builder leaves them, each with a yard podium and showroom point.
struct ShowroomScene : DrivingScene {
    GameObject* maps[2] = {};
    Transform* podiums[2] = {};
    YardDepotManager* yard = nullptr;

    ShowroomScene() : DrivingScene(Trucks()) {
        std::vector<YardMapInput> inputs;
        for (int id = 0; id < 2; ++id) {
            maps[id] = &world.CreateObject("Map " + std::to_string(id));
            maps[id]->SetActive(false);
            Transform& root = maps[id]->transform();
            podiums[id] = &world.CreateObject("Podium", &root).transform();
            Transform* camera = &world.CreateObject("Showroom Camera", &root).transform();
            Transform* centre = &world.CreateObject("Yard Center", &root).transform();
            // Filled by position: centre, camera and podium are all Transform pointers, so a
            // swapped pair would still compile.
            inputs.push_back({id, centre, camera, {}, podiums[id]});
            // Pushed in id order, so a map's index in this list equals its id.
            game->config.mapObjects.push_back(maps[id]);
        }
        content::LoadedContent content;
        // Must be the same roster the base fixture got, or model indexes and vehicle indexes would
        // no longer mean the same truck.
        content.trucks = Trucks();
        yard = AddTrailersAndYard(world, content, inputs, false).yard;
    }
    // Which of map `id`'s showroom models are shown, in roster order.
    std::vector<bool> Shown(int id) {
        std::vector<bool> shown;
        // Reads each model's own flag, not its visibility in the scene, so the answer holds even
        // while the map root above it is hidden.
        for (const GameObject* model : yard->yards[static_cast<std::size_t>(id)].truckModels)
            shown.push_back(model->activeSelf());
        return shown;
    }
};

TEST(Showroom, GoingToTheYardShowsTheActiveMapAndOnlyTheChosenTruckOnItsPodium) {
    ShowroomScene scene;
    // Shown indexes the yards without a bounds check, so this has to be fatal rather than an
    // EXPECT.
    ASSERT_EQ(scene.yard->yards.size(), 2u);
    ASSERT_EQ(scene.Shown(0).size(), 3u);
    EXPECT_EQ(scene.Shown(0), std::vector<bool>({false, false, false}));  // hidden until the yard is visited

    // No truck has been selected yet, so index 0, the Starter, is the one expected on the podium.
    scene.yard->GotoYard();
    EXPECT_TRUE(scene.maps[0]->activeSelf());  // at start-up no map was shown yet
    EXPECT_FALSE(scene.maps[1]->activeSelf());
    EXPECT_EQ(scene.Shown(0), std::vector<bool>({true, false, false}));
    // True only if the model and every parent up to the map root are active, which the flags read
    // by Shown cannot tell.
    EXPECT_TRUE(scene.yard->yards[0].truckModels[0]->activeInHierarchy());
    EXPECT_EQ(scene.yard->yards[0].truckModels[0]->transform().parent(), scene.podiums[0]);

    scene.yard->ShowModel(2);
    EXPECT_EQ(scene.Shown(0), std::vector<bool>({false, false, true}));
    scene.yard->ShowModel(7);  // not a roster truck: the podium stays empty
    EXPECT_EQ(scene.Shown(0), std::vector<bool>({false, false, false}));

    // Back from a delivery on map 1: its own yard shows the truck and the map is not rebuilt.
    scene.game->Flow().SetMap(1);
    scene.yard->GotoYard();
    EXPECT_TRUE(scene.maps[1]->activeSelf());
    // ShowModel(2) and ShowModel(7) changed only the display: a new visit goes back to the
    // selected truck, still index 0.
    EXPECT_EQ(scene.Shown(1), std::vector<bool>({true, false, false}));
    // ShowModel(7) had already emptied this podium; the visit to map 1 must not fill it again.
    EXPECT_EQ(scene.Shown(0), std::vector<bool>({false, false, false}));
    scene.yard->LeaveYard();
    EXPECT_EQ(scene.Shown(1), std::vector<bool>({false, false, false}));
}

TEST(Showroom, TheCardShowsTheSelectedTrucksSpecsAndState) {
    content::TruckDef fast = Truck("Fast", 0, 0);
    fast.topSpeed = 30.0f;  // m/s
    fast.fuelTankMiles = 120.0f;
    // 30 m/s times about 2.237 gives 67.1, shown as 67 mph; the tank figure is already in miles.
    EXPECT_EQ(TruckSelectUpdater::SpecsTextOf(fast),
              "Top speed  [FFD24A]67 mph[-]\nFuel tank  [FFD24A]120 mi[-]");
    struct Case {
        bool unlocked, usable;
        int price;
        double miles;
        const char* text;
    };
    // The rows fix the precedence: an unlocked truck ignores its price, a usable one shows the
    // price, and one not yet usable shows the distance even though it has a price. 7.25 lies
    // exactly between two one-decimal values, and the lower one, 7.2, is expected.
    for (const Case& c : {Case{true, true, 500, 0.0, "[8CE08C]Unlocked[-]"},
                          Case{false, true, 12500, 0.0, "[FFD24A]12,500 coins[-]"},
                          Case{false, false, 500, 7.25, "[FF8C6A]Drive 7.2 more mi[-]"}})
        EXPECT_EQ(TruckSelectUpdater::StateTextOf(c.unlocked, c.usable, c.price, c.miles), c.text) << c.text;
}

// The result points into the vector passed in, so that vector must outlive it; null means no truck
// selection screen is defined.
const core::ScreenDef* TruckSelectDef(const std::vector<core::ScreenDef>& screens) {
    for (const core::ScreenDef& def : screens)
        if (def.type == core::ScreenType::TruckSelect) return &def;
    return nullptr;
}

// A missing widget and a widget without a label both give "<missing>", so a comparison fails with
// readable text instead of a null dereference.
std::string LabelText(GameObject& screen, const char* name) {
    GameObject* widget = core::FindWidget(screen, name);
    const auto* label = widget != nullptr ? widget->GetComponent<ui::UiLabel>() : nullptr;
    return label != nullptr ? label->text() : "<missing>";
}

// The handler sits on the button's "face" child, not on the button itself; a null at any stage is
// passed on as null.
core::ButtonHandler* HandlerOf(GameObject* button) {
    GameObject* face = button != nullptr ? core::FindWidget(*button, "face") : nullptr;
    return face != nullptr ? face->GetComponent<core::ButtonHandler>() : nullptr;
}

TEST(Showroom, TheTruckScreenHasATilePerRosterTruckAndFollowsTheSelection) {
    ShowroomScene scene;
    // Loaded from the content directory, so the widget names used below must exist in that screen
    // definition. The vector stays alive for the whole test because def points into it.
    const std::vector<core::ScreenDef> screens = core::LoadScreensLogged(HAULVANE_CONTENT_DIR);
    const core::ScreenDef* def = TruckSelectDef(screens);
    ASSERT_NE(def, nullptr);
    GameObject& canvas = scene.world.CreateObject("interface");
    GameObject& screen = core::BuildScreen(scene.world, canvas.transform(), *def);
    TruckSelectUpdater* updater = AttachTruckSelectUpdater(scene.world, &screen, Trucks());
    ASSERT_NE(updater, nullptr);
    // No refresh is requested before the first label checks, so attaching the updater and
    // activating the screen must fill the card by themselves.
    screen.SetActive(true);

    GameObject* row = core::FindWidget(screen, "truck_row");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->transform().children().size(), 3u);
    ASSERT_EQ(updater->truckOptions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        GameObject* face = core::FindWidget(row->transform().children()[i]->gameObject(), "face");
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->GetComponent<core::ButtonHandler>()->intPassParameter, i);
    }
    // Controller navigation reaches the tiles and still starts on the play button.
    auto* highlight = screen.GetComponent<core::ScreenOptionHighlightHandler>();
    ASSERT_NE(highlight, nullptr);
    // Three truck tiles plus the play button make the minimum of four.
    ASSERT_GE(highlight->buttons.size(), 4u);
    EXPECT_EQ(highlight->buttons[1].buttonEvent->intPassParameter, 1);
    EXPECT_EQ(highlight->buttons[static_cast<std::size_t>(highlight->startingSelection)].buttonEvent,
              HandlerOf(updater->playButton));
    EXPECT_EQ(LabelText(screen, "truck_name"), "[b]Starter[/b]");
    EXPECT_EQ(LabelText(screen, "truck_stats"), TruckSelectUpdater::SpecsTextOf(Trucks()[0]));
    EXPECT_EQ(LabelText(screen, "truck_state"), "[8CE08C]Unlocked[-]");
    EXPECT_TRUE(updater->truckOptions[0].selectedOverlay->activeSelf());
    EXPECT_FALSE(updater->truckOptions[0].lockOverlay->activeSelf());
    EXPECT_TRUE(updater->truckOptions[2].lockOverlay->activeSelf());
    EXPECT_TRUE(updater->playButton->activeSelf());

    // Picking a locked truck: the card, the tiles and the unlock button follow it.
    scene.vehicles().SetSelectedVehicleIndex(2);
    scene.vehicles().RefreshVehicleSelectScreen();
    EXPECT_EQ(LabelText(screen, "truck_name"), "[b]Siren[/b]");
    // Searches for a part of the text because colour tags surround it. Nothing has been driven
    // yet, so the full 20 miles remain.
    EXPECT_NE(LabelText(screen, "truck_state").find("Drive 20.0 more mi"), std::string::npos);
    EXPECT_FALSE(updater->truckOptions[0].selectedOverlay->activeSelf());
    EXPECT_TRUE(updater->truckOptions[2].selectedOverlay->activeSelf());
    EXPECT_FALSE(updater->playButton->activeSelf());
    EXPECT_TRUE(updater->unlockButton->activeSelf());
    EXPECT_EQ(updater->unlockHandler->intPassParameter, 2);
    // The price is filled in even though the state line asks for miles rather than coins.
    EXPECT_EQ(updater->priceToUnlock->text(), "[b]1,000[/b]");
}

TEST(Showroom, AScreenWithoutItsWidgetsIsLeftAsItIs) {
    ShowroomScene scene;
    EXPECT_EQ(AttachTruckSelectUpdater(scene.world, nullptr, Trucks()), nullptr);
    GameObject& bare = scene.world.CreateObject("bare screen");
    TruckSelectUpdater* updater = AttachTruckSelectUpdater(scene.world, &bare, Trucks());
    // Only a null screen yields no updater; a screen without widgets still gets one, with an empty
    // tile list.
    ASSERT_NE(updater, nullptr);
    EXPECT_TRUE(updater->truckOptions.empty());
    scene.vehicles().RefreshVehicleSelectScreen();  // nothing to write to, nothing breaks
    // The updater keeps the title it worked out, even with no label to show it on.
    EXPECT_EQ(updater->titleText, "[b]Starter[/b]");
}

}  // namespace
}  // namespace hv::driving::test
