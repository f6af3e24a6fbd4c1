#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv {

// A light source at its object. A directional light (the sun) shines along the object's +Z; a point light
// lights a sphere of `range` around the object with a smooth fall-off. Only the sun casts shadows (the
// renderer has one shadow map); point lights are few and bounded: the renderer uses at most
// RenderSettings::maxPointLights of them per camera, the ones nearest the camera first.
class Light : public Component {
public:
    enum class Type { Directional, Point };
    Type type = Type::Point;
    glm::vec3 colour{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;       // point lights
    bool castShadows = false;  // directional lights

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace hv
