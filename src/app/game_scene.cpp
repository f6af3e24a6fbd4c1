/*
 * Assembles the playable world in one pass and hands back the HUD and map results. Services come
 * first because nearly everything after them takes the dispatcher or analytics, then the core
 * managers and screens, then the HUD, touch controls and ads. The maps are built next, and their
 * roots, spawn points, yards and lanes feed the game manager, the yard and the traffic. Links
 * between subsystems are made here with pointers and small callbacks. A final check throws if a
 * required manager is absent, and StartGameScene turns that into an empty result.
 */
#include "app/game_scene.h"

#include "ads/ad_manager.h"
#include "ads/ads_scene.h"
#include "ads/personalisation_manager.h"
#include "core/analytics/analytics_scene.h"

#include "app/autopilot/delivery_scene.h"
#include "app/house_ads_assembly.h"
#include "app/launch_into_map.h"
#include "app/platform_services.h"
#include "controls/camera_manager.h"
#include "controls/controls_scene.h"
#include "controls/input_manager.h"
#include "controls/options_screen_behaviour.h"
#include "controls/touch/touch_controls_scene.h"
#include "core/core_scene.h"
#include "core/game/game_context.h"
#include "core/game/game_manager.h"
#include "core/save/save_data_manager.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "driving/currency_manager.h"
#include "driving/driving_scene.h"
#include "driving/fuel_manager.h"
#include "driving/ingame_readouts.h"
#include "driving/missions/missions_manager.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/truck_select_screen.h"
#include "driving/vehicle_manager.h"
#include "driving/yard/trailers_manager.h"
#include "driving/yard/yard_depot_manager.h"
#include "driving/yard/yard_scene.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"
#include "hud/hud_scene.h"
#include "hud/messages/ingame_message_manager.h"
#include "hud/messages/message_popup_manager.h"
#include "hud/messages/radio_message_manager.h"
#include "hud/minimap/minimap_manager.h"
#include "hud/sound/sound_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/debug_console/debug_console_scene.h"
#include "services/dispatcher/main_thread_dispatcher.h"
#include "services/rating/rating_popup_manager.h"
#include "services/rating/rating_scene.h"
#include "services/rating/rating_settings.h"
#include "services/store/store_manager.h"
#include "services/store/store_scene.h"
#include "traffic/traffic_scene.h"

namespace hv::app {
namespace {

// Searches depth first and tests the root itself before its children. The first match wins: if
// child A holds a "cash" and A's later sibling is also called "cash", the one inside A is
// returned. Gives null when no name matches.
GameObject* FindInTree(Transform& root, std::string_view name) {
    if (root.gameObject().name() == name) return &root.gameObject();
    for (Transform* child : root.children())
        if (GameObject* found = FindInTree(*child, name)) return found;
    return nullptr;
}

// The in-game screen's link and unlink buttons show one at a time, and the arrow that says a trailer is
// in reach points at the link button.
void WireTrailerButtons(driving::VehicleManager* trucks, Transform* ingame) {
    if (trucks == nullptr || ingame == nullptr) return;
    // A widget that is not found leaves a null pointer in its field. All three fields are filled
    // before the two calls that follow, since those set the starting state of these widgets.
    trucks->repairTrailerButton = FindInTree(*ingame, "link_trailer");
    trucks->unlinkTrailerButton = FindInTree(*ingame, "unlink_trailer");
    trucks->linkButtonIndicatorArrow = FindInTree(*ingame, "link_indicator");
    trucks->ShowTrailerUnlinkedButtons();
    trucks->HideIndicatorArrow();
}

// The top bar's cash and fuel range follow the real balance and tank (the screen file holds samples).
void WireTopBarReadouts(Transform* ingame) {
    if (ingame == nullptr) return;
    // Gives null both when the widget is absent and when it exists but carries no label, so either
    // readout field can end up null.
    const auto label = [&](std::string_view name) -> ui::UiLabel* {
        GameObject* widget = FindInTree(*ingame, name);
        return widget != nullptr ? widget->GetComponent<ui::UiLabel>() : nullptr;
    };
    auto& readouts = ingame->gameObject().AddComponent<driving::IngameReadouts>();
    readouts.cashLabel = label("cash");
    readouts.fuelRangeLabel = label("fuel_range");
}

}  // namespace

// Collects every absent manager before throwing, so one failed start names them all. It looks only
// at what the world holds at the time of the call, so it belongs after the last manager has been
// added.
void CheckRequiredManagers(const World& world) {
    const std::vector<std::string> missing =
        core::MissingManagers<core::GameManager, core::SaveDataManager, core::ScreenManager,
                              controls::InputManager, controls::CameraManager, driving::VehicleManager,
                              driving::CurrencyManager, driving::FuelManager, driving::TrailersManager,
                              driving::TrailerCouplingManager, driving::YardDepotManager,
                              driving::MissionsManager, hud::SoundManager, hud::MessagePopupManager,
                              hud::IngameRadioMessageManager, hud::IngameMessageManager, hud::MinimapManager>(
            world);
    if (missing.empty()) return;
    std::string names;
    // The separator is left out for the first name: missing A and B gives "A, B".
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    log::Error("The game scene lacks managers it cannot run without: {}", names);
    throw core::MissingManager("the game scene lacks " + names);
}

// Steps depend on pointers made by earlier ones, so moving one means checking what it reads. A
// missing manager is reported by an exception from the check at the end, by which time the objects
// have already been created in the world.
GameScene AssembleGameScene(World& world, const AppOptions& options, const content::LoadedContent& content) {
    GameScene scene;
    GameObject& services = world.CreateObject("Services");
    // Has to be the first component here, because the services below fetch it from this object
    // with GetComponent.
    services.AddComponent<MainThreadDispatcher>();
    // Analytics starts with the scene so the calls of the first frames wait in its queue.
    hv::services::AnalyticsManager& analytics =
        core::AddAnalytics(services, services.GetComponent<MainThreadDispatcher>(), Application::contentPath,
                           Application::persistentDataPath);
    AddPlatformServices(services, services.GetComponent<MainThreadDispatcher>(), analytics);
    // Store detection reads the portal's store-information file at creation; the ads pick their
    // configuration by the store it settles on.
    const hv::services::StoreManager& store =
        hv::services::AddStoreDetection(services, Application::contentPath, Application::persistentDataPath,
                                        &analytics, services.GetComponent<MainThreadDispatcher>());
    const core::CoreManagers core = core::AddCoreManagers(world, Application::contentPath);
    controls::AddControlsManagers(world, Application::contentPath);
    // Screens are looked up by their ScreenType value in screenObj, and an entry can be null, so
    // code that uses one directly tests it first.
    core::ScreenManager& screens =
        core::BuildInterface(world, core::LoadScreensLogged(Application::contentPath));
    // The options screen works the input and camera managers, which the interface layer cannot see.
    if (GameObject* options = screens.screenObj[static_cast<std::size_t>(core::ScreenType::Options)])
        controls::AttachOptionsScreen(*options);
    hud::HudOptions hudOptions;
    hudOptions.contentDir = Application::contentPath;
    // The driving widgets live in the in-game screen, so overlays (pause, results) cover them.
    const auto ingameIndex = static_cast<std::size_t>(core::ScreenType::Ingame);
    // If the in-game screen is absent, the parent keeps its default value. The two wiring helpers
    // further down accept a null parent and then do nothing.
    if (ingameIndex < screens.screenObj.size() && screens.screenObj[ingameIndex] != nullptr)
        hudOptions.ingameParent = &screens.screenObj[ingameIndex]->transform();
    // Kept in the result because later steps use its radio button and its odometer label.
    scene.hud = hud::AddHud(world, hudOptions);
    controls::AddTouchControls(world, hudOptions.ingameParent,
                               screens.screenObj[static_cast<std::size_t>(core::ScreenType::ControlSelect)],
                               core.gameManager);
    // Ads run over the desktop's simulated SDKs unless the run turns them off (--sim-ads off; a game
    // assembled in a test or benchmark process has them off unless it asks).
    if (!options.simAds.empty()) {
        // Only reached with a non-empty setting. The value "on" means no overrides and becomes an
        // empty string, while other text is passed through unchanged as the overrides.
        ads::AdsSceneOptions adsOptions;
        adsOptions.contentDir = Application::contentPath;
        adsOptions.seed = options.seed;
        adsOptions.simAdsOverrides = options.simAds == "on" ? "" : options.simAds;
        adsOptions.store = &store;
        const ads::AdsObjects adsObjects =
            ads::AddAds(world, services.GetComponent<MainThreadDispatcher>(), adsOptions);
        // Both callbacks hold this pointer after the function has returned, so the analytics
        // component must outlive the ads objects that report through it. Ad events carry a number
        // and consent events carry text, which is why each gets its own callback.
        hv::services::AnalyticsManager* facade = &analytics;
        adsObjects.ads->SetAnalytics(
            [facade](const std::string& event, const std::string& label, float value) {
                facade->LogEvent(event, label, static_cast<double>(value));
            });
        adsObjects.consent->SetAnalytics(
            [facade](const std::string& event, const std::string& label, const std::string& value) {
                facade->LogEvent(event, label, std::string_view(value));
            });
    } else {
        log::Info("Ads: off for this run (--sim-ads off); without it the simulated ads SDK runs");
    }
    // The HUD's radio button is the flashing ring drawn over the in-game screen's own radio button; let
    // clicks through to the one that carries the action.
    if (scene.hud.radioButton != nullptr) {
        // The ring can be made of several graphics, and any one of them left as a target could
        // take the click, so the whole subtree is switched off.
        std::vector<ui::UiGraphic*> graphics;
        scene.hud.radioButton->gameObject().GetComponentsInChildren<ui::UiGraphic>(graphics, true);
        for (ui::UiGraphic* g : graphics) g->raycastTarget = false;
        // Stops the ring's own button from reacting as well, leaving the press to the button
        // beneath.
        scene.hud.radioButton->interactable = false;
    }

    WorldBuildOptions build;
    // Runs without rendering skip the meshes but still build the maps, since spawn points, yards
    // and lanes are needed either way.
    build.meshes = !options.noRender;
    // Only the maps the player is shown are built: the one whose yard the start shows, the other once
    // it is first picked.
    build.sceneryWhenEntered = true;
    scene.world = BuildWorld(world, content, build);
    // The test guards front(), which must not be called on an empty list. The first map's lighting
    // is used at the start.
    if (!content.maps.empty()) ApplyLighting(world, content.maps.front().Lighting(""));

    if (core.gameManager != nullptr) {
        // Roots and spawn points are appended in pairs, in the order of scene.world.maps, so one
        // position in both lists means the same map. The yards and traffic lanes below follow that
        // order too.
        for (const BuiltMap& map : scene.world.maps) {
            core.gameManager->config.mapObjects.push_back(map.root);
            core.gameManager->config.spawnPositions.push_back(map.spawnPoint);
        }
    }
    driving::DrivingSceneOptions drivingOptions;
    drivingOptions.meshes = !options.noRender;
    // Runs before the wiring that follows because the trailer buttons and the odometer need the
    // vehicle manager it returns.
    const driving::DrivingManagers driving = driving::AddDrivingManagers(world, content, drivingOptions);
    WireTrailerButtons(driving.vehicleManager, hudOptions.ingameParent);
    WireTopBarReadouts(hudOptions.ingameParent);
    driving::AttachTruckSelectUpdater(
        world, screens.screenObj[static_cast<std::size_t>(core::ScreenType::TruckSelect)], content.trucks);

    std::vector<driving::YardMapInput> yards;
    if (driving.vehicleManager != nullptr)
        driving.vehicleManager->ingameTotalDriveDistanceLabel = scene.hud.odometerLabel;
    // The position in the list becomes the yard's map id, so the third map is handed over with id
    // 2. Reordering the maps would change these ids.
    for (std::size_t id = 0; id < scene.world.maps.size(); ++id) {
        const BuiltMap& map = scene.world.maps[id];
        yards.push_back({static_cast<int>(id), map.yardCenter, map.showroomCamera, map.trailerSpots,
                         map.podium, map.yardGate});
    }
    driving::AddTrailersAndYard(world, content, yards, !options.noRender);
    const DeliveryManagers deliveries =
        AddDeliveryManagers(world, content, scene.world, hudOptions.ingameParent);
    const rating::RatingObjects ratingObjects =
        rating::AddRating(world, screens.screenObj[static_cast<std::size_t>(core::ScreenType::Rating)],
                          services.GetComponent<MainThreadDispatcher>(), &analytics,
                          rating::LoadRatingSettings(Application::contentPath));
    // Stays null when there is no menu screen or it has no title widget, and the debug console is
    // added in either case.
    GameObject* menuTitle = nullptr;
    if (GameObject* menu = screens.screenObj[static_cast<std::size_t>(core::ScreenType::Menu)])
        menuTitle = core::FindWidget(*menu, "title");
    debug_console::AddDebugConsole(world, Application::persistentDataPath, menuTitle);
    AddHouseAdsToScene(world, screens, options, analytics);
    // The callback lets missions ask for the rating prompt without knowing the rating code. It is
    // set only when both sides exist, and the prompt has to live as long as missions may call it.
    if (deliveries.missions != nullptr && ratingObjects.prompt != nullptr) {
        rating::RatingPopupManager* prompt = ratingObjects.prompt;
        deliveries.missions->offerRatingPrompt = [prompt](bool repeated) {
            prompt->ShowRatePrompt(repeated);
        };
    }

    // Each map gives one entry, in map order. With traffic off no traffic manager is added, and
    // the final check still passes because its list does not ask for one.
    if (options.traffic) {
        std::vector<MapTrafficData> lanes;
        for (const BuiltMap& map : scene.world.maps) lanes.push_back(map.traffic);
        AddTrafficManager(world, content, std::move(lanes));
    }

    // A negative number means no map was asked for, while 0 is a real choice.
    if (options.map >= 0) services.AddComponent<LaunchIntoMap>(options.map);
    // Comes last so that every manager added above is already in the world when it is counted.
    CheckRequiredManagers(world);
    return scene;
}

// An empty result means a required manager was missing and the game must not run. Only that
// exception is caught, so other failures travel on to the caller.
std::optional<GameScene> StartGameScene(World& world, const AppOptions& options,
                                        const content::LoadedContent& content) {
    try {
        return AssembleGameScene(world, options, content);
    } catch (const core::MissingManager& e) {
        // Logged where it was found, with the names; this says the game stops because of it.
        log::Error("The game cannot start: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace hv::app
