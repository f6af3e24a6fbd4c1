/*
 * Loads the house-ad settings, applies the caller's overrides and hands the result to a new
 * manager, then gives each ad spot found under the interface root a view that points back to that
 * manager. The order matters: overrides must be in place before the HTTP client is made and before
 * the settings are moved into the manager. A problem in the settings only switches the ads off;
 * the manager and the views are still created.
 */
#include "houseads/houseads_scene.h"

#include "core/screens/house_ad_spot.h"
#include "core/screens/screen_option_highlight_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "houseads/house_ad_view.h"

namespace hv::houseads {

HouseAdManager* AddHouseAds(World& world, GameObject& interfaceRoot, HouseAdEnvironment environment,
                            const HttpClientFactory& makeHttpClient, const HouseAdsSceneOptions& options) {
    std::vector<SettingsProblem> problems;
    const std::filesystem::path file = options.contentDir / "settings" / "houseads.json";
    HouseAdSettings settings = LoadHouseAdSettings(file, problems);
    for (const SettingsProblem& p : problems)
        log::Error("{}{}{}: {}", file.string(), p.path.empty() ? "" : " at ", p.path, p.message);
    if (!problems.empty()) {
        log::Error("House ads are off until {} is mended", file.string());
        settings.enabled = false;
    }
    if (!options.serverOverride.empty()) {
        settings.primaryServer = settings.secondaryServer = options.serverOverride;
        // Trailing slashes are trimmed, so "host//" becomes "host", and the second server is then
        // copied from the trimmed first one.
        while (!settings.primaryServer.empty() && settings.primaryServer.back() == '/')
            settings.primaryServer.pop_back();
        settings.secondaryServer = settings.primaryServer;
    }
    if (!options.caFileOverride.empty()) settings.caFile = options.caFileOverride;
    if (!settings.caFile.empty() && settings.caFile.is_relative())
        settings.caFile = options.dataDir / settings.caFile;
    environment.dataDir = options.dataDir;
    // A client supplied by the caller wins; otherwise one is made here, after the CA path has been
    // made absolute.
    if (!environment.http && makeHttpClient) environment.http = makeHttpClient({settings.caFile, "Haulvane"});

    GameObject& holder = world.CreateObject("house ads");
    auto& manager = holder.AddComponent<HouseAdManager>();
    manager.Configure(std::move(settings), std::move(environment));
    for (core::HouseAdSpot* spot : core::FindHouseAdSpots(interfaceRoot)) {
        auto& view = spot->gameObject().AddComponent<HouseAdView>();
        view.manager = &manager;
        view.spot = spot;
        view.adSize = spot->slot == 2 ? AdSize::Tall : AdSize::Square;
        view.adOffset = spot->offset;
        // The spot's button index is checked against the highlight handler's list, so a spot
        // without a controller button simply gets no handler.
        if (spot->highlight && spot->buttonIndex >= 0 &&
            spot->buttonIndex < static_cast<int>(spot->highlight->buttons.size()))
            spot->highlight->buttons[static_cast<std::size_t>(spot->buttonIndex)].iasHandler = &view;
    }
    return &manager;
}

}  // namespace hv::houseads
