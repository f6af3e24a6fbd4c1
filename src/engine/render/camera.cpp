/*
 * Turns a camera's transform and lens settings into view and projection matrices, and maps points
 * between world, viewport and screen through them. The projection takes its default aspect from
 * the pixel size, so the target and viewport rectangle shape every mapping. Enabling and disabling
 * keep the camera in its World's registry, from which the depth-sorted camera list is built.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/enabled_registry.h"
#include "engine/render/screen.h"

namespace hv {
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-8f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // When `up` is parallel to `f` the cross product vanishes and cannot be normalised, so another
    // axis stands in: world Y, or Z if `f` itself is nearly vertical.
    if (glm::dot(r, r) < 1e-10f)
        r = glm::cross(std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

void Camera::OnEnable() {
    EnabledRegistry<Camera>::Add(this);
}
void Camera::OnDisable() {
    EnabledRegistry<Camera>::Remove(this);
}
void Camera::OnDestroy() {
    EnabledRegistry<Camera>::Remove(this);
}

int Camera::pixelWidth() const {
    const int full = targetTexture ? targetTexture->width() : Screen::Width();
    // Rounds to the nearest pixel: 101 * 0.5 + 0.5 gives 51. The floor of 1 keeps aspect() from
    // dividing by zero.
    return std::max(1, static_cast<int>(full * viewportRect.z + 0.5f));
}

int Camera::pixelHeight() const {
    const int full = targetTexture ? targetTexture->height() : Screen::Height();
    return std::max(1, static_cast<int>(full * viewportRect.w + 0.5f));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

glm::mat4 Camera::ViewMatrix() const {
    // World to camera space without scale: camera space has +X right, +Y up, +Z forward.
    const Transform& t = transform();
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(glm::normalize(t.rotation())));
    // Yields rotation * translation, so a point is moved relative to the camera first and then
    // turned.
    return glm::translate(rotation, -t.position());
}

glm::mat4 Camera::ProjectionMatrix(float aspectRatio) const {
    const float n = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, or the depth terms would divide by zero: near 0.3 with far 0.1 gives
    // 0.3003.
    const float f = std::max(farClip, n * 1.001f);
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspectRatio;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspectRatio, n, f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 viewPos = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * viewPos;
    // The sign of w is kept, so points behind a perspective camera come out mirrored; callers must
    // check that z is positive.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, viewPos.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec2 ndc{screen.x / pixelWidth() * 2.0f - 1.0f, screen.y / pixelHeight() * 2.0f - 1.0f};
    const glm::mat4 inv = glm::inverse(ViewProjectionMatrix());
    // Unprojects the pixel on the near and far planes, so the ray starts on the near plane, not at
    // the camera's position.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    a /= a.w;
    b /= b.w;
    return {glm::vec3(a), glm::normalize(glm::vec3(b - a))};
}

void Camera::SetLayerCullDistance(int layer, float distance) {
    if (layer >= 0 && layer < kLayerCount) layerCullDistances[layer] = std::max(distance, 0.0f);
}

Camera* Camera::Main(const World& world) {
    for (Camera* c : AllEnabled(world))
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllEnabled(const World& world) {
    std::vector<Camera*> out;
    for (Camera* c : EnabledRegistry<Camera>::All(world))
        if (&c->world() == &world && !c->isDestroyed() && c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep their registry order; Main() relies on this order too
    // and returns the tagged camera with the lowest depth.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace hv
