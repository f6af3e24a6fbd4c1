#include "core/screens/cover_image.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"

namespace hv::core {

void CoverImage::LateUpdate() {
    auto* image = gameObject().GetComponent<ui::UiImage>();
    const auto* rect = gameObject().GetComponent<ui::UiRect>();
    if (image == nullptr || rect == nullptr) return;
    const glm::vec2 area = rect->screenRect().size();
    const glm::vec2 picture = image->sprite.size;
    if (area.x <= 0.0f || area.y <= 0.0f || picture.x <= 0.0f || picture.y <= 0.0f) return;
    const float areaAspect = area.x / area.y, pictureAspect = picture.x / picture.y;
    // Keep the full height and crop the sides, or the full width and crop top and bottom.
    glm::vec2 visible{1.0f};
    if (areaAspect < pictureAspect)
        visible.x = areaAspect / pictureAspect;
    else
        visible.y = pictureAspect / areaAspect;
    image->sprite.uvMin = (glm::vec2(1.0f) - visible) * 0.5f;
    image->sprite.uvMax = image->sprite.uvMin + visible;
}

}  // namespace hv::core
