#pragma once

#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "controls/camera_angles.h"
#include "controls/follow_target.h"
#include "core/game/game_context.h"
#include "core/seams/camera_manager_screens_seam.h"
#include "core/seams/camera_manager_seam.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/static_instance.h"

namespace hv {
class Camera;
class RigidBody;
class GameObject;
class Transform;
}  // namespace hv

namespace hv::controls {

enum class CameraMode { Menu = 0, Cutscene = 1, Ingame = 2 };

// Places the world camera: at the yard's showroom point in the menus; in a map behind, beside or inside
// the active truck in one of five angles. The follow yaw trails the truck's direction of travel, the view
// tilts on slopes, and the wrap-around teleport moves the camera with the truck in the same frame.
//
// The follow runs in LateUpdate, after physics and the frame's routines (the teleport among them) have
// moved the truck, so what is drawn always matches where the truck is.
class CameraManager : public Component,
                      public WorldInstance<CameraManager>,
                      public core::CameraManagerSeam,
                      public core::CameraManagerScreensSeam {
public:
    static CameraManager* Instance() { return WorldInstance<CameraManager>::Instance(); }
    static constexpr const char* kCameraAngleKey = "CameraAngle";
    static constexpr float kTeleportSkipDistance = 50.0f;

    // --- Scene configuration ---
    Camera* mainCamera = nullptr;
    Camera* skyboxCamera = nullptr;
    Camera* uiCamera = nullptr;
    Transform* skyboxTransform = nullptr;
    GameObject* underwaterUiOverlay = nullptr;
    // The yard's showroom point; found by this name in the scene, else taken from the active yard.
    Transform* hangarCameraTransform = nullptr;
    // The truck's parts; replaced in tests and by scenes that know their trucks.
    std::function<FollowTargetParts(Transform* followOverride)> resolveTarget = ActiveTruckParts;

    // --- State ---
    int cameraAngleValue = 0;
    CameraMode currentCameraMode = CameraMode::Menu;
    glm::vec3 lastPosition{0.0f};
    glm::vec3 lastVelocity{0.0f};
    float lastTargetAngle = 0.0f;
    bool isUnderwaterEffectActive = false;
    float activeFovFull = 60.0f;
    bool isHalfFovMode = false;
    Transform* activeFollowTarget = nullptr;
    glm::vec3 velocityOverride{0.0f};
    bool useVelocityOverride = false;
    bool hasBeenTeleported = false;
    float lookChangePercent = 0.0f;
    float lastWantedHeightAdjustment = 0.0f;
    float lastFpDistance = 0.0f;
    bool hasCameraAngleBeenChangedThisSession = false;
    float timeSinceLastCameraAnalyticsLog = 0.0f;
    // The player's field of view for the full-view angles (degrees); the menus always use 60.
    float playerFieldOfView = 60.0f;

    // --- Lifecycle ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // --- Interface ---
    int CameraAngle() const override { return cameraAngleValue; }
    void SetCameraAngleField(int angle) override { cameraAngleValue = angle; }
    void SetHasCameraAngleBeenChangedThisSession(bool changed) override {
        hasCameraAngleBeenChangedThisSession = changed;
    }
    void SetTimeSinceLastCameraAnalyticsLog(float seconds) override {
        timeSinceLastCameraAnalyticsLog = seconds;
    }
    void SetCameraMode(core::CameraMode mode) override;
    void SetCameraMode(CameraMode mode);
    void SetCameraAngle(int angleId, bool isUserSet) override;
    void NextCameraAngle() override;
    void SetInitialCamera(Transform* vehicleTransform) override;
    void EnableOverrideVelocity(const glm::vec3& wantedVelocity);
    void DisableOverrideVelocity() { useVelocityOverride = false; }
    void SetFollowTarget(Transform* target) { activeFollowTarget = target; }
    void SeamlessTeleport(const glm::vec3& movement) override;
    void SetCameraFarViewDistance(float wantedDistance);
    void SetSkyboxScale(float wantedScale);
    void SetCameraFOV(float amount);
    void UpdateFOV(bool useHalfed);
    void SetUnderwaterEffects(bool active);
    // The player's field-of-view option: applied now when in a map, and saved.
    void SetPlayerFieldOfView(float degrees);

    // One follow step of `dt` game seconds and `unscaledDt` real seconds with blend `b` (1 lands on the
    // goal).
    void FollowStep(const FollowTargetParts& parts, float b, float dt, float unscaledDt);

private:
    void StepCamera(float dt, float unscaledDt);
    void UpdatePitchBias(const Transform& target, const Transform& camera, float unscaledDt);
    void SetLayer(const char* layerName, bool shown);
    Transform* CameraTransform() const;
    // The configured showroom point, else the active yard's.
    Transform* MenuCameraPoint() const;

    void FollowRosterOverride();

    core::ManagerRegistration registration_;
    // SetInitialCamera's heading holds for this many frames before the roster's skid override takes over.
    int initialHeadingFrames_ = 0;
    Subscription<RigidBody*> followTargetChanged_;
};

}  // namespace hv::controls
