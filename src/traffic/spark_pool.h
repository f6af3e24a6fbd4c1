#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hv {

class GameObject;
class World;

// A short flash of sparks where metal scrapes: a small glowing shape shown for a fraction of a second.
// Stands in for a particle system; the renderer draws it like any mesh.
class SparkBurst : public Component {
public:
    float duration = 0.25f;  // s of game time
    GameObject* visual = nullptr;

    void Play();
    void Stop();
    bool isPlaying() const { return remaining_ > 0.0f; }
    void Update() override;

private:
    float remaining_ = 0.0f;
};

struct SparkData {
    GameObject* obj = nullptr;
    SparkBurst* particle = nullptr;
    // Takes the effect of the object and stops it.
    explicit SparkData(GameObject* inObj);
};

// One spark effect object at the origin, stopped.
GameObject& BuildSpark(World& world);

}  // namespace hv
