#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace hv {

// Slot of one kind of component in every World's enabled lists.
std::size_t NextEnabledKind();

// The enabled components of one kind (cameras, renderers, lights), kept by their OnEnable/OnDisable so
// the renderer does not search the whole scene every frame. Each World keeps its own lists, so a World
// sees only its own components and a freed World's leave with it.
template <class T>
class EnabledRegistry {
public:
    static void Add(T* c) {
        auto& list = c->world().EnabledOfKind(Kind());
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    }
    static void Remove(T* c) { std::erase(c->world().EnabledOfKind(Kind()), static_cast<Component*>(c)); }

    // The World's enabled components of this kind, in the order they were enabled.
    class View {
    public:
        explicit View(const std::vector<Component*>& list) : list_(list) {}
        struct iterator {
            std::vector<Component*>::const_iterator at;
            T* operator*() const { return static_cast<T*>(*at); }
            iterator& operator++() {
                ++at;
                return *this;
            }
            bool operator!=(const iterator& other) const { return at != other.at; }
        };
        iterator begin() const { return {list_.begin()}; }
        iterator end() const { return {list_.end()}; }

    private:
        const std::vector<Component*>& list_;
    };
    static View All(const World& world) { return View(world.EnabledOfKind(Kind())); }

private:
    static std::size_t Kind() {
        static const std::size_t kind = NextEnabledKind();
        return kind;
    }
};

}  // namespace hv
