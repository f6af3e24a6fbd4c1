/*
 * Draws the HUD's named icons and the speedometer needle as UI images. An icon resolves its sprite
 * when the name is set, while the needle paints its own texture on the first build that finds a
 * registry and afterwards only turns the quad. Texture ids belong to the registry that issued
 * them, so the needle remembers which one that was.
 */
#include "hud/icons/hud_icon_image.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/texture_registry.h"
#include "hud/icons/hud_icons.h"

namespace hv::hud {

void HudIconImage::SetSpriteName(std::string_view name) {
    if (name == name_ && !name.empty()) return;
    name_ = name;
    sprite = HudIconSprite(name_);
    empty_ = name_.empty() || !HasHudIcon(name_);
}

void HudIconImage::Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) {
    if (empty_) return;
    UiImage::Build(builder, rect);
}

// Assumes a rotation about z alone, where z = sin(a/2) and w = cos(a/2). At 90 degrees both are
// 0.707, atan2 gives 45, and doubling restores 90.
float LocalZDegrees(const Transform& transform) {
    const glm::quat q = transform.localRotation();
    return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
}

NeedleImage::~NeedleImage() {
    if (texture_ != 0 && TextureRegistry::Instance() == registry_)
        TextureRegistry::Instance()->Destroy(texture_);
}

void NeedleImage::Repaint(float clockwiseDegrees) {
    IconCanvas canvas(kPixels);
    PaintNeedle(canvas, clockwiseDegrees);
    painted_ = clockwiseDegrees;
    TextureRegistry* registry = TextureRegistry::Instance();
    if (registry == nullptr) return;
    // An id from another registry means nothing here, so a new texture is created instead of
    // updating it.
    if (registry != registry_) texture_ = 0;
    registry_ = registry;
    if (texture_ == 0)
        texture_ = registry->Create(kPixels, kPixels, canvas.rgba().data(), true);
    else
        registry->Update(texture_, kPixels, kPixels, canvas.rgba().data());
    sprite.texture = texture_;
    sprite.size = glm::vec2(float(kPixels));
}

void NeedleImage::Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) {
    // Painted once pointing straight up and turned as a quad: repainting the picture for every new
    // angle cost a large share of a frame while driving.
    if (texture_ == 0 && TextureRegistry::Instance() != nullptr) Repaint(0.0f);
    if (texture_ == 0) return;
    // The scene counts counter-clockwise and the quad clockwise: a local z of -90 turns the needle
    // 90 to the right.
    const float clockwise = -LocalZDegrees(transform());
    builder.AddRotatedQuad(rect.screenRect(), clockwise, sprite.uvMin, sprite.uvMax,
                           DrawColor(rect.drawAlpha()), texture_);
}

}  // namespace hv::hud
