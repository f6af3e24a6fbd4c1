/*
 * Looks up the PhysicsWorld among a World's systems; callers check for null.
 */
#include "engine/physics/physics_world.h"

#include "engine/core/world.h"

namespace hv {

PhysicsWorld* PhysicsWorld::Of(const World& world) {
    return world.FindSystem<PhysicsWorld>();
}

}  // namespace hv
