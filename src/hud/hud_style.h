/*
 * Holds the look shared by the HUD's widgets, so a colour or sprite is changed here once.
 */
#pragma once

#include <glm/glm.hpp>

#include "engine/ui/ui_sprite.h"

namespace hv::hud {

// Colours and shared sprites of the HUD: dark glass panels with an amber accent.
struct HudStyle {
    // Filled by MakeHudStyle; a HudStyle constructed directly has the colours below but not these
    // sprites.
    ui::Sprite panel, button, roundButton;
    // The fourth number is opacity: at 0.84 some of the scene still shows through.
    glm::vec4 panelColor{0.06f, 0.08f, 0.11f, 0.84f};
    glm::vec4 noticeColor{0.05f, 0.07f, 0.10f, 0.90f};
    glm::vec4 popupColor{0.09f, 0.11f, 0.15f, 0.98f};
    glm::vec4 popupHeader{0.15f, 0.19f, 0.26f, 1.0f};
    glm::vec4 radioHeader{0.13f, 0.30f, 0.36f, 0.95f};
    glm::vec4 damageColor{0.45f, 0.08f, 0.06f, 0.88f};
    glm::vec4 backdrop{0.0f, 0.0f, 0.0f, 0.55f};
    glm::vec4 accent{1.0f, 0.75f, 0.16f, 1.0f};
    glm::vec4 mutedText{0.75f, 0.80f, 0.88f, 1.0f};
    glm::vec4 buttonColor{0.16f, 0.42f, 0.85f, 0.95f};
    glm::vec4 yesColor{0.20f, 0.62f, 0.32f, 1.0f};
    glm::vec4 noColor{0.72f, 0.24f, 0.20f, 1.0f};
};

HudStyle MakeHudStyle();

}  // namespace hv::hud
