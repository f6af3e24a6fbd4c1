#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "engine/ads/consent_sdk.h"
#include "engine/ads/sim_ads_config.h"
#include "engine/ads/sim_worker.h"

namespace hv::adsdk {

enum class SimConsentFormKind { Consent, PrivacyOptions };
enum class SimConsentChoice { Consent, DoNotConsent, Close };

// A stand-in for a consent-management SDK on desktop. The region (needs consent or not) and whether it
// answers at all come from configuration; answers arrive on its worker thread after the configured
// latency. Its forms are drawn by the game as a small labelled dialog with consent / do-not-consent /
// close, and the player's choice comes back through AnswerForm.
class SimulatedConsentSdk : public ConsentSdk {
public:
    SimulatedConsentSdk(const SimAdsConfig& config, SimWorker& worker);

    std::string Describe() const override;
    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) override;
    ConsentStatus GetConsentStatus() const override;
    bool CanRequestAds() const override;
    PrivacyOptionsRequirement GetPrivacyOptionsRequirement() const override;
    bool HasPersonalisedAdsConsent() const override;
    void LoadConsentForm(FormLoaded done) override;
    void ShowConsentForm(ConsentFormId form, Done dismissed) override;
    void LoadAndShowConsentFormIfRequired(Done dismissed) override;
    void ShowPrivacyOptionsForm(Done dismissed) override;
    void Reset() override;

    // --- What the game's UI draws for the SDK.
    std::optional<SimConsentFormKind> ShownForm() const;
    // The player's choice on the shown form; the dismissal follows on the worker.
    void AnswerForm(SimConsentChoice choice);

    // Tests: how many consent-information updates were asked for.
    int UpdateRequests() const;

private:
    void Present(SimConsentFormKind kind, Done dismissed);

    SimAdsConfig config_;
    SimWorker& worker_;
    mutable std::mutex mutex_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool needsConsent_ = false;  // the region decided at the last update
    bool personalised_ = false;  // the player agreed to personalised ads
    ConsentFormId nextForm_ = 1;
    ConsentFormId loadedForm_ = 0;  // a loaded form shows once
    std::optional<SimConsentFormKind> shown_;
    Done dismissed_;
    int updateRequests_ = 0;
    bool warnedSilent_ = false;
};

}  // namespace hv::adsdk
