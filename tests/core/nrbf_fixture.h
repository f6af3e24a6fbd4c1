#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hv::test {

// Builds binary-format bytes by hand, straight from the published record layouts, so tests can
// check the reader against input our own writer never produces.
class NrbfBytes {
public:
    NrbfBytes& U8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    NrbfBytes& I32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    NrbfBytes& F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return I32(static_cast<std::int32_t>(bits));
    }
    NrbfBytes& F64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        I32(static_cast<std::int32_t>(bits & 0xFFFFFFFFu));
        return I32(static_cast<std::int32_t>(bits >> 32));
    }
    // Length-prefixed string; lengths below 128 fit one byte.
    NrbfBytes& Str(const std::string& s) {
        std::size_t n = s.size();
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            if (n) b |= 0x80;
            bytes.push_back(b);
        } while (n);
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    NrbfBytes& Header() { return U8(0x00).I32(1).I32(-1).I32(1).I32(0); }
    NrbfBytes& Library(std::int32_t id, const std::string& name) { return U8(0x0C).I32(id).Str(name); }
    NrbfBytes& End() { return U8(0x0B); }

    std::vector<std::uint8_t> bytes;
};

}  // namespace hv::test
