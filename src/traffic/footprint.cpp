/*
 * Reduces the player's rig to flat boxes on the ground and answers how far a point is from them
 * and whether two boxes overlap. Boxes made from a pose, a collider, a trailer bed or a movement
 * go through Add, which stores them and has Grow widen the bounding circle. The rig has to be
 * cleared and filled again when it moves, as the boxes are stored as ground coordinates.
 */
#include "traffic/footprint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace hv {

namespace {

// What a truck without colliders is taken to cover, m.
constexpr glm::vec2 kTypicalTruckSize{2.5f, 7.0f};

// Drops the height and normalises the rest. An axis pointing almost straight up has no ground
// direction, so the fallback avoids a division by zero.
glm::vec2 FlatUnit(const glm::vec3& v, const glm::vec2& fallback) {
    const glm::vec2 flat(v.x, v.z);
    const float len = glm::length(flat);
    return len < 1e-5f ? fallback : flat / len;
}

}  // namespace

FootprintBox FootprintBox::At(const glm::vec3& centre, const glm::quat& rotation, const glm::vec2& size) {
    FootprintBox b;
    b.centre = {centre.x, centre.z};
    b.axisX = FlatUnit(rotation * glm::vec3(1, 0, 0), {1.0f, 0.0f});
    // The fallback is axisX turned a quarter: (1, 0) gives (0, 1).
    b.axisZ = FlatUnit(rotation * glm::vec3(0, 0, 1), {-b.axisX.y, b.axisX.x});
    b.half = size * 0.5f;
    return b;
}

FootprintBox FootprintBox::Of(const BoxCollider& box) {
    const Transform& t = box.transform();
    const glm::vec3 scale = t.lossyScale();
    // The centre offset is scaled before it is rotated, as it lies in the box's own frame. The
    // absolute values keep a mirrored scale from giving negative half sizes.
    return At(t.position() + t.rotation() * (box.center() * scale), t.rotation(),
              {std::abs(box.size().x * scale.x), std::abs(box.size().z * scale.z)});
}

float FootprintBox::DistanceTo(const glm::vec2& point) const {
    const glm::vec2 d = point - centre;
    // Folding the point into one quadrant leaves a single corner to measure. With half sizes (1,
    // 3), a point 4 across and 7 along is (3, 4) outside, so 5 away.
    const glm::vec2 local(std::abs(glm::dot(d, axisX)), std::abs(glm::dot(d, axisZ)));
    return glm::length(glm::max(local - half, glm::vec2(0.0f)));
}

bool Overlap(const FootprintBox& a, const FootprintBox& b) {
    const glm::vec2 d = b.centre - a.centre;
    for (const glm::vec2& axis : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
        const float ra =
            a.half.x * std::abs(glm::dot(a.axisX, axis)) + a.half.y * std::abs(glm::dot(a.axisZ, axis));
        const float rb =
            b.half.x * std::abs(glm::dot(b.axisX, axis)) + b.half.y * std::abs(glm::dot(b.axisZ, axis));
        // One axis with a gap proves the boxes apart. Boxes that just touch count as overlapping.
        if (std::abs(glm::dot(d, axis)) > ra + rb) return false;
    }
    return true;
}

void RigFootprint::AddTruck(Transform& truck) {
    std::vector<BoxCollider*> boxes;
    truck.gameObject().GetComponentsInChildren<BoxCollider>(boxes, false);
    const int before = count_;
    for (BoxCollider* box : boxes)
        if (box && box->enabled() && !box->isTrigger()) Add(FootprintBox::Of(*box));
    if (count_ == before) Add(FootprintBox::At(truck.position(), truck.rotation(), kTypicalTruckSize));
}

void RigFootprint::AddBed(const glm::vec3& nose, const glm::vec3& tail, float width) {
    const glm::vec3 along = nose - tail;
    const glm::vec2 flat(along.x, along.z);
    const float length = glm::length(flat);
    FootprintBox b;
    const glm::vec3 mid = (nose + tail) * 0.5f;
    b.centre = {mid.x, mid.z};
    // When nose and tail coincide on the ground there is no direction to take, so the bed is laid
    // along z.
    b.axisZ = length < 1e-5f ? glm::vec2(0.0f, 1.0f) : flat / length;
    b.axisX = {b.axisZ.y, -b.axisZ.x};
    b.half = {width * 0.5f, length * 0.5f};
    Add(b);
}

void RigFootprint::AddSwept(const FootprintBox& box, const glm::vec2& shift) {
    FootprintBox swept = box;
    // Half the shift goes to the centre and half to the size. A box reaching 3 m each way and
    // moved 4 m along its axis gets a centre 2 m on and a half size of 5, covering -3 to 7.
    swept.centre += shift * 0.5f;
    swept.half +=
        0.5f * glm::vec2(std::abs(glm::dot(shift, box.axisX)), std::abs(glm::dot(shift, box.axisZ)));
    Add(swept);
}

void RigFootprint::Grow(const FootprintBox& box) {
    // The box's own extent on the ground axes, then the circle round the rectangle of them all.
    const glm::vec2 reach = glm::abs(box.axisX) * box.half.x + glm::abs(box.axisZ) * box.half.y;
    const glm::vec2 lo = box.centre - reach, hi = box.centre + reach;
    // Add raises count_ before calling Grow, so 1 means the first box. It replaces the old limits,
    // which Clear leaves in place.
    lo_ = count_ == 1 ? lo : glm::min(lo_, lo);
    hi_ = count_ == 1 ? hi : glm::max(hi_, hi);
    boundCentre_ = 0.5f * (lo_ + hi_);
    boundRadius_ = 0.5f * glm::length(hi_ - lo_);
}

float RigFootprint::DistanceTo(const glm::vec2& point) const {
    // With no boxes this huge value is returned, so an empty rig is far from everything.
    float best = 1e30f;
    for (int i = 0; i < count_; ++i) best = std::min(best, boxes_[i].DistanceTo(point));
    return best;
}

}  // namespace hv
