#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hv {

// FNV-1a over the simulation state; two runs with the same seed and input must produce the same value.
class StateHash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 1099511628211ull;
        }
    }
    void Add(std::uint64_t v) { Bytes(&v, sizeof v); }
    void Add(std::int64_t v) { Bytes(&v, sizeof v); }
    void Add(int v) { Add(static_cast<std::int64_t>(v)); }
    void Add(bool v) { Add(static_cast<std::int64_t>(v)); }
    // Floats hash their bits, with -0 folded onto 0 so equal values hash equal.
    void Add(float v) {
        if (v == 0.0f) v = 0.0f;
        Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v)));
    }
    void Add(double v) {
        if (v == 0.0) v = 0.0;
        Add(std::bit_cast<std::uint64_t>(v));
    }
    void Add(std::string_view s) {
        Add(static_cast<std::uint64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const glm::quat& q) {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

}  // namespace hv
