/*
 * Moves captured log lines into a ring of recent messages and draws that ring over the game while
 * the console is visible. Enabling the component turns capturing on; Update then drains the
 * captured lines and, while the console is hidden, passes the first touch's release to the tap
 * code, which can set isVisible_. The overlay registered in Awake reads that flag at each draw, so
 * opening and closing need no other step. Configure replaces the ring, so entries gathered before
 * it are lost.
 */
#include "services/debug_console/debug_console.h"

#include <random>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/log.h"
#include "engine/core/log_capture.h"
#include "engine/devtools/dev_tools.h"
#include "engine/input/input_state.h"
#include "engine/render/ui_frame.h"

namespace hv::debug_console {
namespace {

// The log has no assert kind, so LogKind::Assert never comes from here. Plain lines, and a value
// outside the enum, leave the switch and become Log.
LogKind FromLine(log::LineKind kind) {
    switch (kind) {
        case log::LineKind::Error:
            return LogKind::Error;
        case log::LineKind::Warning:
            return LogKind::Warning;
        case log::LineKind::Exception:
            return LogKind::Exception;
        case log::LineKind::Log:
            break;
    }
    return LogKind::Log;
}

// Only plain log lines use `even`: two slightly different pale tints keep neighbouring rows apart,
// while the other kinds have one fixed colour.
glm::vec4 ColourOf(LogKind kind, bool even) {
    switch (kind) {
        case LogKind::Error:
            return {1.0f, 0.0f, 0.0f, 1.0f};
        case LogKind::Assert:
            return {0.0f, 1.0f, 0.0f, 1.0f};
        case LogKind::Warning:
            return {1.0f, 0.922f, 0.016f, 1.0f};
        case LogKind::Exception:
            return {0.0f, 1.0f, 1.0f, 1.0f};
        case LogKind::Log:
            break;
    }
    return even ? glm::vec4(0.8f, 0.8f, 1.0f, 1.0f) : glm::vec4(0.9f, 0.9f, 1.0f, 1.0f);
}

}  // namespace

void DebugConsole::Configure(LoggerSettings settings, std::filesystem::path dataDir,
                             ScreenshotWriter writer) {
    ring_ = LogRing(settings);
    dataDir_ = std::move(dataDir);
    screenshot_ = std::move(writer);
    isVisible_ = !settings.startHidden;
}

void DebugConsole::Awake() {
    // The callback holds `this`, so OnDestroy has to remove the overlay before the component is
    // gone.
    overlay_ = DevTools::AddOverlay([this](DevGui& gui) {
        if (isVisible_) Draw(gui);
    });
}

void DebugConsole::OnEnable() {
    capture_ = log::Capture();
    if (capture_ != nullptr) capture_->SetCapturing(true);
}

void DebugConsole::OnDisable() {
    if (capture_ != nullptr) capture_->SetCapturing(false);
    capture_.reset();
}

void DebugConsole::OnDestroy() {
    // Zero stands for no overlay, so a console that was never awakened, or was already destroyed,
    // removes nothing.
    if (overlay_ != 0) DevTools::Remove(overlay_);
    overlay_ = 0;
}

void DebugConsole::TakeCaptured() {
    if (capture_ == nullptr) return;
    for (const log::LogCaptureSink::Line& line : capture_->Take())
        ring_.Capture(line.message, FromLine(line.kind), line.detail);
}

void DebugConsole::Update() {
    // Runs before the visibility test, so the ring keeps filling while the console is hidden and
    // already has the recent lines when it opens.
    TakeCaptured();
    if (isVisible_) return;
    const InputState* input = InputState::Instance();
    const UiFrame* frame = UiFrame::Instance();
    if (input == nullptr || frame == nullptr || input->touches().empty()) return;
    // Only the first touch counts, and only in the frame it ends; its y is passed on unchanged as
    // the distance from the bottom.
    const InputState::Touch& primary = input->touches().front();
    if (primary.phase != InputState::Touch::Phase::Ended) return;
    PointerReleased(primary.position.x, primary.position.y, static_cast<float>(frame->screenSize.x),
                    static_cast<float>(frame->screenSize.y));
}

void DebugConsole::PointerReleased(float x, float yFromBottom, float width, float height) {
    if (isVisible_) return;
    if (tapCode_.Release(x, yFromBottom, width, height)) isVisible_ = true;
}

void DebugConsole::Close() {
    isVisible_ = false;
    // A console that may not be opened again stops listening for the code.
    if (!ring_.settings().allowReopen) SetEnabled(false);
}

std::filesystem::path DebugConsole::TakeScreenshot() {
    std::random_device seed;
    std::uniform_real_distribution<double> number(0.0, 10000.0);
    std::mt19937 engine(seed());
    // The random number keeps four decimals, so 1234.56784 gives DebugLogger_1234.5678.png.
    const std::filesystem::path file = dataDir_ / fmt::format("DebugLogger_{:.4f}.png", number(engine));
    // Without a writer the call is skipped and the result is an empty path, the same as when
    // writing fails.
    const bool written = screenshot_ && screenshot_(file);
    log::Info("Screenie Attempted... {}", written ? file.string() : std::string("(no picture in this run)"));
    return written ? file : std::filesystem::path();
}

void DebugConsole::Draw(DevGui& gui) {
    const glm::vec2 screen = gui.ScreenSize();
    const float font = static_cast<float>(ring_.settings().fontSize);
    // With the default settings a row is 18 + 4 = 22 high, so the first entry starts at 8 + 22 =
    // 30.
    const float step = font + ring_.settings().labelSpacing;
    // Four layers at 0.22 opacity let 0.78 to the fourth power, about 0.37, of the game show
    // through under ordinary alpha blending.
    for (int i = 0; i < 4; ++i) gui.Box({0.0f, 0.0f, screen.x, screen.y}, {0.0f, 0.0f, 0.0f, 0.22f});
    float y = 8.0f;
    gui.Label({10.0f, y}, "Logger active. Click for detailed information.", {1, 1, 1, 1}, font);
    y += step;
    const auto& entries = ring_.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LogStorage& e = entries[i];
        const bool even = i % 2 == 0;
        const std::string text =
            fmt::format("{}{} {}", even ? "** " : "xx ", LogKindName(e.stringType), e.visibleString);
        // The developer interface draws buttons over labels, so each line's button is a small one
        // before it rather than the line itself.
        if (gui.ScreenButton({10.0f, y, step, step - 2.0f}, fmt::format("+##line{}", i)))
            ring_.Target(static_cast<int>(i));
        gui.Label({15.0f + step, y + 1.0f}, text, {0, 0, 0, 0.8f}, font);  // the shadow, a pixel off
        gui.Label({14.0f + step, y}, text, ColourOf(e.stringType, even), font);
        y += step;
        // Tested after the row's button, so a press shows the details in the same draw. They take
        // a row of their own and push the later entries down by one step.
        if (ring_.targetingMessageId() == static_cast<int>(i) && !e.stackTrace.empty()) {
            gui.Label({30.0f, y}, e.stackTrace, {1, 1, 1, 0.8f}, font * 0.85f);
            y += step;
        }
    }
    if (ring_.isClamping())
        gui.Label({10.0f, y}, fmt::format("Repeated message clamped! x {}", ring_.repeatedMessageCounter()),
                  {1, 0.5f, 0.5f, 1}, font);
    const float x = screen.x - 110.0f;
    // Move switches buttonToggle_ between 0 and 288, so the column of buttons starts at 60 or at
    // 348.
    const float top = static_cast<float>(buttonToggle_) + 60.0f;
    if (gui.ScreenButton({x, top, 100.0f, 40.0f}, "Close")) Close();
    // Clear empties the deque that `entries` refers to, so the buttons come after the loop that
    // walks it.
    if (gui.ScreenButton({x, top + 50.0f, 100.0f, 40.0f}, "Clear")) Clear();
    if (gui.ScreenButton({x, top + 100.0f, 100.0f, 40.0f}, "Move")) Move();
    if (gui.ScreenButton({x, top + 150.0f, 100.0f, 40.0f}, "Screenie")) TakeScreenshot();
}

}  // namespace hv::debug_console
