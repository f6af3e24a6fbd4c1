/*
 * Doubles the buffer until the new data fits: 250 bytes written plus 300 more take it from 256 to
 * 1024.
 */
#include "core/save/growable_buffer.h"

#include <algorithm>

namespace hv::core {

void GrowableBuffer::Append(std::span<const std::uint8_t> data) {
    std::size_t capacity = bytes_.size();
    while (length_ + data.size() > capacity) capacity *= 2;
    if (capacity != bytes_.size()) bytes_.resize(capacity, 0);
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(length_));
    length_ += data.size();
}

}  // namespace hv::core
