/*
 * Connects trailer and vehicle events to the roster through four subscriptions, made in Awake and
 * dropped in OnDestroy. The roster and the coupling manager are looked up afresh when an event
 * arrives, so neither has to exist when this component wakes, and an event that needs an absent
 * one is ignored.
 */
#include "driving/trailer_roster_link.h"

#include "driving/trailers/trailer_controller.h"
#include "driving/trailers/trailer_coupling_manager.h"
#include "driving/trailers/trailer_events.h"
#include "driving/vehicle_manager.h"
#include "engine/core/game_object.h"

namespace hv::driving {

void TrailerRosterLink::Awake() {
    coupled_ = Subscription<GameObject&, TrailerController&>(
        TrailerEvents::onTrailerCoupled,
        [this](GameObject& truck, TrailerController& trailer) { OnCoupled(truck, trailer); });
    indicator_ = Subscription<bool>(TrailerEvents::onLinkIndicatorChanged, [](bool shown) {
        if (VehicleManager* roster = VehicleManager::Instance())
            shown ? roster->ShowIndicatorArrow() : roster->HideIndicatorArrow();
    });
    buttons_ = Subscription<bool>(TrailerEvents::onTrailerButtonsChanged, [](bool coupled) {
        if (VehicleManager* roster = VehicleManager::Instance())
            coupled ? roster->ShowTrailerLinkedButtons() : roster->ShowTrailerUnlinkedButtons();
    });
    truckOut_ = Subscription<VehicleData&>(VehicleManager::onActiveVehicleChanged,
                                           [this](VehicleData& truck) { OnTruckOut(truck); });
}

// Two of the handlers capture this, so they must not stay subscribed after the component is gone.
void TrailerRosterLink::OnDestroy() {
    coupled_.Reset();
    indicator_.Reset();
    buttons_.Reset();
    truckOut_.Reset();
}

void TrailerRosterLink::OnCoupled(GameObject& truckRoot, TrailerController& trailer) {
    VehicleManager* roster = VehicleManager::Instance();
    if (roster == nullptr) return;
    for (const auto& truck : roster->roster) {
        // The event carries the truck's root object, not its roster entry, so the entry is found
        // by comparing addresses.
        if (truck == nullptr || truck->container != &truckRoot) continue;
        truck->trailerContainer = &trailer.gameObject();
        truck->trailerControlRef = &trailer;
    }
}

void TrailerRosterLink::OnTruckOut(VehicleData& truck) {
    // Called for its effect on the truck; the result is not used.
    if (TrailerCouplingManager* coupling = TrailerCouplingManager::Instance()) coupling->HandlerFor(truck);
}

}  // namespace hv::driving
