#include "driving/keep_upright.h"

#include "engine/core/transform.h"

namespace hv::driving {

void KeepUpright::Awake() {
    WantedRot = Transform::EulerToQuat(KeepRot);
}

void KeepUpright::LateUpdate() {
    transform().SetRotation(WantedRot);
}

}  // namespace hv::driving
