#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "core/seams/screen_manager_seam.h"
#include "engine/core/component.h"

namespace hv::ui {
class UiGraphic;
}

namespace hv::core {

class ButtonHandler;
class HouseAdSlotHandlerSeam;

// One button controller navigation can land on: its picture (or a house-ad picture) and what pressing
// it does.
struct ScreenButtons {
    ui::UiGraphic* buttonSprite = nullptr;
    ButtonHandler* buttonEvent = nullptr;
    ui::UiGraphic* iasTexture = nullptr;
    HouseAdSlotHandlerSeam* iasHandler = nullptr;
    glm::vec4 defaultColor{1.0f};
};

// Moves a highlight over a screen's (or the popup's) buttons with a controller's menu navigation and
// presses the highlighted one on confirm. Acts only while its screen is in front.
class ScreenOptionHighlightHandler : public Component {
public:
    static constexpr glm::vec4 kSelectedSpriteColor{0.53f, 0.25f, 0.0f, 0.59f};
    static constexpr glm::vec4 kSelectedHouseAdColor{0.89f, 0.6f, 0.24f, 1.0f};

    std::vector<ScreenButtons> buttons;
    int selectedId = -1;
    bool isSetup = false;
    int startingSelection = 0;
    bool isPopupMessage = false;
    core::ScreenType screenType = core::ScreenType::Unknown;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void ChangeSelection();

private:
    bool InFront() const;
    void ClearSelection();
    // Steps off house-ad slots whose picture has not arrived (television edition); false when every
    // button is such a slot.
    bool SkipUnloadedHouseAds();
    bool NeedsSkip(const ScreenButtons& button) const;
    bool ShownOnScreen(const GameObject& object) const;
    // Shown, enabled and interactable.
    bool IsUsable(const ScreenButtons& button) const;
    // The first usable button from `from` on in steps of `step` (+1 or -1, wrapping); -1 when none is.
    int NextUsable(int from, int step) const;

    // The frame this screen came up in: the press that opened it is not also a press on it.
    std::uint64_t enabledFrame_ = 0;
};

}  // namespace hv::core
