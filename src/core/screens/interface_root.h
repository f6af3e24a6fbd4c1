#pragma once

#include <vector>

#include "core/game/game_context.h"
#include "engine/core/component.h"

namespace hv::ui {
class UiRect;
}

namespace hv::core {

// The interface's canvas and the safe-area panels: each screen's backdrop covers the whole screen and its
// widgets sit in its safe-area panel, which the interface fitting anchors around notches and the banner
// ad. Our layout runs every frame, so the re-layout steps only need the new anchors.
class InterfaceRoot : public Component, public WorldInstance<InterfaceRoot> {
public:
    // One per screen, filled by the screen builder.
    std::vector<ui::UiRect*> safeAreaPanels;

    void Awake() override;
    void OnDestroy() override;

    // Relative anchors of the safe-area panels to the interface root (fractions of the screen).
    void AnchorSafeAreaPanel(float left, float bottom, float right, float top);
    int SafeAreaChildPanelCount() const;
    // The steps of a re-layout, kept as the points where a layout that does not run every frame would
    // rebuild: the root's scale, the safe-area panel, one child panel and the panels below it, and
    // every widget's anchors.
    void UpdateRootScale() {}
    void RefreshSafeAreaPanel() {}
    void RelayoutChildPanel(int) {}
    void RelayoutPanelsBelowChild(int) {}
    void ResetAndUpdateAllAnchors() {}

private:
    ManagerRegistration registration_;
};

}  // namespace hv::core
