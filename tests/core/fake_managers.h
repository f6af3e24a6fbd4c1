/*
 * Lets tests run game code against simple replacements for the screens, input, traffic, vehicles,
 * yard and ads. All but the input fake hold a reference to a journal that the test owns and append
 * short entries to it, so calls to different managers end up in one sequence. Public fields decide
 * what a fake answers or show what it was last told. Calls with an empty body leave no trace, so a
 * test cannot conclude from the journal that they were not made.
 */
#pragma once

#include <string>
#include <vector>

#include "core/seams/ad_manager_seam.h"
#include "core/seams/input_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/traffic_lane_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "core/seams/yard_depot_manager_seam.h"

namespace hv::test {

// Stand-ins for managers the game manager drives; each writes what it was asked into one shared
// journal so tests can check the order across managers.
using Journal = std::vector<std::string>;

// Keeps the shown screens in the order they were opened. Hiding a screen is not journalled, so
// tests look at the active list for that.
class FakeScreens : public core::ScreenManagerSeam {
public:
    explicit FakeScreens(Journal& j) : journal(j) {}
    void SetScreen(core::ScreenType s, bool closeOthers) override {
        // Without closeOthers the new screen joins those already up. A screen set twice is then
        // listed twice, and HideScreen removes both entries.
        if (closeOthers) active.clear();
        active.push_back(s);
        journal.push_back("screen " + std::to_string(static_cast<int>(s)));
    }
    void HideScreen(core::ScreenType s) override { std::erase(active, s); }
    bool IsScreenActive(core::ScreenType s) const override {
        return std::find(active.begin(), active.end(), s) != active.end();
    }
    bool IsIngame() const override { return IsScreenActive(core::ScreenType::Ingame); }
    core::BannerPosition BannerPos() const override { return core::BannerPosition::Bottom; }

    Journal& journal;
    std::vector<core::ScreenType> active;
};

// Keys are plain state: a pressed one reads as pressed on every query until the test resets the
// field.
class FakeInput : public core::InputManagerSeam {
public:
    bool GetBackscreenKey() const override { return backPressed; }
    bool IsControllerActive() const override { return controller; }
    bool GetButtonDown(std::string_view name) const override { return name == buttonDown; }
    void SetAxis(std::string_view, float) override {}

    bool backPressed = false;
    bool controller = false;
    std::string buttonDown;
};

class FakeTraffic : public core::TrafficLaneManagerSeam {
public:
    explicit FakeTraffic(Journal& j) : journal(j) {}
    void SetActiveMap(int) override {}
    void SpawnRandomTrafficVehicle(int, int) override {
        ++attempts;
        // With placeEvery at 2, attempts 2, 4, 6 and so on place a car, so 100 cars take 200
        // attempts. Once capacity is reached attempts still count but add nothing, which lets a
        // test see whether the caller gives up.
        if (attempts % placeEvery == 0 && cars < capacity) ++cars;
        // Only the first attempt is journalled, to keep a long prefill down to one entry.
        // DespawnAllTraffic does not reset the counter, so a second prefill adds no entry.
        if (attempts == 1) journal.push_back("traffic");
    }
    int TotalAIVehicles() const override { return cars; }
    void DespawnAllTraffic() override { cars = 0; }

    Journal& journal;
    int cars = 0;
    int attempts = 0;
    int placeEvery = 2;  // half the attempts find no spot
    int capacity = 1 << 20;
};

// Journals the calls whose order matters and remembers the last spawn position; which vehicle was
// spawned and its rotation are dropped.
class FakeVehicles : public core::VehicleManagerSeam {
public:
    explicit FakeVehicles(Journal& j) : journal(j) {}
    bool LinkingUnlinkingDisabled() const override { return false; }
    void SetLinkingUnlinkingDisabled(bool) override {}
    std::vector<core::VehicleSeam*> Vehicles() override { return {}; }
    core::VehicleSeam* GetActiveVehicle() override { return active; }
    void HideAllVehicles() override { journal.push_back("hide trucks"); }
    void SpawnVehicle(core::VehicleSeam&, const glm::vec3& p, const glm::quat&) override {
        journal.push_back("spawn truck");
        spawnedAt = p;
    }
    void SaveDriveDistance() override { journal.push_back("save distance"); }
    void FlipVehicle() override {}
    void ToggleSpecialAction() override {}
    void UnlinkTrailer() override { journal.push_back("unlink"); }
    // The co_return makes this a coroutine that finishes without doing any work.
    Routine ResetTrailer(bool, core::VehicleSeam*) override { co_return; }
    void RespawnTrailerItems(core::VehicleSeam*) override {}
    void DestroyJoint(core::VehicleSeam&) override {}
    double TotalDriveDistanceSession() const override { return 0; }
    double TotalDriveDistance() const override { return 0; }

    Journal& journal;
    // Not owned, and null until the test points it at a vehicle that outlives its use here.
    core::VehicleSeam* active = nullptr;
    glm::vec3 spawnedAt{0.0f};
};

class FakeYard : public core::YardDepotManagerSeam {
public:
    explicit FakeYard(Journal& j) : journal(j) {}
    void ResetYard() override { journal.push_back("reset yard"); }
    Journal& journal;
};

// An interstitial that is loading, for as long as `loading` stays true.
class FakeAds : public core::AdManagerSeam {
public:
    explicit FakeAds(Journal& j) : journal(j) {}
    bool isGrantedPersonalisation() const override { return granted; }
    bool bannerWantedVisible(int) const override { return false; }
    void ShowBannerAd(int, bool) override {}
    void HideBannerAd(bool) override {}
    void DestroyBanners(bool) override {}
    void SetAdsDisabled(bool disabled) override { adsDisabled = disabled; }
    void LoadInterstitialAd(bool, bool) override { journal.push_back("load interstitial"); }
    void CancelInterstitialAd() override { journal.push_back("cancel interstitial"); }
    // The ready and loading flags are independent and ignore the id. Cancelling or loading changes
    // neither, so a test has to move them itself.
    bool intIsReady(int) const override { return ready; }
    bool intIsLoading(int) const override { return loading; }
    bool intWantedVisible(int) const override { return true; }
    void LoadRewardedAd(bool) override {}
    void LoadRewardedInterstitialAd(bool) override {}

    Journal& journal;
    bool ready = false;
    bool loading = true;
    bool adsDisabled = false;
    bool granted = true;
};

}  // namespace hv::test
