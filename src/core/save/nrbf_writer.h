#pragma once

#include "core/save/growable_buffer.h"
#include "core/save/nrbf_object.h"

namespace hv::core::nrbf {

// Writes `root` as one .NET binary-format message: the stream header, a library record per library,
// the root as a class record with member names and types, nested objects inline as their own class
// records, then the message end. Throws SaveEncodeError for members it cannot write.
GrowableBuffer Write(const Object& root);

}  // namespace hv::core::nrbf
