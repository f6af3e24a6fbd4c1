#pragma once

#include <vector>

#include "core/content/content_defs.h"
#include "traffic/traffic_car_template.h"
#include "traffic/traffic_map_builder.h"

namespace hv {

// Content definitions turned into the traffic's own authoring records.
std::vector<RoadLayout> RoadLayoutsOf(const content::MapDef& map);
TrafficCarTemplate TemplateOf(const content::TrafficCarModelDef& model, const std::vector<glm::vec4>& paints);

}  // namespace hv
