#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/lifetime.h"
#include "engine/core/transform.h"

namespace hv {

class World;

// Told when a watched object moves (itself or an ancestor) or changes layer. The physics backend watches
// the objects of static colliders it bakes into shared shapes, so it never has to poll thousands of them.
class ObjectWatcher {
public:
    virtual void ObjectChanged(GameObject& object) = 0;

protected:
    ~ObjectWatcher() = default;
};

// A named node of the scene: a transform, an active flag, a physics/render layer, a tag and the
// components attached to it. Created and owned by the World.
class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return world_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        if (transform_.watcher_ != nullptr) transform_.watcher_->ObjectChanged(*this);
    }
    // One watcher at a time; whoever sets it clears it before it goes.
    ObjectWatcher* watcher() const { return transform_.watcher_; }
    void SetWatcher(ObjectWatcher* watcher) { transform_.watcher_ = watcher; }

    bool activeSelf() const { return activeSelf_; }
    // Cached: the frame loop asks for every component several times a frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    // Expires when the object's memory is freed; ObjectRef holds it.
    std::weak_ptr<const char> WatchLifetime() const { return lifetime_.Watch(); }

    // Creates the component; Awake (and OnEnable) run at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->isDestroyed()) return typed;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Called by Transform when re-parenting may have changed activeInHierarchy.
    void OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy);

private:
    friend class World;

    void Attach(std::unique_ptr<Component> component);
    void PropagateActiveChange(bool nowActive);
    bool ComputeActiveInHierarchy() const;

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Lifetime lifetime_;
};

// Here rather than in component.cpp so the frame loop's per-component check inlines.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children())
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent())
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->isDestroyed())
            out.push_back(typed);
    for (Transform* child : transform_.children())
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace hv
