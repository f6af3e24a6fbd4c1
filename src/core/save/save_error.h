#pragma once

#include <stdexcept>
#include <string>

namespace hv::core {

// Raised by the save-record decoders for text or bytes that cannot be read. The loader catches it,
// logs it and keeps the record it had.
class SaveDecodeError : public std::runtime_error {
public:
    explicit SaveDecodeError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace hv::core

namespace hv::core {

// Raised by the record encoder for an object it cannot write; the record is then not stored.
class SaveEncodeError : public std::runtime_error {
public:
    explicit SaveEncodeError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace hv::core
