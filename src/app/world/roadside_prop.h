#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv {
class InstancedMeshBatch;
}

namespace hv::app {

// A street light or sign by the road. It stands as a fixed collider (no body, so thousands cost the
// physics nothing) until something moving knocks into it; then it becomes a light body and topples.
// Props sit on their own layer, which is not one that damages the truck, so a knock costs no cargo pay.
class RoadsideProp : public Component {
public:
    // One picture of the prop drawn by a shared batch; it is moved with the prop once it falls.
    struct Piece {
        InstancedMeshBatch* batch = nullptr;
        std::size_t index = 0;
        glm::mat4 offset{1.0f};     // the instance relative to the prop, as built
        bool hideWhenDown = false;  // the pool of light on the road goes out
    };

    float mass = 120.0f;  // kg: light enough that a truck pushes it over
    std::vector<Piece> pieces;

    // Records a batch instance as part of this prop, from where both stand now.
    void AddPiece(InstancedMeshBatch& batch, std::size_t index, bool hideWhenDown = false);

    void OnCollisionEnter(const Collision& collision) override;
    void Topple();
    bool HasToppled() const { return toppled_; }

private:
    bool toppled_ = false;
};

// Keeps a toppled prop's batch pictures on it; only fallen props carry one.
class ToppledPropPieces : public Component {
public:
    RoadsideProp* prop = nullptr;
    void LateUpdate() override;
};

}  // namespace hv::app
