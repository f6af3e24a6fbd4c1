/*
 * Paints the world's surface textures pixel by pixel on the CPU and hands them to the
 * TextureRegistry, returning its ids. Accessors such as Grass each keep a static id and go through
 * Made, which gets the picture from PaintedImageCache, with the matching paint function as its
 * source. LaneAsphalt takes another path: it paints on the spot and keeps one id per pair of edge
 * paints in its own map. Paintings offers the cached pictures under the same names, without
 * needing a registry.
 */
#include "app/world/world_textures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/value_noise.h"
#include "engine/render/image.h"
#include "engine/render/texture_registry.h"
#include "engine/ui/painted_image_cache.h"

namespace hv::world_textures {
namespace {

// Writes an opaque pixel. The clamp matters because some painters exceed 1: a lit window's red can
// reach about 1.05, which would not fit a byte after scaling by 255.
void Put(Image& img, int x, int y, glm::vec3 c) {
    std::uint8_t* p = img.Pixel(x, y);
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f);
    p[3] = 255;
}

std::uint32_t Upload(const Image& img) {
    auto* registry = TextureRegistry::Instance();
    return registry != nullptr ? registry->Create(img.width, img.height, img.rgba.data(), true) : 0;
}

// Takes the image by value so that its pixel buffer can be moved into the result instead of
// copied.
ui::ShapeImage AsShape(Image img) {
    return ui::ShapeImage{img.width, img.height, std::move(img.rgba)};
}

// The texture of that painting: read from the picture cache when a launch of this build painted it
// before, painted otherwise. Nothing is painted without a renderer to take it (headless runs); the id
// is then 0 and asked for again next time.
std::uint32_t Made(std::uint32_t& id, const std::string& name, Image (*paint)()) {
    if (id != 0) return id;
    auto* registry = TextureRegistry::Instance();
    if (registry == nullptr) return 0;
    // The cache name built here must match the one Paintings builds, or a picture painted through
    // that list would not be found under this name.
    const ui::ShapeImage image =
        ui::PaintedImageCache::Get("world-texture/" + name, [paint] { return AsShape(paint()); });
    // An empty picture leaves id at 0, so the next call tries again.
    if (image.width <= 0 || image.height <= 0) return 0;
    return id = registry->Create(image.width, image.height, image.rgba.data(), true);
}

// Lane, plain and parking asphalt share this function, so their base colour is identical at equal
// pixel coordinates. Blue is raised by 3% for a slightly cold grey.
glm::vec3 AsphaltAt(int x, int y) {
    const float g = 0.22f + 0.06f * ValueNoise(x / 4.0f, y / 4.0f, 64, 5) + 0.05f * LatticeValue(x, y, 7);
    return {g, g, g * 1.03f};
}

// Paint on one side of a lane; `edgeU` is the distance from that edge (0..0.5), v along the lane.
bool PaintHere(content::LanePaint paint, float edgeU, float v, glm::vec3& colour) {
    using content::LanePaint;
    const glm::vec3 white(0.88f, 0.88f, 0.84f), yellow(0.92f, 0.72f, 0.16f);
    // A hit sets colour and returns true; a miss leaves the caller's asphalt untouched. On the
    // 64-pixel-wide lane image each kind of line comes out two columns wide: Centre covers columns
    // 0 and 1 from its edge, Median 2 and 3, Edge 3 and 4.
    switch (paint) {
        case LanePaint::Centre:  // half of a dashed white centre line (the other lane paints its half)
            if (edgeU < 0.03f && v < 0.5f) return colour = white, true;
            return false;
        case LanePaint::Median:  // solid yellow line by the central reservation
            if (edgeU > 0.03f && edgeU < 0.065f) return colour = yellow, true;
            return false;
        case LanePaint::Lane:  // dashed divider between lanes going the same way
            if (edgeU < 0.025f && v < 0.35f) return colour = white, true;
            return false;
        case LanePaint::Edge:  // solid edge line a little in from the kerb
            if (edgeU > 0.04f && edgeU < 0.075f) return colour = white, true;
            return false;
        default:
            return false;
    }
}

}  // namespace

std::uint32_t LaneAsphalt(content::LanePaint left, content::LanePaint right) {
    static std::map<std::pair<int, int>, std::uint32_t> cache;
    // The pair is ordered, so a lane and its mirror image are separate textures.
    const auto key = std::make_pair(static_cast<int>(left), static_cast<int>(right));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const int w = 64, h = 128;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            glm::vec3 c = AsphaltAt(x, y);
            // The right side passes 1 - u, so both edges use the same distances measured inwards.
            // It is tested only when the left side painted nothing.
            if (!PaintHere(left, u, v, c)) PaintHere(right, 1.0f - u, v, c);
            Put(img, x, y, c);
        }
    return cache[key] = Upload(img);
}

namespace {

Image PaintPlainAsphalt() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) Put(img, x, y, AsphaltAt(x, y));
    return img;
}

Image PaintConcrete() {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float g =
                0.55f + 0.06f * ValueNoise(x / 8.0f, y / 8.0f, 8, 2) + 0.03f * LatticeValue(x, y, 3);
            // Joints fall on rows and columns 0 and 32. None is drawn at 63, so the spacing stays
            // 32 pixels if the image is repeated.
            const bool joint = x % 32 == 0 || y % 32 == 0;
            Put(img, x, y, glm::vec3(g, g * 0.99f, g * 0.96f) * (joint ? 0.8f : 1.0f));
        }
    return img;
}

Image PaintGrass() {
    const int n = 256;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float v = TileOctaveNoise(x, y, n);
            const float dry = ValueNoise(x * 4 / float(n), y * 4 / float(n), 4, 9);
            glm::vec3 c = glm::mix(glm::vec3(0.62f, 0.72f, 0.50f), glm::vec3(0.95f, 1.0f, 0.85f), v);
            // Dry patches fade in above 0.62 and stop at half strength: 0.72 mixes in 30% straw
            // colour, and anything from about 0.79 up gives 50%, so some green remains.
            c = glm::mix(c, glm::vec3(1.0f, 0.92f, 0.70f), std::clamp((dry - 0.62f) * 3.0f, 0.0f, 0.5f));
            Put(img, x, y, c * (0.92f + 0.16f * LatticeValue(x, y, 3)));
        }
    return img;
}

Image FacadeImage(bool lit) {
    const int n = 64;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int cx = x % 16, cy = y % 16;
            const bool window = cx >= 3 && cx < 13 && cy >= 4 && cy < 12;
            // Integer division gives one value per 16-pixel cell, so a whole window shares its
            // tint and is lit or dark as a unit. Both facade versions use the same value for a
            // given window.
            const float pick = LatticeValue(x / 16, y / 16, 2);
            glm::vec3 c = window ? glm::vec3(0.28f, 0.34f, 0.42f) * (0.8f + 0.4f * pick)
                                 : glm::vec3(0.95f, 0.93f, 0.9f) * (0.95f + 0.05f * LatticeValue(x, y, 4));
            // About two windows in three have their lights on after sunset.
            if (lit && window && pick < 0.66f) c = glm::vec3(1.0f, 0.82f, 0.48f) * (0.85f + 0.3f * pick);
            Put(img, x, y, c);
        }
    return img;
}

Image PaintFacade() {
    return FacadeImage(false);
}

Image PaintFacadeLit() {
    return FacadeImage(true);
}

Image PaintCladding() {
    const int n = 64;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Each 8-pixel rib has two dark columns, one bright column beside them and five of
            // middle tone.
            const float rib = (x % 8) < 2 ? 0.78f : (x % 8) == 2 ? 1.02f : 0.92f;
            const bool band = y < 3;  // the eaves trim
            Put(img, x, y, glm::vec3(band ? 0.7f : rib * (0.96f + 0.04f * LatticeValue(x, y, 31))));
        }
    return img;
}

Image PaintParkingAsphalt() {
    const int n = 64;  // 5 m across: 12.8 px a metre
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            glm::vec3 c = AsphaltAt(x, y);
            // Dividers are 2 pixels wide, about 16 cm, and start at row 7, leaving bare asphalt in
            // rows 2 to 6 between them and the back line.
            const bool divider = (x % 32) < 2 && y > 6;  // bay sides every 2.5 m
            const bool back = y < 2;                     // the line the bays face
            if (divider || back) c = glm::vec3(0.86f, 0.86f, 0.82f);
            Put(img, x, y, c);
        }
    return img;
}

Image PaintFieldRows() {
    const int w = 256, h = 64;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The cosine repeats every 4 pixels, with row running 1, 0.5, 0, 0.5, which makes 64
            // crop rows across the 256-pixel width.
            const float row = 0.5f + 0.5f * std::cos(static_cast<float>(x) * 3.14159f / 2.0f);
            const float n = ValueNoise(x / 16.0f, y / 8.0f, 16, 11);
            Put(img, x, y, glm::vec3(0.80f + 0.14f * row + 0.08f * n));
        }
    return img;
}

Image PaintMottle() {
    const int n = 128;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The weights add up to 1, so combining broad 16-pixel patches with finer 4-pixel ones
            // does not widen the noise range.
            const float v = 0.6f * ValueNoise(x / 16.0f, y / 16.0f, 8, 21) +
                            0.4f * ValueNoise(x / 4.0f, y / 4.0f, 32, 22);
            Put(img, x, y, glm::vec3(0.82f + 0.22f * v) * (0.95f + 0.08f * LatticeValue(x, y, 23)));
        }
    return img;
}

struct Painted {
    const char* name;
    Image (*paint)();
};
// A new cached texture needs an entry here as well as an accessor, with the same name and paint
// function in both. Lane asphalt is absent because it depends on its two paints.
constexpr Painted kPainted[] = {
    {"plain-asphalt", PaintPlainAsphalt},
    {"concrete", PaintConcrete},
    {"grass", PaintGrass},
    {"facade", PaintFacade},
    {"facade-lit", PaintFacadeLit},
    {"cladding", PaintCladding},
    {"parking-asphalt", PaintParkingAsphalt},
    {"field-rows", PaintFieldRows},
    {"mottle", PaintMottle},
};

}  // namespace

std::uint32_t PlainAsphalt() {
    static std::uint32_t id = 0;
    return Made(id, "plain-asphalt", PaintPlainAsphalt);
}

std::uint32_t Concrete() {
    static std::uint32_t id = 0;
    return Made(id, "concrete", PaintConcrete);
}

std::uint32_t Grass() {
    static std::uint32_t id = 0;
    return Made(id, "grass", PaintGrass);
}

std::uint32_t Facade() {
    static std::uint32_t id = 0;
    return Made(id, "facade", PaintFacade);
}

std::uint32_t FacadeLit() {
    static std::uint32_t id = 0;
    return Made(id, "facade-lit", PaintFacadeLit);
}

std::uint32_t Cladding() {
    static std::uint32_t id = 0;
    return Made(id, "cladding", PaintCladding);
}

std::uint32_t ParkingAsphalt() {
    static std::uint32_t id = 0;
    return Made(id, "parking-asphalt", PaintParkingAsphalt);
}

std::uint32_t FieldRows() {
    static std::uint32_t id = 0;
    return Made(id, "field-rows", PaintFieldRows);
}

std::uint32_t Mottle() {
    static std::uint32_t id = 0;
    return Made(id, "mottle", PaintMottle);
}

// Nothing is painted while the list is built; each entry paints when its function is called. The
// lambda copies the function pointer, so it does not refer to the loop variable.
std::vector<ui::PaintedImageCache::Painting> Paintings() {
    std::vector<ui::PaintedImageCache::Painting> paintings;
    for (const Painted& p : kPainted)
        paintings.push_back(
            {std::string("world-texture/") + p.name, [paint = p.paint] { return AsShape(paint()); }});
    return paintings;
}

}  // namespace hv::world_textures
