#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/ui_graphic.h"

namespace hv::ui {

enum class SelectState { Normal, Highlighted, Hovered, Pressed, Disabled };

// A widget that reacts to pointers: hover (mouse), press (finger or mouse button), highlight (set by
// controller navigation). Shows its state by tinting its target graphic, by default the graphic on its
// own object.
class UiSelectable : public Component {
public:
    bool interactable = true;
    UiGraphic* targetGraphic = nullptr;
    glm::vec4 normalTint{1.0f}, hoveredTint{0.92f, 0.92f, 0.92f, 1.0f}, pressedTint{0.7f, 0.7f, 0.7f, 1.0f},
        highlightedTint{1.0f, 0.85f, 0.5f, 1.0f}, disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

    void SetHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool highlighted() const { return highlighted_; }
    SelectState state() const;

    // Called by the UI system with pointer positions in screen pixels.
    virtual void PointerDown(glm::vec2) {}
    virtual void PointerDrag(glm::vec2 /*position*/, glm::vec2 /*delta*/) {}
    // `click` when released over this widget without having been dragged away as a scroll.
    virtual void PointerUp(glm::vec2, bool /*click*/) {}
    virtual void Scroll(float /*wheel*/) {}
    // Scroll lists take drags from the widgets inside them.
    virtual bool TakesDrags() const { return false; }

    void Awake() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    void ApplyTint();
    int pressCount_ = 0;
    bool pressedInside_ = false;
    bool hovered_ = false;
    bool highlighted_ = false;
};

class UiButton : public UiSelectable {
public:
    Event<> onClick;
    Event<> onPress;
    Event<> onRelease;
    void PointerDown(glm::vec2) override { onPress.Raise(); }
    void PointerUp(glm::vec2, bool click) override;
};

class UiToggle : public UiSelectable {
public:
    Event<bool> onValueChanged;
    // Shown while on (its object is activated and deactivated).
    GameObject* checkmark = nullptr;
    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);
    void PointerUp(glm::vec2, bool click) override {
        if (click) SetIsOn(!isOn_);
    }
    void Start() override { SetIsOn(isOn_, false); }

private:
    bool isOn_ = false;
};

// A horizontal slider: the value follows the pointer across the rect; `fill` is stretched from the left
// edge to the value and `handle` is anchored at it.
class UiSlider : public UiSelectable {
public:
    float minValue = 0.0f, maxValue = 1.0f;
    bool wholeNumbers = false;
    UiRect* fill = nullptr;
    UiRect* handle = nullptr;
    Event<float> onValueChanged;
    float value() const { return value_; }
    float normalizedValue() const;
    void SetValue(float value, bool notify = true);
    void PointerDown(glm::vec2 p) override { FollowPointer(p); }
    void PointerDrag(glm::vec2 p, glm::vec2) override { FollowPointer(p); }
    void LateUpdate() override;

private:
    void FollowPointer(glm::vec2 p);
    float value_ = 0.0f;
};

// A vertical list that clips its children and scrolls `content` (a child rect anchored to the top) by
// dragging or the mouse wheel. With stackItems the content's children are placed top to bottom, each
// keeping its height, and the content grows to hold them.
class UiScrollList : public UiSelectable {
public:
    UiRect* content = nullptr;
    bool stackItems = true;
    float spacing = 4.0f;     // reference pixels between items
    float wheelStep = 60.0f;  // reference pixels per wheel notch
    float scrollOffset() const { return offset_; }
    void SetScrollOffset(float offset);  // reference pixels from the top, clamped to the content
    float MaxScroll() const;
    bool TakesDrags() const override { return true; }
    void PointerDrag(glm::vec2, glm::vec2 delta) override;
    void Scroll(float wheel) override { SetScrollOffset(offset_ - wheel * wheelStep); }
    void LateUpdate() override;

private:
    float ContentHeight() const;
    float offset_ = 0.0f;
};

}  // namespace hv::ui
