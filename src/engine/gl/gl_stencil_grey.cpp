// The stencil black-and-white effect: the things on the effect's colour layers are drawn again over
// themselves with colour writes off, marking the stencil where they are seen; the picture is copied,
// and drawn back in grey wherever the stencil is not marked.
#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/gl/gl_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace hv::gl {

// Zero means the object was never created; otherwise a GL context must be current here.
StencilGreyResources::~StencilGreyResources() {
    if (fbo != 0) glDeleteFramebuffers(1, &fbo);
    if (texture != 0) glDeleteTextures(1, &texture);
}

void StencilGreyResources::EnsureSize(int w, int h) {
    // Nothing is rebound on this early return, but a resize leaves the texture and framebuffer
    // bound, so callers must set their own bindings afterwards.
    if (fbo != 0 && w == width && h == height) return;
    if (fbo == 0) glGenFramebuffers(1, &fbo);
    if (texture == 0) glGenTextures(1, &texture);
    width = w;
    height = h;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Gives the same texture name new storage; its contents are undefined until CopyPicture fills
    // it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
}

// Requires camera.stencilGrey to be set, as it is dereferenced at once.
void GlRenderer::ApplyStencilGrey(const Camera& camera, const Target& target,
                                  const std::vector<std::size_t>& visible, bool afterPostEffects) {
    const StencilGreyEffect& effect = *camera.stencilGrey;
    const bool direct = effect.form == StencilGreyEffect::Form::Direct;
    // The form decides which call does the work: Direct runs when afterPostEffects is true, any
    // other form when it is false, so calling at both points applies the effect once.
    if (direct != afterPostEffects) return;
    if (direct) {
        for (StencilStep step : {StencilStep::ClearMarks, StencilStep::MarkColourObjects,
                                 StencilStep::CopyPicture, StencilStep::GreyUnmarked})
            RunStencilStep(step, camera, target, visible);
        return;
    }
    // Recorded the first time, then replayed.
    auto [list, made] = stencilLists_.try_emplace(&effect);
    if (made)
        list->second = {StencilStep::ClearMarks, StencilStep::MarkColourObjects, StencilStep::CopyPicture,
                        StencilStep::GreyUnmarked};
    // The list holds only the order of steps; camera, target and visible are passed in anew, so a
    // changed intensity or layer mask takes effect on replay.
    for (StencilStep step : list->second) RunStencilStep(step, camera, target, visible);
}

void GlRenderer::RunStencilStep(StencilStep step, const Camera& camera, const Target& target,
                                const std::vector<std::size_t>& visible) {
    const StencilGreyEffect& effect = *camera.stencilGrey;
    switch (step) {
        case StencilStep::ClearMarks:
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            // The scissor test and the stencil write mask both limit glClear, so they are opened
            // first to reset every mark.
            glDisable(GL_SCISSOR_TEST);
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            break;
        case StencilStep::MarkColourObjects: {
            std::vector<std::size_t> marked;
            for (std::size_t i : visible)
                if (MaskHas(effect.colourLayers, items_[i].layer)) marked.push_back(i);
            // With nothing to mark the stencil stays 0, and GreyUnmarked turns the whole picture
            // grey.
            if (marked.empty()) break;
            // The rectangle is in fractions of the target; adding 0.5 rounds to the nearest pixel,
            // so half of a width of 1281 gives 641.
            const glm::vec4 r = glm::clamp(camera.viewportRect, glm::vec4(0.0f), glm::vec4(1.0f));
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glViewport(static_cast<int>(r.x * target.width + 0.5f),
                       static_cast<int>(r.y * target.height + 0.5f),
                       std::max(1, static_cast<int>(r.z * target.width + 0.5f)),
                       std::max(1, static_cast<int>(r.w * target.height + 0.5f)));
            // Over themselves: the depth they left lets exactly their seen pixels through.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            // The pass only tests depth, so the picture's own depth values stay as they are.
            glDepthMask(GL_FALSE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            // Writes 1 only where the depth test passes: an object at depth 0.6 behind a wall at
            // 0.4 leaves the stencil unchanged.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glStencilMask(0xFF);
            std::vector<Batch> batches;
            BuildBatches(marked, batches);
            UploadInstances();
            forwardInUse_->Use();
            DrawBatches(batches, false);
            // Colour writes must be back on before GreyUnmarked, which draws into the same target.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glDisable(GL_STENCIL_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            break;
        }
        case StencilStep::CopyPicture:
            // Comes before the two binds because a resize binds GL_FRAMEBUFFER, which replaces
            // both the read and the draw binding.
            stencilGrey_.EnsureSize(target.width, target.height);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, stencilGrey_.fbo);
            // The grey pass samples this copy because reading an image while drawing into it is
            // undefined in GL. Only colour is copied; the marks stay in the target's stencil.
            glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            break;
        case StencilStep::GreyUnmarked: {
            PostEffect grey;
            grey.kind = PostEffect::Kind::Grayscale;
            Program* program = PostProgram(grey);
            // Without a program the picture simply keeps its colours.
            if (program == nullptr) break;
            glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
            glViewport(0, 0, target.width, target.height);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            // Blending is off so that the result replaces the pixel; the shader has already mixed
            // grey and colour by intensity.
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glEnable(GL_STENCIL_TEST);
            // Passes where the stored value is not 1, so pixels still at 0 are drawn over and
            // marked ones keep their colour.
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilMask(0x00);
            program->Use();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, stencilGrey_.texture);
            glUniform1i(program->Uniform("uSource"), 0);
            glUniform2f(program->Uniform("uTexel"), 1.0f / target.width, 1.0f / target.height);
            // Outside 0 to 1 the shader's mix would extrapolate past grey or past the original
            // colour.
            glUniform1f(program->Uniform("uIntensity"), std::clamp(effect.intensity, 0.0f, 1.0f));
            DrawFullscreen();
            glDisable(GL_STENCIL_TEST);
            // The mask also applies to glClear, so leaving it at 0 would make a later stencil
            // clear do nothing.
            glStencilMask(0xFF);
            glDepthMask(GL_TRUE);
            glEnable(GL_DEPTH_TEST);
            break;
        }
    }
}

}  // namespace hv::gl
