/*
 * Answers ad calls in two steps. The calling thread reserves ids and decides outcomes under
 * mutex_, then posts a job that updates the state and notifies the listener once the latency has
 * passed. Full-screen ads go from Loading to Loaded, Showing and Used, and shown_ admits one on
 * screen at a time. Listeners are copied under the lock and called after it is released, because
 * mutex_ is not recursive and a listener may call back into the SDK. config_ is only read after
 * construction, so jobs use it without the lock.
 */
#include "engine/ads/simulated_ads_sdk.h"

#include <algorithm>

#include "engine/core/log.h"

namespace hv::adsdk {
namespace {

// Bounds the request log in a long run; Record drops the oldest entry first.
constexpr std::size_t kRequestsKept = 256;

bool IsRewarded(AdFormat format) {
    return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

}  // namespace

SimulatedAdsSdk::SimulatedAdsSdk(SimAdsConfig config, std::uint64_t seed, SimWorker& worker,
                                 const NetworkReachability* reachability)
    : config_(std::move(config)),
      worker_(worker),
      reachability_(reachability),
      // Its own dice, so the game's seeded random numbers stay as they were with ads on or off.
      rng_(seed ^ 0xAD5AD5AD5ull) {}

std::string SimulatedAdsSdk::Describe() const {
    return "simulated ads SDK (desktop stand-in: no ad network is contacted; fill " +
           config_.fill.ToString() + ", load latency " + std::to_string(config_.loadLatencySeconds) + " s)";
}

void SimulatedAdsSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    requestConfiguration_ = configuration;
}

void SimulatedAdsSdk::SetMediationConsent(const std::string& key, bool granted) {
    std::lock_guard lock(mutex_);
    mediationConsent_[key] = granted;
}

void SimulatedAdsSdk::Initialize(InitCallback done) {
    log::Info("Ads: using the {}", Describe());
    // The flag is set before done runs, so a callback that asks IsInitialized gets true.
    worker_.Post(config_.initLatencySeconds, [this, done = std::move(done)] {
        InitializationStatus status;
        {
            std::lock_guard lock(mutex_);
            initialized_ = true;
            initializedAt_ = worker_.Now();
        }
        const double start = worker_.Now();
        for (const SimAdapterConfig& a : config_.adapters) {
            const double readyAfter = a.readyAfterSeconds;
            SimWorker* worker = &worker_;
            status.adapters.push_back({a.name, a.description.empty() ? "simulated adapter" : a.description,
                                       [worker, start, readyAfter] {
                                           // Evaluated at each query, so an adapter turns Ready
                                           // without another callback: with start at 0.3 and a
                                           // delay of 2, it is Ready from 2.3 on. The closure
                                           // keeps a plain pointer to the worker and must not be
                                           // called after the worker is gone.
                                           return readyAfter >= 0.0 && worker->Now() >= start + readyAfter
                                                      ? AdapterState::Ready
                                                      : AdapterState::NotReady;
                                       }});
        }
        if (done) done(status);
    });
}

// The caller must hold mutex_, since this advances rng_ and sequenceAt_. A null reachability
// counts as online. An offline request returns before either is touched, so it uses up no random
// draw and no sequence entry.
LoadOutcome SimulatedAdsSdk::DecideOutcome(const std::string& adUnitId) {
    if (reachability_ != nullptr && !reachability_->IsReachable()) return LoadOutcome::NetworkError;
    const FillRule& rule = config_.RuleFor(adUnitId);
    switch (rule.kind) {
        case FillRule::Kind::All:
            return LoadOutcome::Ok;
        case FillRule::Kind::None:
            return LoadOutcome::NoFill;
        case FillRule::Kind::Rate: {
            // The top 53 bits of the draw, divided by 2 to the 53rd, give a double from 0 up to
            // but not including 1. A rate of 1 therefore always fills and a rate of 0 never does;
            // at 0.25 a draw of 0.2 fills and 0.25 does not.
            const double draw = static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
            return draw < rule.rate ? LoadOutcome::Ok : LoadOutcome::NoFill;
        }
        case FillRule::Kind::Sequence: {
            std::size_t& at = sequenceAt_[adUnitId];
            // The position is kept per ad unit, so units sharing the default rule each play the
            // sequence from its start. With "ok/no-fill", requests one to four give Ok, NoFill,
            // NoFill, NoFill, as the index stops at the last entry.
            const LoadOutcome outcome = rule.sequence[std::min(at, rule.sequence.size() - 1)];
            ++at;
            return outcome;
        }
    }
    return LoadOutcome::NoFill;
}

AdError SimulatedAdsSdk::ErrorFor(LoadOutcome outcome) {
    if (outcome == LoadOutcome::NetworkError)
        return {kNetworkError, "Simulated network error: the request did not reach the ad network.", "ads",
                "simulated mediation: no adapter was reached"};
    return {kNoFill, "Simulated no fill: no ad to show for this ad unit.", "ads",
            "simulated mediation: every adapter answered no fill"};
}

// The caller must hold mutex_. Only the exact value "1" for "npa" marks a request as
// non-personalised.
void SimulatedAdsSdk::Record(AdFormat format, const std::string& adUnitId, const AdRequest& request) {
    const auto npa = request.extras.find("npa");
    if (requests_.size() >= kRequestsKept) requests_.erase(requests_.begin());
    requests_.push_back({format, adUnitId, npa != request.extras.end() && npa->second == "1"});
}

AdId SimulatedAdsSdk::LoadFullScreen(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                                     FullScreenListener listener) {
    AdId id = 0;
    LoadOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        outcome = DecideOutcome(adUnitId);
        Record(format, adUnitId, request);
        // The entry is stored before the job is posted, because the job treats a missing entry as
        // a destroyed ad and stays silent.
        fullScreen_[id] = FullScreenAd{format, adUnitId, FullState::Loading, std::move(listener), nullptr};
    }
    worker_.Post(config_.loadLatencySeconds, [this, id, outcome] {
        FullScreenListener listener;
        {
            std::lock_guard lock(mutex_);
            const auto it = fullScreen_.find(id);
            if (it == fullScreen_.end() || it->second.state != FullState::Loading) return;  // destroyed
            listener = it->second.listener;
            if (outcome == LoadOutcome::Ok)
                it->second.state = FullState::Loaded;
            else
                fullScreen_.erase(it);
        }
        if (outcome == LoadOutcome::Ok) {
            if (listener.onLoaded) listener.onLoaded(id);
        } else if (listener.onFailedToLoad) {
            listener.onFailedToLoad(ErrorFor(outcome));
        }
    });
    return id;
}

void SimulatedAdsSdk::ShowFullScreen(AdId ad, RewardCallback onReward) {
    // The state is checked when the job runs, not when the call is made. An ad due to load at 0.5
    // can be shown by a call at 0.45 with a latency of 0.1, since the check falls at 0.55. If two
    // shows are queued, the second finds shown_ set and gets onFailedToShow.
    worker_.Post(config_.showLatencySeconds, [this, ad, onReward = std::move(onReward)] {
        FullScreenListener listener;
        bool opened = false;
        double countdown = 0.0;
        {
            std::lock_guard lock(mutex_);
            const auto it = fullScreen_.find(ad);
            if (it != fullScreen_.end() && it->second.state == FullState::Loaded && !shown_) {
                it->second.state = FullState::Showing;
                it->second.onReward = onReward;
                countdown = IsRewarded(it->second.format) ? config_.rewardedSeconds : 0.0;
                shown_ =
                    SimShownFullScreen{ad, it->second.format, it->second.adUnitId, worker_.Now(), countdown};
                ++displayVersion_;
                opened = true;
            }
            // Copied whether or not the ad opened, since the failure path needs it too. An id
            // without an entry leaves the listener empty, and nothing is reported.
            if (it != fullScreen_.end()) listener = it->second.listener;
        }
        if (!opened) {
            if (listener.onFailedToShow)
                listener.onFailedToShow({kInternalError,
                                         "Simulated ad could not be shown: it is not loaded, "
                                         "already shown, or another ad is on screen.",
                                         "ads", std::nullopt});
            return;
        }
        if (listener.onOpened) listener.onOpened();
        // Formats that are not rewarded have a countdown of 0 and never reach the reward job.
        if (countdown <= 0.0) return;
        // Watched to the end: the reward is reported after the countdown (and any configured delay,
        // which may put the report after the player closed the ad).
        worker_.Post(countdown, [this, ad] {
            RewardCallback reward;
            {
                std::lock_guard lock(mutex_);
                // The id is compared because another ad may be on screen by the time this
                // countdown ends.
                if (!shown_ || shown_->id != ad) return;  // closed early: not watched
                const auto it = fullScreen_.find(ad);
                if (it != fullScreen_.end()) reward = it->second.onReward;
            }
            if (!reward) return;
            const Reward r{config_.rewardType, config_.rewardAmount};
            // The job owns copies of the callback and the reward, so neither closing nor
            // destroying the ad can cancel it now. Shown at 10 with a 5 second countdown and a
            // delay of 2, the ad pays at 17 even if closed at 16, but not if closed at 14.
            worker_.Post(config_.rewardReportDelaySeconds, [reward, r] { reward(r); });
        });
    });
}

// Clears the screen at once on the caller's thread, so the next show can succeed, and leaves
// onClosed to the worker. The entry is marked Used rather than erased because FinishClose still
// needs its listener; it stays until Destroy.
void SimulatedAdsSdk::CloseFullScreen() {
    AdId id = 0;
    {
        std::lock_guard lock(mutex_);
        if (!shown_) return;
        id = shown_->id;
        shown_.reset();
        ++displayVersion_;
        const auto it = fullScreen_.find(id);
        if (it != fullScreen_.end()) it->second.state = FullState::Used;
    }
    worker_.Post(0.0, [this, id] { FinishClose(id); });
}

void SimulatedAdsSdk::FinishClose(AdId id) {
    FullScreenListener listener;
    {
        std::lock_guard lock(mutex_);
        const auto it = fullScreen_.find(id);
        // An ad destroyed before this job ran gets no onClosed.
        if (it == fullScreen_.end()) return;
        listener = it->second.listener;
    }
    if (listener.onClosed) listener.onClosed();
}

// Only registers the view; LoadBanner makes the request. Ids come from the same counter as
// full-screen ads, so an id names one or the other, which lets Destroy take both kinds.
AdId SimulatedAdsSdk::CreateBanner(const std::string& adUnitId, AdSize size, BannerPlacement placement,
                                   BannerListener listener) {
    std::lock_guard lock(mutex_);
    const AdId id = nextId_++;
    banners_[id] = Banner{SimBannerView{id, adUnitId, size, placement, false, true}, std::move(listener)};
    ++displayVersion_;
    return id;
}

void SimulatedAdsSdk::LoadBanner(AdId banner, const AdRequest& request) {
    LoadOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        const auto it = banners_.find(banner);
        // An unknown banner uses up no outcome and leaves no request record.
        if (it == banners_.end()) return;
        outcome = DecideOutcome(it->second.view.adUnitId);
        Record(AdFormat::Banner, it->second.view.adUnitId, request);
    }
    worker_.Post(config_.loadLatencySeconds, [this, banner, outcome] {
        BannerListener listener;
        {
            std::lock_guard lock(mutex_);
            const auto it = banners_.find(banner);
            if (it == banners_.end()) return;
            listener = it->second.listener;
            // A failed reload leaves loaded as it was, so a banner filled earlier stays drawable.
            if (outcome == LoadOutcome::Ok) {
                it->second.view.loaded = true;
                ++displayVersion_;
            }
        }
        if (outcome == LoadOutcome::Ok) {
            if (listener.onLoaded) listener.onLoaded();
        } else if (listener.onFailedToLoad) {
            listener.onFailedToLoad(ErrorFor(outcome));
        }
    });
}

void SimulatedAdsSdk::ShowBanner(AdId banner) {
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(banner);
    // Showing a banner that is already shown returns early, so drawers are not made to copy again
    // for nothing.
    if (it == banners_.end() || it->second.view.shown) return;
    it->second.view.shown = true;
    ++displayVersion_;
}

void SimulatedAdsSdk::HideBanner(AdId banner) {
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(banner);
    if (it == banners_.end() || !it->second.view.shown) return;
    it->second.view.shown = false;
    ++displayVersion_;
}

void SimulatedAdsSdk::SetBannerPlacement(AdId banner, BannerPlacement placement) {
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(banner);
    if (it == banners_.end()) return;
    it->second.view.placement = placement;
    ++displayVersion_;
}

float SimulatedAdsSdk::BannerWidthPx(AdId banner) const {
    std::lock_guard lock(mutex_);
    const auto it = banners_.find(banner);
    if (it == banners_.end()) return 0.0f;
    const AdSize& size = it->second.view.size;
    // A negative width stands for the full screen width. Otherwise dp become pixels on the 160 dpi
    // base: 320 dp at 240 dpi is 480 px.
    return size.width < 0 ? screenW_ : static_cast<float>(size.width) * dpi_ / 160.0f;
}

// Load and close jobs already queued look the id up again and do nothing once it is gone.
// Destroying the ad on screen also frees the screen for the next one, without an onClosed.
void SimulatedAdsSdk::Destroy(AdId ad) {
    std::lock_guard lock(mutex_);
    if (banners_.erase(ad) > 0) ++displayVersion_;
    if (fullScreen_.erase(ad) > 0 && shown_ && shown_->id == ad) {
        shown_.reset();
        ++displayVersion_;
    }
}

void SimulatedAdsSdk::OpenAdInspector(std::function<void(std::optional<AdError>)> done) {
    worker_.Post(config_.showLatencySeconds, [done = std::move(done)] {
        log::Info("Ads: the simulated SDK has no ad inspector; reporting it as opened");
        if (done) done(std::nullopt);
    });
}

// A drawer should read this before copying the views. A change that lands between the two calls
// then shows up as a newer version next time instead of being missed.
std::uint64_t SimulatedAdsSdk::DisplayVersion() const {
    std::lock_guard lock(mutex_);
    return displayVersion_;
}

std::optional<SimShownFullScreen> SimulatedAdsSdk::ShownFullScreen() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::vector<SimBannerView> SimulatedAdsSdk::Banners() const {
    std::lock_guard lock(mutex_);
    std::vector<SimBannerView> out;
    out.reserve(banners_.size());
    // Hidden and unloaded banners are included, in order of creation, so the drawer must check
    // both flags.
    for (const auto& [id, b] : banners_) out.push_back(b.view);
    return out;
}

double SimulatedAdsSdk::RewardSecondsLeft() const {
    std::lock_guard lock(mutex_);
    if (!shown_ || shown_->rewardSeconds <= 0.0) return 0.0;
    // Shown at 10 with a 5 second countdown, the ad has 2 seconds left at 13. The clamp keeps an
    // ad left open past 15 at 0.
    return std::max(0.0, shown_->shownAt + shown_->rewardSeconds - worker_.Now());
}

void SimulatedAdsSdk::SetScreen(float widthPx, float heightPx, float dpi) {
    std::lock_guard lock(mutex_);
    if (widthPx == screenW_ && heightPx == screenH_ && dpi == dpi_) return;
    screenW_ = widthPx;
    screenH_ = heightPx;
    // At 160 one dp is one pixel. The fallback keeps the density positive, as BannerRectPx divides
    // by the scale made from it.
    dpi_ = dpi > 0.0f ? dpi : 160.0f;
    ++displayVersion_;
}

float SimulatedAdsSdk::Density() const {
    std::lock_guard lock(mutex_);
    return dpi_;
}

// Works from the caller's copy of the view plus the current screen, so the banner itself need not
// exist any more. A fixed 320 by 50 banner at Bottom, on a 1280 by 720 screen at 320 dpi, has
// scale 2, size 640 by 100, x 320 and y 620.
SimulatedAdsSdk::PxRect SimulatedAdsSdk::BannerRectPx(const SimBannerView& view) const {
    std::lock_guard lock(mutex_);
    const float scale = dpi_ / 160.0f;
    PxRect r;
    if (view.size.kind == AdSize::Kind::Fixed) {
        r.w = static_cast<float>(view.size.width) * scale;
        r.h = static_cast<float>(view.size.height) * scale;
    } else {
        r.w = screenW_;
        // The height helper works in dp, so the screen height is divided by the scale going in and
        // the result multiplied by it coming out.
        r.h = static_cast<float>(SmartBannerHeightDp(screenH_ / scale)) * scale;
    }
    const BannerPlacement& p = view.placement;
    // Explicit coordinates are dp from the top-left corner and override the named position; they
    // are not clamped to the screen.
    if (p.useXY) {
        r.x = static_cast<float>(p.x) * scale;
        r.y = static_cast<float>(p.y) * scale;
        return r;
    }
    const bool top = p.position == BannerPosition::Top || p.position == BannerPosition::TopLeft ||
                     p.position == BannerPosition::TopRight;
    const bool bottom = p.position == BannerPosition::Bottom || p.position == BannerPosition::BottomLeft ||
                        p.position == BannerPosition::BottomRight;
    // A position in neither the top nor the bottom group is centred vertically; below, one that
    // names no corner is centred horizontally.
    r.y = top ? 0.0f : bottom ? screenH_ - r.h : (screenH_ - r.h) * 0.5f;
    if (p.position == BannerPosition::TopLeft || p.position == BannerPosition::BottomLeft)
        r.x = 0.0f;
    else if (p.position == BannerPosition::TopRight || p.position == BannerPosition::BottomRight)
        r.x = screenW_ - r.w;
    else
        r.x = (screenW_ - r.w) * 0.5f;
    return r;
}

bool SimulatedAdsSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::vector<SimRequestRecord> SimulatedAdsSdk::Requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, oldest request first, so the caller can go through it while loads continue.
    return requests_;
}

RequestConfiguration SimulatedAdsSdk::LastRequestConfiguration() const {
    std::lock_guard lock(mutex_);
    return requestConfiguration_;
}

std::map<std::string, bool> SimulatedAdsSdk::MediationConsent() const {
    std::lock_guard lock(mutex_);
    return mediationConsent_;
}

}  // namespace hv::adsdk
