#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace hv {

// The immediate-mode drawing interface developer tools use, without any UI library's headers. Calls are
// valid only inside a DevTools callback. In a build or run without a developer UI backend the callbacks
// are simply never called.
class DevGui {
public:
    virtual ~DevGui() = default;

    // Widgets, laid out top to bottom inside a window (AddWindow).
    virtual void Text(std::string_view text) = 0;
    virtual void TextColoured(const glm::vec4& colour, std::string_view text) = 0;
    virtual bool Button(std::string_view label) = 0;
    virtual bool Checkbox(std::string_view label, bool& value) = 0;
    virtual bool SliderFloat(std::string_view label, float& value, float min, float max) = 0;
    virtual bool SliderInt(std::string_view label, int& value, int min, int max) = 0;
    virtual bool ColourEdit(std::string_view label, glm::vec3& colour) = 0;
    virtual bool InputText(std::string_view label, std::string& value) = 0;
    virtual void PlotLines(std::string_view label, std::span<const float> values, float min, float max) = 0;
    virtual bool CollapsingHeader(std::string_view label) = 0;
    virtual void Separator() = 0;
    virtual void SameLine() = 0;

    // Screen drawing for overlays (AddOverlay): rectangles are x, y, width, height in drawable pixels
    // from the top-left, like the interface.
    virtual glm::vec2 ScreenSize() const = 0;
    virtual void Box(const glm::vec4& rect, const glm::vec4& colour) = 0;
    virtual void Label(const glm::vec2& topLeft, std::string_view text, const glm::vec4& colour,
                       float pixelSize = 18.0f) = 0;
    // A button at a fixed place; true on the frame it is clicked.
    virtual bool ScreenButton(const glm::vec4& rect, std::string_view label) = 0;
};

// Where game code and engine tools register what the developer UI draws.
//  - Windows are listed in the developer tools (toggled with F1 or the key left of 1) and drawn while the
//    tools are open and the window is ticked.
//  - Overlays are drawn every frame, open or not; they decide themselves whether to show anything (the
//    hidden debug console).
class DevTools {
public:
    using Draw = std::function<void(DevGui&)>;

    static int AddWindow(std::string title, Draw draw, bool startVisible = false);
    static int AddOverlay(Draw draw);
    static void Remove(int id);

    static bool IsOpen();
    static void SetOpen(bool open);
    // True while the developer UI uses the pointer or keyboard (input devices may ignore them then).
    static bool WantsInput();

    // For the backend.
    struct Entry {
        int id;
        std::string title;  // empty for overlays
        Draw draw;
        bool visible;
    };
    static std::vector<Entry>& Entries();
    static void SetWantsInput(bool wants);
};

}  // namespace hv
