/*
 * Sets up a small minimap for tests: a window, an orthographic camera with its own render texture,
 * and a manager wired to both. Tests create markers on the manager, run its LayoutPass with a
 * truck position and heading, then read marker positions through At. The raw pointers refer to
 * components held by the world member.
 */
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/ui_rect.h"
#include "hud/minimap/minimap_manager.h"

namespace hv::hud {

// A minimap over a 260 × 260 window, its camera north-up above the origin.
class MinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& window = world_.CreateObject("Window");
        window.AddComponent<UiRectHolder>();
        auto& rect = window.AddComponent<ui::UiRect>();
        rect.placement = ui::RectPlacement::At(ui::Anchor::Center, {260, 260});
        camera_ = &world_.CreateObject("Camera").AddComponent<Camera>();
        camera_->orthographic = true;
        camera_->orthographicSize = 220.0f;
        camera_->targetTexture = std::make_shared<RenderTexture>(256, 256);
        camera_->farClip = 3000.0f;
        GameObject& o = world_.CreateObject("Minimap");
        manager_ = &o.AddComponent<MinimapManager>();
        // The third name of each type is the sprite used while a marker is pinned to the border.
        manager_->markerTypes = {
            {"Player", "Player", "Player"}, {"Target", "Target", "Pinned"}, {"Yard", "Yard", "Pinned"}};
        manager_->minimapContainer = &window;
        manager_->minimapCamera = camera_;
        // A target pinned on the right lands at x = 10 + 120 + 100 = 230: bounds start, half their
        // width of 240, then this distance.
        manager_->centerToEdgeDistance = 100.0f;
        manager_->markerYOffset = 26.5f;
        manager_->forcedY = 150.0f;
        // Comes last, once the fields above are filled in.
        manager_->RefreshCaches();
    }
    struct UiRectHolder : Component {};

    glm::vec2 At(int type, int id) {
        // The marker must exist, as the lookup is not checked for null; the result is a local
        // position, not a screen one.
        const glm::vec3 p = manager_->Marker(type, id)->miniObj->transform().localPosition();
        return {p.x, p.y};
    }

    World world_;
    Camera* camera_ = nullptr;
    MinimapManager* manager_ = nullptr;
};

}  // namespace hv::hud
