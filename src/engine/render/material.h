#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace hv {

// How a surface is shaded. Colours are linear RGB; `colour.a` < 1 only matters with Blend::Transparent.
// Textures are TextureRegistry ids (0 = none, plain white).
struct Material {
    enum class Blend { Opaque, Transparent, Additive };

    std::string name;
    glm::vec4 colour{1.0f};
    std::uint32_t texture = 0;
    glm::vec2 uvScale{1.0f};   // texture repeats (a road tiles its texture along its length)
    glm::vec3 emissive{0.0f};  // added after lighting: head lights, tail lights, neon
    float specular = 0.25f;    // strength of the sun's highlight
    float shininess = 32.0f;   // highlight sharpness
    bool unlit = false;        // colour × texture only (sky domes, UI-like world sprites)
    bool fog = true;           // distance fog applies (off for skyboxes)
    bool castShadows = true;
    bool receiveShadows = true;
    bool doubleSided = false;
    bool depthWrite = true;
    Blend blend = Blend::Opaque;
    int renderQueue = 0;  // drawn in ascending order within opaque / transparent

    Material() : id_(NextId()) {}
    Material(const Material& other) : Material() { CopyFields(other); }
    Material& operator=(const Material& other) {
        CopyFields(other);
        return *this;
    }
    // Unique per material instance, so renderers sharing one material batch together.
    std::uint64_t id() const { return id_; }
    bool IsTransparent() const { return blend != Blend::Opaque; }

    static std::shared_ptr<Material> Lit(const glm::vec4& colour, std::string name = {}) {
        auto m = std::make_shared<Material>();
        m->colour = colour;
        m->name = std::move(name);
        return m;
    }

    // A sky dome or box around the camera (move it with the camera): unlit, unfogged, casting and taking no
    // shadows, not writing depth, and drawn before every other opaque thing so the scene covers it.
    static std::shared_ptr<Material> Sky(const glm::vec4& colour, std::uint32_t texture = 0) {
        auto m = std::make_shared<Material>();
        m->name = "sky";
        m->colour = colour;
        m->texture = texture;
        m->unlit = true;
        m->fog = false;
        m->castShadows = false;
        m->receiveShadows = false;
        m->depthWrite = false;
        m->doubleSided = true;
        m->renderQueue = -1000;
        return m;
    }

private:
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
    void CopyFields(const Material& o) {
        name = o.name;
        colour = o.colour;
        texture = o.texture;
        uvScale = o.uvScale;
        emissive = o.emissive;
        specular = o.specular;
        shininess = o.shininess;
        unlit = o.unlit;
        fog = o.fog;
        castShadows = o.castShadows;
        receiveShadows = o.receiveShadows;
        doubleSided = o.doubleSided;
        depthWrite = o.depthWrite;
        blend = o.blend;
        renderQueue = o.renderQueue;
    }
    std::uint64_t id_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace hv
