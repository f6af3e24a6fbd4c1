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
    return MainCamera != nullptr ? &MainCamera->transform() : nullptr;
}

void CameraManager::Awake() {
    if (!registration_.KeepFirstEverywhere<CameraManager, core::CameraManagerSeam,
                                           core::CameraManagerScreensSeam>(this))
        return;
    if (const PreferenceStore* prefs = PreferenceStore::Instance())
        PlayerFieldOfView = LoadControlSettings(*prefs).cameraFieldOfView;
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
    if (const PreferenceStore* prefs = PreferenceStore::Instance();
        prefs != nullptr && prefs->HasKey(kCameraAngleKey))
        CameraAngleValue = ValidCameraAngle(prefs->GetInt(kCameraAngleKey));
    if (HangarCameraTransform == nullptr)
        if (GameObject* hangar = world().FindIncludingInactive("HangarCameraTransform"))
            HangarCameraTransform = &hangar->transform();
    if (core::YardDepotManagerScreensSeam* yard = core::YardDepotManagerScreensSeam::Instance())
        yard->GotoYard();
}

Transform* CameraManager::MenuCameraPoint() const {
    if (HangarCameraTransform != nullptr) return HangarCameraTransform;
    // The showroom of the map being played, so the menu looks at the yard the truck is in.
    const driving::YardDepotManager* yard = driving::YardDepotManager::Instance();
    const driving::YardSite* site = yard != nullptr ? yard->ActiveYard() : nullptr;
    return site != nullptr ? site->hangarCameraTransform : nullptr;
}

// --- Modes and angles ---

void CameraManager::SetLayer(const char* layerName, bool shown) {
    const int layer = Layers::NameToLayer(layerName);
    if (MainCamera == nullptr || layer < 0) return;
    const LayerMask bit = LayerMask{1} << layer;
    MainCamera->cullingMask = shown ? (MainCamera->cullingMask | bit) : (MainCamera->cullingMask & ~bit);
}

void CameraManager::SetCameraMode(core::CameraMode mode) {
    SetCameraMode(mode == core::CameraMode::Ingame ? CameraMode::Ingame : CameraMode::Menu);
}

void CameraManager::SetCameraMode(CameraMode mode) {
    CurrentCameraMode = mode;
    if (MainCamera != nullptr) MainCamera->nearClip = 0.28f;
    UpdateFOV(false);
    // The showroom is framed for 60 degrees; the player's option applies on the road.
    SetCameraFOV(mode == CameraMode::Ingame ? PlayerFieldOfView : 60.0f);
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
    CameraAngleValue = ValidCameraAngle(angleId);
    const FollowTargetParts parts = ResolveTarget(ActiveFollowTarget);
    SetActive(parts.body, true);
    SetActive(parts.interiorBody, true);
    if (CurrentCameraMode == CameraMode::Ingame) {
        const int a = CameraAngleValue;
        const bool coupled = parts.trailerCoupled;
        if (MainCamera != nullptr) MainCamera->nearClip = kCameraAngles[a].nearClip;
        UpdateFOV(kCameraAngles[a].halfFov);
        switch (a) {
            case 0:
                LastFPDistance = coupled ? 22.0f : 9.0f;
                break;
            case 1:
            case 2:
                LastFPDistance = coupled ? 28.0f : 9.5f;
                break;
            case 3:
                LastFPDistance = coupled ? 28.0f : 9.0f;
                break;
            default:
                LastFPDistance = 0.0f;
                break;
        }
        constexpr float kHeights[kCameraAngleCount] = {11.0f, 0.0f, 6.5f, 9.0f, 9.0f};
        LastWantedHeightAdjustment = kHeights[a];
        if (a == 1) SetActive(parts.body, false);
        if (isUserSet)
            if (core::IngameMessageManagerSeam* messages = core::IngameMessageManagerSeam::Instance())
                messages->ShowIngameMessage(kCameraAngles[a].name, 1.0f, 0.2f, true, "UI-camera");
    }
    // Kept with the next flush of the store; losing it to a crash only loses the last angle change.
    if (PreferenceStore* prefs = PreferenceStore::Instance())
        prefs->SetInt(kCameraAngleKey, CameraAngleValue);
}

void CameraManager::NextCameraAngle() {
    TimeSinceLastCameraAnalyticsLog = 0.0f;
    HasCameraAngleBeenChangedThisSession = true;
    SetCameraAngle(CameraAngleValue + 1, true);
}

void CameraManager::SetInitialCamera(Transform* vehicleTransform) {
    if (vehicleTransform == nullptr) return;
    EnableOverrideVelocity(vehicleTransform->forward());
    initialHeadingFrames_ = 2;
    // Measure the first movement from the spawn point, not from wherever the last map left off.
    if (const Transform* target = ResolveTarget(ActiveFollowTarget).target) LastPosition = target->position();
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
    VelocityOverride = wantedVelocity;
    UseVelocityOverride = true;
}

void CameraManager::SeamlessTeleport(const glm::vec3& movement) {
    LastPosition += movement;
    if (Transform* cam = CameraTransform()) cam->SetPosition(cam->position() + movement);
    if (SkyboxTransform != nullptr) SkyboxTransform->SetPosition(SkyboxTransform->position() + movement);
    HasBeenTeleported = true;
}

// --- Lens ---

void CameraManager::SetCameraFarViewDistance(float wantedDistance) {
    if (MainCamera != nullptr) MainCamera->farClip = wantedDistance;
}

void CameraManager::SetSkyboxScale(float wantedScale) {
    if (SkyboxTransform != nullptr) SkyboxTransform->SetLocalScale(glm::vec3(wantedScale));
}

void CameraManager::SetCameraFOV(float amount) {
    ActiveFOVFull = amount;
    if (MainCamera != nullptr) MainCamera->fieldOfView = amount;
    UpdateFOV(IsHalfFOVMode);
}

void CameraManager::UpdateFOV(bool useHalfed) {
    IsHalfFOVMode = useHalfed;
    // Halving narrows only the part beyond 60 degrees, so first person is never narrower than 60.
    if (MainCamera != nullptr)
        MainCamera->fieldOfView = 60.0f + (ActiveFOVFull - 60.0f) * (useHalfed ? 0.5f : 1.0f);
}

void CameraManager::SetPlayerFieldOfView(float degrees) {
    ControlSettings settings;
    if (const PreferenceStore* prefs = PreferenceStore::Instance()) settings = LoadControlSettings(*prefs);
    settings.cameraFieldOfView = degrees;
    settings = Sanitised(settings);
    PlayerFieldOfView = settings.cameraFieldOfView;
    if (CurrentCameraMode == CameraMode::Ingame) SetCameraFOV(PlayerFieldOfView);
    if (PreferenceStore* prefs = PreferenceStore::Instance()) SaveControlSettings(*prefs, settings);
}

void CameraManager::SetUnderwaterEffects(bool active) {
    if (active == UnderwaterEffectActive) return;
    SetActive(UnderwaterUIOverlay, active);
    UnderwaterEffectActive = active;
}

// --- Per frame ---

void CameraManager::Update() {
    if (!registration_.registered()) return;
    const core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance();
    if (screens == nullptr || !screens->IsIngame()) return;
    TimeSinceLastCameraAnalyticsLog += time().deltaTime;
    if (TimeSinceLastCameraAnalyticsLog >= 60.0f) TimeSinceLastCameraAnalyticsLog = 0.0f;
}

void CameraManager::LateUpdate() {
    if (!registration_.registered()) return;
    if (CurrentCameraMode == CameraMode::Ingame) FollowRosterOverride();
    StepCamera(time().deltaTime, time().unscaledDeltaTime);
}

void CameraManager::StepCamera(float dt, float unscaledDt) {
    Transform* cam = CameraTransform();
    if (cam == nullptr) return;
    if (CurrentCameraMode == CameraMode::Menu) {
        if (const Transform* hangar = MenuCameraPoint())
            cam->SetPositionAndRotation(hangar->position(), hangar->rotation());
    } else if (CurrentCameraMode == CameraMode::Ingame) {
        const FollowTargetParts parts = ResolveTarget(ActiveFollowTarget);
        if (CameraAngleValue == 1) {
            if (parts.firstPerson != nullptr) {
                cam->SetPosition(parts.firstPerson->position());
                cam->SetRotation(
                    glm::slerp(cam->rotation(), parts.firstPerson->rotation(), Saturate(8.0f * dt)));
            }
        } else {
            FollowStep(parts, CameraAngleValue == 4 ? dt : 1.0f, dt, unscaledDt);
        }
    }
    if (SkyboxTransform != nullptr) SkyboxTransform->SetPosition(cam->position());
}

void CameraManager::FollowStep(const FollowTargetParts& parts, float b, float dt, float unscaledDt) {
    Transform* cam = CameraTransform();
    if (cam == nullptr || parts.target == nullptr) return;
    const Transform& target = *parts.target;
    const glm::vec3 targetPos = target.position();
    const int angle = CameraAngleValue;

    glm::vec3 m = UseVelocityOverride
                      ? glm::vec3(VelocityOverride.x, 0.0f, VelocityOverride.z)
                      : glm::vec3(targetPos.x - LastPosition.x, 0.0f, targetPos.z - LastPosition.z);
    if (HasBeenTeleported) {
        // The truck has not been moved yet: hold still rather than swing across the map.
        if (glm::distance(targetPos, LastPosition) >= kTeleportSkipDistance) return;
        HasBeenTeleported = false;
    }
    LastPosition = targetPos;
    if (unscaledDt > 0.0f) m /= unscaledDt;
    // Backing up, the camera stays behind the cab: it follows the way the truck faces, not the way it
    // moves, so it does not swing round to the front.
    const glm::vec3 facing(target.forward().x, 0.0f, target.forward().z);
    if (!UseVelocityOverride && glm::dot(m, facing) < 0.0f) m = -m;
    // A stationary truck keeps the last heading.
    if (glm::length(m) > 1.0f) {
        LastVelocity = glm::mix(LastVelocity, m, Saturate(unscaledDt * (UseVelocityOverride ? 25.0f : 5.0f)));
        LastTargetAngle = glm::degrees(std::atan2(LastVelocity.x, LastVelocity.z));
    }

    const bool coupled = parts.trailerCoupled;
    if (angle == 0)
        LastWantedHeightAdjustment =
            glm::mix(LastWantedHeightAdjustment, coupled ? 11.0f : 7.0f, Saturate(dt));
    else if (angle == 2)
        LastWantedHeightAdjustment = 6.5f;
    else if (angle == 3 || angle == 4)
        LastWantedHeightAdjustment = 9.0f;
    else
        LastWantedHeightAdjustment = 0.0f;

    const float yaw = LerpAngle(cam->eulerAngles().y, LastTargetAngle, Saturate(3.0f * unscaledDt));
    const glm::quat r = glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));

    float h = coupled ? 28.0f : 15.0f;
    if (angle == 0) h = glm::mix(LastFPDistance, h, Saturate(dt));
    LastFPDistance = h;

    glm::vec3 goal = targetPos;
    const glm::vec3 forward(0.0f, 0.0f, 1.0f);
    if (angle == 3 || angle == 4) {
        goal -= r * (forward * 15.0f);
    } else if (angle == 2) {
        const Transform& point = parts.thirdPerson != nullptr ? *parts.thirdPerson : target;
        goal += -4.5f * point.right() - 6.5f * point.forward();
    } else if (angle == 0) {
        goal -= r * (forward * h);
    }
    goal.y = targetPos.y + LastWantedHeightAdjustment + 3.0f * LookChangePercent;
    cam->SetPosition(glm::mix(cam->position(), goal, Saturate(b)));

    const glm::vec3 lookAt = targetPos + glm::vec3(0.0f, angle == 2 ? 0.75f : 1.5f, 0.0f);
    const glm::vec3 toTarget = lookAt - cam->position();
    if (glm::length(toTarget) < 1e-4f) return;
    UpdatePitchBias(target, *cam, unscaledDt);
    const glm::quat look = LookRotation(toTarget) * glm::angleAxis(glm::radians(10.0f * LookChangePercent),
                                                                   glm::vec3(1.0f, 0.0f, 0.0f));
    cam->SetRotation(glm::slerp(cam->rotation(), look, Saturate(b)));
}

void CameraManager::UpdatePitchBias(const Transform& target, const Transform& camera, float unscaledDt) {
    const glm::vec3 truckAngles = target.eulerAngles();
    const float pitch = truckAngles.x;  // 0..360, nose down positive
    const float yawDifference = DeltaAngle(truckAngles.y, camera.eulerAngles().y);
    const float step = 2.0f * unscaledDt;
    const float threshold = LookChangePercent == 0.0f ? 15.0f : 5.0f;
    const bool noseDown = pitch > threshold && pitch < 180.0f;
    const bool noseUp = pitch >= 180.0f && pitch < 360.0f - threshold;
    // Seen from ahead of the truck, a slope tilts the view the other way.
    const bool behind = std::abs(yawDifference) <= 90.0f;
    const bool lookDown = behind ? noseDown : noseUp;
    const bool lookUp = behind ? noseUp : noseDown;
    if (lookDown) {
        LookChangePercent = std::min(LookChangePercent + step, 0.3f);
    } else if (lookUp) {
        LookChangePercent = std::max(LookChangePercent - step, -1.0f);
    } else if (LookChangePercent > 0.0f) {
        LookChangePercent = std::max(LookChangePercent - step, 0.0f);
    } else {
        LookChangePercent = std::min(LookChangePercent + step, 0.0f);
    }
}

}  // namespace hv::controls
