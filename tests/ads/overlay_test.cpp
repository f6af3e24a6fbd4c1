#include "ads/ads_scene.h"
#include "ads/click_lock_manager.h"
#include "ads/simulated_ad_overlay.h"
#include "ads_fixture.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"
#include "support/fakes/fake_native_bridge.h"

namespace hv::ads {
namespace {

struct OverlayFixture : AdsFixture {
    SimulatedAdOverlay* overlay = nullptr;
    ClickLockManager* lock = nullptr;
    void SetUp() override {
        Build(Instant("all"));
        lock = &world.CreateObject("lock").AddComponent<ClickLockManager>();
        overlay = &world.CreateObject("overlay").AddComponent<SimulatedAdOverlay>();
        overlay->Configure(&sim->Ads(), &sim->Consent(), lock);
        world.Frame(kFrame);
    }
    bool Active(const char* name) const {
        const GameObject* object = world.FindIncludingInactive(name);
        return object != nullptr && object->activeInHierarchy();
    }
};

TEST_F(OverlayFixture, RewardedAdShowsItsCountdownAndCloses) {
    StartAds();
    Run(0.5);
    manager->ShowRewardAd(0);
    Run(0.5);
    EXPECT_TRUE(Active("SimulatedFullScreenAd"));
    overlay->closeButton->onClick.Raise();
    Run(0.2);
    EXPECT_FALSE(Active("SimulatedFullScreenAd"));
    EXPECT_FALSE(manager->SlotState(adsdk::AdFormat::Rewarded, 0).isVisible);
}

TEST_F(OverlayFixture, ConsentDialogAnswersTheSimulatedForm) {
    sim->Consent().RequestConsentInfoUpdate({}, nullptr);
    Run(0.5);
    sim->Consent().LoadAndShowConsentFormIfRequired(nullptr);
    Run(0.5);
    ASSERT_TRUE(sim->Consent().ShownForm());
    world.Frame(kFrame);
    EXPECT_TRUE(Active("SimulatedConsentForm"));
    overlay->refuseButton->onClick.Raise();
    Run(0.2);
    EXPECT_FALSE(Active("SimulatedConsentForm"));
    EXPECT_EQ(sim->Consent().GetConsentStatus(), adsdk::ConsentStatus::Obtained);
    EXPECT_FALSE(sim->Consent().HasPersonalisedAdsConsent());
}

TEST_F(OverlayFixture, ClickLockLayerOffersItsSkip) {
    lock->ShowClickLock("LOADING");
    world.Frame(kFrame);
    EXPECT_TRUE(Active("ClickLock"));
    EXPECT_FALSE(overlay->skipButton->gameObject().activeSelf());
    Run(20.5);
    EXPECT_TRUE(overlay->skipButton->gameObject().activeSelf());
    overlay->skipButton->onClick.Raise();
    world.Frame(kFrame);
    EXPECT_FALSE(Active("ClickLock"));
}

// The depth the interface draws an object at: its own and every parent's added up.
int DrawDepthOf(const GameObject& object) {
    int depth = 0;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent())
        if (const auto* rect = t->gameObject().GetComponent<ui::UiRect>()) depth += rect->depth;
    return depth;
}

// The consent flow keeps its "LOADING" lock up while the consent form waits for an answer: the form,
// drawn by the SDK over the game on a device, must be above the lock, or nobody can answer it.
TEST_F(OverlayFixture, ConsentFormAndFullScreenAdsDrawAboveTheClickLock) {
    lock->ShowClickLock("LOADING");
    world.Frame(kFrame);
    const GameObject* lockLayer = world.FindIncludingInactive("ClickLock");
    ASSERT_NE(lockLayer, nullptr);
    for (const char* name : {"SimulatedConsentForm", "SimulatedFullScreenAd"}) {
        SCOPED_TRACE(name);
        const GameObject* layer = world.FindIncludingInactive(name);
        ASSERT_NE(layer, nullptr);
        EXPECT_GT(DrawDepthOf(*layer), DrawDepthOf(*lockLayer));
    }
}

// Banners are laid out at the density the native bridge tells; a bridge that cannot tell counts as the
// 160 dpi a density-independent unit is measured at.
struct OverlayDensityFixture : AdsFixture {};

TEST_F(OverlayDensityFixture, BannersUseTheBridgesDensityOrTheDefault) {
    Build(Instant("all"));
    UiFrame frame;
    ScopedInstance<UiFrame> frameScope(&frame);
    for (const int dpi : {320, 0}) {
        hv::test::FakeNativeBridge bridge;
        bridge.dpi = dpi;
        ScopedInstance<core::NativeBridgeSeam> bridgeScope(&bridge);
        auto& overlay = world.CreateObject("overlay").AddComponent<SimulatedAdOverlay>();
        overlay.Configure(&sim->Ads(), &sim->Consent(), nullptr);
        world.Frame(kFrame);
        EXPECT_FLOAT_EQ(sim->Ads().Density(), dpi > 0 ? 320.0f : 160.0f) << dpi;
        overlay.gameObject().SetActive(false);
    }
}

}  // namespace
}  // namespace hv::ads
