/*
 * Takes the player's consent from launch to a yes or no on personalised ads. Start sends a forced
 * refresh that preloads a form, while DoAuthFlow runs the flow proper: it asks RequestConsent,
 * then either ends at once or goes on to DoStartAuthRequests, which shows the form. Both routes
 * meet in AuthRequestsComplete, which starts the ads SDK if needed, releases the lock and hands
 * over to EndPersonalisationFlow. The pending flag and flowId_ decide whether an answer still
 * counts, so they must be set before anything is asked. SDK answers are wrapped by MakePoster and
 * run as dispatcher tasks.
 */
#include "ads/personalisation_manager.h"

#include "ads/ad_manager.h"
#include "ads/click_lock_manager.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::ads {

PersonalisationManager::~PersonalisationManager() = default;

void PersonalisationManager::Configure(const ConsentSettings& settings, adsdk::ConsentSdk* sdk,
                                       AdManager* adManager, ClickLockManager* clickLock,
                                       MainThreadDispatcher* dispatcher) {
    settings_ = settings;
    sdk_ = sdk;
    adManager_ = adManager;
    clickLock_ = clickLock;
    dispatcher_ = dispatcher;
}

void PersonalisationManager::Awake() {
    registration_.KeepFirst<PersonalisationManager>(this);
    // Holds a pointer to this object as a lifetime token. Posted tasks keep only a weak reference
    // to it, so the token expires with the manager.
    alive_ = std::make_shared<PersonalisationManager*>(this);
}

// Pointers given to Configure are kept; only the null ones are looked up. The launch request is
// forced and has no time-out monitor, because no flow is waiting on it yet.
void PersonalisationManager::Start() {
    if (dispatcher_ == nullptr) dispatcher_ = MainThreadDispatcher::Instance();
    const core::GameContext context = core::GameContext::Of(*this);
    if (adManager_ == nullptr) adManager_ = context.Find<AdManager>();
    if (clickLock_ == nullptr) clickLock_ = context.Find<ClickLockManager>();
    RequestConsent([this](const std::optional<adsdk::FormError>& e) { PreloadFormOnConsentUpdated(e); }, true,
                   false);
}

// Wraps a task so that it runs from the dispatcher's queue, and only if the manager still exists
// by then. Callbacks that capture this depend on that check. Without a dispatcher the task is
// dropped, not run on the calling thread.
PersonalisationManager::Poster PersonalisationManager::MakePoster() const {
    MainThreadDispatcher* dispatcher =
        dispatcher_ != nullptr ? dispatcher_ : MainThreadDispatcher::Instance();
    std::weak_ptr<PersonalisationManager*> alive = alive_;
    return [dispatcher, alive](std::function<void(PersonalisationManager&)> task) {
        if (dispatcher == nullptr) return;
        dispatcher->Enqueue([alive, task = std::move(task)] {
            if (const auto self = alive.lock()) task(**self);
        });
    };
}

void PersonalisationManager::LogFlowEvent(const std::string& value) const {
    if (analytics_)
        analytics_("personalisation_auth_flow", "type", value);
    else
        log::Info("Analytics (pending): personalisation_auth_flow type {}", value);
}

// Each call pushes one lock, so each needs exactly one HideLock on every path that follows.
void PersonalisationManager::ShowLock(const std::string& text) {
    if (clickLock_ != nullptr) clickLock_->ShowClickLock(text, true, false, false, false, true);
}

void PersonalisationManager::HideLock() {
    if (clickLock_ != nullptr) clickLock_->HideClickLock();
}

// The callback may run before this returns (form already preloaded, or no SDK) or later from the
// dispatcher. Callers must therefore have their state ready before calling.
void PersonalisationManager::RequestConsent(const ConsentCallback& callback, bool forceRequest,
                                            bool monitor) {
    if (!forceRequest && isConsentPreloaded_) {
        callback(std::nullopt);
        return;
    }
    if (monitor) {
        isMonitoringTimeout_ = true;
        StartRoutine(DoConsentTimeoutMonitor(callback));
    }
    if (sdk_ == nullptr) {
        callback(adsdk::FormError{-1, "no consent SDK on this platform"});
        return;
    }
    adsdk::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugGeography =
        debugGeographyEea_ ? adsdk::DebugGeography::Eea : adsdk::DebugGeography::Disabled;
    sdk_->RequestConsentInfoUpdate(parameters,
                                   [post = MakePoster(), callback](const std::optional<adsdk::FormError>& e) {
                                       post([callback, e](PersonalisationManager&) { callback(e); });
                                   });
}

void PersonalisationManager::PreloadFormOnConsentUpdated(std::optional<adsdk::FormError> error) {
    if (error) {
        log::Error("Preload consent form error: {} - {}", error->code, error->message);
        UpdatePrivacyButton();
        // The ads SDK starts even though consent could not be refreshed; a flow that is running ends
        // on its own answer, so its completion is not run from here.
        if (adManager_ != nullptr && !adManager_->hasAdMobInitializeBeenCalled())
            adManager_->InitializeAdMob();
        return;
    }
    // sdk_ is set here: without an SDK, RequestConsent reports error -1 and the branch above has
    // returned.
    sdk_->LoadConsentForm([post = MakePoster()](std::optional<adsdk::ConsentFormId> form,
                                                const std::optional<adsdk::FormError>& formError) {
        post([form, formError](PersonalisationManager& self) {
            if (formError || !form) {
                self.isConsentPreloaded_ = false;
                if (formError) log::Error("Consent form error: {} - {}", formError->code, formError->message);
                return;
            }
            // The flag and the form are set together. The flag also lets the next unforced
            // RequestConsent answer at once, without going to the SDK.
            self.isConsentPreloaded_ = true;
            self.preloadedConsentForm_ = form;
        });
    });
}

// Counts real time, so a stopped game clock does not hold it up. The limit must be exceeded, not
// just reached: with a wait time of 10 and frames of 0.5 s, 20 frames bring the timer to 10.0, one
// more makes it 10.5, and the next pass reports the time-out. Clearing either flag ends the loop
// without a callback.
Routine PersonalisationManager::DoConsentTimeoutMonitor(ConsentCallback callback) {
    float timer = 0.0f;
    while (isActiveAuthFlowPending_ && isMonitoringTimeout_) {
        if (timer <= settings_.maxCMPWaitTime) {
            timer += world().time().unscaledDeltaTime;
            co_await NextFrame{};
            continue;
        }
        // Set before the callback, which gets no error and would otherwise look like a successful
        // answer.
        didAuthRequestTimeout_ = true;
        callback(std::nullopt);
        co_return;
    }
}

void PersonalisationManager::DoAuthFlow(Callback onComplete, bool forceSkipInAppPersonalisation,
                                        const std::string& clickLockString) {
    // This lock is released by AuthRequestsComplete if the flow ends early, or just before the
    // personalisation screen or form stage, which puts up its own.
    ShowLock(clickLockString);
    isMonitoringTimeout_ = false;
    didAuthRequestTimeout_ = false;
    // Must come before RequestConsent: a preloaded form makes the answer arrive inside that call,
    // and an answer that finds no pending flow is ignored.
    isActiveAuthFlowPending_ = true;
    onAuthRequestsComplete = std::move(onComplete);
    // The pending flag alone cannot tell two flows apart. If flow 1 times out and flow 2 is
    // started, a late answer to flow 1 carries 1 against a flowId_ of 2 and is dropped.
    const std::uint64_t flow = ++flowId_;
    LogFlowEvent("request_start");
    RequestConsent(
        [this, flow, forceSkipInAppPersonalisation, clickLockString](std::optional<adsdk::FormError> error) {
            // A second answer (the SDK's after the time-out, or the time-out after the SDK's) finds the
            // flow ended and changes nothing: the completion and the grant run once per flow.
            if (flow != flowId_ || !isActiveAuthFlowPending_) {
                log::Info("Consent: a late answer for a flow that already ended was ignored");
                return;
            }
            // The wait limit covers only the SDK's answer. Time the player spends on the
            // personalisation screen or the form is not counted.
            isMonitoringTimeout_ = false;
            if (didAuthRequestTimeout_) {
                log::Error("Auth request timeout! Force skipping prompt.");
                LogFlowEvent("auth_timeout");
                AuthRequestsComplete();
                return;
            }
            if (error) {
                log::Error("Silent consent error: {} - {}", error->code, error->message);
                LogFlowEvent("auth_error_" + std::to_string(error->code));
                AuthRequestsComplete();
                return;
            }
            UpdatePrivacyButton();
            if (!NeedToShowAuthPrompt()) {
                LogFlowEvent("auth_not_required");
                log::Info("Auth not required, skipping auth request prompts");
                AuthRequestsComplete();
                return;
            }
            HideLock();
            if (!forceSkipInAppPersonalisation && settings_.showInAppPersonalisationAndroid) {
                LogFlowEvent("ingame_screen_before_auth");
                // When Raise returns true the flow stays pending with no lock up until
                // OnContinueButtonClicked resumes it; otherwise the form stage starts right away.
                if (onRequestPersonalisationScreenShow.Raise()) return;  // waits for continue
            } else {
                LogFlowEvent("show_auth_prompts");
            }
            StartRoutine(DoStartAuthRequests(clickLockString));
        },
        false, true);
}

void PersonalisationManager::OnContinueButtonClicked() {
    onRequestPersonalisationScreenHide.Raise();
    StartRoutine(DoStartAuthRequests("LOADING"));
}

void PersonalisationManager::StartAuthRequests(const std::string& clickLockString) {
    StartRoutine(DoStartAuthRequests(clickLockString));
}

// The text is taken by value because the routine lives on after the caller's string may be gone.
Routine PersonalisationManager::DoStartAuthRequests(std::string clickLockString) {
    ShowLock(clickLockString);
    co_await NextFrame{};
    if (sdk_ == nullptr) {
        AuthRequestsComplete();
        co_return;
    }
    // Shared ending for both ways of showing a form. An error is only logged; the grant is decided
    // later from the SDK's status, not from this result.
    const auto ended = [post = MakePoster()](const std::optional<adsdk::FormError>& error) {
        post([error](PersonalisationManager& self) {
            if (error) log::Error("Consent form error: {} - {}", error->code, error->message);
            self.UpdatePrivacyButton();
            self.AuthRequestsComplete();
        });
    };
    if (isConsentPreloaded_ && preloadedConsentForm_) {
        // Flag and form are emptied before showing, so a later call takes the request branch
        // below.
        isConsentPreloaded_ = false;  // a form shows once
        sdk_->ShowConsentForm(*std::exchange(preloadedConsentForm_, std::nullopt), ended);
        co_return;
    }
    // Forced, so the SDK is really asked, and without the time-out monitor.
    RequestConsent(
        [this, ended](std::optional<adsdk::FormError> error) {
            if (error) {
                log::Error("Show consent form error: {} - {}", error->code, error->message);
                UpdatePrivacyButton();
                AuthRequestsComplete();
                return;
            }
            sdk_->LoadAndShowConsentFormIfRequired(ended);
        },
        true, false);
}

// Raises the event only on a change. The button starts hidden, so a first result of hidden raises
// nothing.
void PersonalisationManager::UpdatePrivacyButton() {
    const bool visible = sdk_ != nullptr && sdk_->CanRequestAds() &&
                         sdk_->GetPrivacyOptionsRequirement() == adsdk::PrivacyOptionsRequirement::Required;
    if (visible == privacyButtonVisible_) return;
    privacyButtonVisible_ = visible;
    onPrivacyButtonChanged.Raise(visible);
}

// The ads SDK may already have been started by a failed preload, hence the check. The lock is
// released before the flow ends, so the caller's completion runs with this flow's lock gone.
void PersonalisationManager::AuthRequestsComplete() {
    if (adManager_ != nullptr && !adManager_->hasAdMobInitializeBeenCalled()) adManager_->InitializeAdMob();
    HideLock();
    EndPersonalisationFlow();
}

// Obtained alone is not enough, since it also covers a player who answered no; the personalised
// consent is checked as well. Unknown and Required both give false.
bool PersonalisationManager::ConsentAllowsPersonalisation() const {
    if (sdk_ == nullptr) return false;
    const adsdk::ConsentStatus status = sdk_->GetConsentStatus();
    return status == adsdk::ConsentStatus::NotRequired ||
           (status == adsdk::ConsentStatus::Obtained && sdk_->HasPersonalisedAdsConsent());
}

void PersonalisationManager::EndPersonalisationFlow() {
    // Granted only on the SDK's word: the player agreed, or the region needs no consent. A refusal, a
    // closed form, an error or a time-out keep the requests non-personalised.
    const bool granted = ConsentAllowsPersonalisation();
    if (adManager_ != nullptr) adManager_->SetPersonalisationGranted(granted);
    log::Info("Consent: the flow ended; personalised ads {}", granted ? "granted" : "not granted");
    // StartAuthRequests can lead here with no flow pending; the grant is still updated, but no
    // completion runs.
    const bool wasPending = isActiveAuthFlowPending_;
    isActiveAuthFlowPending_ = false;
    ++flowsEnded_;
    if (wasPending && onAuthRequestsComplete) {
        // Moved out and cleared before the call, so a completion that starts another DoAuthFlow
        // can store its own callback without losing it here.
        Callback done = std::move(onAuthRequestsComplete);
        onAuthRequestsComplete = nullptr;
        done();
    }
}

// Stands apart from the auth flow: it neither runs the completion nor counts as an ended flow. The
// SDK check comes before the lock, so no lock is left up when there is nothing to show.
void PersonalisationManager::ShowPrivacyOptionsForm(const std::string& clickLockString) {
    if (sdk_ == nullptr) return;
    ShowLock(clickLockString);
    sdk_->ShowPrivacyOptionsForm([post = MakePoster()](const std::optional<adsdk::FormError>& error) {
        post([error](PersonalisationManager& self) {
            if (error) log::Error("Privacy form error: {} - {}", error->code, error->message);
            // A changed answer applies to the next request.
            if (self.adManager_ != nullptr && self.sdk_->CanRequestAds())
                self.adManager_->SetPersonalisationGranted(self.ConsentAllowsPersonalisation());
            self.HideLock();
        });
    });
}

void PersonalisationManager::ResetConsent() {
    if (sdk_ != nullptr) sdk_->Reset();
    // The grant is withdrawn at once, without waiting for a new answer.
    if (adManager_ != nullptr) adManager_->SetPersonalisationGranted(false);
}

// Only Required calls for a prompt. With any other status DoAuthFlow ends straight away and
// ConsentAllowsPersonalisation settles the grant.
bool PersonalisationManager::NeedToShowAuthPrompt() const {
    return sdk_ != nullptr && sdk_->GetConsentStatus() == adsdk::ConsentStatus::Required;
}

}  // namespace hv::ads
