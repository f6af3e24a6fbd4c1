/*
 * Turns a glTF file into a Model, and a Model into live objects. LoadGltf works in dependency
 * order: images become texture ids, materials look those ids up by image, meshes look materials up
 * by index, and nodes and roots come last. Vertex data goes through AccessorReader, which checks
 * an accessor's range once when constructed rather than at each read. Positions, normals and node
 * transforms are all mirrored in X on the way in, so geometry and hierarchy agree. Bounds and
 * InstantiateModel later walk the same node tree down from the roots.
 */
#include <tiny_gltf.h>

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/texture_registry.h"

namespace hv {
namespace {

// Reads accessor element `i`, component `c` as a float, honouring normalised integer types.
class AccessorReader {
public:
    // Follows accessor to view to buffer and leaves acc_ null on any failure, so ok() is the one
    // sign of a usable reader. An index of -1, which MakeMesh passes for an absent attribute, ends
    // at the first return. The reader keeps pointers into `m`, so the model must outlive it.
    AccessorReader(const tinygltf::Model& m, int accessorIndex) {
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size())) return;
        acc_ = &m.accessors[accessorIndex];
        if (acc_->bufferView < 0 || acc_->bufferView >= static_cast<int>(m.bufferViews.size())) {
            acc_ = nullptr;
            return;
        }
        const auto& view = m.bufferViews[acc_->bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(m.buffers.size())) {
            acc_ = nullptr;
            return;
        }
        const auto& buffer = m.buffers[view.buffer];
        components_ = tinygltf::GetNumComponentsInType(acc_->type);
        const int componentSize = tinygltf::GetComponentSizeInBytes(acc_->componentType);
        if (components_ <= 0 || componentSize <= 0) {
            acc_ = nullptr;
            return;
        }
        stride_ = acc_->ByteStride(view);
        // Interleaved data has a stride wider than one element; without a usable stride the
        // elements are taken as tightly packed, so three floats step by 12 bytes.
        if (stride_ <= 0) stride_ = components_ * componentSize;
        const std::size_t start = view.byteOffset + acc_->byteOffset;
        // The last element needs only its own size, not a whole stride, because interleaved data
        // may end right after it. Ten float vec3s at stride 32 need 9 * 32 + 12 = 300 bytes from
        // the start.
        const std::size_t needed =
            acc_->count == 0 ? 0 : start + (acc_->count - 1) * stride_ + components_ * componentSize;
        if (needed > buffer.data.size()) {
            acc_ = nullptr;
            return;
        }
        data_ = buffer.data.data() + start;
    }
    bool ok() const { return acc_ != nullptr; }
    std::size_t count() const { return acc_ ? acc_->count : 0; }
    // Can be non-zero even after the range check failed, so test ok() first.
    int components() const { return components_; }

    // Needs ok(), `i` below count() and `c` below components(); none of these is checked here. An
    // unsigned byte of 51 reads as 0.2 when normalised and as 51 otherwise.
    float Get(std::size_t i, int c) const {
        const unsigned char* p = data_ + i * stride_;
        const bool norm = acc_->normalized;
        switch (acc_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                // Copied as bytes because the data pointer need not be aligned for a typed read.
                std::memcpy(&v, p + c * 4, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: {
                const float v = p[c];
                return norm ? v / 255.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                const float v = static_cast<signed char>(p[c]);
                // The signed range has one extra negative value: -128 / 127 is about -1.008, so it
                // is clamped to -1.
                return norm ? std::max(v / 127.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p + c * 2, 2);
                return norm ? v / 65535.0f : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                std::int16_t v;
                std::memcpy(&v, p + c * 2, 2);
                return norm ? std::max(v / 32767.0f, -1.0f) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p + c * 4, 4);
                return static_cast<float>(v);
            }
            default:
                return 0.0f;
        }
    }
    // Separate from Get because a float holds every whole number exactly only up to 16777216, and
    // larger indices would be rounded to another vertex.
    std::uint32_t GetIndex(std::size_t i) const {
        const unsigned char* p = data_ + i * stride_;
        switch (acc_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                return p[0];
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                std::uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            default:
                return 0;
        }
    }

private:
    const tinygltf::Accessor* acc_ = nullptr;
    const unsigned char* data_ = nullptr;
    int stride_ = 0;
    int components_ = 0;
};

// glTF is right-handed with its right side at -X; ours is left-handed with the right side at +X.
glm::vec3 MirrorX(glm::vec3 v) {
    return {-v.x, v.y, v.z};
}
// A reflection reverses the sense of turning as well as the axis's x, so x keeps its sign while y
// and z flip. A quarter turn about Y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707), and a turn
// about X is unchanged.
glm::quat MirrorX(glm::quat q) {
    return {q.w, q.x, -q.y, -q.z};
}

// Returns 0 when no texture can be made: no registry, no pixels, an unsupported channel count or
// depth, or fewer bytes than the size calls for. MakeMaterial may copy that 0 into a material.
std::uint32_t MakeTexture(const tinygltf::Image& img) {
    auto* registry = TextureRegistry::Instance();
    if (registry == nullptr || img.width <= 0 || img.height <= 0 || img.image.empty()) return 0;
    const int comp = img.component, bytes = img.bits / 8;
    if (comp < 1 || comp > 4 || (bytes != 1 && bytes != 2)) return 0;
    const std::size_t n = static_cast<std::size_t>(img.width) * img.height;
    if (img.image.size() < n * comp * bytes) return 0;
    // Filled with 255 so that an image without an alpha channel comes out opaque.
    std::vector<std::uint8_t> rgba(n * 4, 255);
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < comp; ++c) {
            // 16-bit channels: keep the high byte (little-endian storage).
            const std::uint8_t v = img.image[(i * comp + c) * bytes + (bytes - 1)];
            // One channel is grey and two are grey plus alpha, so the pair (90, 200) becomes (90,
            // 90, 90, 200).
            if (comp <= 2 && c == 0) {
                rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = v;
            } else if (comp == 2 && c == 1) {
                rgba[i * 4 + 3] = v;
            } else {
                rgba[i * 4 + c] = v;
            }
        }
    return registry->Create(img.width, img.height, rgba.data(), true);
}

MaterialPtr MakeMaterial(const tinygltf::Material& gm, const std::vector<std::uint32_t>& textureOfImage,
                         const tinygltf::Model& m) {
    auto mat = std::make_shared<Material>();
    mat->name = gm.name;
    const auto& pbr = gm.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
        mat->colour = {pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                       pbr.baseColorFactor[3]};
    if (gm.emissiveFactor.size() == 3)
        mat->emissive = {gm.emissiveFactor[0], gm.emissiveFactor[1], gm.emissiveFactor[2]};
    const int tex = pbr.baseColorTexture.index;
    if (tex >= 0 && tex < static_cast<int>(m.textures.size())) {
        // A material names a texture and the texture names an image, so the id is looked up by the
        // texture's source, not by the texture's own index.
        const int source = m.textures[tex].source;
        if (source >= 0 && source < static_cast<int>(textureOfImage.size()))
            mat->texture = textureOfImage[source];
    }
    // Smoother (less rough) surfaces get a sharper, stronger highlight.
    const float roughness = static_cast<float>(pbr.roughnessFactor);
    // Roughness 1 gives specular 0.05 and shininess 4, roughness 0.5 gives 0.35 and 35, and
    // roughness 0 gives 0.65 and 128. Squaring the shininess term keeps mid-rough surfaces broad
    // in their highlight.
    mat->specular = 0.05f + 0.6f * (1.0f - roughness);
    mat->shininess = 4.0f + 124.0f * (1.0f - roughness) * (1.0f - roughness);
    mat->doubleSided = gm.doubleSided;
    if (gm.alphaMode == "BLEND") mat->blend = Material::Blend::Transparent;
    if (gm.extensions.count("KHR_materials_unlit") != 0) mat->unlit = true;
    return mat;
}

// Positions are required and set the vertex count. An optional attribute whose count or component
// number does not fit is left out whole, so each of those arrays is either empty or exactly n long
// before normals are filled in. Null means the primitive is unusable, and LoadGltf logs and skips
// it.
MeshPtr MakeMesh(const tinygltf::Model& m, const tinygltf::Primitive& prim, const std::string& name) {
    auto findAttr = [&](const char* key) {
        auto it = prim.attributes.find(key);
        return it == prim.attributes.end() ? -1 : it->second;
    };
    AccessorReader pos(m, findAttr("POSITION"));
    if (!pos.ok() || pos.components() != 3) return nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const std::size_t n = pos.count();
    mesh->positions.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        mesh->positions[i] = MirrorX({pos.Get(i, 0), pos.Get(i, 1), pos.Get(i, 2)});
    if (AccessorReader nrm(m, findAttr("NORMAL")); nrm.ok() && nrm.count() == n && nrm.components() == 3) {
        mesh->normals.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            mesh->normals[i] = MirrorX({nrm.Get(i, 0), nrm.Get(i, 1), nrm.Get(i, 2)});
    }
    if (AccessorReader uv(m, findAttr("TEXCOORD_0")); uv.ok() && uv.count() == n && uv.components() == 2) {
        mesh->uvs.resize(n);
        for (std::size_t i = 0; i < n; ++i) mesh->uvs[i] = {uv.Get(i, 0), uv.Get(i, 1)};
    }
    if (AccessorReader col(m, findAttr("COLOR_0")); col.ok() && col.count() == n && col.components() >= 3) {
        mesh->colours.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            mesh->colours[i] = {col.Get(i, 0), col.Get(i, 1), col.Get(i, 2),
                                col.components() == 4 ? col.Get(i, 3) : 1.0f};
    }
    if (prim.indices >= 0) {
        AccessorReader idx(m, prim.indices);
        // Unreadable indices reject the primitive; using the vertices in order instead would draw
        // a different shape.
        if (!idx.ok()) return nullptr;
        mesh->indices.resize(idx.count());
        for (std::size_t i = 0; i < idx.count(); ++i) mesh->indices[i] = idx.GetIndex(i);
    } else {
        mesh->indices.resize(n);
        for (std::size_t i = 0; i < n; ++i) mesh->indices[i] = static_cast<std::uint32_t>(i);
    }
    // Drops a trailing partial triangle: 11 indices become 9.
    mesh->indices.resize(mesh->indices.size() / 3 * 3);
    // Mirroring turns the winding over; swap two corners so front faces stay front faces.
    for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3)
        std::swap(mesh->indices[i + 1], mesh->indices[i + 2]);
    // Comes after the corner swap, since a normal worked out from a triangle's corners flips with
    // their order.
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    if (!mesh->IsValid()) return nullptr;
    mesh->MarkChanged();
    return mesh;
}

// A full matrix takes precedence over separate translation, rotation and scale. Whatever the file
// leaves out keeps the Node defaults, which together make the identity.
void ReadNodeTransform(const tinygltf::Node& gn, Model::Node& node) {
    if (gn.matrix.size() == 16) {
        // glTF and glm both store matrices column by column, so no transpose is needed.
        glm::mat4 mat = glm::make_mat4(gn.matrix.data());
        // Mirror both sides: S * M * S with S = diag(-1, 1, 1).
        const glm::mat4 s = glm::scale(glm::mat4(1.0f), {-1.0f, 1.0f, 1.0f});
        mat = s * mat * s;
        glm::vec3 skew;
        glm::vec4 perspective;
        glm::quat rot;
        // A Node holds only position, rotation and scale, so any skew or perspective in the matrix
        // is dropped here.
        glm::decompose(mat, node.scale, rot, node.position, skew, perspective);
        node.rotation = glm::normalize(rot);
        return;
    }
    if (gn.translation.size() == 3)
        node.position = MirrorX(glm::vec3(gn.translation[0], gn.translation[1], gn.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while this glm constructor takes w first.
    if (gn.rotation.size() == 4)
        node.rotation =
            MirrorX(glm::quat(static_cast<float>(gn.rotation[3]), static_cast<float>(gn.rotation[0]),
                              static_cast<float>(gn.rotation[1]), static_cast<float>(gn.rotation[2])));
    // Scale needs no mirroring: S * diag(x, y, z) * S is the same diagonal matrix.
    if (gn.scale.size() == 3) node.scale = {gn.scale[0], gn.scale[1], gn.scale[2]};
}

glm::mat4 NodeMatrix(const Model::Node& n) {
    return glm::translate(glm::mat4(1.0f), n.position) * glm::mat4_cast(n.rotation) *
           glm::scale(glm::mat4(1.0f), n.scale);
}

// `parent` is the product of all matrices above this node. Roots start at depth 0 and nodes deeper
// than 64 are ignored; the limit also ends the recursion when child lists form a loop, such as 0
// to 1 to 0, since LoadGltf filters out only a node that lists itself.
void AddBounds(const Model& model, int nodeIndex, const glm::mat4& parent, Aabb& out, int depth) {
    if (depth > 64) return;
    const auto& node = model.nodes[nodeIndex];
    const glm::mat4 m = parent * NodeMatrix(node);
    // Each part's box is transformed rather than its vertices, so under rotation the result can be
    // looser than the real shape.
    if (node.mesh >= 0)
        for (const auto& part : model.meshes[node.mesh])
            if (part.mesh) out.Add(part.mesh->bounds().Transformed(m));
    for (int c : node.children) AddBounds(model, c, m, out, depth + 1);
}

// Follows the same tree and depth limit as AddBounds, but leaves combining the matrices to the
// object hierarchy. Each object copies its parent's layer, which carries the layer of the model's
// top object down to every node.
void Spawn(World& world, const Model& model, int nodeIndex, Transform& parent, int depth) {
    if (depth > 64) return;
    const auto& node = model.nodes[nodeIndex];
    GameObject& obj = world.CreateObject(node.name.empty() ? "node" : node.name, &parent);
    obj.SetLayer(parent.gameObject().layer());
    obj.transform().SetLocalPosition(node.position);
    obj.transform().SetLocalRotation(node.rotation);
    obj.transform().SetLocalScale(node.scale);
    if (node.mesh >= 0) {
        // The pointers are copied, not what they point to, so all instances of a model share its
        // meshes and materials, and changing a material shows on each of them.
        for (const auto& part : model.meshes[node.mesh])
            obj.AddComponent<MeshRenderer>(part.mesh, part.material);
    }
    for (int c : node.children) Spawn(world, model, c, obj.transform(), depth + 1);
}

}  // namespace

Aabb Model::Bounds() const {
    Aabb box;
    for (int r : roots) AddBounds(*this, r, glm::mat4(1.0f), box, 0);
    return box;
}

std::optional<Model> LoadGltf(const std::filesystem::path& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gm;
    std::string err, warn;
    // The extension alone picks the parser, and the comparison is case-sensitive.
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&gm, &err, &warn, file.string())
                           : loader.LoadASCIIFromFile(&gm, &err, &warn, file.string());
    if (!warn.empty()) log::Warn("glTF {}: {}", file.string(), warn);
    if (!ok) {
        log::Warn("glTF {} not loaded: {}", file.string(), err);
        return std::nullopt;
    }

    Model model;
    model.name = file.stem().string();
    std::vector<std::uint32_t> textureOfImage;
    // Keeps one entry per image, zeros included, because materials index this list by image
    // number; model.textures takes only the non-zero ids.
    for (const auto& img : gm.images) textureOfImage.push_back(MakeTexture(img));
    for (auto id : textureOfImage)
        if (id != 0) model.textures.push_back(id);
    for (const auto& mat : gm.materials) model.materials.push_back(MakeMaterial(mat, textureOfImage, gm));
    // Serves every primitive without a valid material index. It is not listed in model.materials,
    // so only the parts that use it keep it alive.
    auto fallback = std::make_shared<Material>();
    fallback->name = "default";

    for (const auto& mesh : gm.meshes) {
        std::vector<Model::Part> parts;
        for (const auto& prim : mesh.primitives) {
            // A mode of -1 means none was set, and triangles are glTF's default.
            if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) {
                log::Warn("glTF {}: mesh '{}' has a primitive that is not triangles; skipped", file.string(),
                          mesh.name);
                continue;
            }
            MeshPtr part = MakeMesh(gm, prim, mesh.name);
            if (!part) {
                log::Warn("glTF {}: mesh '{}' has an unreadable primitive; skipped", file.string(),
                          mesh.name);
                continue;
            }
            MaterialPtr mat = prim.material >= 0 && prim.material < static_cast<int>(model.materials.size())
                                  ? model.materials[prim.material]
                                  : fallback;
            parts.push_back({std::move(part), std::move(mat)});
        }
        // Added even when no part survived, so that the nodes' mesh indices still match the file's
        // numbering.
        model.meshes.push_back(std::move(parts));
    }

    // Sized before the loop because a node may name a child that comes later, whose parent field
    // must already exist to be written.
    model.nodes.resize(gm.nodes.size());
    for (std::size_t i = 0; i < gm.nodes.size(); ++i) {
        const auto& gn = gm.nodes[i];
        auto& node = model.nodes[i];
        node.name = gn.name;
        node.mesh = gn.mesh >= 0 && gn.mesh < static_cast<int>(model.meshes.size()) ? gn.mesh : -1;
        ReadNodeTransform(gn, node);
        for (int c : gn.children)
            if (c >= 0 && c < static_cast<int>(gm.nodes.size()) && c != static_cast<int>(i)) {
                node.children.push_back(c);
                model.nodes[c].parent = static_cast<int>(i);
            }
    }
    // Without a default scene the first is used. If the chosen scene does not exist, every node
    // without a parent becomes a root.
    const int sceneIndex = gm.defaultScene >= 0 ? gm.defaultScene : 0;
    if (sceneIndex < static_cast<int>(gm.scenes.size())) {
        for (int n : gm.scenes[sceneIndex].nodes)
            if (n >= 0 && n < static_cast<int>(model.nodes.size())) model.roots.push_back(n);
    } else {
        for (std::size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].parent < 0) model.roots.push_back(static_cast<int>(i));
    }
    return model;
}

// The returned object is an extra one above the model's own roots, so a model with several roots
// still moves as one. Its layer must be set before the Spawn calls, which copy it downward.
GameObject& InstantiateModel(World& world, const Model& model, std::string name, Transform* parent) {
    GameObject& root = world.CreateObject(std::move(name), parent);
    if (parent != nullptr) root.SetLayer(parent->gameObject().layer());
    for (int r : model.roots) Spawn(world, model, r, root.transform(), 0);
    return root;
}

}  // namespace hv
