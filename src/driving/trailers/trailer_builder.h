#pragma once

namespace hv {
class GameObject;
class World;
}  // namespace hv

namespace hv::content {
struct CargoItemDef;
struct LoadedContent;
struct TrailerDef;
}  // namespace hv::content

namespace hv::driving {

// A trailer from its definition. The root object's origin is the kingpin (what the truck's hitch
// pulls on and what the coupling scan measures to); the deck, landing legs and wheels hang off it. The
// root carries the body, the free-rolling wheels and the TrailerController with one spawner group per
// cargo layout. Items are not loaded yet. `meshes` adds renderers (off for physics-only tools).
GameObject& BuildTrailer(World& world, const content::TrailerDef& def, const content::LoadedContent& content,
                         bool meshes = true);

// A loose cargo item: a box body on layer "CargoItems" with its rider (and, for smashable ones, its
// pieces shown once smashed).
GameObject& BuildCargoItem(World& world, const content::CargoItemDef& def, bool meshes = true);

}  // namespace hv::driving
