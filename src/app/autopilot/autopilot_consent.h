#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace hv::app {

// Rides along with the autopilot's runs: a first launch where the simulated consent SDK needs consent
// puts its form over the game, which swallows every tap (the link button's too) until it is answered.
// Answers it with "Consent" as a player taking the advertised rewards would, once per form shown.
class ConsentRider : public Component {
public:
    std::function<void(const std::string&)> step;
    void Update() override;

private:
    Routine Answer();
    bool answering_ = false;
};

}  // namespace hv::app
