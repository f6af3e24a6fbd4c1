/*
 * Decides whether a launch gets its content from a stored binary copy or from the JSON, and
 * produces those copies. A launch tries the baked file, then the data folder's file, then a full
 * load; the bake always does the full load. Both paths hash the content files before loading them,
 * and that hash with the build stamp keys what is written. Only content with an empty issue list
 * is stored.
 */
#include "core/content/checked_content.h"

#include <system_error>

#include "core/content/content_cache.h"
#include "core/content/content_loader.h"
#include "core/content/content_validator.h"
#include "engine/core/log.h"

namespace hv::content {
namespace {

CheckedContent LoadAndCheck(const std::filesystem::path& contentDir) {
    CheckedContent checked;
    checked.content = LoadContent(contentDir, checked.issues);
    // A failed manifest leaves the content empty, and validating that could only add problems that
    // follow from the first one.
    if (checked.issues.empty()) ValidateContent(checked.content, checked.issues);
    return checked;
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload makes a failed lookup count as absent instead of throwing.
    return std::filesystem::exists(file, ec);
}

}  // namespace

std::filesystem::path BakedCachePath(const std::filesystem::path& contentDir) {
    std::filesystem::path dir = contentDir.lexically_normal();
    // For "a/content/" the result is "a/content-baked.bin"; without this step it would land inside
    // the folder, as "a/content/content-baked.bin".
    if (dir.filename().empty()) dir = dir.parent_path();  // "content/" names the folder too
    return dir.parent_path() / "content-baked.bin";
}

CheckedContent LoadCheckedContent(const std::filesystem::path& contentDir,
                                  const std::filesystem::path& cacheFile, std::uint64_t stamp) {
    const std::optional<std::uint64_t> hash = HashContentFiles(contentDir);
    if (hash) {
        // The baked cache first: on a first launch the data folder has none yet.
        const std::filesystem::path baked = BakedCachePath(contentDir);
        if (Exists(baked)) {
            if (auto cached = ReadContentCache(baked, stamp, *hash)) return {std::move(*cached), {}};
        }
        if (auto cached = ReadContentCache(cacheFile, stamp, *hash)) return {std::move(*cached), {}};
    }
    CheckedContent checked = LoadAndCheck(contentDir);
    // The result is ignored because a failed write costs only another full load next time.
    if (hash && checked.issues.empty()) WriteContentCache(cacheFile, stamp, *hash, checked.content);
    return checked;
}

bool BakeContentCache(const std::filesystem::path& contentDir, const std::filesystem::path& out,
                      std::uint64_t stamp, std::ostream& problems) {
    std::error_code ec;
    // Whatever happens below, a file from an earlier bake never outlives the content it was made from.
    std::filesystem::remove(out, ec);
    const std::optional<std::uint64_t> hash = HashContentFiles(contentDir);
    const CheckedContent checked = LoadAndCheck(contentDir);
    if (!checked.issues.empty()) {
        checked.issues.Print(problems);
        return false;
    }
    if (!hash) {
        problems << "the content files could not be read for their hash\n";
        return false;
    }
    // WriteContentCache refuses a zero stamp too, but without saying why.
    if (stamp == 0) {
        problems << "the game binary has no build stamp\n";
        return false;
    }
    return WriteContentCache(out, stamp, *hash, checked.content);
}

}  // namespace hv::content
