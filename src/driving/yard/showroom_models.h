#pragma once

#include <vector>

#include "core/content/content_defs.h"

namespace hv {
class GameObject;
class Transform;
class World;
}  // namespace hv

namespace hv::driving {

// One model per roster truck standing on `podium`, drawn only by the menu camera and all hidden;
// the yard shows the selected one. Models carry no physics: they are looked at, never driven.
std::vector<GameObject*> BuildShowroomModels(World& world, Transform& podium,
                                             const std::vector<content::TruckDef>& trucks, bool meshes);

}  // namespace hv::driving
