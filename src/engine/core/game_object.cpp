#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace hv {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Last added goes first, as members of a class do: a component may hold on to one added before it
    // (a button handler to its button), never the other way round.
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::ComputeActiveInHierarchy() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    world_.RegisterComponent(ref);
    if (activeInHierarchy() && !destroyed_) world_.ActivateComponent(ref);
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy) {
    const bool now = ComputeActiveInHierarchy();
    if (now != wasActiveInHierarchy) PropagateActiveChange(now);
}

void GameObject::PropagateActiveChange(bool nowActive) {
    activeInHierarchy_ = nowActive;
    if (destroyed_) return;
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (nowActive)
            world_.ActivateComponent(c);
        else
            world_.DeactivateComponent(c);
    }
    const auto children = transform_.children();
    for (Transform* child : children) {
        GameObject& go = child->gameObject();
        if (go.activeSelf_) go.PropagateActiveChange(nowActive);
    }
}

}  // namespace hv
