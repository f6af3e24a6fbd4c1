#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/static_instance.h"
#include "hud/minimap/lane_route.h"
#include "hud/minimap/minimap_types.h"

namespace hv {
class Camera;
class GameObject;
class Transform;
}  // namespace hv
namespace hv::ui {
class UiLabel;
class UiRect;
}  // namespace hv::ui

namespace hv::hud {

class RouteLineGraphic;

// The map window of the driving HUD. An orthographic camera above the truck draws the world into a
// render texture the window shows; the manager steers that camera and lays the markers (truck, job
// destination, yard) over the picture. Far always-visible markers sit on the window's border in their
// direction. It also draws the route along the lanes to the job's destination and how far it is.
class MinimapManager : public Component, public WorldInstance<MinimapManager> {
public:
    // --- Scene configuration ---
    std::vector<MarkerType> markerTypes;
    GameObject* minimapContainer = nullptr;  // needs a UiRect; markers become its children
    float centerToEdgeDistance = 80.0f;
    float markerXOffset = 10.0f;
    float markerYOffset = 48.0f;
    float forcedY = 500.0f;
    float minimapCameraBaseOrthoSize = 600.0f;
    bool doMinimapRotation = true;
    Camera* minimapCamera = nullptr;
    float iconScaleAdjustment = 0.75f;
    glm::vec4 playerMarkerColour{1.0f, 0.85f, 0.2f, 1.0f};
    float markerPixels = 28.0f;  // side of a marker at scale 1, reference pixels
    // Route guidance: the line and the distance read-out (either may be missing).
    RouteLineGraphic* routeLine = nullptr;
    ui::UiLabel* distanceLabel = nullptr;
    float routeReplanSeconds = 1.0f;
    static constexpr float kOffRouteMetres = 20.0f;  // further than this from the route plans it again

    // --- State ---
    std::vector<MarkerStorage> markers;
    float zoomLevel = 1.0f;
    Transform* cachedMinimapCameraTransform = nullptr;
    glm::vec2 cachedMinimapPixelSize{1.0f};
    glm::vec2 cachedMinimapSize{1.0f};
    MapRect cachedMinimapBounds;
    bool isMapDirty = true;

    ~MinimapManager() override;
    void Awake() override;
    // Caches the camera and makes one storage per marker type; call again after setting them.
    void RefreshCaches();
    void LateUpdate() override;

    // --- Markers ---
    int CreateMarker(int typeId, const glm::vec3& positionData, const glm::vec3& scale,
                     const glm::vec4& colour, bool alwaysVisible, bool rotateAway, bool rotateAwayOffScreen,
                     std::string_view spriteRef, std::string_view offScreenSpriteRef);
    int CreateMarker(int typeId, const glm::vec3& positionData);
    int CreateMarker(int typeId, const glm::vec3& positionData, const glm::vec3& scale,
                     const glm::vec4& colour, bool alwaysVisible, bool rotateAway);
    void CreateMarkerPool(int typeId, int amount, const std::vector<glm::vec3>* positionData = nullptr);
    void SetMarkerSprites(int typeId, int id, std::string_view spriteRef);
    void SetMarkerOffScreenSprite(int typeId, int id, std::string_view spriteRef);
    void SetMarkerLocation(int typeId, int id, const glm::vec3& position);
    void SetMarkerRotationOffset(int typeId, int id, float rotationOffset);
    void SetMarkerScale(int typeId, int id, const glm::vec3& scale);
    void SetMarkerColour(int typeId, int id, const glm::vec4& colour);
    void SetMarkerRotateAway(int typeId, int id, bool rotateAway);
    void SetMarkerRotateAwayOffScreen(int typeId, int id, bool rotateAway);
    void SetMarkerAlwaysVisible(int typeId, int id, bool alwaysVisible);
    void SetMarkerState(int typeId, int id, MarkerStates state);
    static void SetMarkerState(MarkerData& marker, MarkerStates state);
    const MarkerType* GetMarkerTypeByRef(std::string_view typeRef) const;
    MarkerData* Marker(int typeId, int id);
    int MarkerCount(int typeId) const;

    void ClearMarkers(int markerTypeId);
    void ClearMarker(int markerTypeId, int markerId);
    void ClearAllMarkers();

    // --- Zoom ---
    void ZoomOut(float amount);
    void ZoomIn(float amount);
    void ChangeZoom(float delta);

    // --- Route guidance ---
    // One planner per map id, from that map's lanes.
    void SetLanes(const std::vector<MapTrafficData>& lanesPerMap);
    // The route last planned to the job's destination; empty without a job.
    const LaneRoute& CurrentRoute() const { return route_; }
    // Metres still to drive along the route; nothing without one.
    std::optional<float> DistanceToDestination() const;
    // Miles with one decimal, or yards under a tenth of a mile.
    static std::string FormatDistance(float metres);

    // One layout pass with the truck at `position` heading `headingDegrees` and the camera angle; the
    // frame hook calls it with the active truck.
    void LayoutPass(const glm::vec3& position, float headingDegrees, int cameraAngle);

private:
    void PlaceCamera(const glm::vec3& position, float headingDegrees, int cameraAngle);
    void UpdateRoute(const glm::vec3& position, float headingDegrees);
    void LayoutMarker(MarkerData& marker, const glm::vec3& truck, float cullRadius);
    std::vector<glm::vec2> ProjectRoute() const;
    glm::vec2 ToContainer(const glm::vec3& world) const;

    std::vector<LaneRoutePlanner> planners_;
    LaneRoute route_;
    std::size_t routeProgress_ = 0;
    float replanTimer_ = 0.0f;
    GameObject* routedDestination_ = nullptr;
    float cameraYaw_ = 0.0f;
    bool registered_ = false;
};

}  // namespace hv::hud
