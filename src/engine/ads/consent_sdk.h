#pragma once

#include <functional>
#include <optional>
#include <string>

namespace hv::adsdk {

// The game's view of a consent-management SDK (a user-messaging platform). It decides whether the
// player is in a region that needs consent, keeps the answer, and shows its own consent and
// privacy-options forms. Callbacks may arrive on any thread.

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class PrivacyOptionsRequirement { Unknown = 0, NotRequired = 1, Required = 2 };
enum class DebugGeography { Disabled = 0, Eea = 1 };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
};

struct FormError {
    int code = 0;
    std::string message;
};

using ConsentFormId = unsigned;

class ConsentSdk {
public:
    using Done = std::function<void(std::optional<FormError>)>;
    using FormLoaded = std::function<void(std::optional<ConsentFormId>, std::optional<FormError>)>;

    virtual ~ConsentSdk() = default;
    virtual std::string Describe() const = 0;

    // Refreshes the consent information; `done` receives an error or nothing.
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) = 0;

    virtual ConsentStatus GetConsentStatus() const = 0;
    // True once the player answered (either way) or consent is not needed.
    virtual bool CanRequestAds() const = 0;
    virtual PrivacyOptionsRequirement GetPrivacyOptionsRequirement() const = 0;
    // The player's answer for personalised advertising, as the SDK records it for the networks:
    // true only after the player agreed. A refusal still counts as an answer (status Obtained).
    virtual bool HasPersonalisedAdsConsent() const = 0;

    virtual void LoadConsentForm(FormLoaded done) = 0;
    // Shows a loaded form; `dismissed` runs when the player closes it (a form shows once).
    virtual void ShowConsentForm(ConsentFormId form, Done dismissed) = 0;
    // Loads and shows the consent form only when consent is required and not yet obtained.
    virtual void LoadAndShowConsentFormIfRequired(Done dismissed) = 0;
    virtual void ShowPrivacyOptionsForm(Done dismissed) = 0;

    // Forgets the stored answer; the next update asks again.
    virtual void Reset() = 0;
};

}  // namespace hv::adsdk
