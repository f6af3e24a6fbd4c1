#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>

#include "core/content/content_defs.h"
#include "core/content/content_issues.h"

namespace hv::content {

// The game's content as a launch gets it: either checked and sound (no issues), or with the problems
// that stop the game.
struct CheckedContent {
    LoadedContent content;
    ContentIssues issues;
};

// Where the cache baked by the build lies for `contentDir`: beside it, as "content-baked.bin"
// (a build tree: beside the `content` link; installed: share/haulvane/content-baked.bin).
std::filesystem::path BakedCachePath(const std::filesystem::path& contentDir);

// Content read from the cache baked beside it, or from the data folder's `cacheFile`, while the
// content files and the game build are those they were made from; otherwise loaded from the JSON and
// checked, and then kept in `cacheFile` when sound. `stamp` names the game build (GameBuildStamp).
CheckedContent LoadCheckedContent(const std::filesystem::path& contentDir,
                                  const std::filesystem::path& cacheFile, std::uint64_t stamp);

// Loads and checks the content in `contentDir` and writes it to `out` keyed by its files and `stamp`
// (the game binary's). Content with problems is not baked: they go to `problems`, a file at `out` is
// removed (the game then reads the JSON and reports them) and the result is false.
bool BakeContentCache(const std::filesystem::path& contentDir, const std::filesystem::path& out,
                      std::uint64_t stamp, std::ostream& problems);

}  // namespace hv::content
