/*
 * Derives a 64-bit stamp of a game build from its ELF file. ReadBuildStamp walks the program
 * headers to the note segments, FindBuildId looks through their notes, and Fold shrinks the id
 * found. Zero means "no stamp" throughout, which lets GameBuildStamp fall back to the executable
 * stamp.
 */
#include "core/content/build_stamp.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/painted_image_cache.h"

namespace hv::content {
namespace {

// Fills T with raw file bytes, so T must be a plain struct; a short read gives false.
template <class T>
bool ReadAt(std::ifstream& in, std::uint64_t offset, T& into) {
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(&into), sizeof into);
    return static_cast<bool>(in);
}

std::uint64_t Fold(const unsigned char* bytes, std::size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a: a build id is already a hash, this only folds it
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    // A hash of 0 becomes 1, since callers read 0 as no build id.
    return h == 0 ? 1 : h;
}

// The build id note in one PT_NOTE segment's bytes.
std::uint64_t FindBuildId(const std::vector<unsigned char>& notes) {
    std::size_t at = 0;
    // Name and descriptor are padded to 4 bytes: a size of 5 takes up 8.
    const auto align4 = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    while (at + sizeof(Elf64_Nhdr) <= notes.size()) {
        Elf64_Nhdr note;
        std::memcpy(&note, notes.data() + at, sizeof note);
        const std::size_t name = at + sizeof note;
        const std::size_t desc = name + align4(note.n_namesz);
        const std::size_t next = desc + align4(note.n_descsz);
        // Rejects notes that run past the buffer or fail to advance, which would loop forever.
        if (desc > notes.size() || next > notes.size() || next <= at) return 0;
        // The name size of 4 counts the terminating zero of "GNU".
        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
            std::memcmp(notes.data() + name, "GNU", 4) == 0 && note.n_descsz > 0)
            return Fold(notes.data() + desc, note.n_descsz);
        at = next;
    }
    return 0;
}

}  // namespace

std::uint64_t ReadBuildStamp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Elf64_Ehdr header{};
    if (!in || !ReadAt(in, 0, header)) return 0;
    // The entry size must match Elf64_Phdr because the loop below steps by that size.
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr))
        return 0;
    for (std::uint16_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        if (!ReadAt(in, header.e_phoff + std::uint64_t{i} * sizeof segment, segment)) return 0;
        // Notes are small; a huge size is a damaged file, not a note.
        if (segment.p_type != PT_NOTE || segment.p_filesz == 0 || segment.p_filesz > (1u << 16)) continue;
        std::vector<unsigned char> notes(segment.p_filesz);
        in.seekg(static_cast<std::streamoff>(segment.p_offset));
        in.read(reinterpret_cast<char*>(notes.data()), static_cast<std::streamsize>(notes.size()));
        if (!in) return 0;
        if (const std::uint64_t stamp = FindBuildId(notes)) return stamp;
    }
    return 0;
}

std::uint64_t GameBuildStamp() {
    // The static is initialised once, so the file is read only on the first call.
    static const std::uint64_t stamp = [] {
        const std::uint64_t id = ReadBuildStamp("/proc/self/exe");
        return id != 0 ? id : ui::PaintedImageCache::ExecutableStamp();
    }();
    return stamp;
}

}  // namespace hv::content
