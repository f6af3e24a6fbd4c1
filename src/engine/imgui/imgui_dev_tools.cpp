/*
 * Turns the registered developer tools into ImGui windows and hands the result to the renderer as
 * an ordinary interface draw list. SDL events reach ImGui through a listener, and a renderer
 * overlay callback runs DrawFrame, which builds the frame, calls the tools' draw functions with an
 * ImGuiDevGui and converts ImGui's output with AppendDrawData. Entries with an empty title are
 * overlays and are drawn even while the tools are closed; titled ones need the tools open and
 * their own visible flag. ImGui's current context is global, so it is set again before each use.
 */
#include "engine/imgui/imgui_dev_tools.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/devtools/dev_tools.h"
#include "engine/gl/gl_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_stats.h"
#include "engine/sdl/sdl_event_hub.h"
#include "engine/sdl/sdl_platform.h"

namespace hv::imgui {
namespace {

ImVec4 V(const glm::vec4& c) {
    return {c.x, c.y, c.z, c.w};
}
ImU32 Col(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(V(c));
}
// ImGui's label parameters are C strings, while a string_view need not end in a null character, so
// labels are copied first.
std::string S(std::string_view s) {
    return std::string(s);
}

// DevGui over ImGui. Screen rectangles arrive in drawable pixels; ImGui works in window points.
class ImGuiDevGui : public DevGui {
public:
    // A scale of zero or less becomes 1, since P and the size conversions divide by it.
    explicit ImGuiDevGui(float pixelsPerPoint) : scale_(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f) {}
    void Text(std::string_view t) override { ImGui::TextUnformatted(t.data(), t.data() + t.size()); }
    void TextColoured(const glm::vec4& c, std::string_view t) override {
        ImGui::PushStyleColor(ImGuiCol_Text, V(c));
        Text(t);
        ImGui::PopStyleColor();
    }
    bool Button(std::string_view label) override { return ImGui::Button(S(label).c_str()); }
    bool Checkbox(std::string_view label, bool& v) override { return ImGui::Checkbox(S(label).c_str(), &v); }
    bool SliderFloat(std::string_view label, float& v, float min, float max) override {
        return ImGui::SliderFloat(S(label).c_str(), &v, min, max);
    }
    bool SliderInt(std::string_view label, int& v, int min, int max) override {
        return ImGui::SliderInt(S(label).c_str(), &v, min, max);
    }
    bool ColourEdit(std::string_view label, glm::vec3& c) override {
        return ImGui::ColorEdit3(S(label).c_str(), &c.x);
    }
    bool InputText(std::string_view label, std::string& value) override {
        char buffer[512];
        // ImGui edits a fixed buffer, so at most 511 bytes and the terminator go in. The caller's
        // string is replaced only when ImGui reports an edit, so a longer text that nobody touches
        // stays whole.
        const std::size_t n = std::min(value.size(), sizeof buffer - 1);
        std::copy_n(value.data(), n, buffer);
        buffer[n] = '\0';
        if (!ImGui::InputText(S(label).c_str(), buffer, sizeof buffer)) return false;
        value = buffer;
        return true;
    }
    void PlotLines(std::string_view label, std::span<const float> values, float min, float max) override {
        ImGui::PlotLines(S(label).c_str(), values.data(), static_cast<int>(values.size()), 0, nullptr, min,
                         max, ImVec2(0, 60));
    }
    bool CollapsingHeader(std::string_view label) override {
        return ImGui::CollapsingHeader(S(label).c_str());
    }
    void Separator() override { ImGui::Separator(); }
    void SameLine() override { ImGui::SameLine(); }

    glm::vec2 ScreenSize() const override {
        const ImVec2 d = ImGui::GetIO().DisplaySize;
        return {d.x * scale_, d.y * scale_};
    }
    // The rectangle is x, y, width, height, while ImGui wants two corners. At 2 pixels per point,
    // (100, 40, 60, 20) becomes corners (50, 20) and (80, 30). The background list puts it behind
    // the ImGui windows.
    void Box(const glm::vec4& r, const glm::vec4& colour) override {
        ImGui::GetBackgroundDrawList()->AddRectFilled(P(r.x, r.y), P(r.x + r.z, r.y + r.w), Col(colour));
    }
    void Label(const glm::vec2& at, std::string_view text, const glm::vec4& colour,
               float pixelSize) override {
        // The text is passed as a begin and end pointer, so no copy or terminator is needed here.
        // The font size is divided by the scale too, or labels would grow with the display
        // density.
        ImGui::GetBackgroundDrawList()->AddText(ImGui::GetFont(), pixelSize / scale_, P(at.x, at.y),
                                                Col(colour), text.data(), text.data() + text.size());
    }
    bool ScreenButton(const glm::vec4& r, std::string_view label) override {
        // Unlike Box and Label this is a real widget, so it needs a current ImGui window and can
        // be clicked only inside it; DrawFrame opens a full-screen one for the overlays.
        ImGui::SetCursorScreenPos(P(r.x, r.y));
        return ImGui::Button(S(label).c_str(), ImVec2(r.z / scale_, r.w / scale_));
    }

private:
    ImVec2 P(float x, float y) const { return {x / scale_, y / scale_}; }
    float scale_;
};

// Flattens ImGui's separate command lists into one vertex and one index array, and goes from
// points back to drawable pixels. Each list numbers its vertices from 0, so its indices are moved
// up by the vertices already copied: after a first list of 100 vertices, index 3 of the second
// becomes 103. The first-index values of the commands are shifted in the same way.
void AppendDrawData(const ImDrawData& data, float scale, UiDrawList& out) {
    out.Clear();
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& cl = *data.CmdLists[l];
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        for (const ImDrawVert& v : cl.VtxBuffer)
            out.vertices.push_back({{v.pos.x * scale, v.pos.y * scale}, {v.uv.x, v.uv.y}, v.col});
        const auto firstIndex = static_cast<std::uint32_t>(out.indices.size());
        for (ImDrawIdx i : cl.IdxBuffer) out.indices.push_back(base + i);
        for (const ImDrawCmd& cmd : cl.CmdBuffer) {
            // A user callback command carries a function instead of triangles, so there is nothing
            // to copy.
            if (cmd.UserCallback != nullptr) continue;
            // ImGui clips to min and max corners, the draw list to position and size: (10, 20,
            // 110, 70) at scale 2 becomes x 40 / 2 = 20, y 40, width 200, height 100.
            UiDrawCommand c;
            // The texture id is the registry id that the constructor stored for the font, not a GL
            // name.
            c.texture = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
            c.firstIndex = firstIndex + cmd.IdxOffset;
            c.indexCount = cmd.ElemCount;
            // The vertex offset is folded into the indices above (one range per list).
            c.clipRect = {cmd.ClipRect.x * scale, cmd.ClipRect.y * scale,
                          (cmd.ClipRect.z - cmd.ClipRect.x) * scale,
                          (cmd.ClipRect.w - cmd.ClipRect.y) * scale};
            out.commands.push_back(c);
        }
    }
}

// The second key is matched by scancode, its place on the keyboard, so it works whatever character
// the layout puts there. Repeats are ignored, or holding the key would flip the tools open and
// shut.
bool IsToggleKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && e.key.repeat == 0 &&
           (e.key.keysym.sym == SDLK_F1 || e.key.keysym.scancode == SDL_SCANCODE_GRAVE);
}

}  // namespace

ImGuiDevTools::ImGuiDevTools(sdl::SdlPlatform& platform, gl::GlRenderer& renderer)
    : platform_(platform), renderer_(renderer) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(platform_.window(), platform_.glContext());

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    // There is no ImGui renderer backend here, so the font atlas is uploaded by hand into the
    // renderer's registry. Its id travels through ImGui as an opaque texture id and comes back in
    // each draw command that uses it.
    fontTexture_ = renderer_.textures().Create(w, h, pixels, true);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));

    listener_ = sdl::AddEventListener([this](const SDL_Event& e) {
        // The toggle key is handled before ImGui sees the event, so it is not typed into a text
        // field that has focus.
        if (IsToggleKey(e)) {
            DevTools::SetOpen(!DevTools::IsOpen());
            return;
        }
        ImGui::SetCurrentContext(context_);
        ImGui_ImplSDL2_ProcessEvent(&e);
    });
    overlay_ = renderer_.AddOverlay([this](glm::ivec2) { DrawFrame(); });

    rendererWindow_ = DevTools::AddWindow("Renderer", [](DevGui& gui) {
        const RenderStats& st = RenderStats::Last();
        gui.Text("draw calls " + std::to_string(st.drawCalls) + " (shadow " +
                 std::to_string(st.shadowDrawCalls) + ", interface " + std::to_string(st.uiDrawCalls) + ")");
        gui.Text("triangles " + std::to_string(st.triangles) + ", instances " +
                 std::to_string(st.instancesDrawn) + " drawn / " + std::to_string(st.instancesCulled) +
                 " culled");
        gui.Text("point lights " + std::to_string(st.pointLights) + ", cameras " +
                 std::to_string(st.cameras));
        // The widgets write straight into the current settings through references, so a change
        // needs no apply step.
        RenderSettings& rs = RenderSettings::Current();
        gui.SliderFloat("exposure", rs.exposure, 0.2f, 3.0f);
        gui.SliderFloat("fog start", rs.fogStart, 0.0f, 1000.0f);
        gui.SliderFloat("fog end", rs.fogEnd, 10.0f, 3000.0f);
        gui.ColourEdit("fog colour", rs.fogColour);
        gui.Checkbox("shadows", rs.shadows);
        gui.SliderFloat("shadow strength", rs.shadowStrength, 0.0f, 1.0f);
        gui.SliderFloat("shadow distance", rs.shadowDistance, 10.0f, 400.0f);
        gui.SliderInt("point lights", rs.maxPointLights, 0, 16);
    });
}

ImGuiDevTools::~ImGuiDevTools() {
    // The overlay and event callbacks capture this, so they are unhooked before anything they use
    // goes away. The SDL backend then shuts down while its context still exists. The renderer must
    // outlive this object, since its overlay list and texture registry are used here.
    DevTools::Remove(rendererWindow_);
    renderer_.RemoveOverlay(overlay_);
    sdl::RemoveEventListener(listener_);
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(context_);
    if (fontTexture_ != 0) renderer_.textures().Destroy(fontTexture_);
}

void ImGuiDevTools::DrawToolsWindow() {
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(320, 0), ImGuiCond_FirstUseEver);
    // ImGui clears this flag when the window's close box is clicked, which then closes the tools
    // as a whole.
    bool open = true;
    if (ImGui::Begin("Developer tools", &open)) {
        // The lower bound keeps a frame rate of 0 from dividing by zero; at 60 fps the line shows
        // 16.67 ms.
        ImGui::Text("%.1f fps (%.2f ms)", ImGui::GetIO().Framerate,
                    1000.0f / std::max(ImGui::GetIO().Framerate, 0.001f));
        ImGui::Separator();
        for (auto& e : DevTools::Entries())
            if (!e.title.empty()) ImGui::Checkbox(e.title.c_str(), &e.visible);
    }
    // ImGui requires End after Begin even when Begin returns false for a collapsed window.
    ImGui::End();
    if (!open) DevTools::SetOpen(false);
}

void ImGuiDevTools::DrawFrame() {
    auto& entries = DevTools::Entries();
    const bool anyOverlay =
        std::any_of(entries.begin(), entries.end(), [](const auto& e) { return e.title.empty(); });
    // With nothing to show, no ImGui frame is started. The input claim is dropped first, or the
    // game could stay without input after the tools close.
    if (!DevTools::IsOpen() && !anyOverlay) {
        DevTools::SetWantsInput(false);
        return;
    }
    ImGui::SetCurrentContext(context_);
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const float scale = platform_.PixelsPerPoint();
    ImGuiDevGui gui(scale);
    // Overlays share one transparent, undecorated full-screen window for their screen buttons.
    if (anyOverlay) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("##overlays", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoFocusOnAppearing);
        // Copy: a callback may register or remove entries.
        const auto snapshot = entries;
        for (const auto& e : snapshot)
            if (e.title.empty()) e.draw(gui);
        ImGui::End();
    }
    if (DevTools::IsOpen()) {
        DrawToolsWindow();
        // Taken after the tools window and the overlays ran, so a box ticked in this frame already
        // counts.
        const auto snapshot = entries;
        for (const auto& e : snapshot) {
            if (e.title.empty() || !e.visible) continue;
            ImGui::SetNextWindowSize(ImVec2(380, 0), ImGuiCond_FirstUseEver);
            bool visible = true;
            if (ImGui::Begin(e.title.c_str(), &visible)) e.draw(gui);
            ImGui::End();
            // The loop walks a copy, so the closed state has to be written to the live entry. It
            // is looked up by id because a draw callback may have moved or removed it.
            if (!visible)
                for (auto& live : entries)
                    if (live.id == e.id) live.visible = false;
        }
    }
    ImGui::Render();
    const ImGuiIO& io = ImGui::GetIO();
    // Overlays alone do not claim input; the tools must be open and ImGui must want the mouse or
    // keyboard.
    DevTools::SetWantsInput(DevTools::IsOpen() && (io.WantCaptureMouse || io.WantCaptureKeyboard));
    AppendDrawData(*ImGui::GetDrawData(), scale, list_);
    renderer_.DrawInterfaceList(list_);
}

}  // namespace hv::imgui
