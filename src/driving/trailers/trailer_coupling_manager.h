#pragma once

#include <vector>

#include "core/game/game_context.h"
#include "driving/trailers/trailer_handler.h"
#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::content {
struct TruckDef;
}
namespace hv::core {
class VehicleSeam;
}

namespace hv::driving {

// Coupling and uncoupling the active truck's trailer: the link checks and their messages, the slide
// onto the hitch and the joint, unlinking, and the cargo reload. The truck roster's link, unlink and
// reset entry points forward here.
class TrailerCouplingManager : public Component, public WorldInstance<TrailerCouplingManager> {
public:
    static constexpr float kMaxLinkAngle = TrailerHandler::kMaxLinkAngle;
    // Metres short of the hitch's reach within which a refused press says how far to reverse.
    static constexpr float kCloseToTrailer = 12.0f;
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kSlidePitch = 1.0f;  // degrees, nose down, so the kingpin settles on the hitch

    // Hitch geometry of each truck, in roster order, for trucks that come without a handler.
    std::vector<content::TruckDef> truckDefs;
    // A truck to use instead of the roster's active one (tools and test scenes).
    TrailerHandler* activeTruckOverride = nullptr;

    // The active truck's handler, added to the truck on first need.
    TrailerHandler* ActiveHandler();
    TrailerHandler* HandlerFor(core::VehicleSeam& vehicle);

    bool LinkTrailer();
    void UnlinkTrailer();
    // Nothing for the truck means the active one. Start it on a component (the roster or this).
    Routine ResetTrailer(bool playerCalled, TrailerHandler* truck);
    void RemoveTrailerItems(TrailerHandler* truck);
    void RespawnTrailerItems(TrailerHandler* truck);
    void ToggleSpecialAction();
    bool IsActiveVehicleCoupled();

    void Awake() override;
    void OnDestroy() override;

private:
    core::ManagerRegistration registration_;
};

}  // namespace hv::driving
