/*
 * Builds the render demo's world in one pass: global render settings, sun, ground, road, cars,
 * scenery, a truck and two cameras, one of which draws into a minimap texture. A single road curve
 * places the asphalt, the traffic and the lamps and keeps trees off the road, so moving its points
 * moves them together. Textures are painted in code, and one seeded random generator feeds paint,
 * empty bays, trees, buildings and hills in turn. The returned scene holds the car count, the
 * minimap and pointers to the cameras.
 */
#include "app/demos/render_demo_scene.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/value_noise.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture_registry.h"

namespace hv::app {
namespace {

std::uint32_t MakeTexture(const Image& img) {
    auto* registry = TextureRegistry::Instance();
    return registry ? registry->Create(img.width, img.height, img.rgba.data(), true) : 0;
}

void Put(Image& img, int x, int y, glm::vec3 c) {
    std::uint8_t* p = img.Pixel(x, y);
    // Clamping comes before the cast, since converting a float outside the byte range is
    // undefined. 1.2 is stored as 255 and 0.5 as 127, the fraction being dropped.
    p[0] = static_cast<std::uint8_t>(std::clamp(c.x, 0.0f, 1.0f) * 255.0f);
    p[1] = static_cast<std::uint8_t>(std::clamp(c.y, 0.0f, 1.0f) * 255.0f);
    p[2] = static_cast<std::uint8_t>(std::clamp(c.z, 0.0f, 1.0f) * 255.0f);
    p[3] = 255;
}

// Tiling grass: a few octaves of noise between two greens, with dry patches.
Image GrassImage() {
    const int n = 256;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float v = TileOctaveNoise(x, y, n);
            const float dry = ValueNoise(x * 4 / float(n), y * 4 / float(n), 4, 9);
            glm::vec3 c = glm::mix(glm::vec3(0.30f, 0.38f, 0.20f), glm::vec3(0.45f, 0.52f, 0.29f), v);
            // Dry noise up to 0.62 leaves the grass green; from there the blend rises threefold,
            // 0.72 giving 0.3, and stops at 0.6 from 0.82 on, so some green stays.
            c = glm::mix(c, glm::vec3(0.55f, 0.51f, 0.36f), std::clamp((dry - 0.62f) * 3.0f, 0.0f, 0.6f));
            c *= 0.92f + 0.16f * LatticeValue(x, y, 3);
            Put(img, x, y, c);
        }
    return img;
}

// Asphalt across U (0 left edge, 1 right edge) and along V: white edge lines and a dashed centre line.
Image RoadImage() {
    const int w = 128, h = 256;
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Half a texel is added to sample at texel centres, which keeps the left and right
            // markings symmetrical: each edge line covers four texels, x = 5 to 8 and 119 to 122.
            const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            float g = 0.20f + 0.07f * ValueNoise(x / 4.0f, y / 4.0f, 64, 5) + 0.05f * LatticeValue(x, y, 7);
            glm::vec3 c(g, g, g * 1.02f);
            const bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
            const bool centre = std::abs(u - 0.5f) < 0.018f && v < 0.55f;
            if (edge || centre) c = glm::vec3(0.86f, 0.86f, 0.82f) * (0.9f + 0.1f * LatticeValue(x, y, 8));
            if (u < 0.02f || u > 0.98f) c *= 0.7f;
            Put(img, x, y, c);
        }
    return img;
}

// Windows in rows on a facade colour: white tinted by the instance colour.
Image FacadeImage() {
    const int n = 64;
    Image img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The 64-texel image splits into 4 by 4 cells of 16, each with a window 10 wide and 8
            // high. Integer x / 16 and y / 16 are the same over a cell, so a window has one
            // brightness.
            const int cx = x % 16, cy = y % 16;
            const bool window = cx >= 3 && cx < 13 && cy >= 4 && cy < 12;
            glm::vec3 c =
                window ? glm::vec3(0.30f, 0.36f, 0.44f) * (0.8f + 0.4f * LatticeValue(x / 16, y / 16, 2))
                       : glm::vec3(0.92f, 0.90f, 0.86f) * (0.95f + 0.05f * LatticeValue(x, y, 4));
            Put(img, x, y, c);
        }
    return img;
}

// Cubic Bézier in Bernstein form: the four weights add up to 1, t = 0 gives a and t = 1 gives d,
// while b and c only pull the curve. At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
glm::vec3 Bezier(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t) {
    const float u = 1.0f - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

GameObject& Spawn(World& world, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                  glm::vec3 position, Transform* parent = nullptr,
                  glm::quat rotation = glm::quat(1, 0, 0, 0)) {
    GameObject& o = world.CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalRotation(rotation);
    o.AddComponent<MeshRenderer>(mesh, material);
    return o;
}

// A car: body, cabin and four wheels, each part shared by every car so the whole traffic is six draws.
struct CarParts {
    MeshPtr body, cabin, wheel;
    MaterialPtr paint, glass, rubber;
};

void SpawnCar(World& world, const CarParts& parts, glm::vec3 position, float yawDegrees, glm::vec4 paint) {
    GameObject& car = world.CreateObject("car");
    car.transform().SetLocalPosition(position);
    car.transform().SetLocalRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    // The tint goes on this car's renderer, not on the paint material, which the cars share;
    // changing the material would recolour the lot.
    Spawn(world, "body", parts.body, parts.paint, {0, 0.75f, 0}, &car.transform())
        .GetComponent<MeshRenderer>()
        ->tint = paint;
    Spawn(world, "cabin", parts.cabin, parts.glass, {0, 1.55f, -0.25f}, &car.transform());
    // Wheel centres sit at 0.36, the wheel's radius, so the tyres touch y = 0 of the car.
    for (float sx : {-0.82f, 0.82f})
        for (float sz : {-1.35f, 1.35f})
            Spawn(world, "wheel", parts.wheel, parts.rubber, {sx, 0.36f, sz}, &car.transform());
}

}  // namespace

RenderDemoScene BuildRenderDemoScene(World& world) {
    RenderDemoScene scene;
    // The fixed seed makes each run draw the same sequence. The random placement below shares it,
    // so adding, removing or reordering a draw changes what comes after it.
    Random random(7);

    RenderSettings& rs = RenderSettings::Current();
    rs = RenderSettings{};
    rs.fogMode = RenderSettings::FogMode::Linear;
    rs.fogStart = 70.0f;
    rs.fogEnd = 900.0f;
    rs.fogColour = {0.60f, 0.70f, 0.80f};
    rs.skyZenith = {0.10f, 0.26f, 0.60f};
    rs.skyHorizon = {0.56f, 0.68f, 0.82f};
    rs.ambientSky = {0.30f, 0.37f, 0.48f};
    rs.ambientGround = {0.20f, 0.18f, 0.14f};
    rs.exposure = 0.95f;
    rs.shadowStrength = 0.85f;
    rs.shadowDistance = 90.0f;

    // The sun: 34 degrees up, shining across the view from the left so shadows fall sideways.
    GameObject& sunObject = world.CreateObject("sun");
    // The right-hand factor acts first: 34 degrees about X tips +Z down, then 130 degrees about Y
    // turns it, giving roughly (0.64, -0.56, -0.53). Swapping the factors would change the sun's
    // height.
    sunObject.transform().SetLocalRotation(glm::angleAxis(glm::radians(130.0f), glm::vec3(0, 1, 0)) *
                                           glm::angleAxis(glm::radians(34.0f), glm::vec3(1, 0, 0)));
    Light& sun = sunObject.AddComponent<Light>();
    sun.type = Light::Type::Directional;
    sun.colour = {1.0f, 0.93f, 0.82f};
    sun.intensity = 1.9f;
    sun.castShadows = true;

    // Ground and road.
    auto grass = Material::Lit(glm::vec4(1.0f), "grass");
    grass->texture = MakeTexture(GrassImage());
    grass->uvScale = glm::vec2(1.0f);
    grass->specular = 0.02f;
    Spawn(world, "ground", meshes::Plane(3000.0f, 3000.0f, 1, 1, glm::vec2(3000.0f / 14.0f)), grass,
          {0, 0, 0});

    auto asphalt = Material::Lit(glm::vec4(1.0f), "asphalt");
    asphalt->texture = MakeTexture(RoadImage());
    asphalt->specular = 0.08f;
    // Height 0.03 lifts the road off the ground plane at y = 0; at equal heights the two surfaces
    // would fight for the same depth. The road starts at p0 and ends at p3, while p1 and p2 only
    // bend it.
    const glm::vec3 p0{-400, 0.03f, -60}, p1{-60, 0.03f, -70}, p2{40, 0.03f, 160}, p3{420, 0.03f, 220};
    const auto curve = [&](float t) { return Bezier(p0, p1, p2, p3, t); };
    Spawn(world, "road", meshes::RoadStrip(curve, 160, 10.0f, 12.0f), asphalt, {0, 0, 0});

    // Traffic along the road (two lanes) and a parked fleet in a yard: a few hundred cars.
    CarParts parts;
    parts.body = meshes::Box({1.8f, 0.8f, 4.3f});
    parts.cabin = meshes::Box({1.6f, 0.75f, 2.2f});
    parts.wheel = meshes::Wheel(0.36f, 0.26f, 14);
    parts.paint = Material::Lit(glm::vec4(1.0f), "paint");
    parts.paint->specular = 0.6f;
    parts.paint->shininess = 64.0f;
    parts.glass = Material::Lit({0.16f, 0.2f, 0.25f, 1.0f}, "glass");
    parts.glass->specular = 0.9f;
    parts.glass->shininess = 96.0f;
    parts.rubber = Material::Lit(glm::vec4(1.0f), "wheel");
    const glm::vec4 paints[] = {{0.75f, 0.08f, 0.06f, 1}, {0.9f, 0.9f, 0.88f, 1},  {0.1f, 0.2f, 0.55f, 1},
                                {0.12f, 0.12f, 0.13f, 1}, {0.85f, 0.62f, 0.1f, 1}, {0.2f, 0.45f, 0.25f, 1},
                                {0.55f, 0.57f, 0.6f, 1}};
    const auto paint = [&] { return paints[random.Range(0, static_cast<int>(std::size(paints)))]; };
    for (int i = 0; i < 120; ++i) {
        // Cars sit at the middle of 120 equal steps of t, from 0.0042 to 0.9958, so the point
        // 0.002 ahead used for the heading stays on the curve.
        const float t = (i + 0.5f) / 120.0f;
        const glm::vec3 a = curve(t), b = curve(std::min(t + 0.002f, 1.0f));
        // The tiny offset keeps normalize away from a zero vector should both points coincide.
        const glm::vec3 dir = glm::normalize(b - a + glm::vec3(1e-5f, 0, 0));
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
        const bool forwardLane = i % 2 == 0;
        // Yaw 0 faces +Z, so x comes first in atan2: a direction of +X gives 90 degrees. Odd cars
        // turn by 180 and take the other side of the curve.
        const float yaw = glm::degrees(std::atan2(dir.x, dir.z)) + (forwardLane ? 0.0f : 180.0f);
        SpawnCar(world, parts, a + right * (forwardLane ? 2.4f : -2.4f) + glm::vec3(0, -0.03f, 0), yaw,
                 paint());
        ++scene.cars;
    }
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 26; ++col) {
            // An empty bay uses one random draw and skips the paint draw. With 8 × 26 = 208 bays
            // and 120 cars on the road, the count is at most 328.
            if (random.Value() < 0.12f) continue;  // a few empty bays
            SpawnCar(world, parts, {18.0f + col * 3.2f, 0.0f, -20.0f - row * 7.5f}, row % 2 ? 180.0f : 0.0f,
                     paint());
            ++scene.cars;
        }
    // Yard surface under the fleet.
    auto concrete = Material::Lit({0.58f, 0.57f, 0.55f, 1.0f}, "concrete");
    // Spans x 12 to 102 and z -78 to -14 around the bays, with its top at 0.02 + 0.03 = 0.05,
    // above the ground plane.
    Spawn(world, "yard", meshes::Box({90.0f, 0.06f, 64.0f}), concrete, {57.0f, 0.02f, -46.0f});

    // Trees and buildings: instanced batches, culled per instance.
    auto bark = Material::Lit({0.36f, 0.25f, 0.16f, 1.0f}, "bark");
    auto leaves = Material::Lit({0.20f, 0.38f, 0.14f, 1.0f}, "leaves");
    leaves->specular = 0.03f;
    GameObject& forest = world.CreateObject("forest");
    auto& trunks = forest.AddComponent<InstancedMeshBatch>();
    trunks.mesh = meshes::Cylinder(0.25f, 3.0f, 8);
    trunks.material = bark;
    GameObject& canopyObject = world.CreateObject("canopies");
    auto& canopies = canopyObject.AddComponent<InstancedMeshBatch>();
    canopies.mesh = meshes::Sphere(1.0f, 8, 12);
    canopies.material = leaves;
    // These are 420 attempts, not trees: a blocked spot is skipped and not retried. The braces
    // round p fix the order of its two draws from left to right.
    for (int i = 0; i < 420; ++i) {
        glm::vec3 p{random.Range(-260.0f, 260.0f), 0.0f, random.Range(-200.0f, 320.0f)};
        // Keep the road, the yard and the foreground clear.
        bool blocked = p.x > 8 && p.x < 110 && p.z > -85 && p.z < -8;
        for (int s = 0; s <= 40 && !blocked; ++s)
            blocked =
                glm::distance(glm::vec2(p.x, p.z), glm::vec2(curve(s / 40.0f).x, curve(s / 40.0f).z)) < 12.0f;
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(-20.0f, -40.0f)) < 25.0f) blocked = true;
        if (blocked) continue;
        const float h = random.Range(0.8f, 1.5f);
        // The trunk is 3 high and scaled by h, so lifting its centre by 1.5 h rests it on the
        // ground.
        trunks.Add(p + glm::vec3(0, 1.5f * h, 0), glm::quat(1, 0, 0, 0), glm::vec3(1.0f, h, 1.0f));
        const float r = random.Range(1.6f, 2.6f);
        const glm::vec4 tone{random.Range(0.8f, 1.15f), random.Range(0.85f, 1.15f), random.Range(0.8f, 1.0f),
                             1.0f};
        // The crown reaches 1.25r below its centre at 3h + 0.7r, so it overlaps the trunk. With h
        // = 1 and r = 2 the trunk ends at 3 and the crown runs from 1.9 to 6.9.
        canopies.Add(p + glm::vec3(0, 3.0f * h + r * 0.7f, 0), glm::quat(1, 0, 0, 0),
                     glm::vec3(r, r * 1.25f, r), tone);
    }
    auto facade = Material::Lit(glm::vec4(1.0f), "facade");
    facade->texture = MakeTexture(FacadeImage());
    GameObject& town = world.CreateObject("town");
    auto& buildings = town.AddComponent<InstancedMeshBatch>();
    // A unit cube shifted up by half stands on y = 0, so an instance's scale is the building's
    // size and its position the middle of its base.
    buildings.mesh = meshes::Box({1.0f, 1.0f, 1.0f}, {0.0f, 0.5f, 0.0f});
    buildings.material = facade;
    const glm::vec4 tones[] = {
        {1, 0.95f, 0.85f, 1}, {0.85f, 0.88f, 0.92f, 1}, {0.95f, 0.82f, 0.75f, 1}, {0.8f, 0.8f, 0.78f, 1}};
    for (int i = 0; i < 40; ++i) {
        const int row = i / 8;  // rows of eight
        const glm::vec3 size{random.Range(12.0f, 26.0f), random.Range(8.0f, 38.0f),
                             random.Range(12.0f, 24.0f)};
        const glm::vec3 p{140.0f + (i % 8) * 34.0f + random.Range(-4.0f, 4.0f), 0.0f,
                          -140.0f + static_cast<float>(row) * 40.0f};
        buildings.Add(p, glm::quat(1, 0, 0, 0), size, tones[i % 4]);
    }

    // Hills on the horizon: squashed spheres far out, fogged into the sky.
    auto hillGrass = Material::Lit({0.32f, 0.42f, 0.24f, 1.0f}, "hills");
    hillGrass->specular = 0.0f;
    GameObject& hillsObject = world.CreateObject("hills");
    auto& hills = hillsObject.AddComponent<InstancedMeshBatch>();
    hills.mesh = meshes::Sphere(1.0f, 12, 24);
    hills.material = hillGrass;
    hills.castShadows = false;
    for (int i = 0; i < 26; ++i) {
        const float a = glm::radians(-40.0f + i * 5.0f + random.Range(-2.0f, 2.0f));
        const float d = random.Range(430.0f, 620.0f);
        const glm::vec3 scale{random.Range(120.0f, 220.0f), random.Range(40.0f, 95.0f),
                              random.Range(120.0f, 200.0f)};
        // Sinking the centre by 0.35 of the height scale leaves 0.65 of it above ground, so tops
        // reach 26 to about 62 units. Sine on x and cosine on z measure the angle from +Z towards
        // +X.
        hills.Add({std::sin(a) * d, -scale.y * 0.35f, std::cos(a) * d}, glm::quat(1, 0, 0, 0), scale,
                  glm::vec4(random.Range(0.85f, 1.1f), random.Range(0.9f, 1.1f), 1.0f, 1.0f));
    }

    // Street lamps with point lights along the near part of the road.
    auto pole = Material::Lit({0.25f, 0.26f, 0.28f, 1.0f}, "pole");
    auto bulb = Material::Lit({1.0f, 0.9f, 0.7f, 1.0f}, "bulb");
    bulb->emissive = {3.0f, 2.4f, 1.5f};
    const MeshPtr poleMesh = meshes::Cylinder(0.12f, 7.0f, 8);
    const MeshPtr bulbMesh = meshes::Sphere(0.35f, 8, 12);
    for (int i = 0; i < 6; ++i) {
        const float t = 0.3f + i * 0.04f;
        const glm::vec3 a = curve(t), b = curve(t + 0.002f);
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), b - a));
        const glm::vec3 base = a + right * 6.5f;
        Spawn(world, "lamp pole", poleMesh, pole, base + glm::vec3(0, 3.5f, 0));
        // A centre at 7.1 with radius 0.35 seats the bulb on top of the 7-unit pole. The light is
        // added to this same object and so shares its position.
        GameObject& lamp = Spawn(world, "lamp", bulbMesh, bulb, base + glm::vec3(0, 7.1f, 0));
        Light& l = lamp.AddComponent<Light>();
        l.type = Light::Type::Point;
        l.colour = {1.0f, 0.8f, 0.55f};
        l.intensity = 6.0f;
        l.range = 14.0f;
    }

    // The hero truck in the foreground: cab, trailer, ten wheels, tail lights.
    GameObject& truck = world.CreateObject("truck");
    truck.transform().SetLocalPosition({-22.0f, 0.0f, -44.0f});
    truck.transform().SetLocalRotation(glm::angleAxis(glm::radians(250.0f), glm::vec3(0, 1, 0)));
    auto cabPaint = Material::Lit({0.78f, 0.1f, 0.06f, 1.0f}, "cab");
    cabPaint->specular = 0.7f;
    cabPaint->shininess = 80.0f;
    auto trailerPaint = Material::Lit({0.92f, 0.92f, 0.9f, 1.0f}, "trailer");
    auto chrome = Material::Lit({0.7f, 0.72f, 0.75f, 1.0f}, "chrome");
    chrome->specular = 1.0f;
    chrome->shininess = 120.0f;
    auto tail = Material::Lit({0.6f, 0.02f, 0.02f, 1.0f}, "tail light");
    tail->emissive = {2.5f, 0.1f, 0.05f};
    Spawn(world, "cab", meshes::Box({2.5f, 2.6f, 2.6f}), cabPaint, {0, 2.2f, 6.2f}, &truck.transform());
    Spawn(world, "hood", meshes::Box({2.4f, 1.3f, 1.4f}), cabPaint, {0, 1.55f, 8.1f}, &truck.transform());
    // The cab's front face is at 6.2 + 1.3 = 7.5, so the thin pane centred at 7.52 stands just
    // proud of it; the tail lights clear the trailer's rear at -7.15 the same way.
    Spawn(world, "windscreen", meshes::Box({2.2f, 1.0f, 0.05f}), parts.glass, {0, 2.9f, 7.52f},
          &truck.transform());
    Spawn(world, "chassis", meshes::Box({1.2f, 0.4f, 15.5f}), chrome, {0, 0.95f, 1.2f}, &truck.transform());
    Spawn(world, "trailer", meshes::Box({2.6f, 3.0f, 11.5f}), trailerPaint, {0, 2.75f, -1.4f},
          &truck.transform());
    auto stripe = Material::Lit({0.08f, 0.22f, 0.55f, 1.0f}, "stripe");
    // At 2.64 wide against the trailer's 2.6, the stripe stands out 0.02 on each side, so the
    // faces don't coincide.
    Spawn(world, "stripe", meshes::Box({2.64f, 0.35f, 11.4f}), stripe, {0, 2.0f, -1.4f}, &truck.transform());
    Spawn(world, "skirt", meshes::Box({2.4f, 0.5f, 6.0f}), chrome, {0, 1.0f, -0.5f}, &truck.transform());
    for (float sx : {-0.9f, 0.9f})
        Spawn(world, "tail light", meshes::Box({0.35f, 0.18f, 0.05f}), tail, {sx, 1.45f, -7.18f},
              &truck.transform());
    const MeshPtr bigWheel = meshes::Wheel(0.55f, 0.4f, 24);
    for (float z : {7.6f, 3.6f, 2.3f, -4.6f, -5.9f})
        for (float sx : {-1.15f, 1.15f})
            Spawn(world, "wheel", bigWheel, parts.rubber, {sx, 0.55f, z}, &truck.transform());

    // Main camera: above and behind the truck, looking over the yard and down the road.
    GameObject& camObject = world.CreateObject("main camera");
    camObject.SetTag("MainCamera");
    const glm::vec3 eye{-44.0f, 7.0f, -64.0f}, target{-10.0f, 1.5f, -34.0f};
    camObject.transform().SetLocalPosition(eye);
    camObject.transform().SetLocalRotation(LookRotation(target - eye));
    Camera& cam = camObject.AddComponent<Camera>();
    cam.fieldOfView = 55.0f;
    cam.nearClip = 0.3f;
    cam.farClip = 2000.0f;
    auto vignette = std::make_shared<PostEffect>();
    vignette->kind = PostEffect::Kind::Vignette;
    vignette->params = {0.45f, 0.95f, 0.0f, 0.0f};
    cam.postEffects.push_back(vignette);
    // Points to a component of an object in the world, so it is valid only while that camera
    // object lives.
    scene.mainCamera = &cam;

    // The map camera: orthographic, straight down over the truck, into a render texture.
    scene.minimap = std::make_shared<RenderTexture>(256, 256);
    GameObject& mapObject = world.CreateObject("map camera");
    mapObject.transform().SetLocalPosition({-10.0f, 300.0f, -30.0f});
    // Looking straight down is parallel to the usual up direction, so +Z is passed as up and
    // becomes the top of the map.
    mapObject.transform().SetLocalRotation(LookRotation({0, -1, 0}, {0, 0, 1}));
    Camera& map = mapObject.AddComponent<Camera>();
    map.orthographic = true;
    map.orthographicSize = 90.0f;
    map.nearClip = 1.0f;
    map.farClip = 600.0f;
    map.clearFlags = Camera::ClearFlags::SolidColour;
    map.backgroundColour = {0.1f, 0.12f, 0.14f, 1.0f};
    map.depth = -1.0f;
    map.renderShadows = false;
    // The ground is 300 below this camera, past the fog's start at 70, so fog would tint the map.
    map.renderFog = false;
    map.targetTexture = scene.minimap;
    scene.mapCamera = &map;
    return scene;
}

}  // namespace hv::app
