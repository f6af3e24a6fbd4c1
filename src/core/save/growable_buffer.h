#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace hv::core {

// A byte buffer that starts at 256 bytes and doubles when full. Unwritten bytes stay zero; the save
// encoding keeps the whole capacity, padding included, so its text length only changes in steps.
class GrowableBuffer {
public:
    static constexpr std::size_t kInitialCapacity = 256;

    GrowableBuffer() : bytes_(kInitialCapacity, 0) {}

    void Append(std::span<const std::uint8_t> data);
    void Append(std::uint8_t byte) { Append(std::span<const std::uint8_t>(&byte, 1)); }

    std::size_t length() const { return length_; }
    std::size_t capacity() const { return bytes_.size(); }
    // Every byte up to the capacity.
    std::span<const std::uint8_t> WholeBuffer() const { return bytes_; }
    std::span<const std::uint8_t> Written() const { return {bytes_.data(), length_}; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t length_ = 0;
};

}  // namespace hv::core
