/*
 * Plays the dry-tank part of a delivery run as one long routine. Ride waits for an active mission,
 * cuts the fuel once, then loops: when the refuel button shows, it waits for the label to read
 * "Continue >", presses the button and closes the advert that follows. The public results are
 * filled in on the way: the refuel count and the interstitial flag build up over the run, while
 * the wait's length and outcome are overwritten by each pass.
 */
#include "app/autopilot/autopilot_refuel.h"

#include "ads/simulated_ad_overlay.h"
#include "app/autopilot/screen_tap.h"
#include "core/buttons/button_handler.h"
#include "core/buttons/button_types.h"
#include "driving/fuel_manager.h"
#include "driving/missions/missions_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"

namespace hv::app {
namespace {

constexpr const char* kRefuelButton = "DoRefuel";
constexpr float kLeftInTank = 0.2f;  // miles: a few hundred metres of the haul

// Finds the button by its action type, not by object name, and skips disabled ones. With no such
// button or no label the result is empty, which never equals "Continue >", so the wait in Ride
// simply runs on to its limit.
std::string RefuelLabel(const World& world) {
    for (const core::ButtonHandler* button : world.FindObjectsOfType<core::ButtonHandler>()) {
        if (button->buttonActionType != core::ButtonType::DoRefuel || !button->isActiveAndEnabled()) continue;
        if (const ui::UiLabel* label = button->gameObject().GetComponentInChildren<ui::UiLabel>())
            return label->text();
    }
    return {};
}

const ads::SimulatedAdOverlay* Overlay(const World& world) {
    const auto overlays = world.FindObjectsOfType<ads::SimulatedAdOverlay>();
    return overlays.empty() ? nullptr : overlays.front();
}

}  // namespace

Routine RefuelRider::Ride() {
    while (true) {
        const driving::MissionsManager* missions = driving::MissionsManager::Instance();
        if (missions != nullptr && missions->GetCurrentActiveMission() != nullptr) break;
        co_await NextFrame{};
    }
    if (driving::FuelManager* fuel = driving::FuelManager::Instance()) {
        // Done once, ahead of the loop, so the fuel gained by a refuel is not taken away again.
        fuel->SetFuel(kLeftInTank);
        step("job running; left " + std::to_string(kLeftInTank).substr(0, 3) + " miles in the tank");
    }
    // Has no exit of its own, so a tank that runs dry again later in the run is handled the same
    // way.
    while (true) {
        while (!ButtonShown(world(), kRefuelButton)) co_await NextFrame{};
        step("out of fuel: the refuel panel reads \"" + RefuelLabel(world()) + "\"");
        // A press during the wait does nothing; a player who tries one early stays on the panel.
        float waited = 0.0f;
        bool triedEarly = false;
        bool pictured = false;
        // Counts unscaled time, since scaled time would add nothing while the game clock stands
        // still. After 60 s the button is pressed whatever the label reads, and waitedForContinue
        // records which way the wait ended.
        while (RefuelLabel(world()) != "Continue >" && waited < 60.0f) {
            if (!pictured && waited > 2.0f && takePicture) {
                pictured = true;
                takePicture("refuel_wait");
            }
            // Tried once per pass, after 1 s; the picture waits for 2 s, so it shows the panel as
            // the early press left it.
            if (!triedEarly && waited > 1.0f) {
                triedEarly = true;
                bool early = false;
                co_await TapButton(world(), kRefuelButton, &early);
                if (early)
                    step(ButtonShown(world(), kRefuelButton) ? "an early press did nothing"
                                                             : "an early press left the panel");
            }
            co_await NextFrame{};
            waited += world().time().unscaledDeltaTime;
        }
        waitedSeconds = waited;
        waitedForContinue = RefuelLabel(world()) == "Continue >";
        // Four characters are enough for the log: 12.345678 is written as "12.3" and 9.876543 as
        // "9.87".
        step("the panel reads \"" + RefuelLabel(world()) + "\" after " + std::to_string(waited).substr(0, 4) +
             " s of real time");
        if (waitedForContinue && takePicture) {
            takePicture("refuel_ready");
            for (int f = 0; f < 6; ++f) co_await NextFrame{};  // the picture is read back a few frames late
        }
        bool tapped = false;
        co_await TapButton(world(), kRefuelButton, &tapped);
        // A press that did not land is not counted as a refuel; the pass starts over with a fresh
        // wait.
        if (!tapped) continue;
        ++refuels;
        step("refuelled");
        // The interstitial follows the advert-coming-up screen.
        for (float t = 0.0f; t < 15.0f; t += world().time().unscaledDeltaTime) {
            const ads::SimulatedAdOverlay* overlay = Overlay(world());
            if (overlay != nullptr && overlay->FullScreenShown()) break;
            co_await NextFrame{};
        }
        const ads::SimulatedAdOverlay* overlay = Overlay(world());
        if (overlay != nullptr && overlay->FullScreenShown()) {
            sawInterstitial = true;
            step("interstitial up; closing it");
            if (takePicture) takePicture("refuel_interstitial");
            // The pause leaves frames for the picture to be drawn before the advert is closed.
            co_await WaitForSecondsRealtime{1.0f};
            bool closed = false;
            co_await TapControl(world(), overlay->closeButton->gameObject().GetComponent<ui::UiRect>(),
                                "the advert's close", &closed);
        } else {
            step("no interstitial came up after the refuel");
        }
    }
}

}  // namespace hv::app
