#include "core/screens/interface_root.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace hv::core {

InterfaceRoot::~InterfaceRoot() {
    if (registered_) UiLayoutSeam::Unregister(this);
}

void InterfaceRoot::Awake() {
    registered_ = UiLayoutSeam::RegisterFirst(this);
}

void InterfaceRoot::OnDestroy() {
    if (registered_) UiLayoutSeam::Unregister(this);
    registered_ = false;
}

void InterfaceRoot::AnchorSafeAreaPanel(float left, float bottom, float right, float top) {
    // The fractions count up from the bottom edge; our anchors count down from the top.
    const glm::vec2 min{std::clamp(left, 0.0f, 1.0f), std::clamp(1.0f - top, 0.0f, 1.0f)};
    const glm::vec2 max =
        glm::max(min, glm::vec2{std::clamp(right, 0.0f, 1.0f), std::clamp(1.0f - bottom, 0.0f, 1.0f)});
    for (ui::UiRect* panel : SafeAreaPanels) {
        panel->placement.anchorMin = min;
        panel->placement.anchorMax = max;
        panel->placement.offsetMin = panel->placement.offsetMax = glm::vec2(0.0f);
    }
}

int InterfaceRoot::SafeAreaChildPanelCount() const {
    return static_cast<int>(SafeAreaPanels.size());
}

}  // namespace hv::core
