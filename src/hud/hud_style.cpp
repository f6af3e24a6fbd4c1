/*
 * Builds the HUD's shared look: two generated rounded rectangles and the "button-disc" icon as
 * sprites, with every colour left at its default.
 */
#include "hud/hud_style.h"

#include "hud/icons/hud_icons.h"

namespace hv::hud {

HudStyle MakeHudStyle() {
    HudStyle style;
    style.panel = ui::MakeShapeSprite(ui::Shape::RoundedRect, 64, 64, 16.0f);
    style.button = ui::MakeShapeSprite(ui::Shape::RoundedRect, 48, 48, 12.0f);
    style.roundButton = HudIconSprite("button-disc");
    return style;
}

}  // namespace hv::hud
