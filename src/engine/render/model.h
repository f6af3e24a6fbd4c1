#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hv {

class GameObject;
class Transform;
class World;

// An authored model: a node hierarchy whose nodes carry meshes, each mesh made of parts that each have
// their own material. Already in the engine's coordinates (+X right, +Y up, +Z forward).
struct Model {
    struct Part {
        MeshPtr mesh;
        MaterialPtr material;
    };
    struct Node {
        std::string name;
        int parent = -1;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        int mesh = -1;  // index into meshes, or -1
        std::vector<int> children;
    };

    std::string name;
    std::vector<Node> nodes;
    std::vector<int> roots;
    std::vector<std::vector<Part>> meshes;
    std::vector<std::uint32_t> textures;  // TextureRegistry ids this model created (0 without a registry)
    std::vector<MaterialPtr> materials;

    // The bounds of every part in the model's root space.
    Aabb Bounds() const;
};

// Loads a glTF 2.0 model (.gltf with its buffers and images, or .glb). glTF's right-handed axes are
// turned into ours by mirroring X, which keeps a model's front facing +Z and its right side at +X.
// Triangles only; points and lines are skipped. Base colour, base colour texture, emissive, double-sided,
// blend and unlit materials are read. Textures are created through TextureRegistry::Instance() when there
// is one. Logs and returns nothing on failure.
std::optional<Model> LoadGltf(const std::filesystem::path& file);

// Creates the model's objects under `parent` (or at the root): one object per node with a MeshRenderer
// per part. Returns the object standing for the whole model.
GameObject& InstantiateModel(World& world, const Model& model, std::string name, Transform* parent = nullptr);

}  // namespace hv
