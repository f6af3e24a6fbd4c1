#include <gtest/gtest.h>

#include <vector>

#include "engine_bullet/physics_scene.h"

namespace hv::test {
namespace {

TEST(PhysicsIgnoredPairs, ADestroyedBodysPairsDoNotPassToTheNextBodyAtItsAddress) {
    PhysicsScene s;
    s.Ground();
    RigidBody& truck = *s.Box("Truck", {0, 0.5f, 0}, 100.0f).GetComponent<RigidBody>();
    for (bool disabledFirst : {false, true}) {
        SCOPED_TRACE(disabledFirst ? "destroyed while switched off" : "destroyed while in the world");
        GameObject& trailer = s.Box("Trailer", {5, 0.5f, 0}, 100.0f);
        const RigidBody* old = trailer.GetComponent<RigidBody>();
        s.physics->IgnoreCollision(truck, *old, true);
        ASSERT_TRUE(s.physics->IsCollisionIgnored(truck, *old));
        if (disabledFirst) {
            trailer.SetActive(false);  // leaves the physics world but keeps its pair
            s.Run(1);
        }
        s.world.Destroy(trailer);
        s.Run(1);  // freed

        // The allocator hands a freed block of the same size back soon; look for a new body there.
        std::vector<GameObject*> created;
        const RigidBody* reused = nullptr;
        for (int i = 0; i < 32 && reused == nullptr; ++i) {
            GameObject& next = s.Box("Next", {10.0f + 2.0f * i, 0.5f, 0}, 100.0f);
            created.push_back(&next);
            if (next.GetComponent<RigidBody>() == old) reused = next.GetComponent<RigidBody>();
            EXPECT_FALSE(s.physics->IsCollisionIgnored(truck, *next.GetComponent<RigidBody>()));
        }
        for (GameObject* go : created) s.world.Destroy(*go);
        s.Run(1);
    }
}

}  // namespace
}  // namespace hv::test
