// The house-ad pictures: loading a slot's ads from the cache or the server, and turning an animated
// PNG into frame textures (rebuilding its frame files when they are missing).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include "engine/core/file_text.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/render/apng.h"
#include "engine/render/image_decode.h"
#include "engine/render/texture_registry.h"
#include "houseads/house_ad_files.h"
#include "houseads/house_ad_manager.h"

namespace hv::houseads {
namespace {

// Upper limit in pixels on a picture's side. It is passed to DecodeImage for downloaded pictures,
// cached pictures and cached animation frames alike.
constexpr int kMaxPictureSide = 2048;
// 8u << 20 is 8,388,608 bytes. It caps a download's body through maxBytes; files read back from
// the cache are not measured against it.
constexpr std::size_t kMaxPictureBytes = 8u << 20;

// Frames composed on a worker thread, waiting for the main thread to make their textures.
// The pictures the main thread has made textures of go back to the worker to be freed: freeing a
// large picture another thread allocated can cost the main thread milliseconds.
struct FrameBuild {
    // Guards ready, spent, error, finished and allTaken, which both threads touch. The cancelled
    // flag is atomic instead, so the worker can test it between frames without taking the lock.
    std::mutex mutex;
    std::condition_variable released;
    std::deque<ApngFrame> ready;
    std::vector<Image> spent;
    std::string error;
    bool finished = false;
    bool allTaken = false;  // the main thread wants nothing more
    std::atomic<bool> cancelled{false};

    void GiveBack(Image image) {
        const std::lock_guard lock(mutex);
        spent.push_back(std::move(image));
    }
    // Meant for the worker thread. The list is swapped out under the lock, but the pictures are
    // destroyed only when doomed goes out of scope, after the lock is released, so a GiveBack on
    // the main thread never waits for the freeing.
    void FreeSpent() {
        std::vector<Image> doomed;
        {
            const std::lock_guard lock(mutex);
            doomed.swap(spent);
        }
    }
    // Lets the worker leave its final wait. Calling it twice does no harm, which matters because a
    // build that ends normally is released by AnimationWorker and again by CancelOnExit.
    void Release() {
        {
            const std::lock_guard lock(mutex);
            allTaken = true;
        }
        released.notify_all();
    }
};

// Stops a frame build when the routine waiting for it goes (a full reload stops it).
struct CancelOnExit {
    std::shared_ptr<FrameBuild> build;
    // Both steps are needed: cancelled stops a worker that is still reading or composing frames,
    // and Release wakes one that has finished and is waiting for its pictures. The worker holds
    // its own shared_ptr, so the build outlives this object for as long as the thread uses it.
    ~CancelOnExit() {
        build->cancelled = true;
        build->Release();
    }
};

bool IsPowerOfTwo(int n) {
    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 96 & 95 is 64.
    // The n > 0 test is needed because 0 would pass the bit test.
    return n > 0 && (n & (n - 1)) == 0;
}

// Pictures are handled as unsigned bytes; the file reader hands back chars.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& file, std::string* reason) {
    std::optional<std::string> text = ReadFileText(file, reason);
    // Only a failed read gives nothing. An empty file comes back as an empty vector, which
    // AnimationWorker tests for separately.
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

// Beside the target, then renamed over it: a crash mid-write never leaves half a picture cached.
bool WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                std::string* reason) {
    return WriteFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), reason);
}

std::uint32_t MakeTexture(const Image& image) {
    // Without a registry the result is 0 rather than a failure, and callers store it like any
    // other texture value.
    TextureRegistry* registry = TextureRegistry::Instance();
    return registry ? registry->Create(image.width, image.height, image.rgba.data(), true) : 0;
}

}  // namespace

// Walks the slot's ads from offset 0, the main ad, through its back-screen ads, stopping early
// when the slot holds fewer: with 3 extra ads wanted and 2 in the slot, only offsets 0 and 1 are
// visited. Each ad comes from the cache file if possible and otherwise from the server. The
// routine suspends many times, so an AdData pointer must not be used across a co_await without
// looking it up again.
Routine HouseAdManager::LoadSlotImages(AdSize size) {
    co_await NextFrame{};
    const int number = static_cast<int>(size);
    const int extra = BackscreenCount(size);
    const AdSlotData* slot = advertData_.Slot(number);
    if (!slot) co_return;
    const int count = static_cast<int>(slot->advert.size());
    Diagnostic(std::string(size == AdSize::Tall ? "Tall" : "Square") + " slot will load " +
               std::to_string(extra) + " extra ads - found " + std::to_string(count) + " total ads");
    for (int offset = 0; offset <= extra && offset < count; ++offset) {
        const char letter = GetSlotChar(size, offset);
        Diagnostic("Request to load " + std::to_string(number) + std::string(1, letter ? letter : '?'));
        AdData* ad = letter ? advertData_.Ad(number, letter) : nullptr;
        if (!ad) {
            log::Error("Failed to get ad data for char {}",
                       letter ? std::string(1, letter) : std::string("(none)"));
            continue;
        }
        // Several views refresh at once when a screen opens: one fetch per picture is enough.
        const std::pair<int, char> key{number, letter};
        // This pass raises no event for the picture; the routine that is already fetching it does
        // so once the picture has arrived.
        if (picturesInFlight_.count(key)) continue;
        // A loaded picture is kept while its time is not behind the catalogue's: loaded at 100
        // with the catalogue at 100 it is skipped, but with the catalogue at 200 it is loaded
        // again. Skipped ads still reach the event at the end of the pass.
        const bool skip =
            (ad->isTextureReady && ad->lastUpdated >= ad->newUpdateTime) || ad->isSelf || !ad->isActive;
        if (!skip) {
            ad->isDownloading = true;
            ad->lastUpdated = ad->newUpdateTime;
            const std::string name = std::to_string(number) + std::string(1, letter);
            int textureId = -1;
            // A missing, unreadable or undecodable file clears isTextureFileCached and leaves
            // textureId at -1, and that is what sends the ad on to the download below.
            if (ad->isTextureFileCached) {
                std::string reason;
                const std::filesystem::path file = CachePath(ad->fileName);
                std::error_code ec;
                if (!std::filesystem::exists(file, ec)) {
                    ad->isTextureFileCached = false;
                } else if (auto bytes = ReadBytes(file, &reason)) {
                    if (auto image = DecodeImage(*bytes, &reason, kMaxPictureSide)) {
                        textureId = AddTexture(MakeTexture(*image));
                    } else {
                        log::Error(
                            "IAS Failed to load cached ad {} from cache (Corrupted?) - Ad will be "
                            "re-downloaded",
                            name);
                        ad->isTextureFileCached = false;
                    }
                } else {
                    log::Error("IAS Failed to load cached ad {} - {} - Ad will be re-downloaded", name,
                               reason);
                    ad->isTextureFileCached = false;
                }
            }
            if (textureId < 0) {
                HttpRequest request;
                request.url = ad->imgUrl;
                request.maxBytes = kMaxPictureBytes;
                auto response = std::make_shared<HttpResponse>();
                // The key is held exactly as long as the fetch is awaited. It has to be erased
                // before the checks that follow, because they leave the pass with continue, and a
                // key left behind would make later calls pass this picture over.
                picturesInFlight_.insert(key);
                WaitUntil arrived{Fetch(request, response)};
                co_await arrived;
                picturesInFlight_.erase(key);
                // The catalogue may have changed during the wait, so the old pointer may dangle.
                // An ad that is no longer there is dropped without an event.
                ad = advertData_.Ad(number, letter);
                if (!ad) continue;
                if (!response->Succeeded()) {
                    // A response that came back with ok set but did not succeed is reported by its
                    // status, such as "HTTP status 404"; otherwise the transport's own error text
                    // is used.
                    log::Error(
                        "IAS image download error - {}",
                        response->ok ? "HTTP status " + std::to_string(response->status) : response->error);
                    co_await NextFrame{};
                    continue;  // not ready; the view keeps what it showed
                }
                std::string reason;
                // A picture hiding far more packed data than it shows is refused, not cached.
                auto image = PngDataFitsItsPicture(response->body, &reason)
                                 ? DecodeImage(response->body, &reason, kMaxPictureSide)
                                 : std::nullopt;
                if (!image) {
                    log::Error("IAS image download error - {} is not a usable picture: {}", name, reason);
                    co_await NextFrame{};
                    continue;
                }
                textureId = AddTexture(MakeTexture(*image));
                // Puts the texture creation and the file write in different frames. The ad must
                // then be looked up once more.
                co_await NextFrame{};
                ad = advertData_.Ad(number, letter);
                if (!ad) continue;
                // A still picture is written to the cache only if both sides are powers of two:
                // 512x256 is, 500x256 is not and will be downloaded again when next needed. An
                // animated one is written whatever its size, because AnimationWorker reads it from
                // disk.
                const bool pot = IsPowerOfTwo(image->width) && IsPowerOfTwo(image->height);
                const bool animated = ad->hasAnimatedImage && settings_.enableAnimatedAdSupport;
                bool written = false;
                if (pot || animated) {
                    written = WriteBytes(CachePath(ad->fileName), response->body, &reason);
                    if (!written) log::Error("IAS failed to create cache file - {}", reason);
                }
                // Frame files left from the previous picture have the same names, and
                // AnimationWorker checks only that they exist, decode and match in size, so stale
                // ones could be shown with the new picture.
                if (animated) DeleteAnimationFrames(std::string(kCachePrefix) + ad->fileName);
                ad->isTextureFileCached = written;
            }
            // Reached only with a texture in hand, since each failed download has already left the
            // pass.
            ad->isDownloading = false;
            ad->isTextureReady = true;
            ad->adTextureId = textureId;
        }
        Diagnostic("Finished loading ad for " + ad->packageName);
        // Listeners get the slot number, not the ad's letter. The ad pointer is not used after
        // this.
        onIasImageDownloaded.Raise(number);
        co_await NextFrame{};
    }
    // Saved once for the whole slot, after the last ad, rather than after each picture.
    SaveIASData(false);
}

// The request being worked on counts too, because AnimationWorker leaves it at the front of the
// queue until it is done.
bool HouseAdManager::IsAnimatedTextureAlreadyInLoadQueue(int adTextureId) const {
    for (const AnimationRequest& r : animatedTextureLoadQueue_)
        if (r.adTextureId == adTextureId) return true;
    return false;
}

// A texture that already has frames is announced at once, and one already queued is announced when
// the worker completes it. An index outside advertTextures_ or an offset without an ad is ignored,
// with no event.
void HouseAdManager::LoadAnimatedTextures(int adTextureId, AdSize size, int offset) {
    if (adTextureId < 0 || adTextureId >= static_cast<int>(advertTextures_.size())) return;
    if (advertTextures_[static_cast<std::size_t>(adTextureId)].animationFrames > 0) {
        onAnimatedTexturesReady.Raise(adTextureId);
        return;
    }
    if (IsAnimatedTextureAlreadyInLoadQueue(adTextureId)) return;
    const AdData* ad = GetAdData(size, offset);
    if (!ad) return;
    animatedTextureLoadQueue_.push_back({adTextureId, std::string(kCachePrefix) + ad->fileName});
    // A size of 1 means the queue was empty before this push, so no worker is running. With 2 or
    // more, the running worker reaches the new request in its own loop.
    if (animatedTextureLoadQueue_.size() == 1)
        activeAnimatedTextureLoadRoutine_ = StartRoutine(AnimationWorker());
}

// Serves one request at a time, oldest first. A file that is missing, unreadable or not splittable
// leaves frames empty, but the request is still removed at the end, so it cannot hold up those
// behind it.
Routine HouseAdManager::AnimationWorker() {
    while (!animatedTextureLoadQueue_.empty()) {
        const AnimationRequest request = animatedTextureLoadQueue_.front();
        const std::filesystem::path file = env_.dataDir / request.fileName;
        std::vector<AnimatedFrame> frames;
        std::string reason;
        std::error_code ec;
        std::optional<std::vector<std::uint8_t>> bytes;
        if (!std::filesystem::exists(file, ec)) {
            log::Error("Animated IAS texture {} doesn't exist on disk!", request.fileName);
        } else if (!(bytes = ReadBytes(file, &reason))) {
            log::Error("Failed to read cached IAS texture {} - {}", request.fileName, reason);
        } else if (bytes->empty()) {
            log::Error("Failed to read animated IAS texture {} from disk!", request.fileName);
            bytes.reset();
        }
        std::optional<ApngSplitter> splitter;
        if (bytes) {
            co_await NextFrame{};
            splitter = ApngSplitter::Open(*bytes, &reason);
            // A file that cannot be split keeps its still picture: no animation is better than a broken one.
            if (!splitter)
                log::Error("Failed to read animated IAS texture {} - {}", request.fileName, reason);
        }
        if (splitter) {
            // One delay per frame, so the list's length is also the frame count. File numbers
            // start at 1, which pairs file n with delays[n - 1].
            const std::vector<float> delays = splitter->FrameDelays();
            bool allCached = true;
            // The set is all or nothing: if file 7 of 10 is missing, the search stops there and
            // the other files are deleted before the rebuild.
            for (std::size_t n = 1; n <= delays.size() && allCached; ++n)
                allCached = std::filesystem::exists(
                    env_.dataDir / FrameFileName(request.fileName, static_cast<int>(n)), ec);
            if (!allCached) DeleteAnimationFrames(request.fileName);
            {
                // Composing and packing the frames run on a worker thread; each game frame takes at
                // most one finished frame from it and makes its texture, so no frame stalls on the
                // decoding of a large animation.
                // Builds finished long ago are let go here: letting one go joins its thread, which
                // the frame it finishes on must not wait for.
                frameWrites_.erase(std::remove_if(frameWrites_.begin(), frameWrites_.end(),
                                                  [](std::future<bool>& f) {
                                                      return f.wait_for(std::chrono::seconds(0)) ==
                                                             std::future_status::ready;
                                                  }),
                                   frameWrites_.end());
                auto build = std::make_shared<FrameBuild>();
                const CancelOnExit cancelOnExit{build};
                // The lambda takes copies, and the splitter by move, instead of capturing the
                // manager, so the thread never reaches into this object. The splitter here is
                // spent after this.
                frameWrites_.push_back(std::async(std::launch::async, [build, quitting = quitting_,
                                                                       splitter = std::move(*splitter),
                                                                       dataDir = env_.dataDir,
                                                                       fileName = request.fileName, allCached,
                                                                       delays]() mutable {
                    // Frame files of an earlier launch are read and decoded here too; one that
                    // does not decode to the animation's size has them all built again.
                    if (allCached) {
                        // Frames are gathered here and published only as a complete set. Were they
                        // queued one by one, a bad file 7 would leave frames 1 to 6 in ready, and
                        // the rebuild would add them a second time.
                        std::vector<ApngFrame> cached;
                        for (std::size_t n = 1; n <= delays.size() && !build->cancelled && !*quitting; ++n) {
                            const auto file = dataDir / FrameFileName(fileName, static_cast<int>(n));
                            std::string why;
                            auto bytes = ReadBytes(file, &why);
                            auto image = bytes ? DecodeImage(*bytes, &why, kMaxPictureSide) : std::nullopt;
                            if (!image || image->width != static_cast<int>(splitter.Width()) ||
                                image->height != static_cast<int>(splitter.Height())) {
                                log::Error(
                                    "Failed to load animation frame from cache into a Texture2D! ({}), "
                                    "rebuilding",
                                    file.filename().string());
                                cached.clear();
                                break;
                            }
                            cached.push_back({std::move(*image), delays[n - 1]});
                        }
                        // A cancelled read also ends with too few frames and skips this; the build
                        // loop below then stops on the same flags.
                        if (cached.size() == delays.size()) {
                            {
                                const std::lock_guard lock(build->mutex);
                                for (ApngFrame& f : cached) build->ready.push_back(std::move(f));
                            }
                            splitter = ApngSplitter{};  // nothing left to build
                        }
                    }
                    for (int n = 1; !splitter.Done(); ++n) {
                        if (build->cancelled || *quitting) break;
                        std::string why;
                        auto frame = splitter.NextFrame(&why);
                        if (!frame) {
                            // Frames finished before the failure stay in ready. The main thread
                            // still takes them, then destroys their textures once it sees the
                            // error.
                            const std::lock_guard lock(build->mutex);
                            build->error = "Failed to build animation frame " + std::to_string(n) + " of " +
                                           fileName + " - " + why;
                            break;
                        }
                        const std::filesystem::path target = dataDir / FrameFileName(fileName, n);
                        // Saving comes before the frame is moved into ready, as the picture is no
                        // longer this thread's to read afterwards. A failed save is only logged,
                        // and the frame is still shown in this run.
                        if (!SavePng(target, frame->image, PngPacking::Fast))
                            log::Error("IAS failed to create cached frame texture - {}", target.string());
                        {
                            const std::lock_guard lock(build->mutex);
                            build->ready.push_back(std::move(*frame));
                        }
                        build->FreeSpent();
                    }
                    std::unique_lock lock(build->mutex);
                    // Set on every way out of the loop above, including errors and cancelling,
                    // because the main thread polls until it sees it. Release wakes the wait that
                    // follows, while the 20 ms timeout is there so that quitting is noticed
                    // without a notification.
                    build->finished = true;
                    // Waits for the last pictures to come back, then frees them here.
                    while (!build->allTaken && !*quitting)
                        build->released.wait_for(lock, std::chrono::milliseconds(20));
                    // FreeSpent locks the same mutex, which is not recursive, so holding it here
                    // would deadlock.
                    lock.unlock();
                    build->FreeSpent();
                    return true;
                }));
                for (;;) {
                    // Yielding first on every pass limits the work to one texture per game frame,
                    // so 30 frames take at least 30 game frames. A pass that finds nothing ready
                    // simply waits for the next.
                    co_await NextFrame{};
                    std::optional<ApngFrame> frame;
                    bool finished = false;
                    std::string error;
                    {
                        const std::lock_guard lock(build->mutex);
                        if (!build->ready.empty()) {
                            frame = std::move(build->ready.front());
                            build->ready.pop_front();
                        }
                        // Judged after the pop, so the pass that takes the last frame of a
                        // finished build is also the final one. The frame is still turned into a
                        // texture below before the loop ends.
                        finished = build->finished && build->ready.empty();
                        error = build->error;
                    }
                    if (frame) {
                        frames.push_back({MakeTexture(frame->image), frame->delaySeconds});
                        build->GiveBack(std::move(frame->image));
                    }
                    if (!finished) continue;
                    // Has to follow the last GiveBack: the worker frees what has been returned and
                    // exits once it is released.
                    build->Release();
                    if (!error.empty()) {
                        log::Error("{}", error);
                        // Nothing else refers to these textures yet, so they are destroyed here.
                        // The emptied list leaves animationFrames at 0, and no event is raised.
                        if (TextureRegistry* registry = TextureRegistry::Instance())
                            for (const AnimatedFrame& f : frames) registry->Destroy(f.texture);
                        frames.clear();
                    }
                    break;
                }
            }
        }
        // Checked again because many frames may have passed since the request was queued, and the
        // texture list may have changed meanwhile.
        if (request.adTextureId < static_cast<int>(advertTextures_.size())) {
            HouseAdTexture& texture = advertTextures_[static_cast<std::size_t>(request.adTextureId)];
            texture.animatedTextureFrames = std::move(frames);
            // Zero frames keeps the still picture and lets a later LoadAnimatedTextures call queue
            // the texture again.
            texture.animationFrames = static_cast<int>(texture.animatedTextureFrames.size());
            if (texture.animationFrames > 0) onAnimatedTexturesReady.Raise(request.adTextureId);
        }
        // Removed only after the event: a listener that queues another texture makes the size 2,
        // so it does not start a second worker.
        animatedTextureLoadQueue_.pop_front();
    }
    // There is no suspension between the loop's last test and this line, so no request can be
    // queued in between and left without a worker.
    activeAnimatedTextureLoadRoutine_ = {};
}

}  // namespace hv::houseads
