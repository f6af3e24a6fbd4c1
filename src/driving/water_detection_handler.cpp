/*
 * Keeps one flag from trigger contacts tagged Water: entering sets it, leaving clears it, and
 * contacts without an object change nothing.
 */
#include "driving/water_detection_handler.h"

#include "engine/core/game_object.h"

namespace hv::driving {

void WaterDetectionHandler::OnTriggerEnter(const TriggerContact& contact) {
    if (contact.other != nullptr && contact.other->CompareTag("Water")) isInWater = true;
}

void WaterDetectionHandler::OnTriggerExit(const TriggerContact& contact) {
    if (contact.other != nullptr && contact.other->CompareTag("Water")) isInWater = false;
}

}  // namespace hv::driving
