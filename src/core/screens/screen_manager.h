#pragma once

#include <vector>

#include "core/game/game_context.h"
#include "core/screens/screen_table.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv {
class GameObject;
}
namespace hv::ui {
class UiRect;
}

namespace hv::core {

// Shows and hides the full-screen panels, remembers the order they were last shown in, reports each
// shown screen to analytics and moves the banner ad (bottom, top in game, or hidden) for it.
class ScreenManager : public Component, public ScreenManagerSeam, public WorldInstance<ScreenManager> {
public:
    using WorldInstance<ScreenManager>::Instance;
    using WorldInstance<ScreenManager>::HasInstance;

    ui::UiRect* ingameTopContainer = nullptr;
    BannerPosition bannerPosField = BannerPosition::Bottom;
    // Indexed by ScreenType; gaps and missing screens are null.
    std::vector<GameObject*> screenObj;
    // Every screen shown so far, each once, the most recently shown last.
    std::vector<ScreenType> activeScreens;
    bool showDamage = true;
    // Whether the damage indicator may show at all.
    bool ShowDamageEnabled() const { return showDamage; }

    ~ScreenManager() override;
    void Awake() override;
    void OnDestroy() override;

    void SetScreen(ScreenType requestedScreen, bool closeOthers) override;
    void HideScreen(ScreenType requestedScreen) override;
    bool IsScreenActive(ScreenType requestedScreen) const override;
    bool IsIngame() const override { return IsScreenActive(ScreenType::Ingame); }
    BannerPosition BannerPos() const override { return bannerPosField; }

    void LogScreen(ScreenType requestedScreen);
    void AddScreenToActiveOrBringToFront(ScreenType requestedScreen);
    bool IsScreenTopmost(ScreenType requestedScreen) const;
    ScreenType GetTopmostScreen() const;
    void SetShowSmartBanner(bool doShow, bool isOverlay);
    void MoveTopContainerDown() { MoveTopContainerTo(0.85f); }
    void MoveTopContainerUp() { MoveTopContainerTo(0.95f); }

private:
    GameObject* ObjectOf(ScreenType type) const;
    // Analytics and banner for a screen, without touching the shown-order list.
    void ReportAndApplyBanner(ScreenType type);
    void ApplyBannerRule(BannerRule rule);
    // `fromBottom`: where the bar's top edge sits, as a fraction of the screen height from the bottom.
    void MoveTopContainerTo(float fromBottom);
    ManagerRegistration registration_;
};

}  // namespace hv::core
