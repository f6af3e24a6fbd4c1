#pragma once

#include <cassert>

namespace hv {

// The process-wide instance a manager registers on creation. Most managers keep the first one
// registered and ignore later ones; the few that let the newest win call Replace().
// Tests swap an instance with ScopedInstance.
template <class T>
class StaticInstance {
public:
    static T* Instance() { return instance_; }
    static bool HasInstance() { return instance_ != nullptr; }

    // Returns true when `self` became the instance.
    static bool RegisterFirst(T* self) {
        if (instance_ != nullptr) return false;
        instance_ = self;
        return true;
    }
    static void Replace(T* self) { instance_ = self; }
    static void Unregister(const T* self) {
        if (instance_ == self) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

// Puts a stand-in in place for the lifetime of the scope, then restores what was there.
template <class T>
class ScopedInstance {
public:
    explicit ScopedInstance(T* replacement) : previous_(StaticInstance<T>::Instance()) {
        StaticInstance<T>::Replace(replacement);
    }
    ~ScopedInstance() { StaticInstance<T>::Replace(previous_); }
    ScopedInstance(const ScopedInstance&) = delete;
    ScopedInstance& operator=(const ScopedInstance&) = delete;

private:
    T* previous_;
};

}  // namespace hv
