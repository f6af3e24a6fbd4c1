#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/screens/screen_fakes.h"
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
#include "support/test_context.h"

namespace hv::test {

using Calls = std::vector<std::string>;

// Stand-ins for every manager a button reaches. Each call is one line in a shared journal, in the words
// of the action table ("screen Pause", "flip", "siren Wail", "popup Vehicle Locked!").
struct ButtonWorld {
    Calls calls;

    struct Screens : core::ScreenManagerSeam {
        Calls& c;
        explicit Screens(Calls& calls) : c(calls) {}
        void SetScreen(core::ScreenType s, bool closeOthers) override {
            c.push_back(fmt::format("screen {}{}", core::InfoOf(s).name, closeOthers ? "" : " over"));
        }
        void HideScreen(core::ScreenType s) override {
            c.push_back(fmt::format("hide {}", core::InfoOf(s).name));
        }
        bool IsScreenActive(core::ScreenType) const override { return false; }
        bool IsIngame() const override { return false; }
        core::BannerPosition BannerPos() const override { return core::BannerPosition::Bottom; }
    } screens{calls};

    struct Roster : core::VehicleManagerSeam {
        Calls& c;
        bool linkingDisabled = false;
        explicit Roster(Calls& calls) : c(calls) {}
        bool LinkingUnlinkingDisabled() const override { return linkingDisabled; }
        void SetLinkingUnlinkingDisabled(bool) override {}
        std::vector<core::VehicleSeam*> Vehicles() override { return {}; }
        core::VehicleSeam* GetActiveVehicle() override { return nullptr; }
        void HideAllVehicles() override {}
        void SpawnVehicle(core::VehicleSeam&, const glm::vec3&, const glm::quat&) override {}
        void SaveDriveDistance() override {}
        void FlipVehicle() override { c.push_back("flip"); }
        void ToggleSpecialAction() override { c.push_back("special action"); }
        void UnlinkTrailer() override { c.push_back("unlink"); }
        Routine ResetTrailer(bool playerCalled, core::VehicleSeam*) override {
            c.push_back(fmt::format("reset trailer {}", playerCalled));
            co_return;
        }
        void RespawnTrailerItems(core::VehicleSeam*) override { c.push_back("respawn cargo"); }
        void DestroyJoint(core::VehicleSeam&) override {}
        double TotalDriveDistanceSession() const override { return 0; }
        double TotalDriveDistance() const override { return 0; }
    } roster{calls};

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

    struct Trailer : core::YardTrailerSeam {
        Calls& c;
        explicit Trailer(Calls& calls) : c(calls) {}
        std::string MissionTitle() const override { return "Fish to Docks"; }
        void SetTrailerIsUsedBefore(bool used) override { c.push_back(fmt::format("trailer used {}", used)); }
    } trailer{calls};

    struct Yard : core::YardDepotManagerSeam, core::YardDepotManagerScreensSeam {
        Calls& c;
        Trailer* trailer;
        bool close = false, waitingForSpecial = false;
        Yard(Calls& calls, Trailer* t) : c(calls), trailer(t) {}
        void ResetYard() override { c.push_back("reset yard"); }
        void GotoYard() override { c.push_back("go to yard"); }
        void ShowModel(int i) override { c.push_back(fmt::format("show model {}", i)); }
        void LeaveYard() override { c.push_back("leave yard"); }
        core::YardTrailerSeam* GetActiveTrailer() override { return trailer; }
        void PrepareYardForRegularJobs() override { c.push_back("regular jobs"); }
        void PrepareYardForSpecialMission(std::string_view t) override {
            c.push_back(fmt::format("special job {}", t));
        }
        bool IsVehicleCloseToYard() const override { return close; }
        void HighlightYard() override { c.push_back("highlight yard"); }
        bool WaitingForSpecialMission() const override { return waitingForSpecial; }
    } yard{calls, &trailer};

    struct Missions : core::MissionsManagerSeam, core::MissionsManagerScreensSeam {
        Calls& c;
        std::optional<std::string> description, special;
        core::CompletedMissionResult last;
        explicit Missions(Calls& calls) : c(calls) { last.relativeReward = 1234567.0f; }
        bool HasActiveMission() const override { return description.has_value(); }
        std::optional<core::Bounds> TargetHighlighterBounds() const override { return std::nullopt; }
        void GiveRegularReward() override { c.push_back("regular reward"); }
        std::optional<core::CompletedMissionResult> GetLastCompletedMission() const override { return last; }
        void ShowAfterMissionRewardNotification() override { c.push_back("reward notice"); }
        void KillMissionSilently() override { c.push_back("end mission"); }
        void StartOrContinueAMissionWithTitle(std::string_view t, core::YardTrailerSeam&) override {
            c.push_back(fmt::format("mission {}", t));
        }
        std::optional<std::string> ActiveMissionDescription() const override { return description; }
        std::optional<std::string> PickSpecialMission() override { return special; }
    } missions{calls};

    struct Services : core::CurrencyManagerScreensSeam,
                      core::RewardAdsManagerSeam,
                      core::RewardAdsManagerScreensSeam,
                      core::CameraManagerScreensSeam,
                      core::IngameMessageManagerSeam,
                      core::NativeBridgeSeam,
                      core::TouchControlsSeam,
                      core::HouseAdManagerSeam,
                      core::RefuelingButtonSeam,
                      core::RatingPopupManagerSeam,
                      core::PersonalisationManagerSeam,
                      core::InputManagerSeam {
        Calls& c;
        int balance = 3000;
        bool controllerActive = false;
        explicit Services(Calls& calls) : c(calls) {}
        int Currency() const override { return balance; }
        void RemoveCurrency(int a) override { c.push_back(fmt::format("pay {}", a)); }
        bool IsRewardAdReady() const override { return true; }
        void RefreshFreeGiftOffer() override {}
        void ShowRewardAd(std::string_view p) override { c.push_back(fmt::format("reward ad {}", p)); }
        void NextCameraAngle() override { c.push_back("next camera"); }
        void ShowIngameMessage(std::string_view t, float s, float f, bool forced,
                               std::string_view icon) override {
            c.push_back(
                fmt::format("message \"{}\" {}s fade {}s{} {}", t, s, f, forced ? " forced" : "", icon));
        }
        void HapticTap(int strength, bool) override { c.push_back(fmt::format("tap {}", strength)); }
        void ShowToast(std::string_view t, float s) override {
            c.push_back(fmt::format("toast \"{}\" {}s", t, s));
        }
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
        bool GetBackscreenKey() const override { return false; }
        bool IsControllerActive() const override { return controllerActive; }
        bool GetButtonDown(std::string_view) const override { return false; }
        void SetAxis(std::string_view, float) override {}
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

    struct Popup : FakePopup {
        Calls& c;
        explicit Popup(Calls& calls) : c(calls) {}
        void ShowMessage(std::string_view t, std::string_view b) override {
            FakePopup::ShowMessage(t, b);
            c.push_back(fmt::format("popup {} / {}", t, b));
        }
        void ShowQuestionMessage(std::string_view t, std::string_view b, core::CallbackFunction y,
                                 core::CallbackFunction n, std::string_view ys,
                                 std::string_view ns) override {
            FakePopup::ShowQuestionMessage(t, b, std::move(y), std::move(n), ys, ns);
            c.back() = fmt::format("question {} / {} [{}|{}]", t, b, ys, ns);
        }
        void OnYesClick() override {
            c.push_back("popup yes");
            FakePopup::OnYesClick();
        }
        void OnNoClick() override {
            c.push_back("popup no");
            FakePopup::OnNoClick();
        }
    } popup{calls};

    RecordingAds ads{calls};
    RecordingAnalytics analytics{calls};
    ScriptedController controller;

    // Every stand-in in place for the test's lifetime (freed first, before the stand-ins themselves).
    TestContext context;
    ButtonWorld() {
        context.Provide<core::ScreenManagerSeam>(&screens)
            .Provide<core::VehicleManagerSeam>(&roster)
            .Provide<core::VehicleManagerScreensSeam>(&trucks)
            .Provide<core::YardDepotManagerSeam, core::YardDepotManagerScreensSeam>(&yard)
            .Provide<core::MissionsManagerSeam, core::MissionsManagerScreensSeam>(&missions)
            .Provide<core::CurrencyManagerScreensSeam, core::RewardAdsManagerSeam,
                     core::RewardAdsManagerScreensSeam, core::CameraManagerScreensSeam,
                     core::IngameMessageManagerSeam, core::NativeBridgeSeam, core::TouchControlsSeam,
                     core::HouseAdManagerSeam, core::RefuelingButtonSeam, core::RatingPopupManagerSeam,
                     core::PersonalisationManagerSeam, core::InputManagerSeam>(&services)
            .Provide<core::InputManagerScreensSeam>(&controller)
            .Provide<core::IngameRadioMessageManagerSeam>(&radio)
            .Provide<core::MessagePopupManagerSeam>(&popup)
            .Provide<core::AdManagerSeam, core::AdManagerScreensSeam>(&ads)
            .Provide<core::AnalyticsManagerScreensSeam>(&analytics);
    }
};

}  // namespace hv::test
