#pragma once

#include <unordered_map>

#include <glm/glm.hpp>

namespace hv {
class GameObject;
class World;
}  // namespace hv

namespace hv::app {

// Whether a car at `car` moving at `carVelocity` comes within `margin` metres of a truck at `truck` moving at
// `truckVelocity` within `horizon` seconds, both keeping speed and heading (on the ground; heights ignored).
// A car that is only near now, and moving away, does not count.
bool OnCollisionCourse(const glm::vec3& truck, const glm::vec3& truckVelocity, const glm::vec3& car,
                       const glm::vec3& carVelocity, float horizon, float margin);

// Keeps an eye on the traffic around the truck from frame to frame, so a car about to cross the truck's
// path at a junction is seen before it is in front of the bumper.
class TrafficWatch {
public:
    // Notes where each car within `radius` of `truck` is now; call once a frame.
    void Look(const World& world, const glm::vec3& truck, float deltaTime, float radius = 70.0f);
    // A car that comes within `margin` metres of the truck within `horizon` seconds, both keeping their
    // speed and heading; cars behind the truck do not count.
    bool CrossingSoon(const glm::vec3& truck, const glm::vec3& truckVelocity, const glm::vec3& forward,
                      float horizon = 3.0f, float margin = 4.5f) const;

private:
    struct Seen {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        int frame = 0;
    };
    std::unordered_map<const GameObject*, Seen> cars_;
    int frame_ = 0;
};

}  // namespace hv::app
