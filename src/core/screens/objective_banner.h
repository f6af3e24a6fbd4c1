#pragma once

#include "engine/core/component.h"

namespace hv {
class GameObject;
}
namespace hv::ui {
class UiLabel;
}

namespace hv::core {

// The standing objective on the in-game screen: until a trailer is coupled (and whenever the truck is
// without a job again) it says what to do next, so the hint cannot vanish under a question or a fade.
class ObjectiveBanner : public Component {
public:
    static constexpr const char* kFindTrailer =
        "Reverse up to a trailer and connect it to get a delivery job";
    static constexpr const char* kBackToYard = "Drive back to the yard for your next delivery job";

    GameObject* panel = nullptr;
    ui::UiLabel* label = nullptr;

    void Update() override;
    // The objective the player has now; empty when there is none to show.
    static const char* CurrentObjective();
};

}  // namespace hv::core
