/*
 * Lays out the canvas trees as screen rectangles, fills the draw list from them, and routes
 * touches and the mouse to widgets. Layout collects the graphics and selectables, BuildDrawList
 * sorts the graphics into paint order, and HitTest walks that order backwards so that the topmost
 * one is hit first. HandlePointers runs at the start of a frame and so works on the lists the
 * previous Render left behind. Widgets held from one frame to the next are looked up in the
 * selectables of the last layout before they are used again.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/render/ui_frame.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_selectable.h"

namespace hv::ui {

UiFrame* UiSystem::Frame() {
    return UiFrame::Instance();
}

void UiSystem::BeginFrame(World&) {
    HandlePointers();
}

void UiSystem::Render(World& world, double) {
    Layout(world);
    BuildDrawList();
}

void UiSystem::Layout(World& world) {
    // Without a frame the last known size and safe area stay in use, at first 1280 by 720.
    if (UiFrame* frame = Frame()) {
        screen_ = glm::vec2(frame->screenSize);
        // The frame gives the safe area as position and size, while Rect holds two corners: (0,
        // 40, 1280, 680) becomes (0, 40) to (1280, 720).
        safeArea_ = {{frame->safeArea.x, frame->safeArea.y},
                     {frame->safeArea.x + frame->safeArea.z, frame->safeArea.y + frame->safeArea.w}};
    }
    items_.clear();
    selectables_.clear();
    auto canvases = world.FindObjectsOfType<UiCanvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const UiCanvas* a, const UiCanvas* b) { return a->sortOrder < b->sortOrder; });
    const Rect screenRect{{0.0f, 0.0f}, screen_};
    for (UiCanvas* canvas : canvases) {
        canvas->scale_ = CanvasScale(screen_, canvas->referenceSize, canvas->matchWidthOrHeight);
        LayoutChildren(canvas->gameObject(), screenRect, Affine{}, screenRect, 1.0f, 0, canvas->sortOrder,
                       canvas->scale_);
    }
    for (UiSelectable* s : selectables_) s->ApplyTint();
}

// Walks the tree depth first. Rectangles are passed down before widget scaling, and the affine
// carries the scaling of all ancestors, so it is applied only to get the final screen rectangle.
// An object without a UiRect hands its parent's values on unchanged, and graphics on it are not
// collected.
void UiSystem::LayoutChildren(GameObject& object, const Rect& parent, const Affine& affine, const Rect& clip,
                              float alpha, int depth, int canvasOrder, float scale) {
    Rect local = parent;
    Affine combined = affine;
    Rect childClip = clip;
    UiRect* rect = object.GetComponent<UiRect>();
    if (rect != nullptr) {
        const Rect base = rect->fitSafeArea ? safeArea_ : parent;
        if (rect->fitSafeArea) combined = Affine{};  // the safe area is in screen pixels already
        local = ResolveRect(base, rect->placement, scale);
        // Translation is in reference pixels: 10 at a canvas scale of 1.5 moves the widget 15
        // screen pixels.
        local.min += rect->translation * scale;
        local.max += rect->translation * scale;
        const glm::vec2 pivot = local.min + rect->placement.pivot * local.size();
        // The offset keeps the pivot in place while the rest scales around it. With the pivot at
        // 100 and scale 2 the offset is -100, so 100 stays at 100 and 110 goes to 120.
        const Affine own{rect->scale, pivot - rect->scale * pivot};
        // The widget's own scaling applies first and the ancestors' on top of it; swapping the two
        // would misplace scaled children.
        combined = Affine{combined.scale * own.scale, combined.scale * own.offset + combined.offset};
        const glm::vec2 a = combined.Apply(local.min), b = combined.Apply(local.max);
        // A negative scale swaps the corners, so they are put back in order for Contains and
        // Intersect.
        rect->screenRect_ = {glm::min(a, b), glm::max(a, b)};
        // This is the inherited clip. A scroll list narrows it for its children only, not for
        // graphics on its own object.
        rect->clipRect_ = clip;
        // Alpha multiplies down the tree, so 0.5 inside 0.5 draws at 0.25, while depth adds up: 2
        // under a parent at 3 gives 5.
        alpha *= rect->alpha;
        rect->drawAlpha_ = alpha;
        rect->canvasScale_ = scale * std::abs(combined.scale.x);
        depth += rect->depth;
        rect->drawDepth_ = depth;
        for (const auto& component : object.components()) {
            if (component->isDestroyed() || !component->enabled()) continue;
            if (auto* graphic = dynamic_cast<UiGraphic*>(component.get()))
                items_.push_back({graphic, rect, canvasOrder, depth});
            if (auto* selectable = dynamic_cast<UiSelectable*>(component.get())) {
                selectables_.push_back(selectable);
                if (dynamic_cast<UiScrollList*>(selectable) != nullptr)
                    childClip = clip.Intersect(rect->screenRect_);
            }
        }
    }
    for (Transform* child : object.transform().children()) {
        GameObject& go = child->gameObject();
        // Skipping a child drops its whole subtree from both lists, which is also how a pressed or
        // hovered widget stops counting as alive.
        if (!go.activeSelf() || go.isDestroyed()) continue;
        LayoutChildren(go, local, combined, childClip, alpha, depth, canvasOrder, scale);
    }
}

const UiDrawList& UiSystem::BuildDrawList() {
    UiDrawList& list = Frame() != nullptr ? Frame()->drawList : ownList_;
    list.Clear();
    // Stability matters: at equal canvas order and depth, graphics keep tree order, so children
    // cover their parent and later siblings cover earlier ones. Canvases that share a sort order
    // are interleaved by depth. HitTest relies on this order too.
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.canvasOrder != b.canvasOrder ? a.canvasOrder < b.canvasOrder : a.depth < b.depth;
    });
    UiDrawBuilder builder(list);
    for (const DrawItem& item : items_) {
        builder.SetClip(item.rect->clipRect());
        item.graphic->Build(builder, *item.rect);
    }
    return list;
}

// The first raycast target under the point settles the result, even when it leads to no usable
// widget.
UiSelectable* UiSystem::HitTest(glm::vec2 point, bool* blocked) const {
    if (blocked != nullptr) *blocked = false;
    // Front to back: the last drawn graphic is on top.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const UiGraphic* graphic = it->graphic;
        if (!graphic->raycastTarget || graphic->isDestroyed()) continue;
        // The clip test keeps parts of a list's content that are scrolled out of view from being
        // hit.
        if (!it->rect->screenRect().Contains(point) || !it->rect->clipRect().Contains(point)) continue;
        if (blocked != nullptr) *blocked = true;
        // The selectable may sit above the graphic in the tree, as with a button around its label.
        UiSelectable* selectable = graphic->gameObject().GetComponentInParent<UiSelectable>();
        if (selectable != nullptr && selectable->interactable && selectable->isActiveAndEnabled() &&
            Alive(selectable))
            return selectable;
        // A disabled widget or plain panel still covers what lies beneath it, so the search ends
        // here.
        return nullptr;
    }
    return nullptr;
}

// Compares addresses without dereferencing the argument, so it may be asked about a widget that no
// longer exists.
bool UiSystem::Alive(UiSelectable* selectable) const {
    return std::find(selectables_.begin(), selectables_.end(), selectable) != selectables_.end();
}

// overUi is fixed when the pointer goes down: a finger that slides off the interface stays
// captured, and one that slides onto it does not become so.
bool UiSystem::PointerCapturedByUi() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const auto& p) { return p.second.overUi; });
}

void UiSystem::HandlePointers() {
    InputState* input = InputState::Instance();
    if (input == nullptr) return;
    // Pointers whose widget went away since last frame let go of it quietly.
    for (auto& [id, p] : pointers_) {
        // The widget's press count is left alone here because the widget may already be gone.
        if (p.target != nullptr && !Alive(p.target)) p.target = nullptr;
        p.seen = false;
    }
    if (hovered_ != nullptr && !Alive(hovered_)) hovered_ = nullptr;

    // Press state is settled before PointerUp runs, so the widget's handler already finds this
    // pointer gone from its count. The count allows several fingers on one widget.
    auto release = [](Pointer& p, glm::vec2 at, bool click) {
        if (p.target == nullptr) return;
        UiSelectable* target = p.target;
        target->pressCount_ = std::max(0, target->pressCount_ - 1);
        target->pressedInside_ = false;
        p.target = nullptr;
        target->PointerUp(at, click);
    };

    for (const InputState::Touch& touch : input->touches()) {
        const glm::vec2 at{touch.position.x, screen_.y - touch.position.y};  // touches count from the bottom
        const bool ending = touch.phase == InputState::Touch::Phase::Ended ||
                            touch.phase == InputState::Touch::Phase::Canceled;
        auto found = pointers_.find(touch.id);
        // An unknown id counts as a press whatever its phase, so a tap that begins and ends within
        // one frame still gets its down, up and click.
        if (found == pointers_.end()) {
            Pointer p;
            bool blocked = false;
            p.target = HitTest(at, &blocked);
            p.overUi = blocked;
            p.downAt = p.last = at;
            if (p.target != nullptr) {
                ++p.target->pressCount_;
                p.target->pressedInside_ = true;
                p.target->PointerDown(at);
            }
            found = pointers_.emplace(touch.id, p).first;
        }
        Pointer& p = found->second;
        p.seen = true;
        if (p.target != nullptr && at != p.last) {
            const glm::vec2 delta = at - p.last;
            // The distance is measured from where the pointer went down, so slow movement adds up:
            // steps of 3 pixels pass the default threshold of 8 on the third.
            if (!p.target->TakesDrags() && glm::length(at - p.downAt) > dragThreshold) {
                // A press inside a scroll list that starts moving becomes a scroll of the list.
                GameObject* parent = p.target->gameObject().transform().parent() != nullptr
                                         ? &p.target->gameObject().transform().parent()->gameObject()
                                         : nullptr;
                UiScrollList* list =
                    parent != nullptr ? parent->GetComponentInParent<UiScrollList>() : nullptr;
                if (list != nullptr && list->interactable) {
                    // Releasing without a click keeps the button under the finger from firing. The
                    // list's count is then raised to balance the later release.
                    release(p, at, false);
                    p.target = list;
                    ++list->pressCount_;
                }
            }
            // The target may have just become the list, which then receives this same movement.
            if (p.target != nullptr) {
                // A widget that takes drags stays pressed wherever the pointer goes; others only
                // while the pointer is over them.
                p.target->pressedInside_ = p.target->TakesDrags() || HitTest(at) == p.target;
                p.target->PointerDrag(at, delta);
            }
        }
        p.last = at;
        if (ending) {
            const bool canceled = touch.phase == InputState::Touch::Phase::Canceled;
            // A click needs the pointer to end on the widget it holds, and cancelled touches and
            // drag widgets never give one.
            release(p, at,
                    !canceled && p.target != nullptr && !p.target->TakesDrags() && HitTest(at) == p.target);
            pointers_.erase(found);
        }
    }
    // A finger that vanished without an end phase is a cancel.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (!it->second.seen) {
            release(it->second, it->second.last, false);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }

    // Unlike touches, the mouse position is used without flipping, so its axes must already count
    // from the top.
    const glm::vec2 mouse{input->GetAxis("mouse_x"), input->GetAxis("mouse_y")};
    UiSelectable* hover = HitTest(mouse);
    if (hover != hovered_) {
        if (hovered_ != nullptr) hovered_->hovered_ = false;
        hovered_ = hover;
    }
    if (hovered_ != nullptr) hovered_->hovered_ = true;
    if (const float wheel = input->GetAxis("mouse_wheel"); wheel != 0.0f && hover != nullptr) {
        if (auto* list = hover->gameObject().GetComponentInParent<UiScrollList>()) list->Scroll(wheel);
    }
}

}  // namespace hv::ui
