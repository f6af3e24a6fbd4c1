#pragma once

namespace hv {
class GameObject;
class Transform;
}  // namespace hv

namespace hv::controls {

// What the camera needs of the truck it follows.
struct FollowTargetParts {
    Transform* target = nullptr;       // followed position and heading (the truck's body)
    Transform* thirdPerson = nullptr;  // the truck's third-person camera point
    Transform* firstPerson = nullptr;  // the driver's eye
    GameObject* body = nullptr;        // outer body, hidden in first person
    GameObject* interiorBody = nullptr;
    bool trailerCoupled = false;  // a coupled trailer that is not broken
};

// Child names the camera looks for under a truck when its roster does not say.
inline constexpr const char* kFirstPersonPointName = "Camera1stPersonTransform";
inline constexpr const char* kThirdPersonPointName = "Camera3rdPersonTransform";
inline constexpr const char* kVehicleBodyName = "VehicleBody";
inline constexpr const char* kVehicleInteriorBodyName = "VehicleInteriorBody";

// The first descendant of `root` (or root itself) with that name.
Transform* FindDescendant(Transform& root, const char* name);

// The active truck's parts from the roster's record; for a truck the roster has no record of, its parts
// are found by name. `followOverride` (when set) is followed instead of the truck's body.
FollowTargetParts ActiveTruckParts(Transform* followOverride);

}  // namespace hv::controls
