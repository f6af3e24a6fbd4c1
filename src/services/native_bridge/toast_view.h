#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace hv {
class GameObject;
namespace ui {
class UiLabel;
}
}  // namespace hv

namespace hv::services {

// The game's own toast: a short line of text in a dark rounded box near the foot of the screen, above
// every other layer, gone after its seconds of real time (a pause does not hold it). A new toast
// replaces the one showing.
class ToastView : public Component {
public:
    void Awake() override;
    void Update() override;

    void Show(std::string_view text, float seconds);
    void Hide();

    bool isVisible() const { return remaining_ > 0.0f; }
    const std::string& text() const { return text_; }

private:
    GameObject* layer_ = nullptr;
    ui::UiLabel* label_ = nullptr;
    std::string text_;
    float remaining_ = 0.0f;
};

}  // namespace hv::services
