/*
 * Keeps one process-wide list of listeners and calls them in the order they were added. There is
 * no lock, so adding, removing and dispatching belong on one thread.
 */
#include "engine/sdl/sdl_event_hub.h"

#include <utility>
#include <vector>

namespace hv::sdl {
namespace {
struct Entry {
    int id;
    EventListener listener;
};
std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}
int g_nextId = 1;
}  // namespace

int AddEventListener(EventListener listener) {
    Listeners().push_back({g_nextId, std::move(listener)});
    return g_nextId++;
}

void RemoveEventListener(int id) {
    std::erase_if(Listeners(), [id](const Entry& e) { return e.id == id; });
}

void DispatchEvent(const SDL_Event& event) {
    // A listener removed during the loop still gets this event; one added waits for the next.
    const auto snapshot = Listeners();  // listeners may remove themselves
    for (const auto& e : snapshot) e.listener(event);
}

}  // namespace hv::sdl
