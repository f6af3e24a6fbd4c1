#pragma once

#include "engine/core/component.h"
#include "engine/core/static_instance.h"

namespace hv::core {

// The interface root and the safe-area panel, as the safe-area fitting and the re-layout use them.
class UiLayoutSeam : public WorldInstance<UiLayoutSeam> {
public:
    virtual ~UiLayoutSeam() = default;
    // Relative anchors of the safe-area panel to the interface root (fractions of the screen).
    virtual void AnchorSafeAreaPanel(float left, float bottom, float right, float top) = 0;
    virtual void UpdateRootScale() = 0;
    virtual void RefreshSafeAreaPanel() = 0;
    virtual int SafeAreaChildPanelCount() const = 0;
    // The direct child panel and its widgets: reset anchors, parent changed, refresh.
    virtual void RelayoutChildPanel(int index) = 0;
    // Every panel and widget below that child.
    virtual void RelayoutPanelsBelowChild(int index) = 0;
    // "ResetAndUpdateAnchors" to every widget below the safe-area panel.
    virtual void ResetAndUpdateAllAnchors() = 0;
};

// An attention flash on an in-game button.
class ButtonFlashSeam {
public:
    virtual ~ButtonFlashSeam() = default;
    virtual void PlayForward() = 0;
    // Back to the start, disabled, the button's widget opaque white.
    virtual void ResetAndDisable() = 0;
};

// A banner-sized interface element that follows the smart banner's height.
class SmartBannerSizeMatcherSeam : public Component {
public:
    virtual void ForceUpdate() = 0;
};

}  // namespace hv::core
