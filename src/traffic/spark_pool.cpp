/*
 * Shows a glowing shape for a short time and hides it again. Play starts a countdown that Update
 * runs down, and Stop hides the shape at zero or earlier. BuildSpark makes the object, and
 * wrapping it in SparkData stops the effect until it is played.
 */
#include "traffic/spark_pool.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace hv {

void SparkBurst::Play() {
    // Playing again during a burst restarts the full time instead of adding to it.
    remaining_ = duration;
    if (visual) visual->SetActive(true);
}

void SparkBurst::Stop() {
    remaining_ = 0.0f;
    if (visual) visual->SetActive(false);
}

void SparkBurst::Update() {
    if (remaining_ <= 0.0f) return;
    remaining_ -= time().deltaTime;
    if (remaining_ <= 0.0f) Stop();
}

SparkData::SparkData(GameObject* inObj)
    : obj(inObj), particle(inObj ? inObj->GetComponent<SparkBurst>() : nullptr) {
    if (particle) particle->Stop();
}

GameObject& BuildSpark(World& world) {
    // Built on the first call and shared by later sparks, whatever world they are in.
    static const MeshPtr mesh = meshes::Sphere(0.25f, 4, 6);
    static const MaterialPtr material = [] {
        auto m = Material::Lit({1.0f, 0.75f, 0.3f, 1.0f}, "spark");
        m->emissive = {3.0f, 2.0f, 0.6f};
        m->blend = Material::Blend::Additive;
        m->castShadows = false;
        return m;
    }();
    GameObject& root = world.CreateObject("Spark");
    GameObject& visual = world.CreateObject("SparkGlow", &root.transform());
    visual.AddComponent<MeshRenderer>(mesh, material).castShadows = false;
    root.AddComponent<SparkBurst>().visual = &visual;
    return root;
}

}  // namespace hv
