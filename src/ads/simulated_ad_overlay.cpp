/*
 * Builds one canvas of hidden layers in Awake, then copies the state of the simulated ad SDK,
 * consent SDK and click lock onto them in every Update. Data flows one way: the refresh methods
 * poll those objects and touch labels or visibility mostly when something differs from the last
 * value remembered here. Clicks go the other way, as calls such as CloseFullScreen, AnswerForm or
 * SkipClickLock, and the picture follows only when a later poll sees the new state. Awake has to
 * run before Update, because the refresh methods use the nodes it stored without checking them.
 */
#include "ads/simulated_ad_overlay.h"

#include <cmath>

#include "ads/click_lock_manager.h"
#include "core/seams/native_bridge_seam.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"

namespace hv::ads {
namespace {

using namespace hv::ui;

const glm::vec4 kBannerColour{0.16f, 0.22f, 0.30f, 1.0f};
const glm::vec4 kFullColour{0.07f, 0.09f, 0.14f, 1.0f};
const glm::vec4 kDialogColour{0.11f, 0.13f, 0.18f, 1.0f};
// Partly transparent, so the game stays visible but dimmed around the consent box.
const glm::vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
const glm::vec4 kAccent{1.0f, 0.75f, 0.16f, 1.0f};

// Short-lived helper for Awake: the world owns the objects it creates, so the references it
// returns may be kept after the builder is gone. The rounded sprite is made once and shared by the
// consent box and the buttons.
struct Builder {
    World& world;
    Sprite rounded = MakeShapeSprite(Shape::RoundedRect, 48, 48, 12.0f);

    // The depth is relative to the parent, so a child needs at least 1 to draw over its parent's
    // own fill.
    GameObject& Node(const char* name, Transform& parent, const RectPlacement& placement, int depth = 0) {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rect = o.AddComponent<UiRect>();
        rect.placement = placement;
        rect.depth = depth;
        return o;
    }
    // With `blocks` set the image takes the taps that land on it, which keeps them from whatever
    // lies beneath. Slicing keeps the rounded corners their size when the sprite is stretched over
    // a larger rectangle.
    UiImage& Fill(GameObject& o, const glm::vec4& colour, bool blocks, bool roundedCorners = false) {
        auto& image = o.AddComponent<UiImage>();
        image.color = colour;
        image.raycastTarget = blocks;
        if (roundedCorners) {
            image.sprite = rounded;
            image.sliced = true;
        }
        return image;
    }
    UiLabel& Text(Transform& parent, const RectPlacement& placement, float size, const std::string& text,
                  HAlign align = HAlign::Center) {
        GameObject& o = Node("label", parent, placement, 2);
        auto& label = o.AddComponent<UiLabel>();
        label.fontSize = size;
        label.align = align;
        label.verticalAlign = VAlign::Middle;
        label.SetText(text);
        return label;
    }
    // The caption is a child of the button's own object, so hiding that object hides the fill and
    // the text together.
    UiButton& Button(Transform& parent, const RectPlacement& placement, const glm::vec4& colour,
                     const std::string& caption) {
        GameObject& o = Node("button", parent, placement, 2);
        Fill(o, colour, true, true);
        auto& button = o.AddComponent<UiButton>();
        Text(o.transform(), RectPlacement::Fill(4.0f), 22.0f, caption);
        return button;
    }
};

const char* FormatTitle(adsdk::AdFormat format) {
    switch (format) {
        case adsdk::AdFormat::Interstitial:
            return "Interstitial";
        case adsdk::AdFormat::Banner:
            return "Banner";
        case adsdk::AdFormat::Rewarded:
            return "Rewarded ad";
        case adsdk::AdFormat::RewardedInterstitial:
            return "Rewarded interstitial";
    }
    return "";
}

}  // namespace

// The pointers are kept, not owned, and each may be null, which leaves its part of the overlay
// idle. The click handlers read them when clicked, so this may be called before or after Awake.
void SimulatedAdOverlay::Configure(adsdk::SimulatedAdsSdk* ads, adsdk::SimulatedConsentSdk* consent,
                                   ClickLockManager* lock) {
    ads_ = ads;
    consent_ = consent;
    lock_ = lock;
}

void SimulatedAdOverlay::Awake() {
    Builder b{world()};
    // Above every screen and popup: the SDK draws over the game. Depths add up down the tree, so the
    // layers are spaced: wait screen and banners lowest, then the game's click lock, and over it what
    // the SDKs draw natively on a device: the full-screen ad and, on top, the consent form (the consent
    // flow keeps its "LOADING" lock up while the form waits for the player's answer).
    GameObject& canvasObject = b.world.CreateObject("SimulatedAdsCanvas", &gameObject().transform());
    auto& canvas = canvasObject.AddComponent<UiCanvas>();
    canvas.sortOrder = 300;
    canvasObject.AddComponent<UiRect>().placement = RectPlacement::Fill();
    Transform& root = canvasObject.transform();

    // A fixed pool of strips, reused by RefreshAds. The full-screen placement is only a start
    // value, replaced before a strip is shown.
    for (BannerNode& node : banners_) {
        GameObject& o = b.Node("SimulatedBanner", root, RectPlacement::Fill(), 1);
        b.Fill(o, kBannerColour, true);
        // A line two units high along the strip's bottom edge: both vertical anchors are 1, the
        // bottom, and the offsets run from -2 to 0.
        b.Node("edge", o.transform(), {{0, 1}, {1, 1}, {0, -2}, {0, 0}}, 1).AddComponent<UiImage>().color =
            kAccent;
        node.object = &o;
        node.rect = o.GetComponent<UiRect>();
        node.label = &b.Text(o.transform(), RectPlacement::Fill(2.0f), 16.0f, "");
        o.SetActive(false);
    }

    // At depth 5 with a button (2) and its caption (2) the deepest part of the advert is at 9,
    // still under the consent form at 12.
    GameObject& full = b.Node("SimulatedFullScreenAd", root, RectPlacement::Fill(), 5);
    b.Fill(full, kFullColour, true);
    fullTitle_ = &b.Text(full.transform(), {{0, 0.5f}, {1, 0.5f}, {40, -120}, {-40, -60}}, 44.0f, "");
    fullTitle_->color = kAccent;
    fullInfo_ = &b.Text(full.transform(), {{0, 0.5f}, {1, 0.5f}, {40, -50}, {-40, 10}}, 24.0f, "");
    countdown_ = &b.Text(full.transform(), {{0, 0.5f}, {1, 0.5f}, {40, 30}, {-40, 90}}, 30.0f, "");
    b.Text(full.transform(), {{0, 1}, {1, 1}, {40, -60}, {-40, -20}}, 18.0f,
           "A stand-in for a real advert: no ad network is contacted on this machine.")
        .color = {0.7f, 0.75f, 0.82f, 1.0f};
    closeButton = &b.Button(full.transform(), {{1, 0}, {1, 0}, {-150, 20}, {-20, 70}},
                            {0.72f, 0.24f, 0.20f, 1.0f}, "Close  X");
    // Only tells the SDK. RefreshAds hides the layer once the SDK no longer reports a full-screen
    // ad.
    closeButton->onClick.Subscribe([this] {
        if (ads_ != nullptr) ads_->CloseFullScreen();
    });
    fullScreen_ = &full;
    full.SetActive(false);

    GameObject& wait = b.Node("InterstitialWaitScreen", root, RectPlacement::Fill(), 1);
    b.Fill(wait, {0.02f, 0.03f, 0.05f, 0.92f}, true);
    b.Text(wait.transform(), {{0, 0.5f}, {1, 0.5f}, {40, -40}, {-40, 40}}, 34.0f, "Advert coming up...");
    // Built here but not driven by Update: its visibility is left to whoever uses this public
    // pointer.
    waitScreen = &wait;
    wait.SetActive(false);

    GameObject& dialogLayer = b.Node("SimulatedConsentForm", root, RectPlacement::Fill(), 12);
    b.Fill(dialogLayer, kBackdrop, true);
    GameObject& box =
        b.Node("box", dialogLayer.transform(), RectPlacement::At(Anchor::Center, {640, 340}), 1);
    b.Fill(box, kDialogColour, true, true);
    consentTitle_ = &b.Text(box.transform(), {{0, 0}, {1, 0}, {20, 14}, {-20, 64}}, 30.0f, "");
    consentTitle_->color = kAccent;
    b.Text(box.transform(), {{0, 0}, {1, 1}, {36, 70}, {-36, -90}}, 20.0f,
           "Simulated consent form: this desktop build has no consent service and sends nothing anywhere.\n"
           "May the game's advertising partners use your data to show you personalised ads?");
    // The three buttons share one row of the 640-wide box: 24 to 214, 225 to 415 and 426 to 616,
    // so each is 190 wide with gaps of 11. Changing the box's width moves the middle and right
    // ones.
    consentButton = &b.Button(box.transform(), {{0, 1}, {0, 1}, {24, -74}, {214, -20}},
                              {0.20f, 0.62f, 0.32f, 1.0f}, "Consent");
    refuseButton = &b.Button(box.transform(), {{0.5f, 1}, {0.5f, 1}, {-95, -74}, {95, -20}},
                             {0.35f, 0.38f, 0.45f, 1.0f}, "Do not consent");
    consentCloseButton = &b.Button(box.transform(), {{1, 1}, {1, 1}, {-214, -74}, {-24, -20}},
                                   {0.72f, 0.24f, 0.20f, 1.0f}, "Close");
    // Copied into each handler, so it outlives Awake; it holds only `this` and looks up the
    // consent SDK at the click.
    const auto answer = [this](adsdk::SimConsentChoice choice) {
        if (consent_ != nullptr) consent_->AnswerForm(choice);
    };
    consentButton->onClick.Subscribe([answer] { answer(adsdk::SimConsentChoice::Consent); });
    refuseButton->onClick.Subscribe([answer] { answer(adsdk::SimConsentChoice::DoNotConsent); });
    consentCloseButton->onClick.Subscribe([answer] { answer(adsdk::SimConsentChoice::Close); });
    consentDialog_ = &dialogLayer;
    dialogLayer.SetActive(false);

    GameObject& lockLayer = b.Node("ClickLock", root, RectPlacement::Fill(), 3);
    lockBackground_ = &b.Fill(lockLayer, {0.02f, 0.03f, 0.05f, 1.0f}, true);
    lockText_ = &b.Text(lockLayer.transform(), {{0, 0.5f}, {1, 0.5f}, {40, -60}, {-40, 60}}, 36.0f, "");
    skipButton = &b.Button(lockLayer.transform(), {{0.5f, 1}, {0.5f, 1}, {-90, -110}, {90, -50}},
                           {0.35f, 0.38f, 0.45f, 1.0f}, "Skip");
    skipButton->onClick.Subscribe([this] {
        if (lock_ != nullptr) lock_->SkipClickLock();
    });
    // Kept apart from the lock layer, so the skip control can appear later than the lock itself.
    skip_ = &skipButton->gameObject();
    lockLayer_ = &lockLayer;
    lockLayer.SetActive(false);
}

void SimulatedAdOverlay::Update() {
    // The screen goes in before the version is compared, so a version change it causes is drawn in
    // the same frame. The countdown comes after RefreshAds, which decides whether the ad is
    // rewarded, and runs every frame because time passes without a new version.
    if (ads_ != nullptr) {
        if (const UiFrame* frame = UiFrame::Instance())
            ads_->SetScreen(static_cast<float>(frame->screenSize.x), static_cast<float>(frame->screenSize.y),
                            ScreenDensity());
        if (ads_->DisplayVersion() != seenVersion_) RefreshAds();
        RefreshCountdown();
    }
    RefreshConsent();
    RefreshLock();
}

float SimulatedAdOverlay::ScreenDensity() {
    // Read once, as the ad manager reads it at start-up: the banners are laid out in units of 160 dpi.
    if (density_ > 0.0f) return density_;
    const core::NativeBridgeSeam* bridge = core::NativeBridgeSeam::Instance();
    const int dpi = bridge != nullptr ? bridge->Density() : 0;
    // A missing bridge counts as 0 and takes the same fallback. Storing 160 also ends the lookups,
    // so the error is logged once.
    if (dpi <= 0) {
        log::Error("DPI checks failed! Falling back to default!");
        density_ = 160.0f;
    } else {
        density_ = static_cast<float>(dpi);
    }
    return density_;
}

// Needs a non-null `ads_`, which Update checks before calling.
void SimulatedAdOverlay::RefreshAds() {
    seenVersion_ = ads_->DisplayVersion();
    std::size_t used = 0;
    const UiFrame* frame = UiFrame::Instance();
    const glm::vec2 screen = frame != nullptr ? glm::vec2(frame->screenSize) : glm::vec2(1280, 720);
    for (const adsdk::SimBannerView& view : ads_->Banners()) {
        // Banners beyond the pool's size are skipped, which keeps `used` inside the array.
        if (!view.loaded || !view.shown || used == banners_.size()) continue;
        const auto r = ads_->BannerRectPx(view);
        BannerNode& node = banners_[used++];
        // Pixels become fractions of the screen, so the strip is right at any canvas scale: on
        // 1280 x 720, a 640 x 90 banner at (320, 630) spans 0.25 to 0.75 across and 0.875 to 1
        // down.
        node.rect->placement = {{r.x / screen.x, r.y / screen.y},
                                {(r.x + r.w) / screen.x, (r.y + r.h) / screen.y},
                                {0, 0},
                                {0, 0}};
        node.label->SetText("[b]SIMULATED ADVERT[/b]  banner " + view.size.ToString() + "  ad unit " +
                            view.adUnitId);
        node.object->SetActive(true);
    }
    for (std::size_t i = used; i < banners_.size(); ++i) banners_[i].object->SetActive(false);

    const auto shown = ads_->ShownFullScreen();
    fullScreen_->SetActive(shown.has_value());
    // No countdown gives -2, so the next one writes its text even if it starts at the second the
    // last one ended on.
    shownSeconds_ = -2;
    if (!shown) return;
    fullTitle_->SetText("SIMULATED ADVERT");
    fullInfo_->SetText(std::string(FormatTitle(shown->format)) + "   ad unit " + shown->adUnitId);
    // Judged by the reward time, not the format. The early return above leaves the old value in
    // place, so readers of this flag also check that the layer is up.
    fullIsRewarded_ = shown->rewardSeconds > 0.0;
    if (!fullIsRewarded_) countdown_->SetText("");
}

bool SimulatedAdOverlay::FullScreenShown() const {
    return fullScreen_ != nullptr && fullScreen_->activeSelf();
}

bool SimulatedAdOverlay::RewardCountdownDone() const {
    return FullScreenShown() && fullIsRewarded_ && ads_ != nullptr && ads_->RewardSecondsLeft() <= 0.0;
}

void SimulatedAdOverlay::RefreshCountdown() {
    if (!fullIsRewarded_ || !fullScreen_->activeSelf()) return;
    const double left = ads_->RewardSecondsLeft();
    // Rounded up, so 4.2 s left reads as 5 and 0 appears only when the time has run out, the same
    // moment RewardCountdownDone turns true.
    const int seconds = left > 0.0 ? static_cast<int>(std::ceil(left)) : 0;
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (seconds > 0)
        countdown_->SetText("Reward in " + std::to_string(seconds) + " s  (closing now forfeits it)");
    else
        countdown_->SetText("[b]Reward earned[/b]: close when ready");
}

void SimulatedAdOverlay::RefreshConsent() {
    if (consent_ == nullptr) return;
    const auto form = consent_->ShownForm();
    // No form is -1, while `consentShown_` starts at -2, so the first call always applies the
    // state.
    const int kind = form ? static_cast<int>(*form) : -1;
    if (kind == consentShown_) return;
    consentShown_ = kind;
    consentDialog_->SetActive(form.has_value());
    if (form)
        consentTitle_->SetText(*form == adsdk::SimConsentFormKind::Consent ? "Simulated consent form"
                                                                           : "Simulated privacy options");
}

void SimulatedAdOverlay::RefreshLock() {
    const bool up = lock_ != nullptr && lock_->isVisible();
    if (lockLayer_->activeSelf() != up) lockLayer_->SetActive(up);
    if (!up) return;
    // The text is set only when the message changes, while the background's alpha below is copied
    // on every frame the lock is up.
    if (lock_->CenterText() != lockMessage_) {
        lockMessage_ = lock_->CenterText();
        lockText_->SetText(lockMessage_);
    }
    lockBackground_->color.w = lock_->BackgroundAlpha();
    if (skip_->activeSelf() != lock_->SkipVisible()) skip_->SetActive(lock_->SkipVisible());
}

}  // namespace hv::ads
