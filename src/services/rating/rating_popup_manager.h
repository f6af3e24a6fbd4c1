#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/game/game_context.h"
#include "core/seams/rating_popup_manager_seam.h"
#include "engine/core/component.h"
#include "engine/review/in_app_review_sdk.h"
#include "services/rating/store_links.h"

namespace hv {
class GameObject;
class MainThreadDispatcher;
}  // namespace hv
namespace hv::ui {
class UiGraphic;
class UiLabel;
}  // namespace hv::ui

namespace hv::rating {

// Preference keys, byte for byte as stored.
inline constexpr std::string_view kHasHadRatePromptKey = "has_had_rate_prompt";
inline constexpr std::string_view kHasHadRepeatedRatePromptKey = "has_had_repeated_rate_prompt";
inline constexpr std::string_view kHasSubmittedHighRatingKey = "has_submitted_high_rating";
inline constexpr std::string_view kAppleRateUrlKey = "ios_rate_url";

inline constexpr int kHavingFunBonus = 50000;

struct RatingConfig {
    std::optional<RatingStore> store;  // empty: the store detection found
    RatingLinkConfig links;
};

// Where the flow's analytics go: an event "rating_popup" with one text parameter, and a user property.
struct RatingAnalytics {
    std::function<void(std::string_view label, std::string_view value)> event;
    std::function<void(std::string_view name, std::string_view value)> userProperty;
};

// After a delivery: "are you enjoying the game?"; a yes pays a bonus and opens the five-star rating
// screen; four or five stars go on to the store's in-app review (or its rating page), fewer end with a
// thank-you. A second, repeated prompt may follow on a later launch. The game clock stands still while
// the rating screen or its thank-you is up.
class RatingPopupManager : public Component, public core::RatingPopupManagerSeam {
public:
    ~RatingPopupManager() override;
    void Configure(RatingConfig config, std::unique_ptr<review::InAppReviewSdk> sdk,
                   MainThreadDispatcher* dispatcher, RatingAnalytics analytics);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Scene set-up; AttachScreen finds what is left empty on the rating screen by name.
    void AttachScreen(GameObject& screen);
    std::array<ui::UiGraphic*, 5> starImages{};
    std::array<GameObject*, 5> innerFilledStars{};
    ui::UiLabel* ratingLabel = nullptr;
    GameObject* submitRatingButton = nullptr;

    void ShowRatePrompt(bool isRepeatShow);
    void ShowScreen(bool isRepeat);
    void SetStarLevel(int selectedStars) override;
    void SubmitRating() override;
    void HideScreen() override;

    void OpenRateLinkURL();
    void OpenAppStorePage();
    void OpenMoreGamesLink();
    std::string GetMoreGamesURL() const;

    bool isVisible() const { return isVisible_; }
    bool activeRatingIsRepeat() const { return activeRatingIsRepeat_; }
    int activeSelectedRateStars() const { return activeSelectedRateStars_; }
    bool hasRatePromptTriggeredThisSession() const { return hasRatePromptTriggeredThisSession_; }
    bool isReviewTicketReady() const { return isReviewTicketReady_; }
    bool isWaitingToLaunchReview() const { return isWaitingToLaunchReview_; }
    const RatingConfig& config() const { return config_; }

private:
    std::string ProductUpper() const { return UpperCase(config_.links.productName); }
    StoreLinks Links() const;
    void AnswerHavingFun(bool yes, bool isRepeat);
    void CloseAfterThanks();
    void StartReviewFlow();
    void RequestReviewTicket();
    void LaunchReview();
    void OnTicket(review::ReviewError error, review::ReviewTicket ticket);  // main thread
    void OnLaunched(review::ReviewError error);                             // main thread
    // Hands an SDK answer to the main thread; dropped if this manager is gone by then.
    void PostToMain(std::function<void(RatingPopupManager&)> task);
    void Log(std::string_view label, std::string_view value) const;

    RatingConfig config_;
    RatingAnalytics analytics_;
    MainThreadDispatcher* dispatcher_ = nullptr;
    core::ManagerRegistration registration_;
    std::shared_ptr<RatingPopupManager*> alive_;
    bool isVisible_ = false;
    bool activeRatingIsRepeat_ = false;
    int activeSelectedRateStars_ = 0;
    bool hasRatePromptTriggeredThisSession_ = false;
    bool isTicketRequested_ = false;
    bool isReviewTicketReady_ = false;
    bool isWaitingToLaunchReview_ = false;
    bool isClickLockShown_ = false;
    review::ReviewTicket ticket_;
    std::unique_ptr<review::InAppReviewSdk> sdk_;  // last: its thread stops before the rest goes
};

}  // namespace hv::rating
