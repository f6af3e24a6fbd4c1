/*
 * Runs the rating flow as a chain of callbacks: the question popup leads through AnswerHavingFun
 * and the bonus popup to ShowScreen, SetStarLevel keeps the chosen number, and SubmitRating either
 * ends with thanks or enters StartReviewFlow. The review needs a ticket first, and a few flags
 * record whether one is asked for, held or waited for. SDK answers pass through PostToMain, so
 * those flags and the popups are touched from dispatcher tasks and not from the SDK's own
 * callback. When the review cannot be had, the flow falls back to the store's rating page.
 */
#include "services/rating/rating_popup_manager.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/screens/screen_builder.h"
#include "core/seams/ad_manager_screens_seam.h"
#include "core/seams/click_lock_manager_seam.h"
#include "core/seams/currency_manager_seam.h"
#include "core/seams/screen_manager_seam.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/ui_graphic.h"
#include "hud/messages/message_popup_manager.h"
#include "services/dispatcher/main_thread_dispatcher.h"

namespace hv::rating {
namespace {

constexpr float kBonusPopupDelay = 0.2f;

// The line under the stars, by the number chosen.
constexpr std::array<std::string_view, 6> kStarLabels{
    "[FFFFFF]TAP A STAR TO SELECT YOUR RATING![-]",
    "[FF0000]TERRIBLE, I HATED IT![-]",
    "[FF6600]BAD.. NOT FUN AT ALL![-]",
    "[FFAA00]MEH.. NOT GOOD.[-]",
    "[AAFF00]HMM.. THIS GAME IS OK![-]",
    "[00FF00]THIS GAME IS GOOD![-]",
};

// Saves at once, so the flag does not depend on a later save. Without a preference store nothing
// is kept.
void SetFlag(std::string_view key) {
    if (PreferenceStore* store = PreferenceStore::Instance()) {
        store->SetInt(key, 1);
        store->Save();
    }
}

hud::MessagePopupManager* Popups() {
    return hud::MessagePopupManager::Instance();
}

// Marks the submit events of a repeated prompt: 4 stars give "repeat_4_stars", or "4_stars" the
// first time. AnswerHavingFun uses "repeated_" for its own values, so the two prefixes are not
// interchangeable in the analytics.
std::string Prefixed(bool isRepeat, std::string_view text) {
    return isRepeat ? "repeat_" + std::string(text) : std::string(text);
}

}  // namespace

RatingPopupManager::~RatingPopupManager() = default;

void RatingPopupManager::Configure(RatingConfig config, std::unique_ptr<review::InAppReviewSdk> sdk,
                                   MainThreadDispatcher* dispatcher, RatingAnalytics analytics) {
    config_ = std::move(config);
    sdk_ = std::move(sdk);
    dispatcher_ = dispatcher;
    analytics_ = std::move(analytics);
}

void RatingPopupManager::Awake() {
    // The shared pointer holds the manager's address, and PostToMain hands out weak references to
    // it. Until this line has run, and again after OnDestroy, such a reference cannot be locked
    // and the task does nothing.
    alive_ = std::make_shared<RatingPopupManager*>(this);
    registration_.KeepFirst<core::RatingPopupManagerSeam>(this);
}

void RatingPopupManager::OnDestroy() {
    // The SDK's thread stops first, so no answer is half-way to a manager that is gone.
    sdk_.reset();
    // From here on, tasks still queued in the dispatcher find their weak reference expired and
    // skip the manager.
    alive_.reset();
    registration_.Release();
}

void RatingPopupManager::Update() {
    // Unscaled time, because ShowScreen sets the time scale to 0 while the first ticket request is
    // running. On scaled time the SDK's clock would stand still for as long as the rating screen
    // is up.
    if (sdk_ != nullptr) sdk_->AdvanceClock(world().time().unscaledTime);
}

// Fills only the fields that are still null, so references set by hand win over the search by
// name. The widgets count from 1 and the arrays from 0: "star_1" goes to index 0, "star_5" to
// index 4. A missing widget leaves its field null, which SetStarLevel allows for.
void RatingPopupManager::AttachScreen(GameObject& screen) {
    for (int i = 0; i < 5; ++i) {
        GameObject* star = core::FindWidget(screen, fmt::format("star_{}", i + 1));
        if (star == nullptr) continue;
        if (starImages[i] == nullptr)
            if (GameObject* outline = core::FindWidget(*star, "icon"))
                starImages[i] = outline->GetComponent<ui::UiGraphic>();
        if (innerFilledStars[i] == nullptr) innerFilledStars[i] = core::FindWidget(*star, "filled");
    }
    if (ratingLabel == nullptr)
        if (GameObject* label = core::FindWidget(screen, "rating_label"))
            ratingLabel = label->GetComponentInChildren<ui::UiLabel>(true);
    if (submitRatingButton == nullptr) submitRatingButton = core::FindWidget(screen, "submit");
}

void RatingPopupManager::Log(std::string_view label, std::string_view value) const {
    if (analytics_.event) analytics_.event(label, value);
}

// Built anew on each call, so a saved Apple address or a detected store that changes during the
// session is taken up by the next link opened.
StoreLinks RatingPopupManager::Links() const {
    const PreferenceStore* store = PreferenceStore::Instance();
    const std::string appleUrl = store != nullptr ? store->GetString(kAppleRateUrlKey) : std::string();
    return LinksFor(ActiveRatingStore(config_.store), config_.links, appleUrl);
}

void RatingPopupManager::ShowRatePrompt(bool isRepeatShow) {
    hasRatePromptTriggeredThisSession_ = true;
    const std::string product = ProductUpper();
    const std::string question = "\n\n[FFFFFFAA]HAVE YOU ENJOYED PLAYING " + product + " SO FAR?[-]";
    const std::string title = isRepeatShow ? "YOU SEEM TO BE HAVING FUN!" : "ENJOYING THE GAME?";
    const std::string body =
        (isRepeatShow ? "YOU'VE BEEN PLAYING FOR A WHILE!" : "THANKS FOR DOWNLOADING OUR GAME!") + question;
    if (hud::MessagePopupManager* popups = Popups())
        popups->ShowQuestionMessage(
            title, body, [this, isRepeatShow] { AnswerHavingFun(true, isRepeatShow); },
            [this, isRepeatShow] { AnswerHavingFun(false, isRepeatShow); }, "YES!", "NO..");
    else
        log::Warn("No popup in the scene: the rating question \"{}\" was not shown", title);
    // Stored when the question is put, not when it is answered, so a player who leaves without
    // choosing has still had this prompt. The first and the repeated prompt have separate keys.
    SetFlag(isRepeatShow ? kHasHadRepeatedRatePromptKey : kHasHadRatePromptKey);
}

// Both answers are reported, but a no ends the flow here, without bonus or stars. On a yes the
// bonus is paid before its popup appears, so "TAKE REWARD" only leads on to the rating screen and
// pays nothing itself.
void RatingPopupManager::AnswerHavingFun(bool yes, bool isRepeat) {
    const std::string answer = std::string(isRepeat ? "repeated_" : "") + (yes ? "yes" : "no");
    if (analytics_.userProperty) analytics_.userProperty("having_fun", answer);
    Log("is_fun", answer);
    if (!yes) return;
    if (core::CurrencyManagerSeam* currency = core::CurrencyManagerSeam::Instance())
        currency->AddCurrency(kHavingFunBonus);
    else
        log::Warn("No currency manager: the rating bonus of {} was not paid", kHavingFunBonus);
    // The amount is written out in both texts, so a change of kHavingFunBonus has to be made here
    // as well.
    const std::string body = std::string("HERE'S A BONUS FOR YOUR WORK ON THE STREETS TRUCKER!\n\n") +
                             (isRepeat ? "[sup][FFFFFFAA]YOU'VE JUST EARNED +50,000[-][/sup]"
                                       : "[sup][FFFFFFAA]YOU'VE JUST EARNED +50,000 CASH[-][/sup]");
    // The answer's callback runs before its popup closes, so the next one waits its turn.
    if (hud::MessagePopupManager* popups = Popups())
        popups->ShowMessageDelayed(
            "WE'RE GLAD YOU'RE HAVING FUN!", body, [this, isRepeat] { ShowScreen(isRepeat); }, "TAKE REWARD",
            kBonusPopupDelay);
}

void RatingPopupManager::ShowScreen(bool isRepeat) {
    isVisible_ = true;
    activeRatingIsRepeat_ = isRepeat;
    world().SetTimeScale(0.0f);
    if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
        screens->SetScreen(core::ScreenType::Rating, false);
    // Clears the choice left from an earlier showing, which also hides the submit button until a
    // star is tapped.
    SetStarLevel(0);
    // Asking while the player is still choosing stars hides the wait: by the time of SubmitRating
    // the ticket is often there. Other stores go to their rating page and need none.
    if (ActiveRatingStore(config_.store) == RatingStore::GooglePlay) RequestReviewTicket();
}

void RatingPopupManager::SetStarLevel(int selectedStars) {
    // The clamp keeps the index inside the six labels: 7 becomes 5 and -1 becomes 0. With 3, the
    // images at 0 to 2 are opaque and filled, those at 3 and 4 drop to 0.65 alpha and are
    // unfilled, the label is the "MEH" one and the submit button shows.
    const int n = std::clamp(selectedStars, 0, 5);
    activeSelectedRateStars_ = n;
    for (int i = 0; i < 5; ++i) {
        if (ui::UiGraphic* star = starImages[i])
            star->color = glm::vec4(1.0f, 1.0f, 1.0f, i < n ? 1.0f : 0.65f);
        if (GameObject* filled = innerFilledStars[i]) filled->SetActive(i < n);
    }
    if (ratingLabel != nullptr) ratingLabel->SetText(std::string(kStarLabels[n]));
    if (submitRatingButton != nullptr) submitRatingButton->SetActive(n > 0);
}

void RatingPopupManager::SubmitRating() {
    const int n = activeSelectedRateStars_;
    // Without a star chosen there is nothing to submit (the button is hidden then; a key press is not).
    if (n <= 0) return;
    Log("rating_submit", Prefixed(activeRatingIsRepeat_, fmt::format("{}_stars", n)));
    if (n >= 4) {
        Log("open_gplay_rate", Prefixed(activeRatingIsRepeat_, fmt::format("{}_stars_accept", n)));
        SetFlag(kHasSubmittedHighRatingKey);
        // The screen closes and the clock runs again before the review starts, since nothing later
        // in the review flow sets the time scale back.
        HideScreen();
        StartReviewFlow();
        return;
    }
    if (hud::MessagePopupManager* popups = Popups())
        popups->ShowStandardMessage(
            "THANKS FOR YOUR FEEDBACK!", "RATING SUBMITTED SUCCESSFULLY!", [this] { CloseAfterThanks(); },
            "RETURN TO GAME");
    else
        CloseAfterThanks();  // with no popup to press, the game must not stay stopped
    // Hides only the screen itself. The time scale stays 0 and isVisible_ stays true until the
    // thank-you is pressed and CloseAfterThanks runs the full HideScreen.
    if (core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance())
        screens->HideScreen(core::ScreenType::Rating);
}

void RatingPopupManager::CloseAfterThanks() {
    HideScreen();
}

// The one place that ends the pause of ShowScreen. It sets the scale to 1 outright and does not
// bring back an earlier value. The banner is loaded only when the screen manager reports that the
// player is in the game.
void RatingPopupManager::HideScreen() {
    core::ScreenManagerSeam* screens = core::ScreenManagerSeam::Instance();
    if (screens != nullptr) screens->HideScreen(core::ScreenType::Rating);
    world().SetTimeScale(1.0f);
    if (screens != nullptr && screens->IsIngame())
        if (core::AdManagerScreensSeam* ads = core::AdManagerScreensSeam::Instance())
            ads->LoadBannerAd(core::BannerSizeType::SmartBanner, core::BannerPosition::Top, true, 0);
    isVisible_ = false;
}

// Three cases once the click lock is up: a ticket in hand is launched at once; one still on its
// way is launched by OnTicket, because isWaitingToLaunchReview_ is set; with neither, a new
// request is made. Without Google Play or an SDK, the rating page opens and no lock is shown.
void RatingPopupManager::StartReviewFlow() {
    if (ActiveRatingStore(config_.store) != RatingStore::GooglePlay || sdk_ == nullptr) {
        OpenRateLinkURL();
        return;
    }
    if (core::ClickLockManagerSeam* lock = core::ClickLockManagerSeam::Instance();
        lock != nullptr && !isClickLockShown_) {
        lock->ShowClickLock("HOLD ON!");
        // Records that this flow put the lock up, so that OnTicket and OnLaunched take down only a
        // lock of their own.
        isClickLockShown_ = true;
    }
    if (isReviewTicketReady_) {
        LaunchReview();
        return;
    }
    isWaitingToLaunchReview_ = true;
    // The screen normally asked for the ticket when it opened; ask now if that answer was an error.
    if (!isTicketRequested_) RequestReviewTicket();
}

void RatingPopupManager::RequestReviewTicket() {
    // Keeps it to one request at a time and does not replace a ticket that is held but unused.
    if (sdk_ == nullptr || isTicketRequested_ || isReviewTicketReady_) return;
    isTicketRequested_ = true;
    sdk_->RequestReviewTicket([this](review::ReviewError error, review::ReviewTicket ticket) {
        PostToMain([error, ticket](RatingPopupManager& self) { self.OnTicket(error, ticket); });
    });
}

void RatingPopupManager::OnTicket(review::ReviewError error, review::ReviewTicket ticket) {
    // Cleared on failure too; otherwise StartReviewFlow would take the failed request for a
    // running one and wait for an answer that never comes.
    isTicketRequested_ = false;
    if (error != review::ReviewError::None) {
        log::Warn("In-app review: the ticket request failed with {}", review::ReviewErrorName(error));
        // Only a player already on the way to the review gets the store page instead; one who is still
        // choosing stars has not asked for anything yet.
        if (isWaitingToLaunchReview_) {
            isWaitingToLaunchReview_ = false;
            if (core::ClickLockManagerSeam* lock = core::ClickLockManagerSeam::Instance();
                lock != nullptr && isClickLockShown_)
                lock->HideClickLock();
            isClickLockShown_ = false;
            OpenRateLinkURL();
        }
        return;
    }
    ticket_ = ticket;
    isReviewTicketReady_ = true;
    if (isWaitingToLaunchReview_) LaunchReview();
}

// Called from StartReviewFlow or OnTicket, whichever finds both the player and the ticket ready.
// The ticket is copied and cleared before the launch, so it is used once and the next rating asks
// for a new one.
void RatingPopupManager::LaunchReview() {
    isWaitingToLaunchReview_ = false;
    const review::ReviewTicket ticket = ticket_;
    ticket_ = {};
    isReviewTicketReady_ = false;
    sdk_->LaunchReview(ticket, [this](review::ReviewError error) {
        PostToMain([error](RatingPopupManager& self) { self.OnLaunched(error); });
    });
}

// The lock goes first on either outcome, so the player can reach the popup or store page that
// follows. Success only means the flow ended without an error, not that a prompt was seen, hence
// the second button to the Play Store.
void RatingPopupManager::OnLaunched(review::ReviewError error) {
    if (core::ClickLockManagerSeam* lock = core::ClickLockManagerSeam::Instance();
        lock != nullptr && isClickLockShown_)
        lock->HideClickLock();
    isClickLockShown_ = false;
    if (error != review::ReviewError::None) {
        log::Warn("In-app review: the review flow failed with {}", review::ReviewErrorName(error));
        OpenRateLinkURL();
        return;
    }
    if (hud::MessagePopupManager* popups = Popups())
        popups->ShowQuestionMessage(
            "THANKS FOR YOUR " + ProductUpper() + " FEEDBACK!",
            "TAP CONTINUE TO CLOSE!\n\n[sup][FFFFFFAA]IF THE PROMPT DIDN'T APPEAR VISIT THE PLAY STORE TO "
            "RATE![-][/sup]",
            [] {}, [this] { OpenRateLinkURL(); }, "CONTINUE", "OPEN PLAY STORE");
}

// The task gets the manager as an argument when it runs, not when it is queued. Tasks should
// therefore use that reference and not capture this, or the check on alive would protect nothing.
void RatingPopupManager::PostToMain(std::function<void(RatingPopupManager&)> task) {
    std::weak_ptr<RatingPopupManager*> alive = alive_;
    auto run = [alive, task = std::move(task)] {
        if (auto self = alive.lock()) task(**self);
    };
    if (dispatcher_ != nullptr)
        dispatcher_->Enqueue(std::move(run));
    else
        log::Error("In-app review: no main-thread dispatcher, an answer of the review service was dropped");
}

// The common way out when the review is not available or fails. If the link cannot be opened, the
// player is told what to search for, or the log is when there is no popup manager.
void RatingPopupManager::OpenRateLinkURL() {
    if (OpenStoreUrl(Links().rate)) return;
    const std::string body = "SEARCH " + config_.links.productName + " ON THE " +
                             CleanStoreName(config_.links) +
                             " TO LEAVE A RATING!\nYOUR RATINGS HELP US OUT A LOT!";
    if (hud::MessagePopupManager* popups = Popups())
        popups->ShowMessage("RATE OUR GAME!", body);
    else
        log::Info("RATE OUR GAME! {}", body);
}

void RatingPopupManager::OpenAppStorePage() {
    if (OpenStoreUrl(Links().storePage)) return;
    const std::string body = "SEARCH " + ProductUpper() + " ON THE " +
                             UpperCase(CleanStoreName(config_.links)) + " TO VISIT OUR GAME PAGE!";
    if (hud::MessagePopupManager* popups = Popups())
        popups->ShowMessage("VISIT OUR GAME PAGE!", body);
    else
        log::Info("VISIT OUR GAME PAGE! {}", body);
}

void RatingPopupManager::OpenMoreGamesLink() {
    if (OpenStoreUrl(GetMoreGamesURL())) return;
    const std::string body = "SEARCH " + UpperCase(config_.links.companyName) + " ON THE " +
                             UpperCase(CleanStoreName(config_.links)) + " TO FIND MORE OF OUR GAMES!";
    if (hud::MessagePopupManager* popups = Popups())
        popups->ShowMessage("TRY MORE OF OUR GAMES!", body);
    else
        log::Info("TRY MORE OF OUR GAMES! {}", body);
}

std::string RatingPopupManager::GetMoreGamesURL() const {
    return Links().moreGames;
}

}  // namespace hv::rating
