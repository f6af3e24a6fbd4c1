#include "driving/water_detection_handler.h"

#include "engine/core/game_object.h"

namespace hv::driving {

void WaterDetectionHandler::OnTriggerEnter(const TriggerContact& contact) {
    if (contact.other != nullptr && contact.other->CompareTag("Water")) IsInWater = true;
}

void WaterDetectionHandler::OnTriggerExit(const TriggerContact& contact) {
    if (contact.other != nullptr && contact.other->CompareTag("Water")) IsInWater = false;
}

}  // namespace hv::driving
