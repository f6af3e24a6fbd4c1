/*
 * Draws the enabled cameras of a world into an offscreen scene picture or into render textures,
 * then lays the interface over the scene and shows it in the window. Initialise must succeed
 * first; after that a frame is Render followed by EndFrame, linked by world_, which Render sets
 * and EndFrame clears. GatherItems flattens mesh renderers and instanced batches into items_, and
 * the passes work on lists of indices into it. A pass sorts its list into batches, fills
 * instances_, uploads it and draws before the next pass overwrites both. Offscreen pictures keep
 * their top row first and are turned over only on the way to the window.
 */
#include "engine/gl/gl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gl/gl_shader_sources.h"
#include "engine/render/camera.h"
#include "engine/render/enabled_registry.h"
#include "engine/render/graphics_device.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"
#include "engine/render/screen.h"
#include "engine/render/ui_batching.h"

namespace hv::gl {
namespace {

// The steady clock does not jump when the system time is set, so the difference of two readings is
// a true duration. A single reading means nothing by itself.
double NowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Offscreen pictures are stored top row first: flip clip-space Y. This mirrors the picture, so the
// winding of front faces seen on it turns from clockwise to counter-clockwise (GL's default).
const glm::mat4 kFlipY = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f));

void DeleteTarget(OffscreenTarget& t);

}  // namespace

// Whether a caster's shadow, cast along `sunDir`, can fall inside the sphere that gets shadows: its
// bounds' sphere comes within `radius` of the line through `centre` along the sun.
bool ShadowCanReach(const Aabb& bounds, const glm::vec3& centre, const glm::vec3& sunDir, float radius) {
    // Drops the part of the offset that runs along the sun and compares what is left with the two
    // radii added. With the sun straight down, a caster 100 up and 30 to the side, extents of
    // length 5 and a radius of 28, the sideways distance is 30 and the reach 33, so it counts
    // however high it is.
    const glm::vec3 offset = bounds.Center() - centre;
    // The projection is right only for a sunDir of unit length; RenderShadowMap passes it
    // normalised.
    const glm::vec3 across = offset - sunDir * glm::dot(offset, sunDir);
    const float reach = radius + glm::length(bounds.Extents());
    // Comparing squares gives the same answer without a square root: 900 against 1089 in the case
    // of 30 and 33.
    return glm::dot(across, across) <= reach * reach;
}

// The size a picture is drawn at for a given screen and scale, at least 1x1. A 1920x1080 screen at
// 0.5 gives 960x540; a scale of 0.1 is raised to 0.25 and gives 480x270; an empty screen counts as
// 1x1 before scaling.
glm::ivec2 SceneSizeFor(glm::ivec2 screen, float renderScale) {
    // The finite test comes before the clamp because a NaN passes through std::clamp unchanged,
    // and turning it into an integer size would be undefined.
    const float scale = std::isfinite(renderScale) ? std::clamp(renderScale, 0.25f, 1.0f) : 1.0f;
    screen = glm::max(screen, glm::ivec2(1));
    return glm::max(glm::ivec2(glm::round(glm::vec2(screen) * scale)), glm::ivec2(1));
}

GlRenderer::GlRenderer(RenderSurface& surface) : surface_(surface) {}

// Takes the texture registry and the interface frame out of their global places before the members
// behind them are destroyed. The GL context must still be current here, since the names are
// deleted in it.
GlRenderer::~GlRenderer() {
    TextureRegistry::Unregister(textures_.get());
    UiFrame::Unregister(&uiFrame_);
    // Initialise fails before it generates its buffers, vertex arrays and framebuffers, so without
    // a finished start none of the names below exist.
    if (!initialised_) return;
    ReleaseScreenTargets();
    // The colour texture of these targets came from textures_ by its handle, so only the
    // framebuffer and the depth buffer made in TargetFor are deleted here.
    for (auto& [id, t] : renderTextureTargets_) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiEbo_);
}

// Needs a current GL context. The steps that can fail, the version check and the shader builds,
// come before any buffer is made or any global registry replaced, so a false return leaves the
// registries as they were.
bool GlRenderer::Initialise() {
    gles_ = ContextIsGles();
    // The version is ten times the major number plus the minor: 33 is 3.3 and 30 is 3.0, which is
    // also why it is divided by ten for the log.
    const int version = epoxy_gl_version();
    if ((gles_ && version < 30) || (!gles_ && version < 33)) {
        log::Warn("renderer: OpenGL {} {}.{} is too old (needs 3.3 core or ES 3.0)", gles_ ? "ES" : "",
                  version / 10, version % 10);
        return false;
    }
    // glGetString can return null, from which a std::string must not be built; the text is then
    // empty.
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s != nullptr ? s : "");
    };
    GraphicsDevice& device = GraphicsDevice::Current();
    device.renderer = text(GL_RENDERER);
    device.version = text(GL_VERSION);
    device.software = GraphicsDevice::IsSoftwareRenderer(device.renderer);
    log::Info("renderer: {} | {} | {}{}", device.version, device.renderer, text(GL_VENDOR),
              device.software ? " (software)" : "");
    // In each of these lines Build stands to the left of `&& ok`, so the remaining programs are
    // still built after one has failed. The forward shader is built twice, and
    // SetForwardFrameUniforms takes the plain one when a camera has neither shadows nor point
    // lights.
    bool ok = forward_.Build("forward", shaders::kForwardVertex, shaders::ForwardFragment(true, true), gles_);
    ok = forwardPlain_.Build("forward (plain)", shaders::kForwardVertex,
                             shaders::ForwardFragment(false, false), gles_) &&
         ok;
    ok = shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, gles_) && ok;
    ok = sky_.Build("sky", shaders::kFullscreenVertex, shaders::kSkyFragment, gles_) && ok;
    ok = copy_.Build("copy", shaders::kFullscreenVertex, shaders::kCopyFragment, gles_) && ok;
    ok = ui_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, gles_) && ok;
    const std::pair<PostEffect::Kind, const char*> builtins[] = {
        {PostEffect::Kind::Vignette, shaders::kVignetteEffect},
        {PostEffect::Kind::Grayscale, shaders::kGrayscaleEffect},
        {PostEffect::Kind::ColourGrade, shaders::kColourGradeEffect},
    };
    // Stored under the effect's kind, which is how PostProgram finds them. The program is moved
    // into the map, so it has one owner.
    for (auto [kind, body] : builtins) {
        Program p;
        ok = p.Build("post", shaders::kFullscreenVertex, shaders::PostFragment(body), gles_) && ok;
        builtinPost_.emplace(static_cast<int>(kind), std::move(p));
    }
    if (!ok) return false;

    textures_ = std::make_unique<GlTextureRegistry>();
    // The core profile refuses to draw without a bound vertex array, even when the vertex shader
    // reads no attributes; DrawFullscreen binds this empty one.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiEbo_);
    // The vertex array records the element buffer and, for each attribute, the array buffer bound
    // at the time of the pointer call. Both buffers must therefore be bound before the pointers
    // are set, and DrawMergedInterface gets the whole layout back by binding uiVao_.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // The colour is four bytes, normalised on the way in: 255 reaches the shader as 1.0 and 0 as
    // 0.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, rgba)));
    // Unbound before anything else is set up, or a later element buffer binding would be recorded
    // in the interface's vertex array.
    glBindVertexArray(0);

    // Only the names are made here. The texture gets its storage and is attached to the
    // framebuffer in RenderShadowMap, whenever the wanted size differs from shadowSize_.
    glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTexture_);

    TextureRegistry::Replace(textures_.get());
    UiFrame::Replace(&uiFrame_);
    initialised_ = true;
    EnsureScreenTargets(surface_.DrawableSize());
    return true;
}

// Ids count upwards and are not handed out again after a removal. Overlays run in the order they
// were added, and having any at all makes CanDrawStraightToWindow choose the path through final_.
int GlRenderer::AddOverlay(Overlay overlay) {
    overlays_.emplace_back(nextOverlayId_, std::move(overlay));
    return nextOverlayId_++;
}

// An unknown id removes nothing. Do not add or remove overlays from inside one, because EndFrame
// is walking through this list while it calls them.
void GlRenderer::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& o) { return o.first == id; });
}

namespace {
// The reset at the end forgets the deleted names, so calling this again on the same target deletes
// nothing.
void DeleteTarget(OffscreenTarget& t) {
    if (t.fbo != 0) glDeleteFramebuffers(1, &t.fbo);
    if (t.texture != 0) glDeleteTextures(1, &t.texture);
    if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

// A colour texture target (no depth), cleared to black.
void CreateColourTarget(OffscreenTarget& t, int w, int h) {
    // Whatever the target held is freed first, so the same object can be recreated at another
    // size. The new texture and framebuffer are left bound, and callers bind their own target
    // afterwards.
    DeleteTarget(t);
    t.width = w;
    t.height = h;
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter reads mip levels. This texture has only level 0, so with the
    // default it would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}
}  // namespace

// Zeroing the names and both sizes makes the early return in EnsureScreenTargets fail, so the next
// call there builds everything anew. The post targets go too and are made again by
// ApplyPostEffects when an effect needs them.
void GlRenderer::ReleaseScreenTargets() {
    if (sceneFbo_ != 0) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColour_ != 0) glDeleteRenderbuffers(1, &sceneColour_);
    if (sceneDepth_ != 0) glDeleteRenderbuffers(1, &sceneDepth_);
    if (sceneTexture_ != 0) glDeleteTextures(1, &sceneTexture_);
    sceneFbo_ = sceneColour_ = sceneDepth_ = sceneTexture_ = 0;
    DeleteTarget(final_);
    DeleteTarget(resolved_);
    DeleteTarget(post_[0]);
    DeleteTarget(post_[1]);
    screenSize_ = {0, 0};
    sceneSize_ = {0, 0};
}

// Called every frame and returns at once while the window size, the scaled size and the sample
// count are unchanged. Any change rebuilds all the screen targets together, so their sizes always
// belong to one setting.
void GlRenderer::EnsureScreenTargets(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Limited to what the driver offers: 8 samples wanted with 4 supported gives 4. A single
    // sample is the same as none, and treating it as 0 takes the plain texture path, which can be
    // stretched and turned over in one copy.
    int samples = std::clamp(RenderSettings::Current().msaaSamples, 0, static_cast<int>(maxSamples));
    if (samples == 1) samples = 0;
    const glm::ivec2 sceneSize = SceneSizeFor(size, RenderSettings::Current().renderScale);
    if (size == screenSize_ && sceneSize == sceneSize_ && samples == samples_ && sceneFbo_ != 0) return;
    ReleaseScreenTargets();
    screenSize_ = size;
    samples_ = samples;
    const glm::ivec2 full = size;
    // From here on `size` is the scaled scene size and `full` the window's. At 1920x1080 with a
    // scale of 0.5 the scene buffers are 960x540, while final_, which carries the interface, stays
    // 1920x1080.
    size = sceneSize_ = sceneSize;
    glGenFramebuffers(1, &sceneFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glGenRenderbuffers(1, &sceneDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    if (samples_ > 0) {
        glGenRenderbuffers(1, &sceneColour_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
        // Storage calls act on whichever renderbuffer is bound, and the colour one was bound just
        // above. Depth must have the same sample count as colour or the framebuffer is incomplete.
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, size.x, size.y);
    } else {
        glGenTextures(1, &sceneTexture_);
        glBindTexture(GL_TEXTURE_2D, sceneTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    }
    // Depth and stencil share one buffer. The stencil half is needed by RenderCamera, which marks
    // the pixels of opaque things in it to keep the sky off them.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::Error("renderer: the screen framebuffer is incomplete ({}x{}, {} samples)", size.x, size.y,
                   samples_);
    CreateColourTarget(final_, full.x, full.y);
    // Only a picture that is both multisampled and scaled needs this stop in between; in the other
    // cases ResolveScene copies straight from the scene framebuffer.
    if (samples_ > 0 && sceneSize_ != screenSize_) CreateColourTarget(resolved_, size.x, size.y);
    // The new targets hold no finished frame yet, so CaptureLastFrame refuses until EndFrame has
    // completed one.
    frameRendered_ = false;
}

// Where a camera draws: the scene framebuffer, or a framebuffer kept for its render texture and
// set up on first use. Render may call it for culling before RenderCamera does; the second call
// finds everything in place. A result with framebuffer 0 means the camera is to be skipped.
GlRenderer::Target GlRenderer::TargetFor(const Camera& camera) {
    if (!camera.targetTexture) return {sceneFbo_, sceneSize_.x, sceneSize_.y};
    const RenderTexture& rt = *camera.targetTexture;
    const std::uint32_t id = rt.textureId();
    if (id == 0) return {};
    // Drawn at the settings' fraction of its size (the low preset halves the minimap's side) into the
    // same texture, reallocated smaller: whatever shows it samples it whole, so it is stretched back.
    const glm::ivec2 size =
        SceneSizeFor({rt.width(), rt.height()}, RenderSettings::Current().renderTextureScale);
    // The first use of an id creates an empty entry, which the test for framebuffer 0 below then
    // fills.
    OffscreenTarget& t = renderTextureTargets_[id];
    const GLuint texture = textures_->Handle(id);
    // The texture's handle is compared as well as the size: should the registry hold another GL
    // texture under this id, the framebuffer has to be attached to that one.
    if (t.fbo == 0 || t.width != size.x || t.height != size.y || t.texture != texture) {
        // The framebuffer and depth names are kept when the size changes; only their storage and
        // attachments are set again.
        if (t.fbo == 0) glGenFramebuffers(1, &t.fbo);
        if (t.depth == 0) glGenRenderbuffers(1, &t.depth);
        t.width = size.x;
        t.height = size.y;
        t.texture = texture;
        textures_->MarkRenderTarget(id);
        const TextureRegistry::Size stored = textures_->SizeOf(id);
        // The registry's texture is reallocated only when its size differs from the scaled one,
        // with null data, so its contents are undefined until a camera draws into it.
        if (stored.width != t.width || stored.height != t.height) {
            textures_->Update(id, t.width, t.height, nullptr);
            // Reallocating sets the image defaults again; a picture drawn into keeps to its edges.
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::Error("renderer: render texture {} ({}x{}) is not a usable target", id, t.width, t.height);
            return {};
        }
    }
    return {t.fbo, t.width, t.height};
}

// Rebuilds the frame's list of things to draw. Mesh renderers come first in one span without
// bounds; then each cell of each instanced batch gets a span with bounds, which a camera can
// reject in one test. A null `views` keeps every cell, otherwise a cell stays only if one of the
// views sees it.
void GlRenderer::GatherItems(World& world, const std::vector<CullView>* views) {
    items_.clear();
    spans_.clear();
    unseenCopies_ = 0;
    looks_.Clear();
    // Hands all merged meshes back to the pool. This belongs once at the start of a frame: the
    // shadow pass and each camera take further meshes from the pool, and none may reuse one that
    // an earlier pass of the same frame filled.
    mergeUsed_ = 0;
    for (MeshRenderer* r : EnabledRegistry<MeshRenderer>::All(world)) {
        if (&r->world() != &world || r->isDestroyed() || !r->isActiveAndEnabled() || !r->mesh || !r->material)
            continue;
        const glm::mat4 model = r->transform().localToWorldMatrix();
        const Material* m = r->material.get();
        // An item points at the renderer's own mesh pointer and at its material, so both must stay
        // put until the last camera of the frame is drawn. The final flag is set when the matrix
        // mirrors: a scale of (-1, 1, 1) has determinant -1 and turns the winding of the triangles
        // round.
        items_.push_back({&r->mesh, m, looks_.Representative(m), model, r->tint * m->colour,
                          r->mesh->bounds().Transformed(model), r->gameObject().layer(),
                          r->castShadows && r->material->castShadows,
                          r->receiveShadows && r->material->receiveShadows,
                          glm::determinant(glm::mat3(model)) < 0.0f});
    }
    if (!items_.empty()) spans_.push_back({0, items_.size(), {}, 0, false});
    for (InstancedMeshBatch* b : EnabledRegistry<InstancedMeshBatch>::All(world)) {
        if (&b->world() != &world || b->isDestroyed() || !b->isActiveAndEnabled() || !b->mesh || !b->material)
            continue;
        const BatchCopies& copies = PlacedCopies(*b);
        for (const Span& cell : copies.cells) {
            const auto seen = [&](const CullView& v) { return IsVisible(v, cell.layer, cell.bounds); };
            // With an empty list of views none_of is true, so a frame without a usable camera
            // leaves out every cell. The count is kept so that each camera can still report these
            // copies as culled.
            if (views != nullptr && std::none_of(views->begin(), views->end(), seen)) {
                unseenCopies_ += static_cast<int>(cell.end - cell.begin);
                continue;
            }
            const std::size_t offset = items_.size();
            items_.insert(items_.end(), copies.items.begin() + static_cast<std::ptrdiff_t>(cell.begin),
                          copies.items.begin() + static_cast<std::ptrdiff_t>(cell.end));
            spans_.push_back({offset, items_.size(), cell.bounds, cell.layer, true});
        }
    }
    // Batches gone from the world take their copies with them.
    if (frames_ % 120 == 0)
        std::erase_if(batchCopies_, [this](const auto& entry) { return entry.second.seenFrame != frames_; });
}

// World matrices, tints and bounds of a batch's copies, kept between frames and rebuilt only when
// one of the compared inputs differs. The instances themselves are not compared: a change to them
// is noticed through the batch's version(). GatherItems copies what it needs out of the result.
const GlRenderer::BatchCopies& GlRenderer::PlacedCopies(const InstancedMeshBatch& b) {
    const glm::mat4 base = b.transform().localToWorldMatrix();
    const int layer = b.gameObject().layer();
    const Material* m = b.material.get();
    const Material* look = looks_.Representative(m);
    const bool cast = b.castShadows && m->castShadows, receive = b.receiveShadows && m->receiveShadows;
    BatchCopies& c = batchCopies_[&b];
    c.seenFrame = frames_;
    // Everything baked into the kept items is tested here, the material's colour by value because
    // it is multiplied into every tint. A new input to the items needs a test here too, or old
    // copies would go on being drawn.
    if (c.version == b.version() && c.base == base && c.mesh == b.mesh.get() &&
        c.meshVersion == b.mesh->version() && c.material == m && c.colour == m->colour && c.layer == layer &&
        c.castShadows == cast && c.receiveShadows == receive) {
        // The looks are found afresh each frame; the one that stands for this material may be another.
        if (c.look != look)
            for (DrawItem& it : c.items) it.look = look;
        c.look = look;
        return c;
    }
    c.version = b.version();
    c.base = base;
    c.mesh = b.mesh.get();
    c.meshVersion = b.mesh->version();
    c.material = m;
    c.look = look;
    c.colour = m->colour;
    c.layer = layer;
    c.castShadows = cast;
    c.receiveShadows = receive;
    c.items.clear();
    c.cells.clear();
    const Aabb& local = b.mesh->bounds();
    for (const auto& inst : b.instances) {
        // The copy's own transform is applied first and the batch's after it, so moving the batch
        // moves all its copies.
        const glm::mat4 model = base * inst.transform;
        c.items.push_back({&b.mesh, m, look, model, inst.tint * m->colour, local.Transformed(model), layer,
                           cast, receive, glm::determinant(glm::mat3(model)) < 0.0f});
    }
    // Copies are kept in cells of the ground so a camera can pass over a whole cell out of its sight
    // with one test: a box round a cell's copies is seen whenever any of them is.
    constexpr float kCellSize = 64.0f;
    // Only x and z decide the cell; height is ignored. A centre at x = -10, z = 130 gives -0.16
    // and 2.03, floored to cell (-1, 2). Flooring keeps -10 and 10 in different cells, where
    // truncation would put both in 0. Empty bounds have no useful centre and go to cell (0, 0).
    const auto cellOf = [](const DrawItem& it) {
        const glm::vec3 p = it.bounds.IsEmpty() ? glm::vec3(0.0f) : it.bounds.Center() / kCellSize;
        return std::pair<float, float>(std::floor(p.x), std::floor(p.z));
    };
    // Brings the copies of one cell next to each other, so the loop below can describe each cell
    // as one range of indices. Being stable, it keeps the batch's own order inside a cell.
    std::stable_sort(c.items.begin(), c.items.end(),
                     [&](const DrawItem& x, const DrawItem& y) { return cellOf(x) < cellOf(y); });
    for (std::size_t i = 0; i < c.items.size();) {
        std::size_t end = i + 1;
        while (end < c.items.size() && cellOf(c.items[end]) == cellOf(c.items[i])) ++end;
        Span cell{i, end, {}, layer, true};
        for (std::size_t k = i; k < end; ++k) cell.bounds.Add(c.items[k].bounds);
        c.cells.push_back(cell);
        i = end;
    }
    return c;
}

// The light named in the settings wins if it is alive and enabled. Otherwise the brightest enabled
// directional light of this world is taken, the first one found on equal intensity. The result is
// null when there is none, and callers then use a sun without colour.
Light* GlRenderer::FindSun(World& world) const {
    Light* chosen = RenderSettings::Current().sun;
    if (chosen != nullptr && !chosen->isDestroyed() && chosen->isActiveAndEnabled()) return chosen;
    chosen = nullptr;
    for (Light* l : EnabledRegistry<Light>::All(world)) {
        if (&l->world() != &world || l->isDestroyed() || !l->isActiveAndEnabled() ||
            l->type != Light::Type::Directional)
            continue;
        if (chosen == nullptr || l->intensity > chosen->intensity) chosen = l;
    }
    return chosen;
}

// Draws the 3D part of a frame: targets are sized first, then the items gathered, the shadow map
// drawn and each camera rendered with it. Leaving world_ set tells EndFrame that this world has
// been drawn.
void GlRenderer::Render(World& world, double) {
    if (!initialised_) return;
    frameStart_ = NowMs();
    world_ = &world;
    ++frames_;
    RenderStats stats;
    // Cleared at the start because the passes below add to these figures through Last().
    RenderStats::Last() = stats;
    const RenderSettings& settings = RenderSettings::Current();

    const glm::ivec2 size = glm::max(surface_.DrawableSize(), glm::ivec2(1));
    Screen::SetSize(size);
    uiFrame_.SetScreenSize(size, surface_.PixelsPerPoint());
    EnsureScreenTargets(size);
    textures_->SetBlendMipLevels(settings.blendMipLevels);
    if (frames_ % 120 == 0) meshes_.Collect();

    const std::vector<Camera*> cameras = Camera::AllEnabled(world);
    RenderStats::Last().cameras = static_cast<int>(cameras.size());
    Light* sun = FindSun(world);
    const bool shadows = sun != nullptr && sun->castShadows && settings.shadows;
    // Without a shadow pass, a cell of scenery that no camera sees is left out of the frame's items;
    // casters out of sight still throw shadows into it, so with one every cell is kept.
    std::vector<CullView> views;
    if (!shadows)
        for (Camera* camera : cameras) {
            const Target target = TargetFor(*camera);
            if (target.fbo != 0 && target.width > 0 && target.height > 0)
                views.push_back(ViewFor(*camera, target).cull);
        }
    GatherItems(world, shadows ? nullptr : &views);

    // The shadow map follows the main camera (or the first screen camera that wants shadows).
    shadowValid_ = false;
    if (shadows) {
        const Camera* shadowCamera = Camera::Main(world);
        if (shadowCamera == nullptr || !shadowCamera->renderShadows)
            for (const Camera* c : cameras)
                if (!c->targetTexture && c->renderShadows) {
                    shadowCamera = c;
                    break;
                }
        if (shadowCamera != nullptr && shadowCamera->renderShadows) RenderShadowMap(*sun, *shadowCamera);
    }

    // The whole scene is cleared once before any camera, since a camera may cover only part of it
    // or clear nothing. The write masks and the scissor are reset first because glClear obeys
    // them.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glViewport(0, 0, sceneSize_.x, sceneSize_.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    for (Camera* camera : cameras) RenderCamera(*camera, sun);

    // Decided once per frame, so that EndFrame and CaptureLastFrame follow the same path. When the
    // frame is finished in final_, the scene is copied there now, ready for the interface.
    straightToWindow_ = CanDrawStraightToWindow();
    if (!straightToWindow_) ResolveScene(final_.fbo, false);
    RenderStats::Last().cpuMilliseconds = NowMs() - frameStart_;
}

// Copies the screen's picture into `drawFbo` at the screen's size, turned over when it goes to the window
// (bottom row first). A multisampled picture can only be resolved at its own size and unturned, so a
// scaled one goes through resolved_ first and the window never takes one straight.
void GlRenderer::ResolveScene(GLuint drawFbo, bool turnOver) {
    // The source is the scene itself unless the branch below has resolved it into resolved_ first.
    GLuint source = sceneFbo_;
    if (sceneSize_ != screenSize_ && samples_ > 0 && resolved_.fbo != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.fbo);
        glBlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, 0, sceneSize_.x, sceneSize_.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolved_.fbo;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
    // Swapping the two edges of the destination turns the picture over: at a height of 1080,
    // source row 0 lands at the top edge, 1080, rather than at 0.
    const int top = turnOver ? screenSize_.y : 0, bottom = turnOver ? 0 : screenSize_.y;
    // Equal sizes copy pixel for pixel. Linear filtering is for stretching a scaled picture, and
    // by here a multisampled one of another size has already been resolved.
    glBlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, top, screenSize_.x, bottom, GL_COLOR_BUFFER_BIT,
                      sceneSize_ == screenSize_ ? GL_NEAREST : GL_LINEAR);
}

bool GlRenderer::CanDrawStraightToWindow() const {
    // Overlays draw themselves into the finished picture top row first, and a multisampled picture
    // cannot be turned over while it is resolved: those frames are finished in final_ and copied.
    return samples_ == 0 && overlays_.empty();
}

// Finishes the frame: interface, overlays and the copy to the window. It runs even when Render did
// not, so the interface can appear without a world picture behind it. Swapping the window's
// buffers is not done here.
void GlRenderer::EndFrame(World& world) {
    if (!initialised_) return;
    if (world_ != &world) {
        // Render did not run this frame (no world drawn): start from black.
        frameStart_ = NowMs();
        const glm::ivec2 size = glm::max(surface_.DrawableSize(), glm::ivec2(1));
        Screen::SetSize(size);
        uiFrame_.SetScreenSize(size, surface_.PixelsPerPoint());
        EnsureScreenTargets(size);
        straightToWindow_ = CanDrawStraightToWindow();
        // Clears the picture that will be read next: the scene when it goes straight to the
        // window, otherwise final_, over which the interface is drawn.
        glBindFramebuffer(GL_FRAMEBUFFER, straightToWindow_ ? sceneFbo_ : final_.fbo);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Forgotten now so that the next EndFrame can tell whether Render ran again in between.
    world_ = nullptr;
    if (straightToWindow_) {
        // The scene is stretched and turned over into the window and the interface drawn over it there:
        // one full-screen copy a frame instead of two. A screenshot composes the same picture again.
        ResolveScene(0, true);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenSize_.x, screenSize_.y);
        // Keeps a copy of the list because CaptureLastFrame may need to draw it again after the
        // frame has been shown.
        interface_ = uiFrame_.drawList;
        MergeInterfaceCommands(interface_);
        DrawMergedInterface(interface_, screenSize_, true);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
        glViewport(0, 0, final_.width, final_.height);
        DrawInterfaceList(uiFrame_.drawList);
        for (auto& [id, overlay] : overlays_) {
            // Bound again for each overlay, since the one before may have changed the framebuffer
            // or the viewport.
            glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
            glViewport(0, 0, final_.width, final_.height);
            overlay({final_.width, final_.height});
        }
        // Show it: the window's framebuffer is bottom row first, so turn the picture over while copying.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, final_.width, final_.height, 0, final_.height, final_.width, 0,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    frameRendered_ = true;
    RenderStats::Last().cpuMilliseconds = NowMs() - frameStart_;
    // Reading the error also clears it, so each report belongs to what ran since the last reading.
    // Reports stop at frame 600, which keeps an error that repeats every frame from filling the
    // log.
    if (const GLenum err = glGetError(); err != GL_NO_ERROR && frames_ < 600)
        log::Warn("renderer: GL error 0x{:x} in frame {}", static_cast<unsigned>(err), frames_);
}

// Reads the last finished frame into `out` at the window's size. Returns false, leaving `out`
// alone, before the first finished frame and after the targets were rebuilt, until EndFrame has
// run again.
bool GlRenderer::CaptureLastFrame(Image& out) {
    if (!initialised_ || !frameRendered_ || final_.fbo == 0) return false;
    if (straightToWindow_) {
        // The window's picture is gone after it was shown; the screen's picture and the interface list
        // are kept, so compose them into final_ the way a frame finished there is. That is no frame of
        // the game's: the figures of the last frame stay as they were.
        const RenderStats shown = RenderStats::Last();
        ResolveScene(final_.fbo, false);
        glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
        glViewport(0, 0, final_.width, final_.height);
        DrawMergedInterface(interface_, screenSize_, false);
        RenderStats::Last() = shown;
    }
    out = Image(final_.width, final_.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, final_.fbo);
    // With an alignment of 1, rows follow each other without padding, matching the four bytes per
    // pixel the loop below steps through.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, final_.width, final_.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The picture is stored top row first already; only make it opaque.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
}

// Draws the depth of the shadow casters as the sun sees them and stores the matrix and distances
// the forward shader needs. It fits a sphere to the camera's view, looks at it along the sun,
// picks the casters and draws them. It must run after GatherItems, and shadowValid_ is set only if
// it gets to the end.
void GlRenderer::RenderShadowMap(const Light& sun, const Camera& camera) {
    const RenderSettings& settings = RenderSettings::Current();
    const int size = std::clamp(settings.shadowMapSize, 256, 8192);
    if (size != shadowSize_) {
        shadowSize_ = size;
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, sampling returns how far the reference depth passes the
        // less-or-equal test against the stored depth, not the depth itself. The shader must read
        // it through a shadow sampler.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // The framebuffer has depth only, so colour drawing and reading are switched off; desktop
        // GL could otherwise treat it as incomplete.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::Error("renderer: shadow map framebuffer incomplete");
            // The wanted size is at least 256, so 0 never matches it and the next frame tries the
            // setup again.
            shadowSize_ = 0;
            return;
        }
    }

    // Fit a sphere round the part of the camera's view that gets shadows; a sphere keeps the map's size
    // constant as the camera turns, and snapping its centre to whole texels keeps edges from crawling.
    const float farDist = std::min(settings.shadowDistance, camera.farClip);
    const float aspect = camera.aspect();
    glm::mat4 proj;
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        proj = glm::orthoLH_NO(-w, w, -h, h, camera.nearClip, farDist);
    } else {
        proj = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, farDist);
    }
    const glm::mat4 invViewProj = glm::inverse(proj * camera.ViewMatrix());
    glm::vec3 corners[8];
    glm::vec3 centre{0.0f};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign on each axis, which visits all eight corners of
        // the clip cube. For i = 5 the corner is (1, -1, 1): right, bottom, far.
        const glm::vec4 ndc{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f};
        const glm::vec4 p = invViewProj * ndc;
        // Going back through the inverse of a perspective matrix leaves w different from 1;
        // dividing by it gives the world position.
        corners[i] = glm::vec3(p) / p.w;
        centre += corners[i];
    }
    centre /= 8.0f;
    float radius = 0.0f;
    for (const auto& c : corners) radius = std::max(radius, glm::distance(c, centre));
    // Rounding up, say from 61.2 to 62, keeps small rounding differences in the corners from
    // changing the radius each frame. A changing radius would change the size of a texel and undo
    // the snapping below.
    radius = std::ceil(radius);

    const glm::vec3 dir = glm::normalize(sun.transform().forward());
    // The view matrix cannot be built when its up vector runs along the view direction, so a sun
    // that is nearly vertical uses z instead.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float casterMargin = 150.0f;  // casters up-sun of the view still throw shadows into it
    // The eye stands behind the sphere by the margin. With a radius of 62 it is 212 from the
    // centre, the sphere spans depths 150 to 274, and the far plane, twice the radius plus 150, is
    // also 274.
    const glm::mat4 lightView = glm::lookAtLH(centre - dir * (radius + casterMargin), centre, up);
    glm::mat4 lightProj =
        glm::orthoLH_NO(-radius, radius, -radius, radius, 0.5f, 2.0f * radius + casterMargin);
    glm::mat4 lightViewProj = lightProj * lightView;
    // Snap: move the projection so the world origin lands on a texel corner.
    glm::vec4 origin = lightViewProj * glm::vec4(0, 0, 0, 1);
    // Clip space is 2 wide, so half the map's size turns it into texels. At size 2048 an origin at
    // x = 0.3004 is texel 307.61; it is rounded to 308, and the 0.39 texel between them goes back
    // as a shift of about 0.00038.
    origin *= static_cast<float>(size) * 0.5f;
    const glm::vec4 rounded = glm::round(origin);
    glm::vec4 offset = (rounded - origin) * (2.0f / static_cast<float>(size));
    // The projection is orthographic and w stays 1, so a change to the translation column moves
    // every point by the same amount.
    lightProj[3][0] += offset.x;
    lightProj[3][1] += offset.y;
    lightViewProj = lightProj * lightView;

    // Maps clip coordinates from -1..1 to the 0..1 used for texture lookup and stored depth. The
    // scale is applied first: -1 becomes -0.5 and then 0, and 1 becomes 1.
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadowMatrix_ = bias * lightViewProj;
    // The forward shader gets a sphere round the camera itself, reaching to the end of the shadow
    // distance. This is not the sphere fitted above, whose centre lies out in the view.
    shadowCentre_ = camera.transform().position();
    shadowRadius_ = farDist;
    // One and a half texels in world units. With a radius of 62 and a size of 2048 a texel is
    // about 0.061 wide and the offset about 0.091, so a coarser map gets a larger one.
    shadowNormalOffset_ = 2.0f * radius / static_cast<float>(size) * 1.5f;

    // Casters: what the camera could see on its layers, inside the light's box, and whose shadow can
    // reach the shadowed sphere round the view (the box's corners lie outside it).
    CullView view = CullView::FromCamera(camera, aspect);
    if (!camera.orthographic) ApplyDistanceCaps(view, settings.layerDrawDistanceCaps);
    // The camera's layers and distance caps stay in force, but its frustum gives way to the
    // light's box. Otherwise a caster outside the picture would lose the shadow it throws into it.
    view.frustum = Frustum(lightViewProj);
    std::vector<std::size_t> visible;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& it = items_[i];
        // Blended things cast nothing: a depth map can only say that light is blocked, not by how
        // much.
        if (!it.castShadows || it.material->IsTransparent()) continue;
        if (!ShadowCanReach(it.bounds, centre, dir, radius)) continue;
        if (IsVisible(view, it.layer, it.bounds)) visible.push_back(i);
    }
    std::vector<Batch> batches;
    // Building replaces instances_, so the order build, upload, draw must be kept, and this pass
    // must be finished before a camera builds its own batches.
    BuildShadowBatches(visible, batches);
    UploadInstances();

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // thin geometry (signs, planes) must cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on steep surfaces, so a lit surface
    // does not shade itself through the limited precision of the map.
    glPolygonOffset(1.5f, 3.0f);
    shadow_.Use();
    glUniformMatrix4fv(shadow_.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (const Batch& b : batches) {
        MeshCache::GpuMesh* g = meshes_.Get(*b.mesh);
        if (g == nullptr) continue;
        glBindVertexArray(g->vao);
        // Uploading a mesh (Get) binds its own vertex buffer: point the instances at theirs again.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // The batch's first instance is turned into a byte offset. An instance is 20 floats, 80
        // bytes, so a batch that starts at instance 10 reads from byte 800.
        MeshCache::PointInstances(b.first * sizeof(InstanceData));
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        auto& st = RenderStats::Last();
        ++st.drawCalls;
        ++st.shadowDrawCalls;
        st.triangles += static_cast<std::uint64_t>(g->indexCount / 3) * b.count;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadowValid_ = true;
}

// Instances are only ever appended, so a batch records instances_.size() as its start before it
// adds its own.
void GlRenderer::AddInstance(const glm::mat4& model, const glm::vec4& tint) {
    InstanceData d;
    std::memcpy(d.model, glm::value_ptr(model), sizeof d.model);
    std::memcpy(d.tint, glm::value_ptr(tint), sizeof d.tint);
    instances_.push_back(d);
}

// An emptied mesh from the pool, which grows when all are in use, so later frames reuse the
// meshes. Batches hold the returned pointer while more meshes are added, so mergePool_ must not
// move its elements as it grows.
const MeshPtr* GlRenderer::MergeMesh() {
    if (mergeUsed_ == mergePool_.size()) {
        mergePool_.push_back(std::make_shared<Mesh>());
        mergePool_.back()->name = "merged";
    }
    const MeshPtr* mesh = &mergePool_[mergeUsed_++];
    ClearGeometry(**mesh);
    return mesh;
}

// Both limits must hold, so one run adds at most 8 x 1024 = 8192 vertices to a merged mesh. Nine
// copies of a cube stay instanced, as does a single copy of a mesh with 2000 vertices.
bool GlRenderer::WorthMerging(const Mesh& mesh, std::size_t count) {
    // A few copies of a small mesh cost less merged on the CPU than a draw of their own; many copies
    // (trees, street lights, a road full of one car) stay instanced.
    constexpr std::size_t kMaxCopies = 8, kMaxVertices = 1024;
    return count <= kMaxCopies && mesh.VertexCount() <= kMaxVertices;
}

// Squared distances from the eye, stored by item index for the sort in BuildBatches. Only the
// entries of the given items are written, the rest may be left from another camera, so this must
// run for a list before that list is sorted.
void GlRenderer::MeasureNearness(const std::vector<std::size_t>& visible, const glm::vec3& eye) {
    nearness_.resize(items_.size());
    for (std::size_t i : visible) {
        const glm::vec3 d = items_[i].bounds.Center() - eye;
        nearness_[i] = glm::dot(d, d);
    }
}

void GlRenderer::BuildBatches(const std::vector<std::size_t>& visible, std::vector<Batch>& out) {
    // Sort by look then mesh so equal pairs sit together; each run becomes one instanced draw, or, when
    // it is a few copies of a small mesh, joins the one merged mesh of its look.
    std::vector<std::size_t> order = visible;
    // The render queue leads, so things that must be drawn earlier stay earlier. Distance comes
    // after all the keys that form a run and therefore orders copies only within a run. The index
    // breaks ties, which gives equal items the same order every time.
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const DrawItem& x = items_[a];
        const DrawItem& y = items_[b];
        if (x.look->renderQueue != y.look->renderQueue) return x.look->renderQueue < y.look->renderQueue;
        if (x.look->id() != y.look->id()) return x.look->id() < y.look->id();
        if (x.receiveShadows != y.receiveShadows) return x.receiveShadows;
        if ((*x.mesh)->id() != (*y.mesh)->id()) return (*x.mesh)->id() < (*y.mesh)->id();
        if (x.mirrored != y.mirrored) return y.mirrored;
        // Nearest first: what a near copy hides is then rejected by the depth test before it is shaded.
        const float dx = nearness_[a], dy = nearness_[b];
        return dx != dy ? dx < dy : a < b;
    });
    instances_.clear();
    out.clear();
    // Each entry points to the merged mesh that collects the small runs of one look. Receiving
    // shadows is part of the key because it is set once per draw.
    std::map<std::pair<const Material*, bool>, const MeshPtr*> merged;  // by look and shadow flag
    for (std::size_t i = 0; i < order.size();) {
        const DrawItem& first = items_[order[i]];
        std::size_t end = i + 1;
        while (end < order.size()) {
            const DrawItem& it = items_[order[end]];
            // A run ends where any property set once per draw changes. These are the same keys the
            // sort uses, so all equal items are already neighbours; the render queue needs no test
            // because it belongs to the look.
            if (it.look != first.look || it.receiveShadows != first.receiveShadows ||
                (*it.mesh)->id() != (*first.mesh)->id() || it.mirrored != first.mirrored)
                break;
            ++end;
        }
        // Things that write no depth keep their own draws: their order among themselves shows.
        if (first.look->depthWrite && WorthMerging(**first.mesh, end - i)) {
            const MeshPtr*& into = merged[{first.look, first.receiveShadows}];
            // The map makes a null entry on first access, which marks the first small run of this
            // look. Its batch is added to the output at once, so the merged mesh is drawn at the
            // place of that run.
            if (into == nullptr) {
                into = MergeMesh();
                out.push_back({into, first.look, first.receiveShadows, false, instances_.size(), 1});
                // One instance with an identity matrix and a white tint. Each copy's matrix and
                // tint are put into the vertices by AppendTransformed, so applying anything more
                // here would count it twice.
                AddInstance(glm::mat4(1.0f), glm::vec4(1.0f));
            }
            for (std::size_t k = i; k < end; ++k) {
                const DrawItem& it = items_[order[k]];
                AppendTransformed(**into, **it.mesh, it.model, it.tint);
            }
        } else {
            // The run keeps its own mesh: 20 copies of a tree become one batch with a count of 20
            // and 20 entries in instances_.
            out.push_back(
                {first.mesh, first.look, first.receiveShadows, first.mirrored, instances_.size(), end - i});
            for (std::size_t k = i; k < end; ++k) AddInstance(items_[order[k]].model, items_[order[k]].tint);
        }
        i = end;
    }
    // Only now is the geometry complete. The mesh cache uploads again when the version changes, so
    // a pooled mesh that was refilled without this would be drawn with its old contents.
    for (auto& [key, mesh] : merged) (*mesh)->MarkChanged();
}

// The same run building as in BuildBatches, but sorted by mesh alone. The look is carried along
// unused, tints are white, and mirroring is ignored because the shadow pass draws both sides of
// every triangle.
void GlRenderer::BuildShadowBatches(const std::vector<std::size_t>& casters, std::vector<Batch>& out) {
    std::vector<std::size_t> order = casters;
    std::sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        const std::uint64_t x = (*items_[a].mesh)->id(), y = (*items_[b].mesh)->id();
        return x != y ? x < y : a < b;
    });
    instances_.clear();
    out.clear();
    // Depth only: every small caster, whatever its look, goes into one merged mesh.
    const MeshPtr* merged = nullptr;
    for (std::size_t i = 0; i < order.size();) {
        const DrawItem& first = items_[order[i]];
        std::size_t end = i + 1;
        while (end < order.size() && (*items_[order[end]].mesh)->id() == (*first.mesh)->id()) ++end;
        if (WorthMerging(**first.mesh, end - i)) {
            if (merged == nullptr) {
                merged = MergeMesh();
                out.push_back({merged, first.look, false, false, instances_.size(), 1});
                AddInstance(glm::mat4(1.0f), glm::vec4(1.0f));
            }
            for (std::size_t k = i; k < end; ++k) {
                const DrawItem& it = items_[order[k]];
                AppendTransformed(**merged, **it.mesh, it.model, glm::vec4(1.0f));
            }
        } else {
            out.push_back({first.mesh, first.look, false, false, instances_.size(), end - i});
            for (std::size_t k = i; k < end; ++k) AddInstance(items_[order[k]].model, glm::vec4(1.0f));
        }
        i = end;
    }
    if (merged != nullptr) (*merged)->MarkChanged();
}

// Call it after the batches are built and before they are drawn. The store always has room for at
// least one instance, so its size is never zero even for an empty list.
void GlRenderer::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // A fresh store each pass lets the driver keep the previous one in flight.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(std::max<std::size_t>(instances_.size(), 1) * sizeof(InstanceData)),
                 instances_.empty() ? nullptr : instances_.data(), GL_STREAM_DRAW);
}

// Chooses the forward program for this camera and fills in everything that is the same for all its
// draws. ApplyMaterialState and DrawBatches use the program left in forwardInUse_, so this must
// come before them.
void GlRenderer::SetForwardFrameUniforms(const Camera& camera, const glm::mat4& viewProjection, Light* sun,
                                         const std::vector<PointLight>& points) {
    const RenderSettings& s = RenderSettings::Current();
    const bool shadows = shadowValid_ && camera.renderShadows;
    // A shadow map or at least one point light calls for the full shader; with neither, the plain
    // one does the job at less cost per pixel.
    forwardInUse_ = shadows || !points.empty() ? &forward_ : &forwardPlain_;
    Program& p = *forwardInUse_;
    p.Use();
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 camPos = camera.transform().position();
    glUniform3fv(p.Uniform("uCameraPos"), 1, glm::value_ptr(camPos));
    // Without a sun the direction is still a valid unit vector, and the black colour makes its
    // light vanish.
    const glm::vec3 sunDir = sun ? glm::normalize(sun->transform().forward()) : glm::vec3(0, -1, 0);
    const glm::vec3 sunColour = sun ? sun->colour * sun->intensity : glm::vec3(0.0f);
    glUniform3fv(p.Uniform("uSunDirection"), 1, glm::value_ptr(sunDir));
    glUniform3fv(p.Uniform("uSunColour"), 1, glm::value_ptr(sunColour));
    const glm::vec3 sky = s.ambientSky * s.ambientIntensity, ground = s.ambientGround * s.ambientIntensity;
    glUniform3fv(p.Uniform("uAmbientSky"), 1, glm::value_ptr(sky));
    glUniform3fv(p.Uniform("uAmbientGround"), 1, glm::value_ptr(ground));
    glUniform1f(p.Uniform("uShadowsOn"), shadows ? 1.0f : 0.0f);
    glUniform1f(p.Uniform("uShadowStrength"), std::clamp(s.shadowStrength, 0.0f, 1.0f));
    glUniformMatrix4fv(p.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    const float texel = shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f;
    glUniform2f(p.Uniform("uShadowTexel"), texel, texel);
    glUniform1f(p.Uniform("uShadowNormalOffset"), shadowNormalOffset_);
    glUniform3fv(p.Uniform("uShadowCentre"), 1, glm::value_ptr(shadowCentre_));
    glUniform1f(p.Uniform("uShadowRadius"), std::max(shadowRadius_, 1.0f));
    // The shadow map stays on unit 1 for the whole pass. Unit 0 must be active again afterwards,
    // because ApplyMaterialState binds each material's texture without choosing a unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.Uniform("uTexture"), 0);

    // Zeroed and uploaded at full length whatever the number of lights; uPointCount tells the
    // shader how many entries hold a light.
    glm::vec4 posRange[shaders::kMaxPointLights]{};
    glm::vec3 colours[shaders::kMaxPointLights]{};
    const int n = std::min(static_cast<int>(points.size()), shaders::kMaxPointLights);
    for (int i = 0; i < n; ++i) {
        posRange[i] = points[i].positionRange;
        colours[i] = points[i].colour;
    }
    glUniform1i(p.Uniform("uPointCount"), n);
    glUniform4fv(p.Uniform("uPointPosRange"), shaders::kMaxPointLights, glm::value_ptr(posRange[0]));
    glUniform3fv(p.Uniform("uPointColour"), shaders::kMaxPointLights, glm::value_ptr(colours[0]));

    // The shader gets the mode as a number: 0 none, 1 linear, 2 exponential, 3 exponential
    // squared. A camera without fog sends 0 whatever the settings say.
    const float mode = s.fogMode == RenderSettings::FogMode::Linear               ? 1.0f
                       : s.fogMode == RenderSettings::FogMode::Exponential        ? 2.0f
                       : s.fogMode == RenderSettings::FogMode::ExponentialSquared ? 3.0f
                                                                                  : 0.0f;
    glUniform4f(p.Uniform("uFogParams"), camera.renderFog ? mode : 0.0f, s.fogStart, s.fogEnd, s.fogDensity);
    glUniform3fv(p.Uniform("uFogColour"), 1, glm::value_ptr(s.fogColour));
    glUniform1f(p.Uniform("uExposure"), s.exposure);
}

// Sets the uniforms, texture, culling, blending and depth writing for one draw. `m` is the look of
// the batch, standing for every material merged into it. The blending choice follows the pass
// through `transparent`, and the forward program must already be in use.
void GlRenderer::ApplyMaterialState(const Material& m, bool transparent) {
    Program& p = *forwardInUse_;
    // The material's colour is in each instance's tint, so materials that differ only in colour share
    // a draw.
    glUniform4f(p.Uniform("uColour"), 1.0f, 1.0f, 1.0f, 1.0f);
    glUniform2fv(p.Uniform("uUvScale"), 1, glm::value_ptr(m.uvScale));
    glUniform3fv(p.Uniform("uEmissive"), 1, glm::value_ptr(m.emissive));
    glUniform1f(p.Uniform("uSpecular"), m.specular);
    glUniform1f(p.Uniform("uShininess"), std::max(m.shininess, 1.0f));
    glUniform1f(p.Uniform("uUnlit"), m.unlit ? 1.0f : 0.0f);
    glUniform1f(p.Uniform("uFog"), m.fog ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, textures_->Handle(m.texture));
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    if (transparent) {
        glEnable(GL_BLEND);
        // Additive blending adds the colour times its alpha and leaves the target's alpha alone:
        // 0.5 at alpha 0.4 over 0.3 gives 0.5. The usual blending also dims what is behind: 0.2 +
        // 0.3 x 0.6 = 0.38.
        if (m.blend == Material::Blend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended things are still tested against depth but do not write it, so one cannot cut
        // away another that is drawn behind it later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
    }
}

// Draws batches whose instances were uploaded last, since each one reads its range from
// instanceVbo_. A batch whose mesh has no GPU copy is passed over and does not count in the
// figures.
void GlRenderer::DrawBatches(const std::vector<Batch>& batches, bool transparent) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    auto& st = RenderStats::Last();
    for (const Batch& b : batches) {
        MeshCache::GpuMesh* g = meshes_.Get(*b.mesh);
        if (g == nullptr) continue;
        ApplyMaterialState(*b.material, transparent);
        glUniform1f(forwardInUse_->Uniform("uReceiveShadows"), b.receiveShadows ? 1.0f : 0.0f);
        // Counter-clockwise is the front in the flipped picture; a mirrored matrix turns it round
        // once more, so those batches need clockwise or culling would remove the wrong side.
        glFrontFace(b.mirrored ? GL_CW : GL_CCW);
        glBindVertexArray(g->vao);
        // Uploading a mesh (Get) binds its own vertex buffer: point the instances at theirs again.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        MeshCache::PointInstances(b.first * sizeof(InstanceData));
        glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++st.drawCalls;
        st.triangles += static_cast<std::uint64_t>(g->indexCount / 3) * b.count;
    }
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Turns the camera's rectangle, given in fractions, into pixels and builds the view for culling.
// On a 1280x720 target, (0.75, 0, 0.25, 0.25) becomes 320x180 at (960, 0), with y counted from the
// picture's top row. Render and RenderCamera both use it, so they agree on what a camera sees.
GlRenderer::CameraView GlRenderer::ViewFor(const Camera& camera, const Target& target) {
    const glm::vec4 r = glm::clamp(camera.viewportRect, glm::vec4(0.0f), glm::vec4(1.0f));
    CameraView v;
    v.viewport.x = static_cast<int>(r.x * target.width + 0.5f);
    v.viewport.y = static_cast<int>(r.y * target.height + 0.5f);
    // At least one pixel, so the aspect ratio below never divides by zero.
    v.viewport.z = std::max(1, static_cast<int>(r.z * target.width + 0.5f));
    v.viewport.w = std::max(1, static_cast<int>(r.w * target.height + 0.5f));
    const float aspect = static_cast<float>(v.viewport.z) / static_cast<float>(v.viewport.w);
    v.cull = CullView::FromCamera(camera, aspect);
    // Caps are how far an eye sees; a map seen from above (orthographic) keeps everything on it.
    if (!camera.orthographic) ApplyDistanceCaps(v.cull, RenderSettings::Current().layerDrawDistanceCaps);
    return v;
}

// Draws one camera: clear, cull, opaque things, sky, blended things, then effects. The order
// matters, as the sky depends on the marks left by opaque things and blended things need the
// finished picture behind them. Items and the shadow map must be ready.
void GlRenderer::RenderCamera(Camera& camera, Light* sun) {
    const Target target = TargetFor(camera);
    if (target.fbo == 0 || target.width <= 0 || target.height <= 0) return;
    const RenderSettings& settings = RenderSettings::Current();
    auto& st = RenderStats::Last();

    const CameraView cameraView = ViewFor(camera, target);
    const CullView& view = cameraView.cull;
    const int vx = cameraView.viewport.x, vy = cameraView.viewport.y;
    const int vw = cameraView.viewport.z, vh = cameraView.viewport.w;
    // Only drawing uses the flipped matrix; culling works with the camera's own.
    const glm::mat4 drawViewProj = kFlipY * view.viewProjection;

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor is what keeps a camera with a small rectangle
    // from clearing the rest of the target.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags) {
        case Camera::ClearFlags::Skybox:
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case Camera::ClearFlags::SolidColour:
            glClearColor(camera.backgroundColour.x, camera.backgroundColour.y, camera.backgroundColour.z,
                         camera.backgroundColour.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        // Keeps the colours already there, so this camera draws over the picture of those before
        // it without being hidden by their depth.
        case Camera::ClearFlags::DepthOnly:
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);

    // Cull once, a whole cell of a batch's copies first; split into opaque and transparent. Cells no
    // camera sees were left out of the frame and count as culled here too.
    std::vector<std::size_t> opaque, transparent;
    st.instancesCulled += unseenCopies_;
    for (const Span& span : spans_) {
        // Spans without bounds, the mesh renderers, always go on to the test of each item.
        if (span.hasBounds && !IsVisible(view, span.layer, span.bounds)) {
            st.instancesCulled += static_cast<int>(span.end - span.begin);
            continue;
        }
        for (std::size_t i = span.begin; i < span.end; ++i) {
            const DrawItem& it = items_[i];
            // A blended thing with no opacity adds nothing to the picture (lamp glows by day).
            const bool invisible = it.material->IsTransparent() && !(it.tint.w > 0.0f);
            if (!invisible && IsVisible(view, it.layer, it.bounds)) {
                (it.material->IsTransparent() ? transparent : opaque).push_back(i);
                ++st.instancesDrawn;
            } else {
                ++st.instancesCulled;
            }
        }
    }

    // The point lights nearest the camera, as many as allowed.
    std::vector<PointLight> points;
    if (world_ != nullptr) {
        for (Light* l : EnabledRegistry<Light>::All(*world_)) {
            if (&l->world() != world_ || l->isDestroyed() || !l->isActiveAndEnabled() ||
                l->type != Light::Type::Point || l->intensity <= 0.0f || l->range <= 0.0f)
                continue;
            if (!MaskHas(view.mask, l->gameObject().layer())) continue;
            const glm::vec3 pos = l->transform().position();
            // The light is kept if the sphere of its range touches the view, so one standing
            // outside the picture still lights what it reaches inside.
            if (!view.frustum.Intersects(pos, l->range)) continue;
            points.push_back({glm::vec4(pos, l->range), l->colour * l->intensity});
        }
    }
    const glm::vec3 camPos = view.position;
    // Ordered by the distance to the edge of a light's range, not to its centre. A light 20 away
    // with range 15 scores 5 and comes before one 10 away with range 2, which scores 8. A camera
    // inside the range gives a negative score.
    std::sort(points.begin(), points.end(), [&](const PointLight& a, const PointLight& b) {
        return glm::distance(glm::vec3(a.positionRange), camPos) - a.positionRange.w <
               glm::distance(glm::vec3(b.positionRange), camPos) - b.positionRange.w;
    });
    points.resize(std::min<std::size_t>(points.size(),
                                        std::clamp(settings.maxPointLights, 0, shaders::kMaxPointLights)));
    // The figure is the highest among the cameras that draw to the screen; render textures do not
    // count.
    if (!camera.targetTexture) st.pointLights = std::max(st.pointLights, static_cast<int>(points.size()));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);

    // The sky goes only where no opaque thing was drawn: they mark the stencil (the ground writes no
    // depth, so depth alone cannot tell), and the sky is drawn after them where it is unmarked, before
    // anything blended. A software rasteriser then shades each sky pixel once instead of every pixel.
    const bool sky = camera.clearFlags == Camera::ClearFlags::Skybox;
    if (sky) {
        glEnable(GL_STENCIL_TEST);
        // The test always passes, and a pixel that also passes the depth test is marked 1. It
        // writes the mark even for materials that write no depth.
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        glStencilMask(0xFF);
    }

    std::vector<Batch> batches;
    // BuildBatches sorts by these distances, so they must be measured for this camera first.
    MeasureNearness(opaque, camPos);
    MeasureNearness(transparent, camPos);
    BuildBatches(opaque, batches);
    UploadInstances();
    SetForwardFrameUniforms(camera, drawViewProj, sun, points);
    DrawBatches(batches, false);

    if (sky) {
        // Only pixels still at 0 take the sky, and the closed write mask keeps the marks as they
        // are.
        glStencilFunc(GL_EQUAL, 0, 0xFF);
        glStencilMask(0x00);
        glViewport(vx, vy, vw, vh);
        DrawSky(drawViewProj, camPos, sun, camera.renderFog);
        // Opened again because glClear obeys the stencil mask: left at 0, the next camera could
        // not clear the old marks.
        glStencilMask(0xFF);
        glDisable(GL_STENCIL_TEST);
    }

    if (!transparent.empty()) {
        // Blended things far to near, one draw each run of equal look and mesh. Additive light adds up
        // the same in any order, so it is drawn last, one draw per look and mesh.
        const auto additive = std::stable_partition(
            transparent.begin(), transparent.end(),
            [&](std::size_t i) { return items_[i].material->blend != Material::Blend::Additive; });
        // Far things first, by the distance of their centres, so each nearer one blends over what
        // is already behind it.
        std::sort(transparent.begin(), additive, [&](std::size_t a, std::size_t b) {
            return glm::distance(items_[a].bounds.Center(), camPos) >
                   glm::distance(items_[b].bounds.Center(), camPos);
        });
        std::sort(additive, transparent.end(), [&](std::size_t a, std::size_t b) {
            const DrawItem& x = items_[a];
            const DrawItem& y = items_[b];
            if (x.look->id() != y.look->id()) return x.look->id() < y.look->id();
            if ((*x.mesh)->id() != (*y.mesh)->id()) return (*x.mesh)->id() < (*y.mesh)->id();
            if (x.mirrored != y.mirrored) return y.mirrored;
            return a < b;
        });
        // The opaque draws have been issued by now, so their instance list can be replaced for the
        // blended pass.
        instances_.clear();
        batches.clear();
        for (std::size_t idx : transparent) {
            const DrawItem& it = items_[idx];
            // Only neighbours are joined, so the far-to-near order holds. Looks A, A, B, A on one
            // mesh give three batches with counts 2, 1 and 1. The count starts at 0 and grows as
            // each instance is added.
            if (batches.empty() || batches.back().material != it.look ||
                (*batches.back().mesh)->id() != (*it.mesh)->id() || batches.back().mirrored != it.mirrored)
                batches.push_back({it.mesh, it.look, it.receiveShadows, it.mirrored, instances_.size(), 0});
            AddInstance(it.model, it.tint);
            ++batches.back().count;
        }
        UploadInstances();
        // DrawSky may have made its own program current. The values set in SetForwardFrameUniforms
        // are kept by the program, so using it again is enough.
        forwardInUse_->Use();
        DrawBatches(batches, true);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);

    if (camera.stencilGrey && camera.stencilGrey->enabled) {
        // Both calls below get the same list of everything this camera drew, one before the post
        // effects and one after; the last argument tells them apart.
        std::vector<std::size_t> visible = opaque;
        visible.insert(visible.end(), transparent.begin(), transparent.end());
        ApplyStencilGrey(camera, target, visible, false);
        ApplyPostEffects(camera, target);
        ApplyStencilGrey(camera, target, visible, true);
        return;
    }
    ApplyPostEffects(camera, target);
}

// Fills the camera's viewport with the sky. The matrix is the flipped one used for drawing, so its
// inverse leads from the stored picture back to world directions. The stencil test set up by the
// caller limits it to uncovered pixels.
void GlRenderer::DrawSky(const glm::mat4& viewProjection, const glm::vec3& cameraPos, Light* sun, bool fog) {
    const RenderSettings& s = RenderSettings::Current();
    sky_.Use();
    const glm::mat4 inv = glm::inverse(viewProjection);
    glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky_.Uniform("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform3fv(sky_.Uniform("uZenith"), 1, glm::value_ptr(s.skyZenith));
    glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(s.skyHorizon));
    glUniform3fv(sky_.Uniform("uGround"), 1, glm::value_ptr(s.skyGround));
    const glm::vec3 sunDir = sun ? glm::normalize(sun->transform().forward()) : glm::vec3(0, -1, 0);
    const glm::vec3 sunColour = sun ? sun->colour * sun->intensity : glm::vec3(0.0f);
    glUniform3fv(sky_.Uniform("uSunDirection"), 1, glm::value_ptr(sunDir));
    glUniform3fv(sky_.Uniform("uSunColour"), 1, glm::value_ptr(sunColour));
    glUniform1f(sky_.Uniform("uSunDisc"), s.sunDiscSize);
    glUniform3fv(sky_.Uniform("uFogColour"), 1, glm::value_ptr(s.fogColour));
    glUniform1f(sky_.Uniform("uFogOn"), fog && s.fogMode != RenderSettings::FogMode::Off ? 1.0f : 0.0f);
    glUniform1f(sky_.Uniform("uExposure"), s.exposure);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    DrawFullscreen();
    // Blended things come next and are tested against the depth of the opaque ones, so the depth
    // test goes back on here.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
}

// Three vertices with no attributes: the vertex shader has to make their positions from the vertex
// number. The caller sets the program, target, viewport and blending first.
void GlRenderer::DrawFullscreen() {
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++RenderStats::Last().drawCalls;
}

// The program for an effect, or null if its kind has none or its custom source did not build.
// Custom programs are built on first use and kept under their full source text, so effects with
// the same text share one.
Program* GlRenderer::PostProgram(const PostEffect& effect) {
    if (effect.kind != PostEffect::Kind::Custom) {
        auto it = builtinPost_.find(static_cast<int>(effect.kind));
        return it == builtinPost_.end() ? nullptr : &it->second;
    }
    auto it = customPost_.find(effect.customSource);
    if (it == customPost_.end()) {
        Program p;
        // A failed build stays cached as an empty program, so the error is logged once.
        p.Build("post (custom)", shaders::kFullscreenVertex, shaders::PostFragment(effect.customSource),
                gles_);
        it = customPost_.emplace(effect.customSource, std::move(p)).first;
    }
    return it->second.ok() ? &it->second : nullptr;
}

// Runs the camera's usable effects one after another over the whole target. With three, the
// picture is copied to post_[0], then drawn from 0 to 1, from 1 to 0, and from 0 back into the
// target. With one, it goes from 0 straight back.
void GlRenderer::ApplyPostEffects(const Camera& camera, const Target& target) {
    std::vector<const PostEffect*> effects;
    for (const auto& e : camera.postEffects)
        if (e && e->enabled && PostProgram(*e) != nullptr) effects.push_back(e.get());
    // Leaves before the post targets are made, so a game without effects never pays for them.
    if (effects.empty()) return;
    for (auto& t : post_)
        if (t.width != target.width || t.height != target.height)
            CreateColourTarget(t, target.width, target.height);

    // Copy (and resolve) the picture so far, then ping-pong; the last pass writes back into the target.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    // A shader cannot read the framebuffer it draws into, hence the copy. The post targets have
    // exactly the target's size because a multisampled picture can only be resolved at its own
    // size.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, post_[0].fbo);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    int src = 0;
    const float time = world_ != nullptr ? static_cast<float>(world_->time().unscaledTime) : 0.0f;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const PostEffect& e = *effects[i];
        // Not null here, since only effects that have a program got into the list.
        Program& p = *PostProgram(e);
        const bool last = i + 1 == effects.size();
        glBindFramebuffer(GL_FRAMEBUFFER, last ? target.fbo : post_[1 - src].fbo);
        glViewport(0, 0, target.width, target.height);
        p.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, post_[src].texture);
        glUniform1i(p.Uniform("uSource"), 0);
        glUniform2f(p.Uniform("uTexel"), 1.0f / target.width, 1.0f / target.height);
        glUniform4fv(p.Uniform("uParams"), 1, glm::value_ptr(e.params));
        glUniform4fv(p.Uniform("uColour"), 1, glm::value_ptr(e.colour));
        glUniform1f(p.Uniform("uIntensity"), e.intensity);
        glUniform1f(p.Uniform("uTime"), time);
        DrawFullscreen();
        src = 1 - src;
    }
    glDepthMask(GL_TRUE);
}

// Draws an interface list into final_, which the caller has bound. Merging rewrites the commands,
// so it works on the copy in interface_ and leaves the input as it was.
void GlRenderer::DrawInterfaceList(const UiDrawList& input) {
    if (input.commands.empty() || input.vertices.empty() || input.indices.empty()) return;
    interface_ = input;
    MergeInterfaceCommands(interface_);
    DrawMergedInterface(interface_, {final_.width, final_.height}, false);
}

// Draws a merged list into whatever framebuffer and viewport the caller has set, `size` being the
// screen in pixels. `turnOver` is for the window, whose rows run the other way, and affects both
// the shader and the scissor. Blending and the scissor test are off again afterwards.
void GlRenderer::DrawMergedInterface(const UiDrawList& list, glm::ivec2 size, bool turnOver) {
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) return;
    auto& st = RenderStats::Last();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    ui_.Use();
    glUniform2f(ui_.Uniform("uScreenSize"), static_cast<float>(size.x), static_cast<float>(size.y));
    glUniform1f(ui_.Uniform("uTurnOver"), turnOver ? -1.0f : 1.0f);
    glUniform1i(ui_.Uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    const auto w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    for (const UiDrawCommand& cmd : list.commands) {
        // A command whose indices would run past the end of the list is skipped, as GL would read
        // beyond the buffer.
        if (cmd.indexCount == 0 || cmd.firstIndex + cmd.indexCount > list.indices.size()) continue;
        // Clip rectangles are pixels from the top-left, as the picture's rows are.
        const float x0 = std::clamp(cmd.clipRect.x, 0.0f, w), y0 = std::clamp(cmd.clipRect.y, 0.0f, h);
        // The rectangle holds x, y, width and height, and both edges are kept on the screen. For
        // (10, 20, 100, 50), y runs from 20 to 70; turned over in a window 1080 high, the scissor
        // starts at 1080 - 70 = 1010.
        const float x1 = std::clamp(cmd.clipRect.x + cmd.clipRect.z, 0.0f, w);
        const float y1 = std::clamp(cmd.clipRect.y + cmd.clipRect.w, 0.0f, h);
        // Nothing of the command can show. This also keeps the scissor's size from being negative,
        // which GL rejects.
        if (x1 <= x0 || y1 <= y0) continue;
        // The window's rows run bottom first: its scissor starts from the bottom edge.
        const float top = turnOver ? h - y1 : y0;
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(top), static_cast<GLsizei>(x1 - x0 + 0.5f),
                  static_cast<GLsizei>(y1 - y0 + 0.5f));
        glBindTexture(GL_TEXTURE_2D, textures_->Handle(cmd.texture));
        // With an element buffer bound, the last argument is a byte offset, not a pointer: first
        // index 6 is byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(cmd.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++st.drawCalls;
        ++st.uiDrawCalls;
        st.triangles += cmd.indexCount / 3;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace hv::gl
