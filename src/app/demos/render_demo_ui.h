#pragma once

namespace hv {
class World;
}

namespace hv::app {

struct RenderDemoScene;

// The interface over the render demo: a panel with a label using every markup form, a button that
// counts its presses, and the minimap picture in a frame. With pressButtonItself the demo clicks its
// own button a few frames in (runs nobody watches).
void BuildRenderDemoUi(World& world, const RenderDemoScene& scene, bool pressButtonItself);

}  // namespace hv::app
