/*
 * Keeps painted pictures in memory and in one file, so that they are painted once per build. Open
 * loads the file, PaintAhead hands missing pictures to worker threads, Get takes a picture from
 * memory, from a worker or from its paint function, and Store writes the collection back. The maps
 * and counters have no lock: workers touch just their own promises and paint functions, and the
 * public calls must not overlap across threads.
 */
#include "engine/ui/painted_image_cache.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace hv::ui {
namespace {

constexpr char kMagic[8] = {'H', 'V', 'P', 'I', 'C', 'T', '0', '1'};
// A stored picture larger than this is taken for damage, not read.
constexpr std::uint32_t kMaxSide = 4096;

// Workers painting ahead: each fills the promises of its share of the list, in order.
struct PaintingAhead {
    // Futures by name for pictures handed to workers and not yet collected by Get or Store.
    std::map<std::string, std::shared_future<ShapeImage>, std::less<>> pending;
    std::vector<std::thread> workers;

    // Destroying a std::thread that is still joinable ends the program, so the workers are joined
    // first.
    ~PaintingAhead() { Join(); }
    void Join() {
        for (std::thread& worker : workers)
            if (worker.joinable()) worker.join();
        workers.clear();
    }
};

struct CacheState {
    std::filesystem::path file;
    std::uint64_t stamp = 0;
    // While false, Get paints directly without counting, and PaintAhead does nothing.
    bool open = false;
    // True when images holds something the file lacks; Store writes nothing without it.
    bool changed = false;
    int hits = 0;
    int misses = 0;
    std::map<std::string, ShapeImage, std::less<>> images;
};

CacheState& State() {
    static CacheState state;
    return state;
}

PaintingAhead& Ahead() {
    static PaintingAhead ahead;
    return ahead;
}

// Waits for every worker and forgets what they painted that nobody asked for (not stored: a later
// launch paints it when it is needed).
void StopPaintingAhead() {
    Ahead().Join();
    Ahead().pending.clear();
}

// Copies the raw bytes of a value, so the file has this machine's byte order and T must be
// trivially copyable. The types here must match those AppendValue is given in Store, field by
// field.
template <class T>
bool ReadValue(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

template <class T>
void AppendValue(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The entries of a file from this build; nothing when it is missing, from another build or damaged.
std::map<std::string, ShapeImage, std::less<>> ReadFile(const std::filesystem::path& file,
                                                        std::uint64_t stamp) {
    std::map<std::string, ShapeImage, std::less<>> images;
    std::ifstream in(file, std::ios::binary);
    if (!in) return images;
    char magic[sizeof kMagic];
    std::uint64_t fileStamp = 0;
    std::uint32_t count = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !ReadValue(in, fileStamp) || !ReadValue(in, count)) {
        log::Warn("The picture cache {} is not one; the pictures are painted again", file.string());
        return images;
    }
    // Silent, unlike the cases around it: a file from another build is the normal state after an
    // update.
    if (fileStamp != stamp) return images;  // another build: its pictures may differ
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint16_t nameLength = 0;
        std::uint32_t width = 0, height = 0;
        std::string name;
        if (!ReadValue(in, nameLength)) break;
        name.resize(nameLength);
        // The sides are checked before the buffer is sized, so damaged numbers cannot ask for a
        // huge allocation. At the limit a picture takes 4096 * 4096 * 4 bytes, 64 MiB.
        if (!in.read(name.data(), nameLength) || !ReadValue(in, width) || !ReadValue(in, height) ||
            width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
            break;
        ShapeImage image;
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
        image.rgba.resize(std::size_t(width) * height * 4);
        if (!in.read(reinterpret_cast<char*>(image.rgba.data()),
                     static_cast<std::streamsize>(image.rgba.size())))
            break;
        images.emplace(std::move(name), std::move(image));
        // Leaving here is the sole success for a non-empty file. The breaks above fall through to
        // the warning, and the pictures read so far are dropped as well.
        if (i + 1 == count) return images;
    }
    if (count == 0) return images;
    log::Warn("The picture cache {} is damaged; the pictures are painted again", file.string());
    return {};
}

}  // namespace

void PaintedImageCache::Open(const std::filesystem::path& file, std::uint64_t buildStamp) {
    // Workers of an earlier session end first, so their pictures cannot turn up under the new
    // stamp.
    StopPaintingAhead();
    CacheState& state = State();
    state = CacheState{};
    // A stamp of 0 is what ExecutableStamp returns on failure. The cache then stays closed, since
    // nothing could tell whether its pictures are out of date.
    if (buildStamp == 0) return;
    state.file = file;
    state.stamp = buildStamp;
    state.open = true;
    state.images = ReadFile(file, buildStamp);
}

// Returns a copy, so callers may change it freely. A repeated request counts as a hit even when
// the picture was painted in this session, and one taken from a worker counts as a miss.
ShapeImage PaintedImageCache::Get(std::string_view name, const std::function<ShapeImage()>& paint) {
    CacheState& state = State();
    if (!state.open) return paint();
    if (auto it = state.images.find(name); it != state.images.end()) {
        ++state.hits;
        return it->second;
    }
    ++state.misses;
    ShapeImage image;
    if (auto ahead = Ahead().pending.find(name); ahead != Ahead().pending.end()) {
        try {
            // Blocks until the worker has finished this picture and rethrows what its paint
            // function threw.
            image = ahead->second.get();
        } catch (...) {
            image = paint();  // the worker's attempt failed; this one reports it as it always did
        }
        Ahead().pending.erase(ahead);
    } else {
        image = paint();
    }
    // Pictures that cannot be stored (empty: an unknown icon) are painted each time; that is cheap.
    if (image.width > 0 && image.height > 0 &&
        image.rgba.size() == std::size_t(image.width) * image.height * 4 && name.size() <= 0xffff) {
        state.images.emplace(std::string(name), image);
        state.changed = true;
    }
    return image;
}

void PaintedImageCache::PaintAhead(std::vector<Painting> paintings) {
    CacheState& state = State();
    if (!state.open) return;
    // Two workers: the menu backdrop alone is about as much work as all the icons together.
    constexpr std::size_t kWorkers = 2;
    // Promises can be moved but not copied, so each share is built here and then moved whole into
    // its thread.
    std::vector<std::vector<std::pair<std::promise<ShapeImage>, std::function<ShapeImage()>>>> shares(
        kWorkers);
    std::size_t next = 0;
    for (Painting& painting : paintings) {
        // Names already stored or under way are skipped, which also drops duplicates within the
        // list. Skipped ones do not advance next, so five remaining pictures split into three and
        // two.
        if (state.images.contains(painting.name) || Ahead().pending.contains(painting.name)) continue;
        auto& share = shares[next++ % kWorkers];
        share.emplace_back(std::promise<ShapeImage>{}, std::move(painting.paint));
        // The future is taken before the promise moves to the thread; both refer to the same
        // shared state, so the move does not part them.
        Ahead().pending.emplace(std::move(painting.name), share.back().first.get_future().share());
    }
    for (auto& share : shares) {
        if (share.empty()) continue;
        Ahead().workers.emplace_back([jobs = std::move(share)]() mutable {
            for (auto& [promise, paint] : jobs) {
                try {
                    promise.set_value(paint());
                } catch (...) {
                    // Each promise must be given a result or an error. An exception leaving the
                    // thread function would end the program; stored here, it reaches whoever calls
                    // get() on the future.
                    promise.set_exception(std::current_exception());
                }
            }
        });
    }
}

void PaintedImageCache::WaitForPaintAhead() {
    Ahead().Join();
}

// Joins the workers first, so the get() calls below do not wait. Pictures whose painting failed
// are left out, and the next launch paints them.
void PaintedImageCache::Store() {
    CacheState& state = State();
    // What was painted ahead and never asked for is kept too, so the next launch does not paint it again.
    Ahead().Join();
    for (auto& [name, painted] : Ahead().pending) {
        try {
            ShapeImage image = painted.get();
            if (image.width > 0 && image.height > 0 && name.size() <= 0xffff) {
                state.images.insert_or_assign(name, std::move(image));
                state.changed = true;
            }
        } catch (...) {
        }
    }
    Ahead().pending.clear();
    if (!state.open || !state.changed) return;
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, the write below fails and gives
    // the reason.
    std::filesystem::create_directories(state.file.parent_path(), ec);
    // Layout: magic, stamp, count, then for each picture the name length, name, width, height and
    // pixels. ReadFile reads the same order and widths, so a change here needs the same change
    // there.
    std::string bytes(kMagic, sizeof kMagic);
    AppendValue(bytes, state.stamp);
    AppendValue(bytes, static_cast<std::uint32_t>(state.images.size()));
    for (const auto& [name, image] : state.images) {
        AppendValue(bytes, static_cast<std::uint16_t>(name.size()));
        bytes += name;
        AppendValue(bytes, static_cast<std::uint32_t>(image.width));
        AppendValue(bytes, static_cast<std::uint32_t>(image.height));
        bytes.append(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size());
    }
    std::string reason;
    if (!WriteFileAtomically(state.file, bytes, &reason)) {
        log::Warn("The picture cache {} could not be written ({}); the next launch paints again",
                  state.file.string(), reason);
        return;
    }
    // Cleared only after a successful write, so a later Store tries again after a failure.
    state.changed = false;
}

void PaintedImageCache::Close() {
    StopPaintingAhead();
    State() = CacheState{};
}

int PaintedImageCache::Hits() {
    return State().hits;
}

int PaintedImageCache::Misses() {
    return State().misses;
}

// Stats the running program through Linux's /proc link. The multiplication wraps in 64 bits and
// spreads the time over the upper bits before the size is mixed in; as the factor is odd,
// different times keep different products.
std::uint64_t PaintedImageCache::ExecutableStamp() {
    struct stat info {};
    if (stat("/proc/self/exe", &info) != 0) return 0;
    const std::uint64_t nanos = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1000000000ull +
                                static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
    return (nanos * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(info.st_size);
}

}  // namespace hv::ui
