#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/content/content_defs.h"

namespace hv::content {

// Validated content kept between launches in one binary file of the data folder's cache, so a launch
// whose content files have not changed reads the game's definitions instead of parsing and checking
// megabytes of JSON. The file is keyed by a hash of the manifest and of every file it lists, and by a
// stamp of the game build that wrote it (a new build may read the same JSON differently). A missing,
// damaged, foreign or stale file is ignored (logged) and the content is loaded from its JSON again.
// `content check` never reads it: that always checks the JSON itself.

// A hash of the content as the loader would read it: the manifest and each file it names. Nothing
// when the manifest cannot be read or names no files (the loader then reports the problem).
std::optional<std::uint64_t> HashContentFiles(const std::filesystem::path& contentDir);

// The content stored in `cacheFile` when it was written by this build (`buildStamp`, non-zero) for
// content with hash `contentHash`; nothing otherwise.
std::optional<LoadedContent> ReadContentCache(const std::filesystem::path& cacheFile,
                                              std::uint64_t buildStamp, std::uint64_t contentHash);

// Stores content that loaded and validated without a problem; atomically (a crash leaves the old file
// or the new one). False, logged, when it could not be written.
bool WriteContentCache(const std::filesystem::path& cacheFile, std::uint64_t buildStamp,
                       std::uint64_t contentHash, const LoadedContent& content);

// The bytes the cache stores for `content` (tests compare a round trip with a fresh load by these).
std::string SerializeContent(const LoadedContent& content);

}  // namespace hv::content
