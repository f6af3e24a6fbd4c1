/*
 * Builds a small scene around the rating prompt and records what the prompt does to its
 * surroundings. A test calls Build first, then clicks through the popup and advances time with
 * Run. Effects are read from the fakes, the preferences, the label texts and the two vectors
 * filled by the manager's reporting callbacks.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/memory_preference_store.h"
#include "engine/review/simulated_review_sdk.h"
#include "engine/ui/ui_graphic.h"
#include "hud/messages/message_popup_manager.h"
#include "services/dispatcher/main_thread_dispatcher.h"
#include "services/rating/rating_popup_manager.h"
#include "support/fakes/fake_click_lock_manager.h"
#include "support/fakes/fake_currency_manager.h"
#include "support/fakes/fake_screen_manager.h"
#include "support/fakes/fake_url_opener.h"
#include "support/test_context.h"

namespace hv::rating::test {

// A rating prompt over the real popup (with labels to read), the simulated review service and stand-ins
// for the cash, the screens and the click lock. Frames are 0.05 s of real time.
struct RatingFixture : ::testing::Test {
    static constexpr double kFrame = 0.05;
    World world;
    MemoryPreferenceStore prefs;
    hv::test::FakeUrlOpener opener;
    hv::test::FakeCurrencyManager currency;
    hv::test::FakeScreenManager screens;
    hv::test::FakeClickLockManager lock;
    ScopedInstance<PreferenceStore> prefsScope{&prefs};
    ScopedInstance<UrlOpener> openerScope{&opener};
    // Declared after the fakes it is given pointers to, so it is destroyed before them.
    hv::test::TestContext context;
    // This and the pointers below are borrowed and stay null until Build sets them; the objects
    // belong to the world.
    hud::MessagePopupManager* popup = nullptr;
    ui::UiLabel* title = nullptr;
    ui::UiLabel* body = nullptr;
    ui::UiLabel* ok = nullptr;
    RatingPopupManager* rating = nullptr;
    // Owned by the rating manager after Build, so it must not be used once that manager is
    // destroyed. It is null for stores other than Google Play.
    review::SimulatedReviewSdk* sdk = nullptr;
    std::vector<std::string> events;      // "label=value"
    std::vector<std::string> properties;  // "name=value"

    void Build(review::SimulatedReviewConfig review = {0.1}, RatingStore store = RatingStore::GooglePlay) {
        screens.bannerPosition = core::BannerPosition::Top;
        // The fakes are provided before any component is created, so a component that looks up a
        // service while starting already finds them.
        context.Provide<core::CurrencyManagerSeam>(&currency)
            .Provide<core::ScreenManagerSeam>(&screens)
            .Provide<core::ClickLockManagerSeam>(&lock);
        auto& dispatcher = world.CreateObject("dispatcher").AddComponent<MainThreadDispatcher>();
        GameObject& popupObject = world.CreateObject("popup");
        popup = &popupObject.AddComponent<hud::MessagePopupManager>();
        popup->container = &world.CreateObject("container");
        popup->container->SetActive(false);
        title = popup->titleLabel = &world.CreateObject("title").AddComponent<ui::UiLabel>();
        body = popup->bodyLabel = &world.CreateObject("body").AddComponent<ui::UiLabel>();
        ok = popup->okLabel = &world.CreateObject("ok").AddComponent<ui::UiLabel>();
        popup->yesLabel = &world.CreateObject("yes").AddComponent<ui::UiLabel>();
        popup->noLabel = &world.CreateObject("no").AddComponent<ui::UiLabel>();
        popup->noContainer = &world.CreateObject("no box");
        RatingConfig config;
        config.store = store;
        auto owned = std::make_unique<review::SimulatedReviewSdk>(review);
        // Taken before ownership moves into Configure, because owned is empty afterwards.
        sdk = owned.get();
        rating = &world.CreateObject("rating").AddComponent<RatingPopupManager>();
        rating->Configure(config, store == RatingStore::GooglePlay ? std::move(owned) : nullptr, &dispatcher,
                          {[this](std::string_view l, std::string_view v) {
                               // The views are copied into strings because the vectors outlive the
                               // callback's arguments.
                               events.push_back(std::string(l) + "=" + std::string(v));
                           },
                           [this](std::string_view n, std::string_view v) {
                               properties.push_back(std::string(n) + "=" + std::string(v));
                           }});
        // For other stores owned was never moved and is destroyed when Build returns, so the
        // pointer is cleared instead of being left dangling.
        if (store != RatingStore::GooglePlay) sdk = nullptr;
        // Runs one frame without advancing time, before the test's first action.
        world.Frame(0.0);
    }
    // The small slack keeps rounding in the summed steps from adding a frame: 0.3 s is six frames.
    // A duration that is not a multiple of kFrame is rounded up to a whole frame.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) world.Frame(kFrame);
    }
    // Answers the first question with yes and takes the reward: the rating screen is open.
    void OpenStars(bool repeat = false) {
        // The 0.3 s run outlasts the 0.2 s wait before the bonus popup, so the second click lands
        // on the reward and not on the first question. Build must have run before.
        rating->ShowRatePrompt(repeat);
        popup->OnYesClick();
        Run(0.3);
        popup->OnYesClick();
    }
    // Visibility is checked along with the title, so text left in the label by a closed popup does
    // not count.
    bool Popup(std::string_view expectedTitle) const {
        return popup->IsPopupVisible() && title->text() == expectedTitle;
    }
};

}  // namespace hv::rating::test
