#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace hv::hud {

// A small vector painter for the HUD's icons: shapes are signed-distance functions in icon units
// (0..1 across the square, y down), painted over each other with anti-aliased edges.
class IconCanvas {
public:
    explicit IconCanvas(int size);
    int size() const { return size_; }
    const std::vector<std::uint8_t>& rgba() const { return rgba_; }

    // Rotates every shape painted afterwards by `degrees` (clockwise on screen) around `centre`.
    void SetRotation(float degrees, glm::vec2 centre = glm::vec2(0.5f));

    void Circle(glm::vec2 centre, float radius, glm::vec4 color);
    void Ring(glm::vec2 centre, float radius, float thickness, glm::vec4 color);
    // An arc of a ring from `fromDeg` to `toDeg` (0 = right, clockwise), with round ends.
    void Arc(glm::vec2 centre, float radius, float thickness, float fromDeg, float toDeg, glm::vec4 color);
    void Box(glm::vec2 min, glm::vec2 max, float cornerRadius, glm::vec4 color);
    void BoxFrame(glm::vec2 min, glm::vec2 max, float cornerRadius, float thickness, glm::vec4 color);
    void Line(glm::vec2 a, glm::vec2 b, float thickness, glm::vec4 color);
    void Polygon(const std::vector<glm::vec2>& points, glm::vec4 color);

private:
    template <class Sdf>
    void Paint(const Sdf& sdf, glm::vec4 color);
    int size_;
    std::vector<std::uint8_t> rgba_;
    float rotCos_ = 1.0f, rotSin_ = 0.0f;
    glm::vec2 rotCentre_{0.5f};
};

}  // namespace hv::hud
