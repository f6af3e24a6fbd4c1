#pragma once

#include <algorithm>
#include <vector>

namespace hv {

// The enabled components of one kind (cameras, renderers, lights), kept by their OnEnable/OnDisable so
// the renderer does not search the whole scene every frame. Components of every World are listed; the
// renderer filters by world.
template <class T>
class EnabledRegistry {
public:
    static void Add(T* c) {
        auto& list = List();
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    }
    static void Remove(T* c) { std::erase(List(), c); }
    static const std::vector<T*>& All() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace hv
