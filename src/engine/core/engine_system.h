#pragma once

namespace hv {

class StateHash;
class World;

// An engine service the frame loop drives at fixed points: physics, rendering, audio. Backends implement
// it and register with the World; the game never calls these directly.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual const char* SystemName() const = 0;
    // Once per frame before any game code runs (input polling belongs here).
    virtual void BeginFrame(World&) {}
    // After every component's FixedUpdate in a physics step; the physics backend steps here and then
    // delivers contacts.
    virtual void FixedStep(World&, float /*step*/) {}
    // After Update and the routines, before LateUpdate, with how far the frame's time is between the last
    // physics step and the next (0..1): the physics backend poses interpolated bodies between their last two
    // steps here, so cameras and drawing see smooth motion; it puts the simulated poses back in EndFrame, so
    // game logic never runs on a drawn pose.
    virtual void BeforeLateUpdate(World&, double /*interpolationAlpha*/) {}
    // After LateUpdate: draw, mix sound.
    virtual void Render(World&, double /*interpolationAlpha*/) {}
    virtual void EndFrame(World&) {}
    virtual void HashState(StateHash&) const {}
    // True for a system whose Render and EndFrame only make pictures (see World::SetDrawing).
    virtual bool OnlyDraws() const { return false; }
};

}  // namespace hv
