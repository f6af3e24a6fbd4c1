#pragma once

#include <functional>

#include <SDL.h>

namespace hv::sdl {

// The SDL platform pumps events once per frame and hands each one to every listener here, so input
// devices, the debug UI and the window each see the events they need without owning the pump.
using EventListener = std::function<void(const SDL_Event&)>;
int AddEventListener(EventListener listener);
void RemoveEventListener(int id);
void DispatchEvent(const SDL_Event& event);

}  // namespace hv::sdl
