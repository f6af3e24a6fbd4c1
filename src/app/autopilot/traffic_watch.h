#pragma once

#include <optional>
#include <unordered_map>

#include <glm/glm.hpp>

namespace hv {
class GameObject;
class World;
}  // namespace hv

namespace hv::app {

// m between the truck's and a car's middles, side by side, at which they pass each other clear.
inline constexpr float kPassingSideGap = 2.6f;

// Whether a car at `car` moving at `carVelocity` comes within `margin` metres of a truck at `truck` moving at
// `truckVelocity` within `horizon` seconds, both keeping speed and heading (on the ground; heights ignored).
// A car that is only near now, and moving away, does not count, nor one that passes more than
// kPassingSideGap to the side of a moving truck.
bool OnCollisionCourse(const glm::vec3& truck, const glm::vec3& truckVelocity, const glm::vec3& car,
                       const glm::vec3& carVelocity, float horizon, float margin);

// Keeps an eye on the traffic around the truck from frame to frame, so a car about to cross the truck's
// path at a junction is seen before it is in front of the bumper.
class TrafficWatch {
public:
    // Notes where each car within `radius` of `truck` is now; call once a frame.
    void Look(const World& world, const glm::vec3& truck, float deltaTime, float radius = 70.0f);
    // What Look does for each car it finds: a new frame, then each car where it stands now.
    void BeginFrame() { ++frame_; }
    void See(const GameObject* car, const glm::vec3& at, float deltaTime);
    // A car that comes within `margin` metres of the truck within `horizon` seconds, both keeping their
    // speed and heading; cars behind the truck do not count.
    bool CrossingSoon(const glm::vec3& truck, const glm::vec3& truckVelocity, const glm::vec3& forward,
                      float horizon = 3.0f, float margin = 4.5f) const;

    // Any car within `radius` of `at` moving faster than `minSpeed` m/s: a car stopped to let the truck
    // out is no gap to wait for.
    bool MovingNear(const glm::vec3& at, float radius, float minSpeed = 0.8f) const;

    struct CarAhead {
        glm::vec3 position{0.0f};
        float along = 0.0f;     // m ahead of `from`
        float stillFor = 0.0f;  // s it has stood still
        const GameObject* car = nullptr;
    };
    // The nearest car ahead of `from` along `ahead` (flat, unit) within `length` m, no further than
    // `halfWidth` m to either side of that line.
    std::optional<CarAhead> NearestInBand(const glm::vec3& from, const glm::vec3& ahead, float halfWidth,
                                          float length) const;
    // Whether the band `sideways` m to the right (negative: left) of the line from `from` along `ahead` is
    // free of cars from `back` m behind to `length` m ahead, a car coming the other way counting where it
    // will be after `seconds`.
    bool BandClear(const glm::vec3& from, const glm::vec3& ahead, float sideways, float halfWidth, float back,
                   float length, float seconds) const;

private:
    struct Seen {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        int frame = 0;
        float stillFor = 0.0f;
        glm::vec3 stillAt{0.0f};  // where it has stood since; pushed about a little it still stands
    };
    std::unordered_map<const GameObject*, Seen> cars_;
    int frame_ = 0;
};

}  // namespace hv::app
