#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace hv {

// A reference to a scene object or component that does not keep it alive and never dangles: it reads
// as null once the target is marked for destruction, and stays null after its memory is freed at the
// end of the frame. Hold one wherever a pointer to something in the scene outlives the current call
// (a trailer the truck was coupled to, a body kept clear of collisions, a routine's target).
// T is GameObject, a Component or a class derived from one (a cast-free const view is fine too).
template <class T>
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    // Implicit, so a field that was a raw pointer keeps its assignments.
    ObjectRef(T* object) : object_(object) {
        if (object != nullptr) lifetime_ = object->WatchLifetime();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectRef(const ObjectRef<U>& other) : ObjectRef(other.get()) {}

    // The target, or null once it was destroyed (or never set).
    T* get() const {
        if (object_ == nullptr || lifetime_.expired() || object_->isDestroyed()) return nullptr;
        return object_;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Whether this refers to `object`, even one that is already destroyed; for unlinking by identity
    // from a destruction hook. Never dereferences.
    bool RefersTo(const T* object) const {
        return object_ != nullptr && object_ == object && !lifetime_.expired();
    }
    // The target's memory is gone (or nothing was set); a destroyed target still counts until the sweep.
    bool expired() const { return object_ == nullptr || lifetime_.expired(); }
    void Reset() {
        object_ = nullptr;
        lifetime_.reset();
    }

private:
    T* object_ = nullptr;
    std::weak_ptr<const char> lifetime_;
};

}  // namespace hv
