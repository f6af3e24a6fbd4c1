/*
 * Declares camera control as pure virtual calls, so callers need no concrete camera class.
 * Transform is only forward declared here, which is enough for a pointer; code that uses the
 * target must include its header.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/core/static_instance.h"

namespace hv {
class Transform;
}

namespace hv::core {

enum class CameraMode { Menu, Ingame };

// What the game manager needs of the camera manager. Angles run 0 to 4.
class CameraManagerSeam : public WorldInstance<CameraManagerSeam> {
public:
    virtual ~CameraManagerSeam() = default;
    virtual int CameraAngle() const = 0;
    virtual void SetCameraAngleField(int angle) = 0;
    virtual void SetHasCameraAngleBeenChangedThisSession(bool changed) = 0;
    virtual void SetTimeSinceLastCameraAnalyticsLog(float seconds) = 0;
    // Callers state through isUserSet whether the change counts as the player's own.
    virtual void SetCameraAngle(int angle, bool isUserSet) = 0;
    virtual void SetCameraMode(CameraMode mode) = 0;
    virtual void SetInitialCamera(Transform* target) = 0;
    virtual void SeamlessTeleport(const glm::vec3& movementAmount) = 0;
};

}  // namespace hv::core
