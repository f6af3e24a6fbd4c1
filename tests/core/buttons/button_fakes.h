/*
 * Gives button tests a complete set of fake managers, already wired together and registered, so
 * that a button's effects can be read back as text. The fakes are built on one shared journal,
 * which keeps calls to different managers in a single order. The constructor then gives some of
 * them starting values and registers them in the context under the seam types that code asks for.
 * A test creates a ButtonWorld, adjusts the fakes' fields where it needs another situation, and
 * compares the journal.
 */
#pragma once

#include "support/fakes/fake_ad_manager.h"
#include "support/fakes/fake_analytics.h"
#include "support/fakes/fake_camera_manager.h"
#include "support/fakes/fake_currency_manager.h"
#include "support/fakes/fake_house_ads.h"
#include "support/fakes/fake_ingame_messages.h"
#include "support/fakes/fake_input_manager.h"
#include "support/fakes/fake_message_popup.h"
#include "support/fakes/fake_missions_manager.h"
#include "support/fakes/fake_native_bridge.h"
#include "support/fakes/fake_personalisation.h"
#include "support/fakes/fake_radio_messages.h"
#include "support/fakes/fake_rating_popup.h"
#include "support/fakes/fake_refueling_button.h"
#include "support/fakes/fake_reward_ads_manager.h"
#include "support/fakes/fake_screen_manager.h"
#include "support/fakes/fake_touch_controls.h"
#include "support/fakes/fake_vehicle_manager.h"
#include "support/fakes/fake_yard_depot_manager.h"
#include "support/test_context.h"

namespace hv::test {

// Stand-ins for every manager a button reaches. Each call is one line in a shared journal, in the words
// of the action table ("screen Pause", "flip", "siren Wail", "popup Vehicle Locked!").
struct ButtonWorld {
    // Declared first because the fakes below are constructed with a reference to it. Members are
    // destroyed in reverse order, so the journal also outlives them all.
    Calls calls;

    FakeScreenManager screens{calls};
    FakeVehicleManager roster{calls};
    // Not registered in the context itself: it is reached through yard.trailer, which the
    // constructor points here.
    FakeYardTrailer trailer{calls};
    FakeYardDepotManager yard{calls};
    FakeMissionsManager missions{calls};

    FakeCurrencyManager cash{calls};
    FakeCameraManager camera{calls};
    FakeTouchControls touch{calls};
    FakeHouseAdManager houseAds{calls};
    FakeRefuelingButton refuel{calls};
    FakeRatingPopup rating{calls};
    FakePersonalisation consent{calls};
    FakeRadioMessages radio{calls};
    FakeMessagePopup popup{calls};
    FakeAdManager ads{calls};
    FakeAnalytics analytics{calls};
    FakeRewardAdsManager rewardAds{calls};
    FakeIngameMessages messages{calls};
    FakeNativeBridge bridge{calls};
    // The keys and the controller, as the game manager and the screens read them.
    FakeInputManager controller{calls};

    // Every stand-in in place for the test's lifetime (freed first, before the stand-ins themselves).
    TestContext context;
    ButtonWorld() {
        // Index 2 is the only unusable entry, so both outcomes can be tested without changing the
        // list.
        roster.usable = {true, true, false, true, true};
        roster.milesNeeded = 12.345;
        roster.price = 5000;
        yard.trailer = &trailer;
        // Writes through last, so the missions fake must already hold a mission once it is
        // constructed. The value is below 2^24 and whole, so a float holds it exactly.
        missions.last->relativeReward = 1234567.0f;
        rewardAds.ready = true;
        // Less than the roster's price of 5000, leaving the player 2000 short. A test of a
        // purchase that can be afforded has to raise the balance or lower the price first.
        cash.balance = 3000;
        // Where two seams are listed, both lead to the same fake, so its state and journal lines
        // are shared whichever one the code under test uses. A fake added to this struct also
        // needs an entry here, or lookups through the context will not find it.
        context.Provide<core::ScreenManagerSeam>(&screens)
            .Provide<core::VehicleManagerSeam, core::VehicleManagerScreensSeam>(&roster)
            .Provide<core::YardDepotManagerSeam, core::YardDepotManagerScreensSeam>(&yard)
            .Provide<core::MissionsManagerSeam, core::MissionsManagerScreensSeam>(&missions)
            .Provide<core::CurrencyManagerScreensSeam>(&cash)
            .Provide<core::CameraManagerScreensSeam>(&camera)
            .Provide<core::TouchControlsSeam>(&touch)
            .Provide<core::HouseAdManagerSeam>(&houseAds)
            .Provide<core::RefuelingButtonSeam>(&refuel)
            .Provide<core::RatingPopupManagerSeam>(&rating)
            .Provide<core::PersonalisationManagerSeam>(&consent)
            .Provide<core::RewardAdsManagerSeam, core::RewardAdsManagerScreensSeam>(&rewardAds)
            .Provide<core::IngameMessageManagerSeam>(&messages)
            .Provide<core::NativeBridgeSeam>(&bridge)
            .Provide<core::InputManagerSeam, core::InputManagerScreensSeam>(&controller)
            .Provide<core::IngameRadioMessageManagerSeam>(&radio)
            .Provide<core::MessagePopupManagerSeam>(&popup)
            .Provide<core::AdManagerSeam, core::AdManagerScreensSeam>(&ads)
            .Provide<core::AnalyticsManagerScreensSeam>(&analytics);
    }
};

}  // namespace hv::test
