#pragma once

#include <string>

namespace hv::gl::shaders {

// Shader bodies without a #version line: ShaderHeader() adds the desktop or ES header. Each compiles as
// GLSL 3.30 core and as GLSL ES 3.00.

// Attribute locations shared by the mesh shaders and the vertex array set-up.
enum Attribute { kPosition = 0, kNormal = 1, kUv = 2, kColour = 3, kModel = 4 /* 4..7 */, kTint = 8 };
constexpr int kMaxPointLights = 16;

extern const char* const kForwardVertex;
extern const char* const kForwardFragment;
// The forward fragment shader with or without its shadow lookups and point-light loop; without them a
// picture with no shadow map and no point lights comes out the same, for less work per pixel.
std::string ForwardFragment(bool shadows, bool pointLights);
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kFullscreenVertex;  // a triangle covering the screen from gl_VertexID; vUv
extern const char* const kSkyFragment;
extern const char* const kCopyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// A post pass: the shared prologue, then one of the bodies defining vec4 effect(vec2 uv), then the epilogue.
std::string PostFragment(const std::string& effectBody);
extern const char* const kVignetteEffect;
extern const char* const kGrayscaleEffect;
extern const char* const kColourGradeEffect;

}  // namespace hv::gl::shaders
