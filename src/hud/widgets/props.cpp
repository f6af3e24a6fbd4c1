/*
 * Two independent behaviours for scene objects: one tints a balloon once and pushes it upwards in
 * each physics step, the other destroys its object after a fixed wait.
 */
#include "hud/widgets/props.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"

namespace hv::hud {

void BaloonBehaviour::Start() {
    // Ruling out an empty list here also makes index 0 valid, which is the pick when there is no
    // random source.
    if (selfMeshRenderer == nullptr || randomColors.empty()) return;
    Random* random = Random::Instance();
    const int pick = random != nullptr ? random->Range(0, int(randomColors.size())) : 0;
    selfMeshRenderer->tint = randomColors[std::size_t(pick)];
}

// Physics steps are where continuous forces belong; per frame they would depend on the frame rate.
void BaloonBehaviour::FixedUpdate() {
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    if (selfBody != nullptr) selfBody->AddForce(up * float(upwardForce));
    if (meshBody != nullptr) meshBody->AddForce(up * float(meshUpwardForce));
}

void AutoSelfDestruct::Start() {
    StartRoutine(DestroyLater());
}

Routine AutoSelfDestruct::DestroyLater() {
    co_await WaitForSecondsRealtime{kLifetimeSeconds};
    // Takes the whole object away, not just this component.
    world().Destroy(gameObject());
}

}  // namespace hv::hud
