#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/engine_system.h"
#include "engine/gl/gl_mesh_cache.h"
#include "engine/gl/gl_shader.h"
#include "engine/gl/gl_stencil_grey.h"
#include "engine/gl/gl_texture_registry.h"
#include "engine/render/culling.h"
#include "engine/render/material_look.h"
#include "engine/render/post_effect.h"
#include "engine/render/render_surface.h"
#include "engine/render/stencil_grey.h"
#include "engine/render/ui_frame.h"

namespace hv {
class Camera;
class InstancedMeshBatch;
class Light;
struct Material;
struct RenderSettings;
}  // namespace hv

namespace hv::gl {

// A framebuffer with a colour texture (and, for render textures, a depth-stencil buffer).
struct OffscreenTarget {
    GLuint fbo = 0, depth = 0, texture = 0;
    int width = 0, height = 0;
};

// The size the world is drawn at for a screen of `screen` pixels: scaled by the render scale (held to
// 0.25..1; anything else counts as 1), at least one pixel.
glm::ivec2 SceneSizeFor(glm::ivec2 screen, float renderScale);

// Whether a shadow caster with these world bounds can throw its shadow, along the unit `sunDir`, into
// the sphere of `radius` round `centre` that receives shadows.
bool ShadowCanReach(const Aabb& bounds, const glm::vec3& centre, const glm::vec3& sunDir, float radius);

// The forward renderer. Needs a current OpenGL 3.3 core (or ES 3.0) context, made by the platform.
//
// Each frame, in Render: the sun's shadow map, then every enabled camera in depth order into its render
// texture or the screen's picture (multisampled), each with its opaque batches, sky, transparent objects
// and post passes. In EndFrame the screen's picture is stretched straight into the window and the interface
// (UiFrame's list) drawn over it there; a multisampled picture or one with overlays (developer tools) is
// finished in a picture of its own first and then copied to the window. Every offscreen picture is stored
// top row first, which is what images, the interface and screenshots all expect.
//
// While it lives it is the TextureRegistry and the UiFrame instance.
class GlRenderer : public EngineSystem, public FrameCapture {
public:
    explicit GlRenderer(RenderSurface& surface);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and creates the fixed GPU objects; false (logged) when the context cannot run
    // the renderer.
    bool Initialise();

    const char* SystemName() const override { return "render-gl"; }
    bool OnlyDraws() const override { return true; }
    void Render(World& world, double interpolationAlpha) override;
    void EndFrame(World& world) override;
    bool CaptureLastFrame(Image& out) override;

    // Drawn after the interface into the finished picture, with the picture's size (developer tools).
    using Overlay = std::function<void(glm::ivec2 size)>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int id);

    // Draws interface geometry into the picture being finished; for overlays (the developer UI hands its
    // own lists here).
    void DrawInterfaceList(const UiDrawList& list);

    GlTextureRegistry& textures() { return *textures_; }
    UiFrame& uiFrame() { return uiFrame_; }
    bool isGles() const { return gles_; }

private:
    struct DrawItem {
        const MeshPtr* mesh;
        const Material* material;
        const Material* look;  // the first material that draws like this one except for its colour
        glm::mat4 model;
        glm::vec4 tint;  // the renderer's tint times the material's colour
        Aabb bounds;
        int layer;
        bool castShadows;
        bool receiveShadows;
        bool mirrored;  // negative scale: its triangles wind the other way on screen
    };
    struct Batch {
        const MeshPtr* mesh;
        const Material* material;  // the look it is drawn with (its colour comes with each instance)
        bool receiveShadows;
        bool mirrored;
        std::size_t first, count;  // into instances_
    };
    // A run of items_ culled as one first when it has bounds (a cell of one batch's copies).
    struct Span {
        std::size_t begin = 0, end = 0;
        Aabb bounds;
        int layer = 0;
        bool hasBounds = false;
    };
    // One batch's copies placed in the world, kept while the batch, its object's place, its mesh and
    // its material's colour and flags stay as they were; cells index into items.
    struct BatchCopies {
        std::uint64_t version = 0;
        glm::mat4 base{0.0f};
        const Mesh* mesh = nullptr;
        std::uint32_t meshVersion = 0;
        const Material* material = nullptr;
        const Material* look = nullptr;
        glm::vec4 colour{0.0f};
        int layer = -1;
        bool castShadows = false, receiveShadows = false;
        std::vector<DrawItem> items;
        std::vector<Span> cells;
        std::uint64_t seenFrame = 0;
    };
    struct Target {
        GLuint fbo = 0;
        int width = 0, height = 0;
    };
    struct CameraView {
        CullView cull;
        glm::ivec4 viewport{0};  // x, y, width, height in the target
    };
    struct PointLight {
        glm::vec4 positionRange;
        glm::vec3 colour;
    };

    void EnsureScreenTargets(glm::ivec2 size);
    void ReleaseScreenTargets();
    Target TargetFor(const Camera& camera);
    static CameraView ViewFor(const Camera& camera, const Target& target);
    // Every drawable thing of the frame into items_; with `views`, cells of scenery none of them sees
    // are left out (counted in unseenCopies_).
    void GatherItems(World& world, const std::vector<CullView>* views);
    const BatchCopies& PlacedCopies(const InstancedMeshBatch& batch);
    Light* FindSun(World& world) const;
    void RenderShadowMap(const Light& sun, const Camera& camera);
    void RenderCamera(Camera& camera, Light* sun);
    // Each visible item's squared distance from the eye (nearness_), which orders the copies in a batch.
    void MeasureNearness(const std::vector<std::size_t>& visible, const glm::vec3& eye);
    void BuildBatches(const std::vector<std::size_t>& visible, std::vector<Batch>& out);
    // The shadow pass draws depth only: casters of one mesh share a draw whatever their materials.
    void BuildShadowBatches(const std::vector<std::size_t>& casters, std::vector<Batch>& out);
    void ResolveScene(GLuint drawFbo, bool turnOver);
    // Whether this frame's scene and interface go straight into the window, skipping final_.
    bool CanDrawStraightToWindow() const;
    // Draws an interface list whose commands are joined into a picture of `size`; turned over for the
    // window, whose rows run bottom first.
    void DrawMergedInterface(const UiDrawList& list, glm::ivec2 size, bool turnOver);
    // A mesh of this frame's pool for small things merged into one draw; emptied, ready to fill.
    const MeshPtr* MergeMesh();
    // Whether a run of `count` copies of `mesh` is cheaper merged into one mesh than drawn instanced.
    static bool WorthMerging(const Mesh& mesh, std::size_t count);
    void AddInstance(const glm::mat4& model, const glm::vec4& tint);
    void UploadInstances();
    void SetForwardFrameUniforms(const Camera& camera, const glm::mat4& viewProjection, Light* sun,
                                 const std::vector<PointLight>& points);
    void DrawBatches(const std::vector<Batch>& batches, bool transparent);
    void ApplyMaterialState(const Material& m, bool transparent);
    void DrawSky(const glm::mat4& viewProjection, const glm::vec3& cameraPos, Light* sun, bool fog);
    void ApplyPostEffects(const Camera& camera, const Target& target);
    Program* PostProgram(const PostEffect& effect);
    void DrawFullscreen();
    // The stencil black-and-white effect (gl_stencil_grey.cpp): the command-list form runs before the
    // post effects, the direct form after them; `visible` are the camera's drawn items.
    enum class StencilStep { ClearMarks, MarkColourObjects, CopyPicture, GreyUnmarked };
    void ApplyStencilGrey(const Camera& camera, const Target& target, const std::vector<std::size_t>& visible,
                          bool afterPostEffects);
    void RunStencilStep(StencilStep step, const Camera& camera, const Target& target,
                        const std::vector<std::size_t>& visible);

    RenderSurface& surface_;
    std::unique_ptr<GlTextureRegistry> textures_;
    UiFrame uiFrame_;
    MeshCache meshes_;
    bool gles_ = false;
    bool initialised_ = false;

    Program forward_, shadow_, sky_, copy_, ui_;
    // The forward shader without shadow lookups and point lights, for cameras that need neither (every
    // camera in the low preset); forwardInUse_ is the one the camera being drawn set up.
    Program forwardPlain_;
    Program* forwardInUse_ = &forward_;
    std::map<int, Program> builtinPost_;
    std::unordered_map<std::string, Program> customPost_;
    GLuint emptyVao_ = 0, instanceVbo_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;

    // Shadow map.
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    bool shadowValid_ = false;
    glm::mat4 shadowMatrix_{1.0f};
    glm::vec3 shadowCentre_{0.0f};
    float shadowRadius_ = 1.0f;
    float shadowNormalOffset_ = 0.0f;

    // The screen's picture: multisampled scene, the resolved final picture, and two post textures. The
    // scene is drawn at sceneSize_ (the screen's size times the render scale) and stretched into final_;
    // resolved_ holds a multisampled scene resolved at its own size before it is stretched.
    glm::ivec2 screenSize_{0, 0};
    glm::ivec2 sceneSize_{0, 0};
    OffscreenTarget resolved_;
    int samples_ = 0;
    GLuint sceneFbo_ = 0, sceneColour_ = 0, sceneDepth_ = 0, sceneTexture_ = 0;
    OffscreenTarget final_;
    OffscreenTarget post_[2];
    std::unordered_map<std::uint32_t, OffscreenTarget> renderTextureTargets_;
    std::unordered_map<const StencilGreyEffect*, std::vector<StencilStep>> stencilLists_;
    StencilGreyResources stencilGrey_;
    bool frameRendered_ = false;
    bool straightToWindow_ = false;  // the last frame went into the window without final_

    std::vector<DrawItem> items_;
    std::vector<Span> spans_;  // all of items_, in order
    int unseenCopies_ = 0;     // copies in cells no camera sees, left out of items_ this frame
    std::unordered_map<const InstancedMeshBatch*, BatchCopies> batchCopies_;
    std::vector<float> nearness_;  // by item, for the camera being drawn
    UiDrawList interface_;         // the interface list being drawn, its commands joined
    MaterialLooks looks_;
    std::deque<MeshPtr> mergePool_;  // stable addresses: batches point at the pointers
    std::size_t mergeUsed_ = 0;
    std::vector<InstanceData> instances_;
    std::vector<std::pair<int, Overlay>> overlays_;
    int nextOverlayId_ = 1;
    std::uint64_t frames_ = 0;
    double frameStart_ = 0.0;
    World* world_ = nullptr;
};

}  // namespace hv::gl
