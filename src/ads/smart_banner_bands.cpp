#include "ads/smart_banner_bands.h"

#include <string_view>
#include <vector>

#include "ads/smart_banner_size_match.h"
#include "core/screens/screen_builder.h"
#include "core/screens/screen_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace hv::ads {
namespace {

struct BandName {
    std::string_view name;
    adsdk::BannerPosition position;
};
constexpr BandName kBands[] = {{"smart_banner_top", adsdk::BannerPosition::Top},
                               {"smart_banner_bottom", adsdk::BannerPosition::Bottom}};

bool PlaceBand(GameObject& screen, GameObject& band, adsdk::BannerPosition position, AdManager& ads) {
    auto* rect = band.GetComponent<ui::UiRect>();
    if (rect == nullptr) return false;
    // The safe area moves clear of the banner, but the banner itself sits at the screen's edge: the band
    // goes where the banner is. Under the screen's backdrop it draws after the backdrop and before the
    // content; a screen without one draws it beneath its content.
    if (GameObject* backdrop = core::FindWidget(screen, "backdrop"))
        band.transform().SetParent(&backdrop->transform(), false);
    else {
        band.transform().SetParent(&screen.transform(), false);
        rect->depth = -1;
    }
    // Room, not a control: taps in the band reach whatever is under it.
    std::vector<ui::UiGraphic*> graphics;
    band.GetComponentsInChildren<ui::UiGraphic>(graphics, true);
    for (ui::UiGraphic* graphic : graphics) graphic->raycastTarget = false;

    auto& match = band.AddComponent<SmartBannerSizeMatch>();
    match.adPosition = position;
    match.selfWidget = rect;
    match.offlineAd = core::FindWidget(band, "banner_standby");
    match.adBackground = core::FindWidget(band, "banner_background");
    match.ads = &ads;
    // The screen file keeps the band hidden, so a game without ads shows no empty room; shown now that
    // its match is set up, it lays out as its screen comes up.
    band.SetActive(true);
    return true;
}

}  // namespace

int PlaceSmartBannerBands(AdManager& ads) {
    core::ScreenManager* screens = core::ScreenManager::Instance();
    if (screens == nullptr) return 0;
    int placed = 0;
    for (GameObject* screen : screens->screenObj) {
        if (screen == nullptr) continue;
        for (const BandName& kind : kBands) {
            GameObject* band = core::FindWidget(*screen, kind.name);
            if (band == nullptr) continue;
            if (PlaceBand(*screen, *band, kind.position, ads))
                ++placed;
            else
                log::Error("Screen \"{}\": the banner band \"{}\" is not an interface widget; left as it is",
                           screen->name(), kind.name);
        }
    }
    return placed;
}

}  // namespace hv::ads
