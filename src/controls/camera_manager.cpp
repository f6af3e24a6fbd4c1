/*
 * Places the main camera each frame: at a showroom point in menu mode, or around the followed
 * truck at one of five angles on the road. Awake registers the object and subscribes to follow
 * target changes, and Start restores the saved angle. On the road, LateUpdate takes any heading
 * override from the vehicle roster and runs StepCamera, which handles first person itself and
 * leaves the other angles to FollowStep. FollowStep lives on values carried from frame to frame
 * (last position, smoothed heading, height, distance), which the angle, spawn and teleport calls
 * also write.
 */
#include "controls/camera_manager.h"

#include <algorithm>
#include <cmath>

#include "controls/control_settings.h"
#include "core/content/layer_names.h"
#include "core/seams/ingame_message_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "core/seams/sound_manager_seam.h"
#include "core/seams/yard_depot_manager_screens_seam.h"
#include "driving/vehicle_manager.h"
#include "driving/yard/yard_depot_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math_util.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/layers.h"

namespace hv::controls {

namespace {

// Factors such as 8 * dt pass 1 on frames longer than 0.125 s; without the clamp a blend would
// overshoot its goal.
float Saturate(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * t;
}

void SetActive(GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

Transform* CameraManager::CameraTransform() const {
    return mainCamera != nullptr ? &mainCamera->transform() : nullptr;
}

void CameraManager::Awake() {
    // When the registration is refused, this object stops before it subscribes or touches the
    // lens; Start, Update and LateUpdate test registered() to stay idle too.
    if (!registration_.KeepFirstEverywhere<CameraManager, core::CameraManagerSeam,
                                           core::CameraManagerScreensSeam>(this))
        return;
    if (const PreferenceStore* prefs = PreferenceStore::Instance())
        playerFieldOfView = LoadControlSettings(*prefs).cameraFieldOfView;
    followTargetChanged_ = Subscription<RigidBody*>(
        driving::VehicleManager::onFollowTargetChanged,
        [this](RigidBody* body) { SetFollowTarget(body != nullptr ? &body->transform() : nullptr); });
    SetCameraMode(CameraMode::Menu);
}

void CameraManager::OnDestroy() {
    followTargetChanged_.Reset();
    registration_.Release();
}

void CameraManager::Start() {
    if (!registration_.registered()) return;
    if (core::SoundManagerSeam* sound = core::SoundManagerSeam::Instance())
        sound->PlaySound(core::SoundList::MenuMusic, 1.0f, 1.0f, true);
    // Without a saved key the angle keeps its present value; a saved one is checked first because
    // it later indexes kCameraAngles.
    if (const PreferenceStore* prefs = PreferenceStore::Instance();
        prefs != nullptr && prefs->HasKey(kCameraAngleKey))
        cameraAngleValue = ValidCameraAngle(prefs->GetInt(kCameraAngleKey));
    if (hangarCameraTransform == nullptr)
        if (GameObject* hangar = world().FindIncludingInactive("HangarCameraTransform"))
            hangarCameraTransform = &hangar->transform();
    if (core::YardDepotManagerScreensSeam* yard = core::YardDepotManagerScreensSeam::Instance())
        yard->GotoYard();
}

// A hangar point that is already set wins over the yard's. Null means neither exists, and
// StepCamera then leaves the camera where it is.
Transform* CameraManager::MenuCameraPoint() const {
    if (hangarCameraTransform != nullptr) return hangarCameraTransform;
    // The showroom of the map being played, so the menu looks at the yard the truck is in.
    const driving::YardDepotManager* yard = driving::YardDepotManager::Instance();
    const driving::YardSite* site = yard != nullptr ? yard->ActiveYard() : nullptr;
    return site != nullptr ? site->hangarCameraTransform : nullptr;
}

// --- Modes and angles ---

void CameraManager::SetLayer(const char* layerName, bool shown) {
    const int layer = Layers::NameToLayer(layerName);
    // A negative layer index must stop here, since shifting by a negative count is undefined.
    if (mainCamera == nullptr || layer < 0) return;
    const LayerMask bit = LayerMask{1} << layer;
    mainCamera->cullingMask = shown ? (mainCamera->cullingMask | bit) : (mainCamera->cullingMask & ~bit);
}

void CameraManager::SetCameraMode(core::CameraMode mode) {
    SetCameraMode(mode == core::CameraMode::Ingame ? CameraMode::Ingame : CameraMode::Menu);
}

void CameraManager::SetCameraMode(CameraMode mode) {
    currentCameraMode = mode;
    if (mainCamera != nullptr) mainCamera->nearClip = 0.28f;
    // Halving has to go off before SetCameraFOV, which reapplies the current halving state: left
    // on from first person, it would turn 80 degrees into 70. SetCameraAngle puts the angle's own
    // near clip and halving back.
    UpdateFOV(false);
    // The showroom is framed for 60 degrees; the player's option applies on the road.
    SetCameraFOV(mode == CameraMode::Ingame ? playerFieldOfView : 60.0f);
    core::SoundManagerSeam* sound = core::SoundManagerSeam::Instance();
    if (mode == CameraMode::Ingame) {
        SetLayer("ShowTruckSelectScreen", false);
        for (const char* l : {"DontShowTruckSelectScreen", content::kTruckLayerName, "CargoItems"})
            SetLayer(l, true);
        if (sound) sound->PauseSound(core::SoundList::MenuMusic);
    } else if (mode == CameraMode::Menu) {
        SetLayer("ShowTruckSelectScreen", true);
        for (const char* l : {"DontShowTruckSelectScreen", content::kTruckLayerName, "CargoItems"})
            SetLayer(l, false);
        if (sound) sound->UnPauseSound(core::SoundList::MenuMusic);
    }
}

void CameraManager::SetCameraAngle(int angleId, bool isUserSet) {
    cameraAngleValue = ValidCameraAngle(angleId);
    const FollowTargetParts parts = resolveTarget(activeFollowTarget);
    // Both bodies come back first, in menu mode as well, so the shell that first person hides
    // below does not stay hidden after a change of angle.
    SetActive(parts.body, true);
    SetActive(parts.interiorBody, true);
    if (currentCameraMode == CameraMode::Ingame) {
        const int a = cameraAngleValue;
        const bool coupled = parts.trailerCoupled;
        if (mainCamera != nullptr) mainCamera->nearClip = kCameraAngles[a].nearClip;
        UpdateFOV(kCameraAngles[a].halfFov);
        // Starting distances. For angle 0 FollowStep eases on from here, 9 to 15 or, with a
        // trailer, 22 to 28.
        switch (a) {
            case 0:
                lastFpDistance = coupled ? 22.0f : 9.0f;
                break;
            case 1:
            case 2:
                lastFpDistance = coupled ? 28.0f : 9.5f;
                break;
            case 3:
                lastFpDistance = coupled ? 28.0f : 9.0f;
                break;
            default:
                lastFpDistance = 0.0f;
                break;
        }
        constexpr float kHeights[kCameraAngleCount] = {11.0f, 0.0f, 6.5f, 9.0f, 9.0f};
        lastWantedHeightAdjustment = kHeights[a];
        if (a == 1) SetActive(parts.body, false);
        if (isUserSet)
            if (core::IngameMessageManagerSeam* messages = core::IngameMessageManagerSeam::Instance())
                messages->ShowIngameMessage(kCameraAngles[a].name, 1.0f, 0.2f, true, "UI-camera");
    }
    // Kept with the next flush of the store; losing it to a crash only loses the last angle change.
    if (PreferenceStore* prefs = PreferenceStore::Instance())
        prefs->SetInt(kCameraAngleKey, cameraAngleValue);
}

void CameraManager::NextCameraAngle() {
    timeSinceLastCameraAnalyticsLog = 0.0f;
    hasCameraAngleBeenChangedThisSession = true;
    // Past the last angle, 4 + 1 = 5 is out of range and ValidCameraAngle turns it into 0, which
    // closes the cycle.
    SetCameraAngle(cameraAngleValue + 1, true);
}

void CameraManager::SetInitialCamera(Transform* vehicleTransform) {
    if (vehicleTransform == nullptr) return;
    EnableOverrideVelocity(vehicleTransform->forward());
    // FollowRosterOverride counts these frames down before it listens to the roster again;
    // otherwise a roster without an override would clear the spawn heading at once, before the
    // camera had turned to it.
    initialHeadingFrames_ = 2;
    // Measure the first movement from the spawn point, not from wherever the last map left off.
    if (const Transform* target = resolveTarget(activeFollowTarget).target) lastPosition = target->position();
}

void CameraManager::FollowRosterOverride() {
    const driving::VehicleManager* roster = driving::VehicleManager::Instance();
    if (roster == nullptr) return;
    if (initialHeadingFrames_ > 0) {
        --initialHeadingFrames_;
        return;
    }
    if (roster->IsCameraVelocityOverridden())
        EnableOverrideVelocity(roster->CameraOverrideDirection());
    else
        DisableOverrideVelocity();
}

void CameraManager::EnableOverrideVelocity(const glm::vec3& wantedVelocity) {
    velocityOverride = wantedVelocity;
    useVelocityOverride = true;
}

// The followed position, camera and sky shift together, so the picture holds. The flag makes
// FollowStep wait until the truck has arrived too, and the first movement measured is then an
// ordinary frame's.
void CameraManager::SeamlessTeleport(const glm::vec3& movement) {
    lastPosition += movement;
    if (Transform* cam = CameraTransform()) cam->SetPosition(cam->position() + movement);
    if (skyboxTransform != nullptr) skyboxTransform->SetPosition(skyboxTransform->position() + movement);
    hasBeenTeleported = true;
}

// --- Lens ---

void CameraManager::SetCameraFarViewDistance(float wantedDistance) {
    if (mainCamera != nullptr) mainCamera->farClip = wantedDistance;
}

void CameraManager::SetSkyboxScale(float wantedScale) {
    if (skyboxTransform != nullptr) skyboxTransform->SetLocalScale(glm::vec3(wantedScale));
}

void CameraManager::SetCameraFOV(float amount) {
    // The full angle is kept apart from the lens value, so UpdateFOV can run repeatedly without
    // halving twice: with halving on, 90 gives 75 each time.
    activeFovFull = amount;
    if (mainCamera != nullptr) mainCamera->fieldOfView = amount;
    UpdateFOV(isHalfFovMode);
}

void CameraManager::UpdateFOV(bool useHalfed) {
    isHalfFovMode = useHalfed;
    // Halving narrows only the part beyond 60 degrees, so first person is never narrower than 60.
    if (mainCamera != nullptr)
        mainCamera->fieldOfView = 60.0f + (activeFovFull - 60.0f) * (useHalfed ? 0.5f : 1.0f);
}

void CameraManager::SetPlayerFieldOfView(float degrees) {
    ControlSettings settings;
    if (const PreferenceStore* prefs = PreferenceStore::Instance()) settings = LoadControlSettings(*prefs);
    settings.cameraFieldOfView = degrees;
    settings = Sanitised(settings);
    playerFieldOfView = settings.cameraFieldOfView;
    if (currentCameraMode == CameraMode::Ingame) SetCameraFOV(playerFieldOfView);
    if (PreferenceStore* prefs = PreferenceStore::Instance()) SaveControlSettings(*prefs, settings);
}

void CameraManager::SetUnderwaterEffects(bool active) {
    if (active == isUnderwaterEffectActive) return;
    SetActive(underwaterUiOverlay, active);
    isUnderwaterEffectActive = active;
}

// --- Per frame ---

void CameraManager::Update() {
    if (!registration_.registered()) return;
    const core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance();
    if (screens == nullptr || !screens->IsIngame()) return;
    timeSinceLastCameraAnalyticsLog += time().deltaTime;
    if (timeSinceLastCameraAnalyticsLog >= 60.0f) timeSinceLastCameraAnalyticsLog = 0.0f;
}

void CameraManager::LateUpdate() {
    if (!registration_.registered()) return;
    if (currentCameraMode == CameraMode::Ingame) FollowRosterOverride();
    StepCamera(time().deltaTime, time().unscaledDeltaTime);
}

void CameraManager::StepCamera(float dt, float unscaledDt) {
    Transform* cam = CameraTransform();
    if (cam == nullptr) return;
    if (currentCameraMode == CameraMode::Menu) {
        if (const Transform* hangar = MenuCameraPoint())
            cam->SetPositionAndRotation(hangar->position(), hangar->rotation());
    } else if (currentCameraMode == CameraMode::Ingame) {
        const FollowTargetParts parts = resolveTarget(activeFollowTarget);
        if (cameraAngleValue == 1) {
            if (parts.firstPerson != nullptr) {
                // The position is pinned to the first person point, while the rotation closes
                // about 13% of the gap per frame at 60 fps, which softens jolts.
                cam->SetPosition(parts.firstPerson->position());
                cam->SetRotation(
                    glm::slerp(cam->rotation(), parts.firstPerson->rotation(), Saturate(8.0f * dt)));
            }
        } else {
            // A factor of 1 puts the camera right on its goal. Angle 4 passes dt, so at 60 fps it
            // covers only 1/60 of the gap per frame and trails behind.
            FollowStep(parts, cameraAngleValue == 4 ? dt : 1.0f, dt, unscaledDt);
        }
    }
    if (skyboxTransform != nullptr) skyboxTransform->SetPosition(cam->position());
}

void CameraManager::FollowStep(const FollowTargetParts& parts, float b, float dt, float unscaledDt) {
    Transform* cam = CameraTransform();
    if (cam == nullptr || parts.target == nullptr) return;
    const Transform& target = *parts.target;
    const glm::vec3 targetPos = target.position();
    const int angle = cameraAngleValue;

    glm::vec3 m = useVelocityOverride
                      ? glm::vec3(velocityOverride.x, 0.0f, velocityOverride.z)
                      : glm::vec3(targetPos.x - lastPosition.x, 0.0f, targetPos.z - lastPosition.z);
    if (hasBeenTeleported) {
        // The truck has not been moved yet: hold still rather than swing across the map.
        if (glm::distance(targetPos, lastPosition) >= kTeleportSkipDistance) return;
        hasBeenTeleported = false;
    }
    // Only after the teleport test: storing it on a held frame would lose the shifted position the
    // test compares with.
    lastPosition = targetPos;
    // Turns the step into speed, so the heading does not depend on frame rate. An override is
    // divided as well: a direction of length 1 at 60 fps becomes 60, which passes the length test
    // below even when the truck stands still.
    if (unscaledDt > 0.0f) m /= unscaledDt;
    // Backing up, the camera stays behind the cab: it follows the way the truck faces, not the way it
    // moves, so it does not swing round to the front.
    const glm::vec3 facing(target.forward().x, 0.0f, target.forward().z);
    if (!useVelocityOverride && glm::dot(m, facing) < 0.0f) m = -m;
    // A stationary truck keeps the last heading.
    if (glm::length(m) > 1.0f) {
        lastVelocity = glm::mix(lastVelocity, m, Saturate(unscaledDt * (useVelocityOverride ? 25.0f : 5.0f)));
        // Yaw is measured from +Z towards +X, so movement along +X gives 90, matching the rotation
        // about Y built below.
        lastTargetAngle = glm::degrees(std::atan2(lastVelocity.x, lastVelocity.z));
    }

    const bool coupled = parts.trailerCoupled;
    if (angle == 0)
        lastWantedHeightAdjustment =
            glm::mix(lastWantedHeightAdjustment, coupled ? 11.0f : 7.0f, Saturate(dt));
    else if (angle == 2)
        lastWantedHeightAdjustment = 6.5f;
    else if (angle == 3 || angle == 4)
        lastWantedHeightAdjustment = 9.0f;
    else
        lastWantedHeightAdjustment = 0.0f;

    // Starts from the camera's present yaw, so the swing is smooth even where `b` is 1: about 5%
    // of the gap per frame at 60 fps.
    const float yaw = LerpAngle(cam->eulerAngles().y, lastTargetAngle, Saturate(3.0f * unscaledDt));
    const glm::quat r = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));

    float h = coupled ? 28.0f : 15.0f;
    if (angle == 0) h = glm::mix(lastFpDistance, h, Saturate(dt));
    lastFpDistance = h;

    glm::vec3 goal = targetPos;
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    if (angle == 3 || angle == 4) {
        goal -= r * (forward * 15.0f);
    } else if (angle == 2) {
        // The side view hangs on the point's own axes, 4.5 to the left and 6.5 behind, and so
        // ignores the smoothed heading.
        const Transform& point = parts.thirdPerson != nullptr ? *parts.thirdPerson : target;
        goal += -4.5f * point.right() - 6.5f * point.forward();
    } else if (angle == 0) {
        goal -= r * (forward * h);
    }
    // Height is counted from the truck alone, dropping any height the offset above brought in.
    // With lookChangePercent between -1 and 0.3, the last term runs from -3 to 0.9.
    goal.y = targetPos.y + lastWantedHeightAdjustment + 3.0f * lookChangePercent;
    cam->SetPosition(glm::mix(cam->position(), goal, Saturate(b)));

    const glm::vec3 lookAt = targetPos + glm::vec3(0.0f, angle == 2 ? 0.75f : 1.5f, 0.0f);
    const glm::vec3 toTarget = lookAt - cam->position();
    // With the camera on the look-at point there is no direction to turn to, so the rotation
    // stays.
    if (glm::length(toTarget) < 1e-4f) return;
    UpdatePitchBias(target, *cam, unscaledDt);
    // The tilt is multiplied on the right, so it turns about the camera's own X axis, from -10 to
    // 3 degrees.
    const glm::quat look = LookRotation(toTarget) * glm::angleAxis(glm::radians(10.0f * lookChangePercent),
                                                                   glm::vec3(1.0f, 0.0f, 0.0f));
    cam->SetRotation(glm::slerp(cam->rotation(), look, Saturate(b)));
}

void CameraManager::UpdatePitchBias(const Transform& target, const Transform& camera, float unscaledDt) {
    const glm::vec3 truckAngles = target.eulerAngles();
    const float pitch = truckAngles.x;  // 0..360, nose down positive
    const float yawDifference = DeltaAngle(truckAngles.y, camera.eulerAngles().y);
    const float step = 2.0f * unscaledDt;
    // A slope must pass 15 degrees to start the tilt but holds it down to 5, so a pitch wavering
    // around 15 does not make the view flicker.
    const float threshold = lookChangePercent == 0.0f ? 15.0f : 5.0f;
    const bool noseDown = pitch > threshold && pitch < 180.0f;
    // Nose up by 20 degrees reads as 340, which lies between 180 and 345.
    const bool noseUp = pitch >= 180.0f && pitch < 360.0f - threshold;
    // Seen from ahead of the truck, a slope tilts the view the other way.
    const bool behind = std::abs(yawDifference) <= 90.0f;
    const bool lookDown = behind ? noseDown : noseUp;
    const bool lookUp = behind ? noseUp : noseDown;
    if (lookDown) {
        lookChangePercent = std::min(lookChangePercent + step, 0.3f);
    } else if (lookUp) {
        lookChangePercent = std::max(lookChangePercent - step, -1.0f);
    } else if (lookChangePercent > 0.0f) {
        // Clamping makes the way back end at exactly 0, which the threshold test above compares
        // with.
        lookChangePercent = std::max(lookChangePercent - step, 0.0f);
    } else {
        lookChangePercent = std::min(lookChangePercent + step, 0.0f);
    }
}

}  // namespace hv::controls
