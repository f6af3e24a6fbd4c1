/*
 * Converts keepRot once on waking and reapplies it in every LateUpdate, so later edits to keepRot
 * have no effect.
 */
#include "driving/keep_upright.h"

#include "engine/core/transform.h"

namespace hv::driving {

void KeepUpright::Awake() {
    wantedRot = Transform::EulerToQuat(keepRot);
}

void KeepUpright::LateUpdate() {
    transform().SetRotation(wantedRot);
}

}  // namespace hv::driving
