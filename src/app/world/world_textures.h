#pragma once

#include <cstdint>
#include <vector>

#include "core/content/content_defs.h"
#include "engine/ui/painted_image_cache.h"

namespace hv::world_textures {

// Procedural textures, made once per run and kept in the picture cache between launches. Each returns 0
// (and paints nothing) when no renderer is there to take them.
// Asphalt across one lane: U 0 is the lane's left edge, 1 its right edge; V runs along the lane.
std::uint32_t LaneAsphalt(content::LanePaint left, content::LanePaint right);
std::uint32_t PlainAsphalt();
std::uint32_t Grass();
std::uint32_t Facade();
std::uint32_t Concrete();
// Asphalt with white bay lines: one texture repeat is 5 m square, two 2.5 m bays wide.
std::uint32_t ParkingAsphalt();
// Crop rows across U (stretched over one whole field), soft noise along V.
std::uint32_t FieldRows();
// Soft mottled noise for dirt, gravel and meadows (tinted by the patch colour).
std::uint32_t Mottle();
// Ribbed metal siding for sheds, barns and warehouses (tinted by the building colour).
std::uint32_t Cladding();
// The facade with warm lit windows, for dusk and night.
std::uint32_t FacadeLit();
// The textures above (all but the lanes'), as the picture cache keys them, for painting ahead.
std::vector<ui::PaintedImageCache::Painting> Paintings();

}  // namespace hv::world_textures
