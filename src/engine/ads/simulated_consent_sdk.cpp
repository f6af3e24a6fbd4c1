/*
 * Plays a consent service from configuration: an update request decides whether consent is needed,
 * a form may then be put on screen, and the player's answer sets the status that the ad queries
 * read. Callbacks go out through the worker, while mutex_ guards the status, the form state and
 * the counters shared between threads. An update has to finish before
 * LoadAndShowConsentFormIfRequired can show anything, because the status starts as Unknown. One
 * form at most is on screen; its dismissal callback waits in dismissed_ until AnswerForm collects
 * it.
 */
#include "engine/ads/simulated_consent_sdk.h"

#include "engine/core/log.h"

namespace hv::adsdk {

SimulatedConsentSdk::SimulatedConsentSdk(const SimAdsConfig& config, SimWorker& worker)
    : config_(config), worker_(worker) {}

std::string SimulatedConsentSdk::Describe() const {
    std::string region =
        config_.consentRegion == ConsentRegion::NeedsConsent ? "needs consent" : "consent not required";
    return "simulated consent SDK (desktop stand-in: no consent service is contacted; region " + region +
           (config_.consentAnswers ? ")" : ", never answers)");
}

void SimulatedConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Done done) {
    {
        std::lock_guard lock(mutex_);
        // Counted before the silent check, so requests that never get an answer are included.
        ++updateRequests_;
        if (!config_.consentAnswers) {
            // Describe runs here with mutex_ held, so it must not lock it: std::mutex is not
            // recursive. It reads config_ alone.
            if (!warnedSilent_) log::Warn("Consent: the {} will not answer", Describe());
            warnedSilent_ = true;
            return;
        }
    }
    const bool eea = parameters.debugGeography == DebugGeography::Eea;
    worker_.Post(config_.consentLatencySeconds, [this, eea, done = std::move(done)] {
        {
            std::lock_guard lock(mutex_);
            // The debug geography can only add the need for consent. With Eea set, a region
            // configured as not needing consent still ends as Required. An earlier Obtained
            // survives a repeated update as long as consent is still needed.
            needsConsent_ = eea || config_.consentRegion == ConsentRegion::NeedsConsent;
            if (!needsConsent_)
                status_ = ConsentStatus::NotRequired;
            else if (status_ != ConsentStatus::Obtained)
                status_ = ConsentStatus::Required;
        }
        // Runs after the lock is released, so the callback may query the status or show a form
        // without deadlocking on mutex_.
        if (done) done(std::nullopt);
    });
}

ConsentStatus SimulatedConsentSdk::GetConsentStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool SimulatedConsentSdk::CanRequestAds() const {
    std::lock_guard lock(mutex_);
    return status_ == ConsentStatus::NotRequired || status_ == ConsentStatus::Obtained;
}

PrivacyOptionsRequirement SimulatedConsentSdk::GetPrivacyOptionsRequirement() const {
    std::lock_guard lock(mutex_);
    if (status_ == ConsentStatus::Unknown) return PrivacyOptionsRequirement::Unknown;
    // Both conditions must hold: a region that needs consent still reports NotRequired when
    // privacyOptionsRequired is off.
    return needsConsent_ && config_.privacyOptionsRequired ? PrivacyOptionsRequirement::Required
                                                           : PrivacyOptionsRequirement::NotRequired;
}

bool SimulatedConsentSdk::HasPersonalisedAdsConsent() const {
    std::lock_guard lock(mutex_);
    // Stricter than CanRequestAds: with NotRequired ads may be requested, yet this stays false
    // because nobody agreed.
    return status_ == ConsentStatus::Obtained && personalised_;
}

void SimulatedConsentSdk::LoadConsentForm(FormLoaded done) {
    if (!config_.consentAnswers) return;
    worker_.Post(config_.consentLatencySeconds, [this, done = std::move(done)] {
        ConsentFormId id = 0;
        {
            std::lock_guard lock(mutex_);
            // Ids count up from 1, which leaves 0 to mean no form. A second load returns 2 and
            // replaces form 1, which can then no longer be shown.
            id = loadedForm_ = nextForm_++;
        }
        if (done) done(id, std::nullopt);
    });
}

// Takes mutex_ itself, so callers must have released it first.
void SimulatedConsentSdk::Present(SimConsentFormKind kind, Done dismissed) {
    std::lock_guard lock(mutex_);
    shown_ = kind;
    dismissed_ = std::move(dismissed);
}

void SimulatedConsentSdk::ShowConsentForm(ConsentFormId form, Done dismissed) {
    bool usable = false;
    {
        std::lock_guard lock(mutex_);
        usable = form != 0 && form == loadedForm_ && !shown_;
        // Clearing the id uses the form up: showing the same id again ends in error 5 until
        // another load.
        if (usable) loadedForm_ = 0;
    }
    if (usable) {
        Present(SimConsentFormKind::Consent, std::move(dismissed));
        return;
    }
    worker_.Post(0.0, [dismissed = std::move(dismissed)] {
        if (dismissed) dismissed(FormError{5, "Simulated consent form was already shown or is not loaded."});
    });
}

void SimulatedConsentSdk::LoadAndShowConsentFormIfRequired(Done dismissed) {
    if (!config_.consentAnswers) return;
    worker_.Post(config_.consentLatencySeconds, [this, dismissed = std::move(dismissed)]() mutable {
        bool show = false;
        {
            std::lock_guard lock(mutex_);
            // Any status but Required, Unknown included, skips the form and reports dismissal
            // without an error.
            show = status_ == ConsentStatus::Required && !shown_;
        }
        if (show)
            Present(SimConsentFormKind::Consent, std::move(dismissed));
        else if (dismissed)
            dismissed(std::nullopt);
    });
}

void SimulatedConsentSdk::ShowPrivacyOptionsForm(Done dismissed) {
    bool busy = false;
    {
        std::lock_guard lock(mutex_);
        busy = shown_.has_value();
    }
    if (!busy) {
        Present(SimConsentFormKind::PrivacyOptions, std::move(dismissed));
        return;
    }
    worker_.Post(0.0, [dismissed = std::move(dismissed)] {
        if (dismissed) dismissed(FormError{6, "Simulated privacy options form: another form is on screen."});
    });
}

void SimulatedConsentSdk::Reset() {
    std::lock_guard lock(mutex_);
    status_ = ConsentStatus::Unknown;
    personalised_ = false;
    needsConsent_ = false;
}

std::optional<SimConsentFormKind> SimulatedConsentSdk::ShownForm() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void SimulatedConsentSdk::AnswerForm(SimConsentChoice choice) {
    Done dismissed;
    {
        std::lock_guard lock(mutex_);
        // An answer with no form up, such as a second click on the same button, is ignored.
        if (!shown_) return;
        // The form is taken down before the callback is posted, so a callback that shows another
        // form does not find the screen busy. Close leaves the status as it was but still reports
        // the dismissal.
        shown_.reset();
        dismissed = std::move(dismissed_);
        dismissed_ = nullptr;
        // Either answer is an answer: ads may be requested, personalised only after agreeing.
        if (choice != SimConsentChoice::Close) {
            status_ = ConsentStatus::Obtained;
            personalised_ = choice == SimConsentChoice::Consent;
        }
    }
    worker_.Post(0.0, [dismissed = std::move(dismissed)] {
        if (dismissed) dismissed(std::nullopt);
    });
}

int SimulatedConsentSdk::UpdateRequests() const {
    std::lock_guard lock(mutex_);
    return updateRequests_;
}

}  // namespace hv::adsdk
