#include "core/content/baked_pictures.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "core/content/checked_content.h"
#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace hv::content {

std::filesystem::path BakedPicturesPath(const std::filesystem::path& contentDir) {
    return BakedCachePath(contentDir).replace_filename("painted-images-baked.bin");
}

bool SeedPictureCache(const std::filesystem::path& cacheFile, const std::filesystem::path& baked) {
    std::error_code ec;
    const auto bakedTime = std::filesystem::last_write_time(baked, ec);
    if (ec) return false;  // nothing baked
    // A file written after the bake is this build's own (or a newer one's) and the picture cache's to
    // judge; one from before it was painted by an earlier build, which this one would not read.
    const auto cachedTime = std::filesystem::last_write_time(cacheFile, ec);
    if (!ec && cachedTime >= bakedTime) return false;
    std::string reason;
    const auto bytes = ReadFileText(baked, &reason);
    if (!bytes) {
        log::Warn("The baked pictures {} cannot be read ({}); they are painted", baked.string(), reason);
        return false;
    }
    std::filesystem::create_directories(cacheFile.parent_path(), ec);
    // A scratch name of this process's own: two first launches side by side never write into one file.
    const std::filesystem::path scratch = cacheFile.string() + ".seed-" + std::to_string(getpid());
    if (!WriteFileAtomically(cacheFile, *bytes, &reason, scratch)) {
        log::Warn("The baked pictures cannot be put in {} ({}); they are painted", cacheFile.string(),
                  reason);
        return false;
    }
    return true;
}

}  // namespace hv::content
