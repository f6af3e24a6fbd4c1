#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace hv {
class GameObject;
}

namespace hv::driving {

class TrailerController;
class VehicleData;

// Keeps the truck roster in step with the coupling: the truck that took a trailer records it (the
// drop-off check and the camera read it from there), the link arrow and the trailer buttons follow the
// coupling's events, and a truck that comes out gets its hitch at once so the scan shows the arrow
// before the first link press.
class TrailerRosterLink : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnCoupled(GameObject& truckRoot, TrailerController& trailer);
    void OnTruckOut(VehicleData& truck);

    Subscription<GameObject&, TrailerController&> coupled_;
    Subscription<bool> indicator_;
    Subscription<bool> buttons_;
    Subscription<VehicleData&> truckOut_;
};

}  // namespace hv::driving
