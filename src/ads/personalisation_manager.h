#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/ad_settings.h"
#include "core/game/game_context.h"
#include "engine/ads/consent_sdk.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/world_instance.h"

namespace hv {
class MainThreadDispatcher;
}

namespace hv::ads {

class AdManager;
class ClickLockManager;

// Drives the consent SDK: refreshes the consent information at launch and preloads its form, runs the
// flow that asks for consent where it is needed (optionally after the game's own personalisation
// screen), gives up on an SDK that does not answer within the wait time, and when the flow ends starts
// the ads SDK once and tells the caller. Personalised ads are granted only when the SDK reports that
// the player agreed or that consent is not needed; a refusal, a time-out or an error keeps requests
// non-personalised. SDK answers reach the flow through the main-thread dispatcher.
class PersonalisationManager : public Component, public WorldInstance<PersonalisationManager> {
public:
    using Callback = std::function<void()>;
    using ConsentCallback = std::function<void(std::optional<adsdk::FormError>)>;
    using AnalyticsSink = std::function<void(const std::string&, const std::string&, const std::string&)>;

    ~PersonalisationManager() override;

    // Before the first frame. Without a consent SDK the flow ends at once (ads start non-personalised).
    void Configure(const ConsentSettings& settings, adsdk::ConsentSdk* sdk, AdManager* adManager,
                   ClickLockManager* clickLock = nullptr, MainThreadDispatcher* dispatcher = nullptr);
    void SetAnalytics(AnalyticsSink sink) { analytics_ = std::move(sink); }
    void SetDebugGeography(bool eea) { debugGeographyEea_ = eea; }

    void Awake() override;
    void OnDestroy() override { registration_.Release(); }
    void Start() override;

    void DoAuthFlow(Callback onComplete, bool forceSkipInAppPersonalisation,
                    const std::string& clickLockString);
    void RequestConsent(const ConsentCallback& callback, bool forceRequest, bool monitorForManualTimeout);
    void OnContinueButtonClicked();
    void StartAuthRequests(const std::string& clickLockString);
    void ShowPrivacyOptionsForm(const std::string& clickLockString);
    void ResetConsent();
    bool NeedToShowAuthPrompt() const;

    bool isActiveAuthFlowPending() const { return isActiveAuthFlowPending_; }
    bool didAuthRequestTimeout() const { return didAuthRequestTimeout_; }
    bool isMonitoringTimeout() const { return isMonitoringTimeout_; }
    bool isConsentPreloaded() const { return isConsentPreloaded_; }
    // The privacy-options button is offered exactly when the SDK asks for it.
    bool PrivacyButtonVisible() const { return privacyButtonVisible_; }
    // Whether the ads SDK was started by a flow that ended (once per run).
    int FlowsEnded() const { return flowsEnded_; }

    static inline Event<> onRequestPersonalisationScreenShow;
    static inline Event<> onRequestPersonalisationScreenHide;
    static inline Event<bool> onPrivacyButtonChanged;

private:
    using Poster = std::function<void(std::function<void(PersonalisationManager&)>)>;
    Poster MakePoster() const;
    void LogFlowEvent(const std::string& value) const;
    void ShowLock(const std::string& text);
    void HideLock();

    void PreloadFormOnConsentUpdated(std::optional<adsdk::FormError> error);
    void HandleFlowAnswer(std::optional<adsdk::FormError> error);
    Routine DoConsentTimeoutMonitor(ConsentCallback callback);
    Routine DoStartAuthRequests(std::string clickLockString);
    void UpdatePrivacyButton();
    void AuthRequestsComplete();
    void EndPersonalisationFlow();
    bool ConsentAllowsPersonalisation() const;

    ConsentSettings settings_;
    adsdk::ConsentSdk* sdk_ = nullptr;
    AdManager* adManager_ = nullptr;
    ClickLockManager* clickLock_ = nullptr;
    MainThreadDispatcher* dispatcher_ = nullptr;
    AnalyticsSink analytics_;
    std::shared_ptr<PersonalisationManager*> alive_;
    bool debugGeographyEea_ = false;

    Callback onAuthRequestsComplete;
    std::optional<adsdk::ConsentFormId> preloadedConsentForm_;
    bool isConsentPreloaded_ = false;
    bool isActiveAuthFlowPending_ = false;
    bool didAuthRequestTimeout_ = false;
    bool isMonitoringTimeout_ = false;
    bool privacyButtonVisible_ = false;
    int flowsEnded_ = 0;
    core::ManagerRegistration registration_;
    std::uint64_t flowId_ = 0;  // answers for a flow that has already ended are ignored
};

}  // namespace hv::ads
