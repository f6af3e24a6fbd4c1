/*
 * Registers the interface's root for its world and fits the safe-area panels to given screen
 * fractions.
 */
#include "core/screens/interface_root.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace hv::core {

void InterfaceRoot::Awake() {
    registration_.KeepFirst<InterfaceRoot>(this);
}

void InterfaceRoot::OnDestroy() {
    registration_.Release();
}

void InterfaceRoot::AnchorSafeAreaPanel(float left, float bottom, float right, float top) {
    // The fractions count up from the bottom edge; our anchors count down from the top.
    const glm::vec2 min{std::clamp(left, 0.0f, 1.0f), std::clamp(1.0f - top, 0.0f, 1.0f)};
    // Never below min, so crossed fractions give an empty panel and not an inverted one. A bottom
    // of 0.1 puts the lower anchor at 0.9.
    const glm::vec2 max =
        glm::max(min, glm::vec2{std::clamp(right, 0.0f, 1.0f), std::clamp(1.0f - bottom, 0.0f, 1.0f)});
    // Zero offsets put the edges exactly on the anchors.
    for (ui::UiRect* panel : safeAreaPanels) {
        panel->placement.anchorMin = min;
        panel->placement.anchorMax = max;
        panel->placement.offsetMin = panel->placement.offsetMax = glm::vec2(0.0f);
    }
}

int InterfaceRoot::SafeAreaChildPanelCount() const {
    return static_cast<int>(safeAreaPanels.size());
}

}  // namespace hv::core
