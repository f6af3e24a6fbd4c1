#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace hv {

// A full-screen pass a camera runs over its finished picture, in list order, before the interface is
// drawn on top. Built-in kinds need no shader; a Custom pass supplies the body of
//     vec4 effect(vec2 uv)
// in GLSL that compiles both as desktop GLSL 3.30 and GLSL ES 3.00. It may read `uSource` (the picture
// so far, sampler2D), `uTexel` (vec2, one pixel in UV), `uParams` and `uColour` (the fields below), and
// `uTime` (seconds).
struct PostEffect {
    enum class Kind {
        Vignette,     // darkens the corners: params.x strength, params.y radius
        Grayscale,    // blends to luminance by `intensity` (the black-and-white screen effect)
        ColourGrade,  // multiply by `colour`, then contrast params.x and saturation params.y (1 = unchanged)
        Custom,
    };
    Kind kind = Kind::Vignette;
    bool enabled = true;
    float intensity = 1.0f;
    glm::vec4 params{0.35f, 0.75f, 0.0f, 0.0f};
    glm::vec4 colour{1.0f};
    std::string customSource;  // Kind::Custom only
};

using PostEffectPtr = std::shared_ptr<PostEffect>;

}  // namespace hv
