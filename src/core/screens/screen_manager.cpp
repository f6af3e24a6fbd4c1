/*
 * Switches full-screen panels on and off and keeps activeScreens, ordered by when each was last
 * shown. Showing a screen activates its object, moves its entry to the end of that list, then
 * reports its table row to analytics and applies the row's banner rule. Hiding removes the entry
 * and repeats the report and banner step for whichever screen is then last. The ad, analytics and
 * game managers are looked up at each use, and a null one does not stop the rest of the sequence.
 */
#include "core/screens/screen_manager.h"

#include <algorithm>

#include "core/game/game_manager.h"
#include "core/screens/absent_manager_log.h"
#include "core/seams/ad_manager_screens_seam.h"
#include "core/seams/ad_manager_seam.h"
#include "core/seams/analytics_manager_screens_seam.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/ui_rect.h"

namespace hv::core {

// The registration undoes its entries when it is freed with the manager.
ScreenManager::~ScreenManager() = default;

void ScreenManager::Awake() {
    registration_.KeepFirstEverywhere<ScreenManager, ScreenManagerSeam>(this);
}

void ScreenManager::OnDestroy() {
    registration_.Release();
}

GameObject* ScreenManager::ObjectOf(ScreenType type) const {
    // The cast to an unsigned type turns a negative value into a huge index, so the single
    // comparison below rejects both ends of the range.
    const auto index = static_cast<std::size_t>(type);
    return index < screenObj.size() ? screenObj[index] : nullptr;
}

// closeOthers only switches objects off and leaves activeScreens alone, so an entry in that list
// does not prove that its screen is visible.
void ScreenManager::SetScreen(ScreenType requestedScreen, bool closeOthers) {
    if (closeOthers)
        for (GameObject* screen : screenObj)
            if (screen != nullptr) screen->SetActive(false);
    GameObject* screen = ObjectOf(requestedScreen);
    if (screen == nullptr) {
        log::Error("Screen '{}' is not in the interface; it cannot be shown", InfoOf(requestedScreen).name);
        return;
    }
    screen->SetActive(true);
    LogScreen(requestedScreen);
}

void ScreenManager::HideScreen(ScreenType requestedScreen) {
    GameObject* screen = ObjectOf(requestedScreen);
    // Hiding a screen that is already off changes nothing: no list entry goes, no view is reported
    // and the banner stays.
    if (screen == nullptr || !screen->activeSelf()) return;
    screen->SetActive(false);
    // The hidden screen's own entry goes, which is the last one whenever it was shown last; removing
    // "the last entry" blindly would drop a screen shown over it instead.
    if (auto it = std::find(activeScreens.rbegin(), activeScreens.rend(), requestedScreen);
        it != activeScreens.rend())
        activeScreens.erase(std::next(it).base());
    if (activeScreens.empty()) {
        // Reports the Unknown row and hides the banner without putting Unknown into the list.
        ReportAndApplyBanner(ScreenType::Unknown);
        return;
    }
    // The screen now last gets a fresh view and its own banner rule: with {Ingame, Pause}, hiding
    // Pause moves the banner from the bottom back to the top.
    LogScreen(activeScreens.back());
}

bool ScreenManager::IsScreenActive(ScreenType requestedScreen) const {
    const GameObject* screen = ObjectOf(requestedScreen);
    return screen != nullptr && screen->activeSelf();
}

void ScreenManager::LogScreen(ScreenType requestedScreen) {
    AddScreenToActiveOrBringToFront(requestedScreen);
    ReportAndApplyBanner(requestedScreen);
}

void ScreenManager::AddScreenToActiveOrBringToFront(ScreenType requestedScreen) {
    // Erasing first keeps each screen in the list once: showing Menu, Options, Menu leaves
    // {Options, Menu}. The parameter must stay a copy, because HideScreen passes
    // activeScreens.back(), and a reference to it would not survive the erase.
    std::erase(activeScreens, requestedScreen);
    activeScreens.push_back(requestedScreen);
}

bool ScreenManager::IsScreenTopmost(ScreenType requestedScreen) const {
    // On an empty list this is false even for Unknown, although GetTopmostScreen returns Unknown
    // then.
    return !activeScreens.empty() && activeScreens.back() == requestedScreen;
}

ScreenType ScreenManager::GetTopmostScreen() const {
    return activeScreens.empty() ? ScreenType::Unknown : activeScreens.back();
}

void ScreenManager::ReportAndApplyBanner(ScreenType type) {
    const ScreenInfo& info = InfoOf(type);
    if (AnalyticsManagerScreensSeam* analytics = AnalyticsManagerScreensSeam::Instance())
        analytics->LogScreen(info.analyticsName);
    else
        log::Info("Screen view: {}", info.analyticsName);  // stands in until analytics is in the scene
    ApplyBannerRule(info.banner);
}

void ScreenManager::ApplyBannerRule(BannerRule rule) {
    switch (rule) {
        case BannerRule::ShowBottom:
            SetShowSmartBanner(true, false);
            break;
        case BannerRule::ShowTopInGame:
            if (AdManagerScreensSeam* ads = AdManagerScreensSeam::Instance())
                ads->LoadBannerAd(BannerSizeType::SmartBanner, BannerPosition::Top, true, 0);
            else
                NoteAbsent("AdManager", "LoadBannerAd");
            // Set before the resize, so BannerPos() already answers Top while the safe area is
            // being fitted.
            bannerPosField = BannerPosition::Top;
            if (GameManager* game = GameManager::Instance()) game->Fitting().ResizeSafeAreaToAvoidBanner();
            break;
        case BannerRule::HideOverlay:
            SetShowSmartBanner(false, true);
            break;
        case BannerRule::Hide:
            SetShowSmartBanner(false, false);
            break;
        case BannerRule::Unchanged:
            break;
    }
}

// isOverlay counts only when hiding. Hiding leaves bannerPosField as it was, so BannerPos() gives
// the side last used, not whether a banner is showing.
void ScreenManager::SetShowSmartBanner(bool doShow, bool isOverlay) {
    GameManager* game = GameManager::Instance();
    if (doShow) {
        if (AdManagerScreensSeam* ads = AdManagerScreensSeam::Instance())
            ads->LoadBannerAd(BannerSizeType::SmartBanner, BannerPosition::Bottom, true, 0);
        else
            NoteAbsent("AdManager", "LoadBannerAd");
        bannerPosField = BannerPosition::Bottom;
        if (game != nullptr) game->Fitting().ResizeSafeAreaToAvoidBanner();
    } else {
        if (AdManagerSeam* ads = AdManagerSeam::Instance())
            ads->HideBannerAd(isOverlay);
        else
            NoteAbsent("AdManager", "HideBannerAd");
        if (game != nullptr) game->Fitting().ResizeSafeAreaToCoverBannerArea();
    }
}

void ScreenManager::MoveTopContainerTo(float fromBottom) {
    if (ingameTopContainer == nullptr) return;
    // Our anchors count from the top: keep the bar's height and move its top edge.
    ui::RectPlacement& p = ingameTopContainer->placement;
    const float top = 1.0f - fromBottom;
    // Read before anchorMin.y is overwritten. For fromBottom 0.85 and a height of 0.1, the bar
    // ends up from 0.15 to 0.25.
    const float height = p.anchorMax.y - p.anchorMin.y;
    p.anchorMin.y = top;
    p.anchorMax.y = top + height;
}

}  // namespace hv::core
