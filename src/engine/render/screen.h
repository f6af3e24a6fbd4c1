#pragma once

#include <glm/glm.hpp>

namespace hv {

// The size of the picture the game is drawn into, in pixels. The render system keeps it current (window
// resizes); without one it stays at the size the app asked for. Cameras without a render texture use it.
class Screen {
public:
    static glm::ivec2 Size() { return size_; }
    static int Width() { return size_.x; }
    static int Height() { return size_.y; }
    static void SetSize(glm::ivec2 size) {
        if (size.x > 0 && size.y > 0) size_ = size;
    }

private:
    static inline glm::ivec2 size_{1280, 720};
};

}  // namespace hv
