#pragma once

#include <vector>

#include "engine/core/component.h"

namespace hv {
class GameObject;
}

namespace hv::core {

// Widgets that only mean something on a touchscreen (the hand that steers the touch layout): shown
// while one is attached, hidden on a PC driven by keys or a controller.
class TouchScreenOnly : public Component {
public:
    std::vector<GameObject*> widgets;

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

}  // namespace hv::core
