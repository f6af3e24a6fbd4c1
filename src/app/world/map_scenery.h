#pragma once

#include <functional>
#include <utility>

#include "engine/core/component.h"

namespace hv::app {

// Sits on a map's root and builds the map's scenery (ground, road surfaces, buildings, trees, street
// furniture, water) the first time the map becomes active, so a launch pays only for the map the player
// enters, and the other one when it is first picked. The build runs inside the activation, so the
// ground and roads are there before anything on the map moves.
class MapScenery : public Component {
public:
    explicit MapScenery(std::function<void()> build) : build_(std::move(build)) {}

    void Awake() override;
    bool IsBuilt() const { return !build_; }

private:
    std::function<void()> build_;
};

}  // namespace hv::app
