/*
 * Lays out the minimap around the active vehicle: camera, markers, route line and distance label.
 * LateUpdate finds the vehicle and hands its position and heading to LayoutPass, which refreshes
 * the cached sizes, places the camera, then positions the markers and finally the route, since
 * both are projected through that camera. Markers are stored per type and addressed by type and
 * index; setters mostly change data and raise dirty flags, and LayoutMarker carries the result to
 * the widgets. Route planning uses one LaneRoutePlanner per map, so SetLanes has to run before a
 * route can appear.
 */
#include "hud/minimap/minimap_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/game/game_manager.h"
#include "core/seams/camera_manager_seam.h"
#include "core/seams/vehicle_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "hud/messages/hud_state.h"
#include "hud/minimap/minimap_marker_graphic.h"
#include "hud/minimap/route_target_seam.h"

namespace hv::hud {
namespace {

// Clockwise from +z, in 0 to 360: a forward of (1, 0, 0) gives 90, and (-1, 0, 0) gives -90, which
// becomes 270.
float HeadingDegrees(const Transform& t) {
    const glm::vec3 f = t.forward();
    float degrees = glm::degrees(std::atan2(f.x, f.z));
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees;
}

void ApplyAlpha(MarkerData& marker, float alpha) {
    // A marker removed by ClearMarker keeps its slot but has no object.
    if (marker.miniObj == nullptr) return;
    if (auto* rect = marker.miniObj->GetComponent<ui::UiRect>()) rect->alpha = alpha;
}

}  // namespace

// Unregisters only if Awake's registration succeeded, so a second instance does not take down the
// one in use.
MinimapManager::~MinimapManager() {
    if (registered_) Unregister(this);
}

void MinimapManager::Awake() {
    registered_ = RegisterFirst(this);
    RefreshCaches();
}

// Gives each marker type an empty list, so markerTypes must be filled in before this runs:
// CreateMarker rejects types beyond the size of `markers`. Indices handed out earlier no longer
// apply afterwards.
void MinimapManager::RefreshCaches() {
    if (minimapCamera != nullptr) {
        cachedMinimapCameraTransform = &minimapCamera->transform();
        cachedMinimapPixelSize = {static_cast<float>(minimapCamera->pixelWidth()),
                                  static_cast<float>(minimapCamera->pixelHeight())};
    }
    markers.assign(markerTypes.size(), MarkerStorage{});
}

// The first type with a matching name wins. The pointer refers into markerTypes and is valid only
// while that vector is not changed.
const MarkerType* MinimapManager::GetMarkerTypeByRef(std::string_view typeRef) const {
    for (const MarkerType& type : markerTypes)
        if (type.refName == typeRef) return &type;
    return nullptr;
}

// Bounds-checked lookup behind the setters, which is why they quietly ignore bad ids. The pointer
// refers into the type's list, so adding a marker of the same type can invalidate it. A cleared
// slot is still returned, with a null object.
MarkerData* MinimapManager::Marker(int typeId, int id) {
    if (typeId < 0 || id < 0 || static_cast<std::size_t>(typeId) >= markers.size()) return nullptr;
    auto& list = markers[static_cast<std::size_t>(typeId)].markerData;
    return static_cast<std::size_t>(id) < list.size() ? &list[static_cast<std::size_t>(id)] : nullptr;
}

// Counts slots, including those emptied by ClearMarker, so it can exceed the number of markers
// that still have an object.
int MinimapManager::MarkerCount(int typeId) const {
    if (typeId < 0 || static_cast<std::size_t>(typeId) >= markers.size()) return 0;
    return static_cast<int>(markers[static_cast<std::size_t>(typeId)].markerData.size());
}

// Builds the widget under the minimap container and returns the marker's index within its type, or
// -1 for an unknown type. Both sprite arguments are marker type names: the first supplies the
// on-screen sprite, the second the off-screen one.
int MinimapManager::CreateMarker(int typeId, const glm::vec3& positionData, const glm::vec3& scale,
                                 const glm::vec4& colour, bool alwaysVisible, bool rotateAway,
                                 bool rotateAwayOffScreen, std::string_view spriteRef,
                                 std::string_view offScreenSpriteRef) {
    if (typeId < 0 || static_cast<std::size_t>(typeId) >= markers.size()) {
        log::Error("Minimap marker type {} does not exist", typeId);
        return -1;
    }
    MarkerData marker;
    Transform* parent = minimapContainer != nullptr ? &minimapContainer->transform() : nullptr;
    GameObject& object = world().CreateObject("Minimap Marker", parent);
    auto& rect = object.AddComponent<ui::UiRect>();
    // The depth follows the type, so markers of one type share a depth and higher type numbers get
    // a higher one.
    rect.depth = 2 + typeId;
    marker.miniSpriteComponent = &object.AddComponent<MinimapMarkerGraphic>();
    marker.miniObj = &object;
    marker.position = {positionData.x, forcedY, positionData.z};
    marker.scale = scale;
    marker.colour = colour;
    marker.alwaysVisible = alwaysVisible;
    marker.rotateAway = rotateAway;
    marker.rotateAwayOffScreen = rotateAwayOffScreen;
    const MarkerType* onType = GetMarkerTypeByRef(spriteRef);
    const MarkerType* offType = GetMarkerTypeByRef(offScreenSpriteRef);
    // An unknown reference is logged but the marker is still made, with an empty sprite name, so
    // the caller gets a usable index.
    if (onType == nullptr || offType == nullptr)
        log::Error("Minimap sprite reference {} / {} names no marker type", spriteRef, offScreenSpriteRef);
    marker.sprite = onType != nullptr ? onType->onScreenSpriteName : std::string();
    marker.offscreenSprite = offType != nullptr ? offType->offScreenSpriteName : std::string();
    auto& list = markers[static_cast<std::size_t>(typeId)].markerData;
    list.push_back(std::move(marker));
    // Works on the stored copy, since `marker` has been moved from. The marker stays hidden until
    // a layout pass finds it within reach.
    SetMarkerState(list.back(), MarkerStates::Hidden);
    return static_cast<int>(list.size()) - 1;
}

int MinimapManager::CreateMarker(int typeId, const glm::vec3& positionData) {
    // The type's own name serves for both sprites. A bad type gets an empty name here and is
    // rejected by the full overload.
    const std::string ref = typeId >= 0 && static_cast<std::size_t>(typeId) < markerTypes.size()
                                ? markerTypes[static_cast<std::size_t>(typeId)].refName
                                : std::string();
    return CreateMarker(typeId, positionData, glm::vec3(1.0f), glm::vec4(1.0f), false, false, false, ref,
                        ref);
}

int MinimapManager::CreateMarker(int typeId, const glm::vec3& positionData, const glm::vec3& scale,
                                 const glm::vec4& colour, bool alwaysVisible, bool rotateAway) {
    const std::string ref = typeId >= 0 && static_cast<std::size_t>(typeId) < markerTypes.size()
                                ? markerTypes[static_cast<std::size_t>(typeId)].refName
                                : std::string();
    return CreateMarker(typeId, positionData, scale, colour, alwaysVisible, rotateAway, false, ref, ref);
}

// Clears the type first, so for a valid type the new ids run from 0 to amount - 1. Entries without
// a given position start at the origin: with 5 markers and 3 positions, ids 3 and 4 do.
void MinimapManager::CreateMarkerPool(int typeId, int amount, const std::vector<glm::vec3>* positionData) {
    ClearMarkers(typeId);
    for (int i = 0; i < amount; ++i) {
        const bool given = positionData != nullptr && static_cast<std::size_t>(i) < positionData->size();
        CreateMarker(typeId, given ? (*positionData)[static_cast<std::size_t>(i)] : glm::vec3(0.0f));
    }
}

// An unknown reference keeps the current sprite. The name reaches the graphic the next time
// LayoutMarker shows the marker on the map.
void MinimapManager::SetMarkerSprites(int typeId, int id, std::string_view spriteRef) {
    if (MarkerData* m = Marker(typeId, id))
        if (const MarkerType* type = GetMarkerTypeByRef(spriteRef)) m->sprite = type->onScreenSpriteName;
}

void MinimapManager::SetMarkerOffScreenSprite(int typeId, int id, std::string_view spriteRef) {
    if (MarkerData* m = Marker(typeId, id))
        if (const MarkerType* type = GetMarkerTypeByRef(spriteRef))
            m->offscreenSprite = type->offScreenSpriteName;
}

void MinimapManager::SetMarkerLocation(int typeId, int id, const glm::vec3& position) {
    if (MarkerData* m = Marker(typeId, id)) {
        // Height is dropped because layout works on the ground plane.
        m->position = {position.x, 0.0f, position.z};
        m->isAnyDirty = true;
    }
}

void MinimapManager::SetMarkerRotationOffset(int typeId, int id, float rotationOffset) {
    if (MarkerData* m = Marker(typeId, id)) {
        m->rotationOffset = rotationOffset;
        m->isAnyDirty = true;
    }
}

void MinimapManager::SetMarkerScale(int typeId, int id, const glm::vec3& scale) {
    if (MarkerData* m = Marker(typeId, id)) {
        m->scale = scale;
        // The scale has its own flag, which LayoutMarker clears only once it has written the
        // scale, so a change made while the marker is hidden is not lost.
        m->isAnyDirty = m->isScaleDirty = true;
    }
}

void MinimapManager::SetMarkerColour(int typeId, int id, const glm::vec4& colour) {
    if (MarkerData* m = Marker(typeId, id)) {
        m->colour = colour;
        m->isAnyDirty = m->isColourDirty = true;
    }
}

void MinimapManager::SetMarkerRotateAway(int typeId, int id, bool rotateAway) {
    if (MarkerData* m = Marker(typeId, id)) {
        m->rotateAway = rotateAway;
        m->isAnyDirty = true;
    }
}

void MinimapManager::SetMarkerRotateAwayOffScreen(int typeId, int id, bool rotateAway) {
    if (MarkerData* m = Marker(typeId, id)) {
        m->rotateAwayOffScreen = rotateAway;
        m->isAnyDirty = true;
    }
}

void MinimapManager::SetMarkerAlwaysVisible(int typeId, int id, bool alwaysVisible) {
    if (MarkerData* m = Marker(typeId, id)) {
        m->alwaysVisible = alwaysVisible;
        m->isAnyDirty = true;
    }
}

void MinimapManager::SetMarkerState(int typeId, int id, MarkerStates state) {
    if (MarkerData* m = Marker(typeId, id)) SetMarkerState(*m, state);
}

// Alpha is touched only when the state changes, so layout can call this on each pass cheaply.
// Disabled looks the same as Hidden, but LayoutMarker skips a disabled marker, while a hidden one
// is tested again and can reappear.
void MinimapManager::SetMarkerState(MarkerData& marker, MarkerStates state) {
    if (marker.state == state) return;
    marker.state = state;
    if (state == MarkerStates::Hidden || state == MarkerStates::Disabled) ApplyAlpha(marker, 0.0f);
    if (state == MarkerStates::Visible) ApplyAlpha(marker, 1.0f);
    marker.isAnyDirty = true;
}

// Empties the type's list, so every id of that type becomes invalid and numbering starts again at
// 0.
void MinimapManager::ClearMarkers(int markerTypeId) {
    if (markerTypeId < 0 || static_cast<std::size_t>(markerTypeId) >= markers.size()) return;
    auto& list = markers[static_cast<std::size_t>(markerTypeId)].markerData;
    for (MarkerData& m : list)
        if (m.miniObj != nullptr && m.state != MarkerStates::Disabled) world().Destroy(*m.miniObj);
    list.clear();
}

// Keeps the slot, marked Disabled, so that the ids of other markers do not shift. After clearing
// id 1 of three, ids 0 and 2 still work and the next marker gets 3.
void MinimapManager::ClearMarker(int markerTypeId, int markerId) {
    MarkerData* m = Marker(markerTypeId, markerId);
    if (m == nullptr) return;
    if (m->miniObj != nullptr && m->state != MarkerStates::Disabled) world().Destroy(*m->miniObj);
    m->miniObj = nullptr;
    m->miniSpriteComponent = nullptr;
    m->state = MarkerStates::Disabled;
}

void MinimapManager::ClearAllMarkers() {
    for (std::size_t i = 0; i < markers.size(); ++i) ClearMarkers(static_cast<int>(i));
}

// A higher zoom level enlarges the orthographic size, so more ground fits on the map and things
// look smaller.
void MinimapManager::ZoomOut(float amount) {
    if (zoomLevel < 3.0f) zoomLevel += amount;
    if (minimapCamera != nullptr) minimapCamera->orthographicSize = zoomLevel * minimapCameraBaseOrthoSize;
    isMapDirty = true;
}

void MinimapManager::ZoomIn(float amount) {
    if (zoomLevel > 0.5f) zoomLevel -= amount;
    if (minimapCamera != nullptr) minimapCamera->orthographicSize = zoomLevel * minimapCameraBaseOrthoSize;
    isMapDirty = true;
}

// Clamps the result to 0.5 to 3: from 2.8, a delta of 0.5 ends at 3.
void MinimapManager::ChangeZoom(float delta) {
    zoomLevel = std::clamp(zoomLevel + delta, 0.5f, 3.0f);
    if (minimapCamera != nullptr) minimapCamera->orthographicSize = zoomLevel * minimapCameraBaseOrthoSize;
    isMapDirty = true;
}

// A planner's position in the list is its map id, as UpdateRoute looks it up by the active map.
// The input must therefore be in map id order, with an entry even for a map without lanes.
void MinimapManager::SetLanes(const std::vector<MapTrafficData>& lanesPerMap) {
    planners_.clear();
    for (const MapTrafficData& map : lanesPerMap) planners_.emplace_back(map);
}

// Empty when there is no route. Otherwise it includes the stretch from the truck to the next route
// point, because UpdateRoute keeps the first point at the truck.
std::optional<float> MinimapManager::DistanceToDestination() const {
    if (!route_.found || routedDestination_ == nullptr) return std::nullopt;
    return PolylineLength(route_.points, routeProgress_);
}

// Below a tenth of a mile (about 161 m) it gives whole yards, otherwise miles to one decimal: 100
// m reads "109 yd" and 2000 m reads "1.2 mi".
std::string MinimapManager::FormatDistance(float metres) {
    const float miles = metres / 1609.344f;
    char buffer[32];
    if (miles < 0.1f)
        std::snprintf(buffer, sizeof buffer, "%d yd", static_cast<int>(std::lround(metres * 1.09361f)));
    else
        std::snprintf(buffer, sizeof buffer, "%.1f mi", miles);
    return buffer;
}

// --- Frame ---

void MinimapManager::LateUpdate() {
    // Each early return skips the whole pass, route included, so the map keeps its last layout
    // until the screen is showing and there is an active vehicle.
    if (!IsIngameScreenShowing()) return;
    core::VehicleManagerSeam* roster = core::VehicleManagerSeam::Instance();
    core::VehicleSeam* truck = roster != nullptr ? roster->GetActiveVehicle() : nullptr;
    Transform* reference = truck != nullptr ? truck->VehicleTransform() : nullptr;
    if (reference == nullptr || !reference->gameObject().activeInHierarchy()) return;
    const core::CameraManagerSeam* cameras = core::CameraManagerSeam::Instance();
    LayoutPass(reference->position(), HeadingDegrees(*reference),
               cameras != nullptr ? cameras->CameraAngle() : 0);
}

// Camera angles below 5 get a tilted view with a 45 degree pitch; the others get 90 degrees and a
// point of aim half as high again.
void MinimapManager::PlaceCamera(const glm::vec3& p, float headingDegrees, int cameraAngle) {
    const float pitch = cameraAngle < 5 ? 45.0f : 90.0f;
    // Set before the null check because LayoutMarker needs the yaw for pinned markers even without
    // a camera transform.
    cameraYaw_ = doMinimapRotation ? headingDegrees : 0.0f;
    if (cachedMinimapCameraTransform == nullptr) return;
    cachedMinimapCameraTransform->SetEulerAngles({pitch, cameraYaw_, 0.0f});
    const float k = cameraAngle < 5 ? 1.0f : 1.5f;
    // Read only after the rotation is set. Stepping back 150 units along this direction keeps the
    // point above the truck in the centre of the view at either pitch.
    const glm::vec3 forward = cachedMinimapCameraTransform->forward();
    cachedMinimapCameraTransform->SetPosition(glm::vec3(p.x, 0.0f, p.z) + glm::vec3(0, 1, 0) * forcedY * k -
                                              forward * 150.0f);
}

// Converts camera pixels to a fraction of the view and then to container units: pixel 128 of 256
// in a container 200 wide gives 100. Without a camera the result lies far outside the map, so
// markers count as off it.
glm::vec2 MinimapManager::ToContainer(const glm::vec3& world) const {
    if (minimapCamera == nullptr) return glm::vec2(-1e9f);
    const glm::vec3 screen = minimapCamera->WorldToScreenPoint(world);
    return glm::vec2(screen) / cachedMinimapPixelSize * cachedMinimapSize;
}

// The order matters: sizes and bounds first, then the camera, then whatever is projected through
// it.
void MinimapManager::LayoutPass(const glm::vec3& p, float headingDegrees, int cameraAngle) {
    if (minimapContainer != nullptr)
        if (const auto* rect = minimapContainer->GetComponent<ui::UiRect>())
            cachedMinimapSize = rect->placement.offsetMax - rect->placement.offsetMin;
    // At least one pixel each way, because ToContainer divides by this size.
    if (minimapCamera != nullptr)
        cachedMinimapPixelSize = {static_cast<float>(std::max(1, minimapCamera->pixelWidth())),
                                  static_cast<float>(std::max(1, minimapCamera->pixelHeight()))};
    cachedMinimapBounds = MapBoundsFor(cachedMinimapSize.x, cachedMinimapSize.y);
    // Raised on each pass, since the camera follows the truck and even a marker that has not
    // changed lands somewhere else on the map.
    isMapDirty = true;
    PlaceCamera(p, headingDegrees, cameraAngle);

    // The first pass creates the player's marker, always visible; later passes only move and turn
    // it.
    if (MarkerCount(kPlayerMarkerType) == 0 && markers.size() > static_cast<std::size_t>(kPlayerMarkerType)) {
        CreateMarker(kPlayerMarkerType, {p.x, 0.0f, p.z}, glm::vec3(1.0f), playerMarkerColour, true, false,
                     false, "Player", "Player");
    } else if (MarkerData* player = Marker(kPlayerMarkerType, 0)) {
        SetMarkerLocation(kPlayerMarkerType, 0, {p.x, 0.0f, p.z});
        // On a map that turns with the truck the marker stays upright. On a fixed map it turns
        // itself, with the sign flipped because heading runs clockwise while a rotation about +z
        // runs counter-clockwise.
        SetMarkerRotationOffset(kPlayerMarkerType, 0, doMinimapRotation ? 0.0f : -headingDegrees);
        player->isAnyDirty = player->isScaleDirty = player->isColourDirty = true;
    }

    const float cull = CullRadius(zoomLevel, cachedMinimapSize.x, cachedMinimapSize.y);
    for (MarkerStorage& storage : markers)
        for (MarkerData& marker : storage.markerData) LayoutMarker(marker, p, cull);
    // Lowered only after the loop, because LayoutMarker reads it to decide whether to skip a
    // marker and whether to rewrite its scale.
    isMapDirty = false;
    UpdateRoute(p, headingDegrees);
}

// Culls by distance, then by map bounds, and only then touches the widget. Markers set to always
// visible pass both tests and are pinned to the edge when off the map.
void MinimapManager::LayoutMarker(MarkerData& marker, const glm::vec3& p, float cullRadius) {
    if (marker.state == MarkerStates::Disabled || (!marker.isAnyDirty && !isMapDirty)) return;
    // Cleared before the state changes below, since SetMarkerState raises it again when the state
    // really changes.
    marker.isAnyDirty = false;
    const float dx = marker.position.x - p.x, dz = marker.position.z - p.z;
    // Compares squares to avoid a root, and spares distant markers the camera projection.
    if (!marker.alwaysVisible && dx * dx + dz * dz > cullRadius * cullRadius) {
        SetMarkerState(marker, MarkerStates::Hidden);
        return;
    }
    glm::vec2 position = ToContainer({marker.position.x, 0.0f, marker.position.z});
    const bool onMap = cachedMinimapBounds.ContainsStrict(position);
    if (!onMap && !marker.alwaysVisible) {
        SetMarkerState(marker, MarkerStates::Hidden);
        return;
    }
    SetMarkerState(marker, MarkerStates::Visible);
    marker.pinned = !onMap;
    if (marker.miniSpriteComponent != nullptr)
        marker.miniSpriteComponent->SetSpriteName(onMap ? marker.sprite : marker.offscreenSprite);
    glm::vec2 towards = position;
    if (!onMap) {
        // The offset from the truck is turned by the map's yaw, so a pinned marker sits on the
        // side of the map its target is on. The unpinned vector is kept in `towards` for the
        // rotation below.
        const glm::vec2 v = TurnIntoMapFrame({dx, dz}, cameraYaw_, zoomLevel);
        towards = v;
        position = PinnedPosition(PushOntoUnitSquare(v), cachedMinimapBounds, centerToEdgeDistance,
                                  markerXOffset, markerYOffset);
    }
    // The flag is cleared only when the colour is actually written, so a change waits until the
    // marker has a graphic and is shown.
    if (marker.isColourDirty && marker.miniSpriteComponent != nullptr) {
        marker.isColourDirty = false;
        marker.miniSpriteComponent->color = marker.colour;
    }
    if (marker.miniObj == nullptr) return;
    Transform& t = marker.miniObj->transform();
    t.SetLocalPosition({position.x, position.y, 0.0f});
    glm::vec3 scale = t.localScale();
    if (isMapDirty || marker.isScaleDirty) {
        marker.isScaleDirty = false;
        // Icons shrink as the map zooms out, but only to a point: at zoom 2 the divisor is 1.25,
        // giving 0.8 of full size, and at 1 or below they keep full size.
        scale = iconScaleAdjustment * marker.scale / std::clamp(zoomLevel, 1.0f, 1.25f);
        t.SetLocalScale(scale);
    }
    float angle = marker.rotationOffset;
    if ((marker.rotateAway && onMap) || (marker.rotateAwayOffScreen && !onMap))
        angle = glm::degrees(std::atan2(towards.y - position.y, towards.x - position.x)) - 90.0f +
                marker.rotationOffset;
    t.SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    // The widget follows the transform: its centre at the position, measured from the lower-left corner.
    if (auto* rect = marker.miniObj->GetComponent<ui::UiRect>()) {
        // Offsets are negated in y because they are measured from the anchor at y = 1. With 20
        // pixel markers at scale 0.8, half is 8, so position (100, 60) gives offsets from (92,
        // -68) to (108, -52).
        const glm::vec2 half = glm::vec2(markerPixels * 0.5f) * glm::vec2(scale.x, scale.y);
        rect->placement.anchorMin = rect->placement.anchorMax = {0.0f, 1.0f};
        rect->placement.offsetMin = {position.x - half.x, -position.y - half.y};
        rect->placement.offsetMax = {position.x + half.x, -position.y + half.y};
    }
}

// --- Route guidance ---

void MinimapManager::UpdateRoute(const glm::vec3& p, float headingDegrees) {
    // Without a game manager map 0 is assumed. If the destination, the planner or its lanes are
    // absent, the route is dropped, and the code at the end then blanks the line and the label.
    const RouteTargetSeam* target = RouteTargetSeam::Instance();
    GameObject* destination = target != nullptr ? target->RouteDestination() : nullptr;
    const core::GameManager* game = core::GameManager::Instance();
    const int mapId = game != nullptr ? game->Flow().ActiveMapId() : 0;
    const LaneRoutePlanner* planner = mapId >= 0 && static_cast<std::size_t>(mapId) < planners_.size()
                                          ? &planners_[static_cast<std::size_t>(mapId)]
                                          : nullptr;
    if (destination == nullptr || planner == nullptr || planner->empty()) {
        route_ = {};
        routedDestination_ = nullptr;
    } else {
        // Uses unscaled time, so slowing or pausing the game does not delay a new plan.
        replanTimer_ -= time().unscaledDeltaTime;
        // Kept while the truck stays on it: planning again from a truck half way round a corner can
        // pick the lane it is leaving and send it the long way round.
        const bool offRoute = !route_.found || TrimPassedRoutePoints(route_.points, p) > kOffRouteMetres;
        // A new destination is planned for at once. Otherwise the truck must be off the route and
        // the timer run out, which also limits how often a failed search is retried. The timer
        // keeps falling while the truck is on the route, so leaving it later can trigger a plan
        // immediately.
        if (destination != routedDestination_ || (replanTimer_ <= 0.0f && offRoute)) {
            // Reverses HeadingDegrees: 90 degrees becomes (1, 0, 0), which lets the planner prefer
            // lanes running the truck's way.
            const float h = glm::radians(headingDegrees);
            route_ =
                planner->FindRoute(p, destination->transform().position(), {std::sin(h), 0.0f, std::cos(h)});
            routedDestination_ = destination;
            routeProgress_ = 0;
            replanTimer_ = routeReplanSeconds;
        }
        // The line starts at the truck, and TrimPassedRoutePoints relies on the first point being
        // the truck on the next pass.
        if (route_.found && !route_.points.empty()) route_.points.front() = p;
    }
    // Updated without a route too, as an empty projection is what removes the old line.
    if (routeLine != nullptr) {
        routeLine->points = ProjectRoute();
        routeLine->containerSize = cachedMinimapSize;
    }
    if (distanceLabel != nullptr) {
        const std::optional<float> distance = DistanceToDestination();
        distanceLabel->SetText(distance ? FormatDistance(*distance) : std::string());
    }
}

// Flattens points to y = 0 as LayoutMarker does for markers, so the line and the markers agree
// under the tilted camera. Points outside the map are passed on unclipped, along with the
// container size.
std::vector<glm::vec2> MinimapManager::ProjectRoute() const {
    std::vector<glm::vec2> out;
    if (!route_.found) return out;
    out.reserve(route_.points.size());
    for (const glm::vec3& q : route_.points) out.push_back(ToContainer({q.x, 0.0f, q.z}));
    return out;
}

}  // namespace hv::hud
