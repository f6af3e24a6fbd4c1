/*
 * Builds the truck models for the podium in the order of the given list, so a truck's index also
 * finds its model. Each is an inactive root with a Body and an Interior child, which
 * BuildTruckLook fills only when meshes are wanted.
 */
#include "driving/yard/showroom_models.h"

#include <algorithm>

#include "driving/truck_look.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/layers.h"

namespace hv::driving {

namespace {

constexpr float kWheelRadius = 0.5f;
// The podium's top, above its centre (it is drawn 0.4 m tall around its pivot).
constexpr float kPodiumTop = 0.2f;

// Walks the children present at the time of the call, so it must run after the model is built;
// parts added later would not get the layer.
void SetLayerBelow(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.transform().children()) SetLayerBelow(child->gameObject(), layer);
}

// The same wheel stance the driving truck gets, so the shown truck matches the one driven.
TruckFrame FrameOf(const content::TruckDef& def) {
    TruckFrame frame;
    // The lower bounds keep the wheel offsets positive: at the smallest size axle is 3 / 2 - 1.1 =
    // 0.4 and track is 1.5 / 2 - 0.25 = 0.5, so opposite wheels cannot swap sides.
    frame.length = std::max(def.length, 3.0f);
    frame.width = std::max(def.width, 1.5f);
    frame.cabHeight = def.cabHeight;
    frame.wheelRadius = kWheelRadius;
    frame.hitchForward = def.hitchForward;
    frame.hitchUpward = def.hitchUpward;
    const float axle = frame.length * 0.5f - 1.1f;
    const float track = frame.width * 0.5f - 0.25f;
    frame.wheels = {{-track, kWheelRadius, axle},
                    {track, kWheelRadius, axle},
                    {-track, kWheelRadius, -axle},
                    {track, kWheelRadius, -axle}};
    return frame;
}

}  // namespace

std::vector<GameObject*> BuildShowroomModels(World& world, Transform& podium,
                                             const std::vector<content::TruckDef>& trucks, bool meshes) {
    const int layer = LayerNames::Find("ShowTruckSelectScreen");
    std::vector<GameObject*> models;
    for (const content::TruckDef& def : trucks) {
        GameObject& model = world.CreateObject("Showroom " + def.name, &podium);
        model.transform().SetLocalPosition({0.0f, kPodiumTop, 0.0f});
        GameObject& exterior = world.CreateObject("Body", &model.transform());
        GameObject& interior = world.CreateObject("Interior", &model.transform());
        interior.SetActive(false);
        if (meshes) BuildTruckLook(world, exterior.transform(), interior.transform(), def, FrameOf(def));
        // A negative index is not applied; the model then keeps the layers it was built with.
        if (layer >= 0) SetLayerBelow(model, layer);
        model.SetActive(false);
        models.push_back(&model);
    }
    return models;
}

}  // namespace hv::driving
