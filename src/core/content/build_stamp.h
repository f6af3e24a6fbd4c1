#pragma once

#include <cstdint>
#include <filesystem>

namespace hv::content {

// A stamp of the game build that names the code which reads and checks content, for keying the
// content caches. It comes from the linker's build id (a hash of the program's code), which survives
// installing, copying and stripping the binary, so a cache baked beside the content by the build
// still matches the installed game and never matches another build.

// The build id of the ELF program in `file`, folded into 64 bits; 0 when the file is not an ELF
// program or has no build id.
std::uint64_t ReadBuildStamp(const std::filesystem::path& file);

// The running game's stamp: its build id, else (a binary linked without one) its file's time and size.
std::uint64_t GameBuildStamp();

}  // namespace hv::content
