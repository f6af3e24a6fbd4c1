#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "app/world/roadside_prop.h"
#include "core/content/content_loader.h"
#include "driving/damage_handler.h"
#include "driving/mission_damage_seam.h"
#include "engine/render/mesh_renderer.h"
#include "engine_bullet/physics_scene.h"
#include "support/fakes/fake_mission_damage.h"

namespace hv::app {
namespace {

// A street light as the map builds it: a pole collider standing on the ground, its picture in a batch.
struct LampScene : test::PhysicsScene {
    GameObject* lamp = nullptr;
    RoadsideProp* prop = nullptr;
    InstancedMeshBatch* batch = nullptr;

    LampScene() {
        Ground();
        batch = &world.CreateObject("Street light poles").AddComponent<InstancedMeshBatch>();
        batch->Add({0, 4, 0});
        lamp = &world.CreateObject("Street light");
        auto& c = lamp->AddComponent<BoxCollider>();
        c.SetSize({0.3f, 8.0f, 0.3f});
        c.SetCenter({0, 4.0f, 0});
        prop = &lamp->AddComponent<RoadsideProp>();
        prop->AddPiece(*batch, 0);
    }
    // A 2 t block sliding into the pole at 8 m/s from the -x side.
    GameObject& Ram() {
        GameObject& ram = Box("ram", {-4, 1, 0}, 2000.0f, 0, {2, 2, 2});
        ram.GetComponent<RigidBody>()->SetVelocity({8, 0, 0});
        return ram;
    }
};

TEST(RoadsideProp, StandsUntilHitThenToppleAwayWithItsPicture) {
    LampScene s;
    s.RunSeconds(1.0f);
    EXPECT_FALSE(s.prop->HasToppled());  // the ground alone does not knock it
    EXPECT_EQ(s.lamp->GetComponent<RigidBody>(), nullptr);

    const std::uint64_t standing = s.batch->version();
    GameObject& ram = s.Ram();
    s.RunSeconds(2.0f);
    ASSERT_TRUE(s.prop->HasToppled());
    // The renderer keeps a batch's placed copies until its version moves.
    EXPECT_NE(s.batch->version(), standing) << "the falling pole did not mark its batch changed";
    // Not a wall: the block went on through, and the pole was pushed along and is going over.
    EXPECT_GT(ram.transform().position().x, 0.5f);
    EXPECT_GT(s.lamp->transform().position().x, 0.5f);
    const glm::vec3 up = s.lamp->transform().up();
    EXPECT_LT(up.y, 0.9f);
    // Its drawn pole went with it.
    const glm::vec3 drawnUp = glm::vec3(s.batch->instances[0].transform[1]);
    EXPECT_NEAR(glm::dot(glm::normalize(drawnUp), up), 1.0f, 1e-3f);
}

// Damage through the truck's impact handler, with the layers the game ships.
TEST(RoadsideProp, KnockingOneDownCostsNoMissionDamageButAWallDoes) {
    content::ContentIssues issues;
    const content::LoadedContent shipped = content::LoadContent(HAULVANE_CONTENT_DIR, issues);
    World world;
    auto& impacts = world.CreateObject("truck").AddComponent<driving::DamageHandler>();
    impacts.damageLayers = shipped.physicsLayers.impactDamageLayers;
    hv::test::FakeMissionDamage damage;
    ScopedInstance<driving::MissionDamageSeam> scope(&damage);
    const auto hit = [&](int layer) {
        Collision c;
        c.otherLayer = layer;
        c.impulse = {0, 0, 50000.0f};
        impacts.OnCollisionEnter(c);
    };
    hit(15);  // a street light or sign
    EXPECT_EQ(damage.Total(), 0.0f);
    hit(9);  // a building
    EXPECT_GT(damage.Total(), 0.0f);
}

}  // namespace
}  // namespace hv::app
