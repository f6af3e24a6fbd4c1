/*
 * Supplies the GLSL text for the scene, shadow, sky, copy, interface and post passes, mostly as
 * constants, with two functions that assemble a fragment body from pieces. The forward and sky
 * shaders tone map and encode their own output, while the post effects have no decoding step and
 * compute on the values as sampled. kFullscreenVertex hands vUv to the sky, copy and post
 * fragments. Uniforms are found by their spelling here, so renaming one also means changing the
 * string passed to Program::Uniform.
 */
#include "engine/gl/gl_shader_sources.h"

namespace hv::gl::shaders {

// A mat4 attribute fills four locations, so aModel takes 4 to 7 and aTint follows at 8. For the
// normals, a model scaled by (2, 1, 1) has the cofactor diagonal (1, 2, 2), which turns the normal
// (1, 1, 0) into (1, 2, 0), leaning away from the stretched axis as it should. dot(m[0],
// cofactor[0]) is the determinant: scaling by (-1, 1, 1) makes it -1, and the sign turns the
// normal (1, 0, 0) into (-1, 0, 0) while (0, 1, 0) stays as it is.
const char* const kForwardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;

uniform mat4 uViewProjection;
uniform vec2 uUvScale;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;

void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    // The cofactor matrix is the inverse transpose up to a scale, which the fragment shader's normalize
    // removes; three cross products are much cheaper per vertex than inverse().
    mat3 m = mat3(aModel);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    // A mirroring matrix (negative determinant) would turn the cofactor normal inside out.
    vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
    vUv = aUv * uUvScale;
    vColour = aColour * aTint;
    gl_Position = uViewProjection * world;
}
)";

// Compiled twice (see ForwardFragment): a software rasteriser runs every branch of a shader for every
// pixel, taken or not, so the shadow lookups and the point-light loop only exist in the variant that
// uses them.
const char* const kForwardFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;

uniform vec4 uColour;
uniform sampler2D uTexture;
uniform vec3 uEmissive;
uniform float uSpecular;
uniform float uShininess;
uniform float uUnlit;
uniform float uFog;
uniform float uReceiveShadows;

uniform vec3 uCameraPos;
uniform vec3 uSunDirection;   // the way the sunlight travels
uniform vec3 uSunColour;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;

uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowsOn;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform float uShadowNormalOffset;
uniform vec3 uShadowCentre;
uniform float uShadowRadius;

uniform int uPointCount;
uniform vec4 uPointPosRange[16];
uniform vec3 uPointColour[16];

uniform vec4 uFogParams;  // mode (0 off, 1 linear, 2 exp, 3 exp2), start, end, density
uniform vec3 uFogColour;
uniform float uExposure;

out vec4 oColour;

// The gamma curves c^2.2 and c^(1/2.2), fitted from square roots and products (within a third and, in
// the darkest shades, one step of 8-bit colour): pow() is a logarithm and an exponential per channel,
// which a software rasteriser pays for every pixel.
vec3 Decode(vec3 c) {
    vec3 r = sqrt(c);
    return c * c * (0.398897 + 0.830652 * r - 0.229549 * c);
}
vec3 Encode(vec3 c) {
    vec3 r1 = sqrt(c), r2 = sqrt(r1), r3 = sqrt(r2);
    return clamp(0.800528 * r1 + 0.276800 * r2 - 0.077328 * r3, 0.0, 1.0);
}

vec3 ToneMap(vec3 c) {
    // A filmic curve (Narkowicz's ACES fit) keeps bright sunlight from clipping, then sRGB encoding.
    c *= uExposure;
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
    return Encode(c);
}

float FogFactor(float dist) {
    int mode = int(uFogParams.x + 0.5);
    if (mode == 1) return clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 0.001), 0.0, 1.0);
    if (mode == 2) return exp(-uFogParams.w * dist);
    if (mode == 3) { float d = uFogParams.w * dist; return exp(-d * d); }
    return 1.0;
}

float Shadow(vec3 worldPos, vec3 n) {
#if HV_SHADOWS
    if (uShadowsOn < 0.5 || uReceiveShadows < 0.5) return 1.0;
    vec3 offsetPos = worldPos + n * uShadowNormalOffset;
    vec4 sc = uShadowMatrix * vec4(offsetPos, 1.0);
    vec3 p = sc.xyz / sc.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - 0.0005));
    float lit = sum / 9.0;
    // Fade out towards the edge of the shadowed area so its border is not seen.
    float fade = clamp((length(worldPos - uShadowCentre) / uShadowRadius - 0.8) * 5.0, 0.0, 1.0);
    return mix(lit, 1.0, fade);
#else
    return 1.0;
#endif
}

void main() {
    vec4 tex = texture(uTexture, vUv);
    vec4 albedo = uColour * vColour * vec4(Decode(tex.rgb), tex.a);
    vec3 colour;
    if (uUnlit > 0.5) {
        colour = albedo.rgb + uEmissive;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 toCamera = normalize(uCameraPos - vWorldPos);
        vec3 l = -uSunDirection;
        float shadow = Shadow(vWorldPos, n);
        float sunLit = mix(1.0 - uShadowStrength, 1.0, shadow);
        float ndl = max(dot(n, l), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 diffuse = uSunColour * ndl * sunLit;
        vec3 h = normalize(l + toCamera);
        vec3 specular = uSunColour * uSpecular * pow(max(dot(n, h), 0.0), uShininess) * ndl * shadow;
#if HV_POINT_LIGHTS
        for (int i = 0; i < uPointCount; ++i) {
            vec3 d = uPointPosRange[i].xyz - vWorldPos;
            float dist = length(d);
            float range = uPointPosRange[i].w;
            float fall = clamp(1.0 - pow(dist / range, 4.0), 0.0, 1.0);
            float att = fall * fall / (1.0 + dist * dist * 0.25);
            vec3 pl = d / max(dist, 0.0001);
            diffuse += uPointColour[i] * max(dot(n, pl), 0.0) * att;
            vec3 ph = normalize(pl + toCamera);
            specular += uPointColour[i] * uSpecular * pow(max(dot(n, ph), 0.0), uShininess) * att;
        }
#endif
        colour = albedo.rgb * (ambient + diffuse) + specular + uEmissive;
    }
    if (uFog > 0.5) colour = mix(uFogColour, colour, FogFactor(length(vWorldPos - uCameraPos)));
    oColour = vec4(ToneMap(colour), albedo.a);
}
)";

// Reads position and model matrix from the same locations as kForwardVertex, so one vertex array
// layout serves both passes.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0)); }
)";

// The depth comes from the rasteriser, so the constant colour carries no information.
const char* const kShadowFragment = R"(
out vec4 oColour;
void main() { oColour = vec4(1.0); }
)";

// Needs no vertex attributes. Vertex IDs 0, 1 and 2 give p = (0, 0), (2, 0) and (0, 2), which
// become the clip corners (-1, -1), (3, -1) and (-1, 3); the part on screen has vUv from 0 to 1.
// With z equal to w the depth is 1.0, the far plane under the default depth range, so a depth test
// of GL_LEQUAL lets it through only where nothing nearer was drawn, and GL_LESS would reject it
// even on a cleared buffer.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Each pixel's far-plane point is taken back to world space, and its direction from uCameraPos
// picks the colour, so the matrix and the position must come from the same camera. The haze share
// is 0.85 at and below the horizon and about 0.35 at up = 0.1. uSunDisc is the cosine of the
// disc's angular radius, since it is compared with a dot product. Glow and disc are added after
// the haze, so fog does not dim them. ToneMap and Encode must stay equal to the forward shader's,
// or fogged ground and sky would differ where they meet.
const char* const kSkyFragment = R"(
in vec2 vUv;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColour;
uniform float uSunDisc;
uniform vec3 uFogColour;
uniform float uFogOn;
uniform float uExposure;
out vec4 oColour;

// As the forward shader's.
vec3 Encode(vec3 c) {
    vec3 r1 = sqrt(c), r2 = sqrt(r1), r3 = sqrt(r2);
    return clamp(0.800528 * r1 + 0.276800 * r2 - 0.077328 * r3, 0.0, 1.0);
}

vec3 ToneMap(vec3 c) {
    c *= uExposure;
    c = clamp((c * (2.51 * c + 0.03)) / (c * (2.43 * c + 0.59) + 0.14), 0.0, 1.0);
    return Encode(c);
}

void main() {
    vec4 far = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPos);
    float up = dir.y;
    vec3 sky;
    if (up >= 0.0) {
        sky = mix(uHorizon, uZenith, pow(up, 0.55));
    } else {
        sky = mix(uHorizon, uGround, clamp(pow(-up, 0.4), 0.0, 1.0));
    }
    // Haze: towards the horizon the sky melts into the fog colour so distant ground meets it seamlessly.
    if (uFogOn > 0.5) sky = mix(sky, uFogColour, exp(-max(up, 0.0) * 9.0) * 0.85);
    float c = dot(dir, -uSunDirection);
    float disc = smoothstep(uSunDisc - 0.00015, uSunDisc + 0.00005, c);
    vec3 glow = uSunColour * (pow(max(c, 0.0), 600.0) * 0.6 + pow(max(c, 0.0), 24.0) * 0.12);
    sky += glow + uSunColour * disc * 6.0;
    oColour = vec4(ToneMap(sky), 1.0);
}
)";

// Alpha is copied too; if the sizes differ, the source texture's filter decides how the picture is
// scaled.
const char* const kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
out vec4 oColour;
void main() { oColour = texture(uSource, vUv); }
)";

// On an 800 by 600 screen, pixel (200, 150) gives x = -0.5 and y = -0.5 * uTurnOver: -0.5 with a
// factor of 1, and 0.5, the upper half of the window, with -1.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreenSize;
uniform float uTurnOver;  // -1 into the window, whose rows run bottom first
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    // Pixels from the top-left; the picture is stored top row first, so pixel row y is texture row y.
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0,
                       (aPosition.y / uScreenSize.y * 2.0 - 1.0) * uTurnOver, 0.0, 1.0);
}
)";

// The texture multiplies the vertex colour, so a white texel leaves vColour unchanged.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 oColour;
void main() { oColour = vColour * texture(uTexture, vUv); }
)";

std::string ForwardFragment(bool shadows, bool pointLights) {
    // Both macros are defined ahead of the body because its #if lines test them; Build later puts
    // the #version line in front, where GLSL requires it.
    return std::string("#define HV_SHADOWS ") + (shadows ? "1" : "0") + "\n#define HV_POINT_LIGHTS " +
           (pointLights ? "1" : "0") + "\n" + kForwardFragment;
}

// GLSL needs declarations before use, so the uniforms come first, then the effect, then the main
// that calls it. An effect may ignore some of the uniforms: their location is then -1 and setting
// them does nothing.
std::string PostFragment(const std::string& effectBody) {
    return std::string(R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform vec4 uParams;
uniform vec4 uColour;
uniform float uIntensity;
uniform float uTime;
out vec4 oColour;
)") + effectBody +
           R"(
void main() { oColour = effect(vUv); }
)";
}

// uTexel holds one over the picture size, so uTexel.x / uTexel.y is height over width, 0.5625 at
// 1920 by 1080; scaling d.y by it keeps the vignette round on a wide picture. Where v is 0 the
// colour is multiplied by 1 - uParams.x * uIntensity, and where v is 1 it is unchanged.
const char* const kVignetteEffect = R"(
vec4 effect(vec2 uv) {
    vec4 c = texture(uSource, uv);
    vec2 d = (uv - 0.5) * vec2(1.0, uTexel.x / uTexel.y);
    float v = smoothstep(uParams.y, uParams.y - 0.55, length(d) * 1.2);
    c.rgb *= mix(1.0 - uParams.x * uIntensity, 1.0, v);
    return c;
}
)";

// The weights add up to 1, so greys and white keep their value while pure red becomes 0.299. An
// intensity of 0 leaves the picture as it was.
const char* const kGrayscaleEffect = R"(
vec4 effect(vec2 uv) {
    vec4 c = texture(uSource, uv);
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(c.rgb, vec3(l), uIntensity);
    return c;
}
)";

// Applies tint, then contrast around 0.5, then saturation; a white uColour with uParams.x and
// uParams.y at 1 changes nothing. A contrast of 2 takes 0.75 to 1.0 and 0.9 to 1.3, so the result
// is clamped before it is blended with the original by uIntensity.
const char* const kColourGradeEffect = R"(
vec4 effect(vec2 uv) {
    vec4 c = texture(uSource, uv);
    vec3 g = c.rgb * uColour.rgb;
    g = (g - 0.5) * uParams.x + 0.5;
    float l = dot(g, vec3(0.299, 0.587, 0.114));
    g = mix(vec3(l), g, uParams.y);
    c.rgb = mix(c.rgb, clamp(g, 0.0, 1.0), uIntensity);
    return c;
}
)";

}  // namespace hv::gl::shaders
