#pragma once

#include <vector>

#include "core/seams/ui_layout_seam.h"
#include "engine/core/component.h"

namespace hv::ui {
class UiRect;
}

namespace hv::core {

// The interface's canvas and the safe-area panels: each screen's backdrop covers the whole screen and its
// widgets sit in its safe-area panel, which the game manager anchors around notches and the banner ad. Our
// layout runs every frame, so the re-layout calls only need the new anchors.
class InterfaceRoot : public Component, public UiLayoutSeam {
public:
    std::vector<ui::UiRect*> SafeAreaPanels;

    ~InterfaceRoot() override;
    void Awake() override;
    void OnDestroy() override;

    void AnchorSafeAreaPanel(float left, float bottom, float right, float top) override;
    void UpdateRootScale() override {}
    void RefreshSafeAreaPanel() override {}
    int SafeAreaChildPanelCount() const override;
    void RelayoutChildPanel(int) override {}
    void RelayoutPanelsBelowChild(int) override {}
    void ResetAndUpdateAllAnchors() override {}

private:
    bool registered_ = false;
};

}  // namespace hv::core
