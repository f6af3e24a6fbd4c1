#pragma once

#include "core/content/content_defs.h"
#include "core/content/content_issues.h"

namespace hv::content {

// Checks that go beyond one field: lanes that lead nowhere or cannot be reached, roads that break at
// the edges of a wrapping map, destinations no road reaches, spawn points off the road, names that
// refer to nothing.
void ValidateContent(const LoadedContent& content, ContentIssues& issues);
void ValidateMap(const MapDef& map, const LoadedContent& content, ContentIssues& issues);

// Distance on the ground (x, z) from a point to the nearest lane of the map's main network, or to any
// paved surface (0 inside one). Used for "is this on the road".
float DistanceToRoad(const MapDef& map, const glm::vec3& point, bool pavedAreasCount = true);

}  // namespace hv::content
