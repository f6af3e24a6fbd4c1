#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/screens/screen_table.h"
#include "core/seams/camera_manager_screens_seam.h"
#include "core/seams/currency_manager_screens_seam.h"
#include "core/seams/house_ad_manager_seam.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/ingame_radio_message_manager_seam.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/missions_manager_screens_seam.h"
#include "core/seams/missions_manager_seam.h"
#include "core/seams/native_bridge_seam.h"
#include "core/seams/personalisation_manager_seam.h"
#include "core/seams/rating_popup_manager_seam.h"
#include "core/seams/refueling_button_seam.h"
#include "core/seams/reward_ads_manager_screens_seam.h"
#include "core/seams/reward_ads_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/touch_controls_seam.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "core/seams/yard_depot_manager_seam.h"
#include "support/fakes/fake_ad_manager.h"
#include "support/fakes/fake_analytics.h"
#include "support/fakes/fake_ingame_messages.h"
#include "support/fakes/fake_input_manager.h"
#include "support/fakes/fake_message_popup.h"
#include "support/fakes/fake_missions_manager.h"
#include "support/fakes/fake_native_bridge.h"
#include "support/fakes/fake_reward_ads_manager.h"
#include "support/fakes/fake_screen_manager.h"
#include "support/fakes/fake_vehicle_manager.h"
#include "support/fakes/fake_yard_depot_manager.h"
#include "support/test_context.h"

namespace hv::test {

// Stand-ins for every manager a button reaches. Each call is one line in a shared journal, in the words
// of the action table ("screen Pause", "flip", "siren Wail", "popup Vehicle Locked!").
struct ButtonWorld {
    Calls calls;

    FakeScreenManager screens{calls};
    FakeVehicleManager roster{calls};

    struct Trucks : core::VehicleManagerScreensSeam {
        Calls& c;
        bool hasSiren = true, coupled = false, linkSucceeds = true;
        int active = 0;
        std::vector<bool> usable{true, true, false, true, true};
        explicit Trucks(Calls& calls) : c(calls) {}
        void RepairVehicle() override { c.push_back("repair"); }
        bool HasActiveVehicleGotSiren() const override { return hasSiren; }
        void SetSiren(core::SirenTypes s) override {
            static constexpr const char* kNames[] = {"None", "Stinger", "Wail", "Yelp"};
            c.push_back(fmt::format("siren {}", kNames[static_cast<int>(s)]));
        }
        bool CanUseVehicle(int i) const override { return usable.at(i); }
        void OnVehicleChanged(int i, bool ingame) override {
            c.push_back(fmt::format("truck {} {}", i, ingame));
        }
        double MilesNeededVehicle(int) const override { return 12.345; }
        void LoadSavedVehicleSelection() override { c.push_back("saved truck"); }
        int ActiveVehicleIndex() const override { return active; }
        bool IsActiveVehicleCoupled() const override { return coupled; }
        bool LinkTrailer() override {
            c.push_back("link");
            return linkSucceeds;
        }
        void DisableLinkingUnlinking() override { c.push_back("linking off"); }
        int PriceToUnlock(int) const override { return 5000; }
        void SetUnlocked(int i) override { c.push_back(fmt::format("unlocked {}", i)); }
        void SetSelectedVehicleIndex(int i) override { c.push_back(fmt::format("selected {}", i)); }
        void RefreshVehicleSelectScreen() override { c.push_back("refresh truck screen"); }
    } trucks{calls};

    FakeYardTrailer trailer{calls};
    FakeYardDepotManager yard{calls};
    FakeMissionsManager missions{calls};

    struct Services : core::CurrencyManagerScreensSeam,
                      core::CameraManagerScreensSeam,
                      core::TouchControlsSeam,
                      core::HouseAdManagerSeam,
                      core::RefuelingButtonSeam,
                      core::RatingPopupManagerSeam,
                      core::PersonalisationManagerSeam {
        Calls& c;
        int balance = 3000;
        explicit Services(Calls& calls) : c(calls) {}
        int Currency() const override { return balance; }
        void RemoveCurrency(int a) override { c.push_back(fmt::format("pay {}", a)); }
        void NextCameraAngle() override { c.push_back("next camera"); }
        bool HasJoystick() const override { return true; }
        void ResetJoystickPosition() override {}
        void SetCalibrationAngle() override { c.push_back("calibrate tilt"); }
        void RefreshBanners(int slot) override { c.push_back(fmt::format("house ads {}", slot)); }
        void RefuelButtonClick() override { c.push_back("refuel"); }
        void SetStarLevel(int s) override { c.push_back(fmt::format("stars {}", s)); }
        void SubmitRating() override { c.push_back("submit rating"); }
        void HideScreen() override { c.push_back("hide rating"); }
        void PersonalisationContinueClick() override { c.push_back("consent continue"); }
        void HidePersonalisationScreen() override { c.push_back("hide consent"); }
    } services{calls};

    struct Radio : core::IngameRadioMessageManagerSeam {
        Calls& c;
        core::CallbackFunction yes, no;
        explicit Radio(Calls& calls) : c(calls) {}
        void ShowMessage(std::string_view t, std::string_view b, core::CallbackFunction y,
                         core::CallbackFunction n, std::string_view ys, std::string_view ns) override {
            c.push_back(fmt::format("radio {} / {} [{}|{}]", t, b, ys, ns));
            yes = std::move(y);
            no = std::move(n);
        }
        void OnYesClick() override { c.push_back("radio yes"); }
        void OnNoClick() override { c.push_back("radio no"); }
        void SetIngameRadioButtonFlashState(bool f) override {
            c.push_back(fmt::format("radio flash {}", f));
        }
    } radio{calls};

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
        yard.trailer = &trailer;
        missions.last->relativeReward = 1234567.0f;
        rewardAds.ready = true;
        context.Provide<core::ScreenManagerSeam>(&screens)
            .Provide<core::VehicleManagerSeam>(&roster)
            .Provide<core::VehicleManagerScreensSeam>(&trucks)
            .Provide<core::YardDepotManagerSeam, core::YardDepotManagerScreensSeam>(&yard)
            .Provide<core::MissionsManagerSeam, core::MissionsManagerScreensSeam>(&missions)
            .Provide<core::CurrencyManagerScreensSeam, core::CameraManagerScreensSeam,
                     core::TouchControlsSeam, core::HouseAdManagerSeam, core::RefuelingButtonSeam,
                     core::RatingPopupManagerSeam, core::PersonalisationManagerSeam>(&services)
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
