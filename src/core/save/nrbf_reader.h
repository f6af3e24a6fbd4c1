#pragma once

#include <cstdint>
#include <span>

#include "core/save/nrbf_object.h"

namespace hv::core::nrbf {

// Reads one .NET binary-format message whose root is a class instance. Accepts what other writers of
// the format produce for such objects: library records anywhere before their use, class records with
// or without system types, metadata shared through ClassWithId, strings, nulls, boxed primitives, and
// any bytes after the message end (writers pad their buffer with zeros). Everything is bounds-checked,
// and the objects, members and copied names of one message are limited in total, so no input costs
// more than a few megabytes; malformed input throws SaveDecodeError naming the offset. A class that
// names a member twice is refused, as the format's own reader does. Arrays and back-references are
// not part of our records and are rejected.
Object Read(std::span<const std::uint8_t> bytes);

}  // namespace hv::core::nrbf
