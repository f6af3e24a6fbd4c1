#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hv {

class BoxCollider;
class Transform;

// A box on the ground plane (x, z): centre, unit axes and half sizes along them.
struct FootprintBox {
    glm::vec2 centre{0.0f};
    glm::vec2 axisX{1.0f, 0.0f}, axisZ{0.0f, 1.0f};
    glm::vec2 half{0.0f};

    // A box of `size` (x across, z along) at a pose.
    static FootprintBox At(const glm::vec3& centre, const glm::quat& rotation, const glm::vec2& size);
    static FootprintBox Of(const BoxCollider& box);
    // Ground distance from a point to the box; 0 inside it.
    float DistanceTo(const glm::vec2& point) const;
};

// Separating-axis test of two ground boxes.
bool Overlap(const FootprintBox& a, const FootprintBox& b);

// The ground the player's rig covers: the truck's collider boxes and the coupled trailer's bed. Cars
// yield to any part of it, not just to the truck's centre (a cab poking into a lane is in the way).
class RigFootprint {
public:
    static constexpr int kMaxBoxes = 32;

    void Clear() {
        count_ = 0;
        boundRadius_ = 0.0f;
    }
    void Add(const FootprintBox& box) {
        if (count_ >= kMaxBoxes) return;
        boxes_[count_++] = box;
        Grow(box);
    }
    // The truck's solid box colliders; a truck without any counts as a typical cab-and-chassis box.
    void AddTruck(Transform& truck);
    // A trailer bed along its centre line.
    void AddBed(const glm::vec3& nose, const glm::vec3& tail, float width);
    // The ground a box covers while it moves by `shift` (a box in its own frame round the whole way).
    void AddSwept(const FootprintBox& box, const glm::vec2& shift);
    int count() const { return count_; }
    const FootprintBox& box(int i) const { return boxes_[i]; }
    // Ground distance from a point to the nearest part of the rig.
    float DistanceTo(const glm::vec2& point) const;
    // A circle round every box: a path that stays outside it needs no box tests.
    glm::vec2 boundCentre() const { return boundCentre_; }
    float boundRadius() const { return boundRadius_; }

private:
    void Grow(const FootprintBox& box);
    std::array<FootprintBox, kMaxBoxes> boxes_{};
    int count_ = 0;
    glm::vec2 lo_{0.0f}, hi_{0.0f};
    glm::vec2 boundCentre_{0.0f};
    float boundRadius_ = 0.0f;
};

}  // namespace hv
