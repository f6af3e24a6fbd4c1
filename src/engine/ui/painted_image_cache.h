#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_sprite.h"

namespace hv::ui {

// Pictures the game paints in code (interface and HUD icons, the menu backdrop) kept between launches
// in one file of the data folder's cache, so a launch reads them instead of painting them again.
// Entries are keyed by name, and the whole file by a stamp of the game build that painted them: a
// new build paints afresh. A missing, damaged or foreign file is ignored (and replaced at the next
// Store); without Open nothing is cached and every picture is painted.
class PaintedImageCache {
public:
    // Reads `file` when it was written by a build with the same `buildStamp`.
    static void Open(const std::filesystem::path& file, std::uint64_t buildStamp);
    // The stored picture of that name, or the one `paint` makes (kept for the next Store). A picture
    // being painted in the background is waited for rather than painted twice.
    static ShapeImage Get(std::string_view name, const std::function<ShapeImage()>& paint);
    // Paints, on worker threads, the pictures of this list that the file lacks, while the launch does
    // other work (reads the content); Get takes them from there. `paint` must touch nothing but its
    // picture: no renderer, no scene. Needs Open; a name already asked for is skipped.
    struct Painting {
        std::string name;
        std::function<ShapeImage()> paint;
    };
    static void PaintAhead(std::vector<Painting> paintings);
    // Waits for the painters (what they painted stays for Get and Store). A launch that ends early calls
    // it before the pictures' sources go away with the program's statics.
    static void WaitForPaintAhead();
    // Writes the file when something was painted since it was read; atomically, so a crash leaves the
    // old file or the new one.
    static void Store();
    // Back to "nothing cached" (tests).
    static void Close();
    // Pictures read from the file / painted, since Open.
    static int Hits();
    static int Misses();

    // This executable's stamp (its size and modification time); 0 when it cannot be told.
    static std::uint64_t ExecutableStamp();
};

}  // namespace hv::ui
