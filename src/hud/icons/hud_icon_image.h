#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/ui_graphic.h"

namespace hv::hud {

// An image that shows one of the HUD's icons by name; an empty or unknown name draws nothing.
class HudIconImage : public ui::UiImage {
public:
    void SetSpriteName(std::string_view name);
    const std::string& spriteName() const { return name_; }
    void Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) override;

private:
    std::string name_;
    bool empty_ = true;
};

// The speedometer needle: its object's local z rotation (degrees, counter-clockwise as the scene
// sets it) turns the painted needle. The picture is repainted only when the angle moves by more
// than a quarter of a degree.
class NeedleImage : public ui::UiImage {
public:
    static constexpr int kPixels = 256;
    ~NeedleImage() override;
    void Build(ui::UiDrawBuilder& builder, const ui::UiRect& rect) override;

private:
    void Repaint(float clockwiseDegrees);
    float painted_ = 1e9f;
    std::uint32_t texture_ = 0;
    void* registry_ = nullptr;
};

float LocalZDegrees(const class hv::Transform& transform);

}  // namespace hv::hud
