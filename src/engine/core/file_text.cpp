/*
 * Reads and replaces whole files as raw bytes, turning stream, errno and filesystem errors into an
 * optional reason string. The reason is written only on failure, so callers must go by the return
 * value.
 */
#include "engine/core/file_text.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace hv {

namespace {

void SetReason(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

std::string LastError(const char* fallback) {
    return errno != 0 ? std::strerror(errno) : fallback;
}

}  // namespace

std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::string* reason) {
    // Zeroed so that an error left by an earlier call is not reported; if the stream sets none,
    // LastError uses its fallback.
    errno = 0;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        SetReason(reason, LastError("cannot open it"));
        return std::nullopt;
    }
    // The file was opened at its end, so this position is its size. An empty file gives an empty
    // string, not nullopt.
    const std::streamoff size = in.tellg();
    if (size < 0) {
        SetReason(reason, "cannot tell its size");
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        SetReason(reason, LastError("read error"));
        return std::nullopt;
    }
    return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* reason,
                         const std::filesystem::path& scratch) {
    std::filesystem::path partial = scratch;
    if (partial.empty()) {
        partial = path;
        partial += ".partial";
    }
    std::error_code ec;
    {
        errno = 0;
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out) {
            SetReason(reason, LastError("cannot create it"));
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes buffered bytes, so a late write failure shows in the check below, before
        // the rename replaces the old file.
        out.close();
        if (!out) {
            SetReason(reason, LastError("write error"));
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        // Copy the message first: the remove below overwrites ec.
        SetReason(reason, ec.message());
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace hv
