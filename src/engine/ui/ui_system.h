#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/ui_rect.h"

namespace hv {
class World;
class UiFrame;
}  // namespace hv

namespace hv::ui {

class UiGraphic;
class UiSelectable;

// Runs the interface each frame. BeginFrame routes pointers (the touches of InputState, the mouse acting
// as one of them; hover from the "mouse_x"/"mouse_y" axes, wheel from "mouse_wheel") to the widgets laid
// out last frame, so register it after the input devices. Render lays out every active UiCanvas tree
// for the current screen size and safe area and fills UiFrame's draw list, lowest depth first.
class UiSystem : public EngineSystem {
public:
    const char* SystemName() const override { return "ui"; }
    void BeginFrame(World& world) override;
    void Render(World& world, double interpolationAlpha) override;

    // Both are public so tools and tests can run one step alone.
    void Layout(World& world);
    void HandlePointers();
    const UiDrawList& BuildDrawList();

    // The selectable under a screen point (pixels, top-left origin); nothing when a non-interactive
    // panel covers it. `blocked` tells whether any interface graphic is there at all.
    UiSelectable* HitTest(glm::vec2 point, bool* blocked = nullptr) const;
    // True while any finger or the mouse button that went down over the interface is held; the touch
    // controls and cameras ignore those pointers.
    bool PointerCapturedByUi() const;

    // Pixels a pointer may move before a press inside a scroll list becomes a scroll.
    float dragThreshold = 8.0f;

private:
    struct DrawItem {
        UiGraphic* graphic;
        UiRect* rect;
        int canvasOrder;
        int depth;
    };
    struct Affine {
        glm::vec2 scale{1.0f}, offset{0.0f};
        glm::vec2 Apply(glm::vec2 p) const { return p * scale + offset; }
    };
    struct Pointer {
        UiSelectable* target = nullptr;
        glm::vec2 downAt{0.0f}, last{0.0f};
        bool overUi = false;
        bool seen = false;
    };
    void LayoutChildren(GameObject& object, const Rect& parent, const Affine& affine, const Rect& clip,
                        float alpha, int depth, int canvasOrder, float scale);
    UiFrame* Frame();
    bool Alive(UiSelectable* selectable) const;

    std::vector<DrawItem> items_;
    std::vector<UiSelectable*> selectables_;
    std::unordered_map<int, Pointer> pointers_;
    UiSelectable* hovered_ = nullptr;
    glm::vec2 screen_{1280.0f, 720.0f};
    Rect safeArea_{{0.0f, 0.0f}, {1280.0f, 720.0f}};
    UiDrawList ownList_;  // used when no renderer put a UiFrame in place
};

}  // namespace hv::ui
