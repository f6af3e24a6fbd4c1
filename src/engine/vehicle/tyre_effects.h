#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace hv {

class WheeledBody;

// One skid-mark sample under a wheel; consecutive samples of the same wheel with `continues` set form
// a strip the renderer draws.
struct SkidMark {
    glm::vec3 position{0.0f};  // on the ground, lifted a little so it does not flicker
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // along the strip
    float width = 0.3f;
    float intensity = 0.0f;  // 0..1, how dark
    int wheel = 0;
    bool continues = false;  // joins the wheel's previous sample
};

// Watches the wheels of the WheeledBody on the same object for slip: tells the game whether the tyres
// skid, keeps recent skid marks and a smoke rate per wheel for the renderer.
class TyreEffects : public Component {
public:
    // Sideways slide (m/s) and longitudinal slip (0..1) where skidding starts and where it is full.
    void SetThresholds(float lateralStart, float lateralFull, float slipStart, float slipFull);

    bool IsSkidding() const { return skidding_; }
    // 0..1 for the strongest skidding wheel; the skid sound follows it.
    float skidIntensity() const { return intensity_; }
    float smokeRate(std::size_t wheel) const { return wheel < smoke_.size() ? smoke_[wheel] : 0.0f; }

    // Marks in order; the oldest fall out once `capacity` is reached. totalMarks() keeps counting so a
    // renderer can tell which ones it has not seen.
    const std::vector<SkidMark>& marks() const { return marks_; }
    std::uint64_t totalMarks() const { return total_; }
    void SetCapacity(std::size_t capacity);
    void ClearMarks();

    void Update() override;

private:
    float Intensity(float lateral, float slip, float speed) const;

    float lateralStart_ = 2.0f, lateralFull_ = 6.0f;
    float slipStart_ = 0.3f, slipFull_ = 0.9f;
    bool skidding_ = false;
    float intensity_ = 0.0f;
    std::vector<float> smoke_;
    std::vector<bool> wasMarking_;
    std::vector<glm::vec3> lastMark_;
    std::vector<SkidMark> marks_;
    std::size_t capacity_ = 1024;
    std::uint64_t total_ = 0;
};

}  // namespace hv
