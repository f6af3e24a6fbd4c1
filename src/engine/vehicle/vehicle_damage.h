#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv {

// A part of the body that dents: everything within `radius` of its local position moves with it.
struct DamagePanel {
    std::string name;
    glm::vec3 localPosition{0.0f};
    float radius = 1.0f;     // m
    float maxOffset = 0.3f;  // m a panel may be pushed in
    glm::vec3 offset{0.0f};  // current dent, object-local
};

// Takes hard contacts as dents in the truck's panels; the renderer bends meshes with DeformVertices and
// Repair() straightens everything again. Put it on the object with the RigidBody.
class VehicleDamage : public Component {
public:
    void SetPanels(std::vector<DamagePanel> panels);
    const std::vector<DamagePanel>& panels() const { return panels_; }

    // Contacts weaker than this impulse (N·s) leave no mark.
    float impulseThreshold() const { return threshold_; }
    void SetImpulseThreshold(float impulse);
    // Metres of dent per N·s above the threshold, before the fall-off with distance.
    float deformPerImpulse() const { return deformPerImpulse_; }
    void SetDeformPerImpulse(float metresPerImpulse);

    // Dents the panels around a local point, pushed along a local direction by an impulse (N·s).
    void ApplyImpact(const glm::vec3& localPoint, const glm::vec3& localDirection, float impulse);
    void Repair();

    // 0 undamaged .. 1 every panel pushed in as far as it goes.
    float damage() const;
    // Bumped whenever a dent changes, so a renderer only rebuilds meshes when it must.
    std::uint32_t revision() const { return revision_; }
    // Object-local vertices moved by the panels they lie near (nearest panels weigh most).
    void DeformVertices(std::span<const glm::vec3> rest, std::span<glm::vec3> out) const;

    void OnCollisionEnter(const Collision& collision) override;
    void HashState(StateHash& hash) const override;

private:
    std::vector<DamagePanel> panels_;
    float threshold_ = 2000.0f;
    float deformPerImpulse_ = 2.0e-5f;
    std::uint32_t revision_ = 0;
};

}  // namespace hv
