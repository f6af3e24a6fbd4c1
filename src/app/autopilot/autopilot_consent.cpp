/*
 * Taps the simulated SDK's consent form away whenever it shows. Update looks for the form's button
 * and starts Answer when it finds one; the two share a flag that keeps a single Answer running at
 * a time.
 */
#include "app/autopilot/autopilot_consent.h"

#include "ads/simulated_ad_overlay.h"
#include "app/autopilot/screen_tap.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_selectable.h"

namespace hv::app {
namespace {

// Null covers no overlay, no button and a button inactive in the hierarchy, so Update needs only
// one test.
const ui::UiRect* ShownConsentButton(const World& world) {
    const ads::SimulatedAdOverlay* overlay = world.FindObjectOfType<ads::SimulatedAdOverlay>();
    if (overlay == nullptr || overlay->consentButton == nullptr) return nullptr;
    const GameObject& button = overlay->consentButton->gameObject();
    return button.activeInHierarchy() ? button.GetComponent<ui::UiRect>() : nullptr;
}

}  // namespace

void ConsentRider::Update() {
    if (!answering_ && ShownConsentButton(world()) != nullptr) {
        // Set before the routine starts, because Answer spans many frames and Update would
        // otherwise start another in each of them.
        answering_ = true;
        StartRoutine(Answer());
    }
}

Routine ConsentRider::Answer() {
    bool tapped = false;
    co_await TapControl(world(), ShownConsentButton(world()), "Consent", &tapped);
    if (tapped && step) step("answered the consent form with Consent");
    // The form goes once the SDK has taken the answer; a form still up is answered again.
    co_await WaitForSecondsRealtime{1.0f};
    // Cleared even when the tap missed, so Update tries again about a second later if the form is
    // still up.
    answering_ = false;
}

}  // namespace hv::app
