#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "core/game/game_context.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "core/seams/yard_depot_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/static_instance.h"

namespace hv::driving {

class TrailerSpawnerBehaviour;

// One map's yard.
struct YardSite {
    Transform* yardCenterPoint = nullptr;  // its object is the yard's on-map marker
    Transform* gatePoint = nullptr;        // outside the way in, facing out; may be missing
    float yardProximityThreshold = 90.0f;  // m
    glm::vec4 markerColor{0.2f, 0.8f, 0.5f, 1.0f};
    Transform* hangarCameraTransform = nullptr;
    std::vector<GameObject*> truckModels;  // the showroom model of each truck, in roster order
};

// The yards: refilling the parking spots, getting them ready for ordinary jobs or a special delivery,
// marking the yard for the minimap, and the hangar view where the trucks are shown.
class YardDepotManager : public Component,
                         public core::YardDepotManagerSeam,
                         public core::YardDepotManagerScreensSeam,
                         public WorldInstance<YardDepotManager> {
public:
    using WorldInstance<YardDepotManager>::Instance;
    using WorldInstance<YardDepotManager>::HasInstance;

    static constexpr const char* kCameraAngleKey = "CameraAngle";

    bool isWaitingForSpecialMission = false;
    // Hangar models shared by every yard, in roster order; a yard with its own models shows those.
    std::vector<GameObject*> truckModels;
    std::vector<YardSite> yards;  // index = map id

    // The yard should be marked on the minimap (type-2 marker) or the mark removed. Raised with the yard
    // centre and the marker colour; the minimap listens.
    static inline Event<bool, Transform*, glm::vec4> onYardHighlightChanged;

    // The yard of the map being played (map 0 without a game manager); nothing when it has none.
    const YardSite* ActiveYard() const;
    bool AmICloseToYard(const Transform& me) const;
    void RemoveHighlightYard();
    void HideAllModels();

    // core::YardDepotManagerSeam / YardDepotManagerScreensSeam
    void ResetYard() override;
    void GotoYard() override;
    void ShowModel(int vehicleIndex) override;
    void LeaveYard() override;
    core::YardTrailerSeam* GetActiveTrailer() override;
    void PrepareYardForRegularJobs() override;
    void PrepareYardForSpecialMission(std::string_view missionTitle) override;
    bool IsVehicleCloseToYard() const override;
    void HighlightYard() override;
    bool WaitingForSpecialMission() const override { return isWaitingForSpecialMission; }

    void Awake() override;
    void OnDestroy() override;

private:
    core::ManagerRegistration registration_;
};

}  // namespace hv::driving
