/*
 * Builds a World with a physics world attached, plus helpers that create a static slab or a
 * dynamic box and advance time in frames of 1/60 s. A test creates its objects, calls Run or
 * RunSeconds, then reads the transforms or the reports that a ContactRecorder on one of the
 * objects has gathered.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace hv::test {

// A World with Bullet physics attached; members destroy in the right order (physics before world).
struct PhysicsScene {
    World world;
    std::unique_ptr<PhysicsWorld> physics = CreatePhysicsWorld(world);

    // Objects go first, while the physics world still exists. Left to member order alone, physics
    // would be destroyed before the world's objects.
    ~PhysicsScene() {
        world.Clear();
        physics.reset();
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(1.0 / 60.0);
    }
    // Adding 0.5 before the cast rounds to the nearest frame: 1.5 s gives 90.5, cut to 90 frames.
    void RunSeconds(float seconds) { Run(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // A static slab whose top face is at y = 0.
    GameObject& Ground(int layer = 0, float size = 2000.0f) {
        GameObject& go = world.CreateObject("Ground");
        go.SetLayer(layer);
        go.transform().SetPosition({0.0f, -0.5f, 0.0f});
        go.AddComponent<BoxCollider>().SetSize({size, 1.0f, size});
        return go;
    }

    GameObject& Box(const std::string& name, const glm::vec3& position, float mass = 1.0f, int layer = 0,
                    glm::vec3 size = glm::vec3(1.0f)) {
        GameObject& go = world.CreateObject(name);
        go.SetLayer(layer);
        go.transform().SetPosition(position);
        go.AddComponent<BoxCollider>().SetSize(size);
        go.AddComponent<RigidBody>().SetMass(mass);
        return go;
    }
};

// Counts what a component hears from the physics world.
class ContactRecorder : public Component {
public:
    // Enters and exits are copied whole so a test can check who was touched after the callback has
    // returned; stays are just counted.
    void OnCollisionEnter(const Collision& c) override { enters.push_back(c); }
    void OnCollisionStay(const Collision&) override { ++stays; }
    void OnCollisionExit(const Collision& c) override { exits.push_back(c); }
    void OnTriggerEnter(const TriggerContact& t) override { triggerEnters.push_back(t); }
    void OnTriggerStay(const TriggerContact&) override { ++triggerStays; }
    void OnTriggerExit(const TriggerContact& t) override { triggerExits.push_back(t); }
    void OnJointBreak(float force) override { breakForces.push_back(force); }

    std::vector<Collision> enters, exits;
    std::vector<TriggerContact> triggerEnters, triggerExits;
    std::vector<float> breakForces;
    int stays = 0;
    int triggerStays = 0;
};

}  // namespace hv::test
