#pragma once

#include <memory>

#include "engine/render/render_texture.h"

namespace hv {
class Camera;
class World;
}  // namespace hv

namespace hv::app {

// The 3D part of the render demo: ground, road, cars, trees, buildings, lamps, a truck, the sun and two
// cameras (the main view and a top-down map camera drawing into `minimap`).
struct RenderDemoScene {
    Camera* mainCamera = nullptr;
    Camera* mapCamera = nullptr;
    RenderTexturePtr minimap;
    int cars = 0;
};

RenderDemoScene BuildRenderDemoScene(World& world);

}  // namespace hv::app
