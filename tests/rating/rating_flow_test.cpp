/*
 * Walks the rating prompt from its first question to the outcome of a submitted rating: a
 * thank-you message, an in-app review, the store's page or a request to search for the game. Each
 * test calls Build, answers popups through OnYesClick and OnNoClick, and runs frames to let delays
 * pass. Frames keep running while the game's time scale is 0, so popups and review answers still
 * progress then. A rating of 3 ends in thanks alone, while 4 and 5 go on to a review or a store
 * page.
 */
#include "rating_fixture.h"
#include "services/store/store_manager.h"

namespace hv::rating::test {
namespace {

using Flow = RatingFixture;

TEST_F(Flow, YesPaysTheBonusOnceAndLeadsToTheStarsWithTheGameClockStopped) {
    Build();
    rating->ShowRatePrompt(false);
    EXPECT_TRUE(Popup("ENJOYING THE GAME?"));
    EXPECT_NE(body->text().find("HAVE YOU ENJOYED PLAYING HAULVANE SIMULATOR SO FAR?"), std::string::npos);
    // The first prompt and the repeated one are marked under separate keys, so showing one must
    // not set the other.
    EXPECT_EQ(prefs.GetInt("has_had_rate_prompt"), 1);
    EXPECT_FALSE(prefs.HasKey("has_had_repeated_rate_prompt"));
    EXPECT_TRUE(rating->hasRatePromptTriggeredThisSession());

    popup->OnYesClick();
    // The bonus is paid on the yes click itself, before the popup that announces it is shown.
    EXPECT_EQ(currency.added, 50000);
    EXPECT_EQ(properties, std::vector<std::string>{"having_fun=yes"});
    EXPECT_EQ(events, std::vector<std::string>{"is_fun=yes"});
    EXPECT_FALSE(popup->IsPopupVisible());  // the bonus popup waits its 0.2 s
    Run(0.3);
    ASSERT_TRUE(Popup("WE'RE GLAD YOU'RE HAVING FUN!"));
    EXPECT_EQ(ok->text(), "TAKE REWARD");
    EXPECT_NE(body->text().find("+50,000 CASH"), std::string::npos);
    popup->OnYesClick();
    EXPECT_EQ(currency.added, 50000);  // taking the reward opens the stars; it pays nothing more
    EXPECT_TRUE(rating->isVisible());
    EXPECT_FALSE(rating->activeRatingIsRepeat());
    EXPECT_TRUE(screens.IsScreenActive(core::ScreenType::Rating));
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_EQ(rating->activeSelectedRateStars(), 0);
}

TEST_F(Flow, NoOnlyRecordsTheAnswer) {
    Build();
    // A repeated prompt has its own title and preference key, and its answers are reported with a
    // "repeated_" prefix.
    rating->ShowRatePrompt(true);
    EXPECT_TRUE(Popup("YOU SEEM TO BE HAVING FUN!"));
    EXPECT_EQ(prefs.GetInt("has_had_repeated_rate_prompt"), 1);
    popup->OnNoClick();
    // Longer than the 0.2 s after which a yes would have brought up the bonus popup, so a popup
    // shown by mistake would be visible here.
    Run(0.5);
    EXPECT_EQ(currency.added, 0);
    EXPECT_EQ(properties, std::vector<std::string>{"having_fun=repeated_no"});
    EXPECT_EQ(events, std::vector<std::string>{"is_fun=repeated_no"});
    EXPECT_FALSE(popup->IsPopupVisible());
    EXPECT_FALSE(rating->isVisible());
}

TEST_F(Flow, LowRatingThanksAndKeepsTheGameStoppedUntilReturn) {
    Build();
    OpenStars(true);
    // Drops the answer that OpenStars reported, so the next comparison sees only what the submit
    // reports.
    events.clear();
    rating->SetStarLevel(3);
    rating->SubmitRating();
    EXPECT_EQ(events, std::vector<std::string>{"rating_submit=repeat_3_stars"});
    ASSERT_TRUE(Popup("THANKS FOR YOUR FEEDBACK!"));
    EXPECT_EQ(ok->text(), "RETURN TO GAME");
    EXPECT_FALSE(screens.IsScreenActive(core::ScreenType::Rating));
    // Two seconds of frames show that no timer restarts the game clock; the click below does.
    Run(2.0);
    EXPECT_EQ(world.time().timeScale, 0.0f);
    popup->OnYesClick();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(rating->isVisible());
    EXPECT_FALSE(prefs.HasKey("has_submitted_high_rating"));
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(Flow, HighRatingLaunchesTheInAppReviewBehindTheClickLock) {
    Build({0.1});
    OpenStars();
    Run(0.3);  // the ticket asked for when the stars opened has arrived
    ASSERT_TRUE(rating->isReviewTicketReady());
    events.clear();
    rating->SetStarLevel(5);
    rating->SubmitRating();
    EXPECT_EQ(events, (std::vector<std::string>{"rating_submit=5_stars", "open_gplay_rate=5_stars_accept"}));
    EXPECT_EQ(prefs.GetInt("has_submitted_high_rating"), 1);
    EXPECT_FALSE(rating->isVisible());
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // The game clock is running again at this point, so the click lock is what holds the player
    // until the review service answers.
    EXPECT_EQ(lock.depth, 1);
    EXPECT_EQ(lock.texts, std::vector<std::string>{"HOLD ON!"});
    Run(0.3);
    EXPECT_EQ(lock.depth, 0);
    EXPECT_EQ(sdk->launchesShown(), 1);
    ASSERT_TRUE(Popup("THANKS FOR YOUR HAULVANE SIMULATOR FEEDBACK!"));
    EXPECT_TRUE(opener.opened.empty());
    // After a review the store page is not opened by itself; it takes this click, which is why the
    // list was still empty above.
    popup->OnNoClick();  // "OPEN PLAY STORE"
    EXPECT_EQ(opener.opened.size(), 1u);
}

// The ticket takes 1 s and is asked for when the stars open, so a rating submitted at once must
// wait. After 0.8 s nothing has launched yet. The full 0.8 + 1.5 = 2.3 s leaves room for a 1 s
// ticket followed by a 1 s launch. Four stars already count as a high rating.
TEST_F(Flow, HighRatingBeforeTheTicketWaitsForItAndThenLaunches) {
    Build({1.0});
    OpenStars();
    rating->SetStarLevel(4);
    rating->SubmitRating();
    EXPECT_TRUE(rating->isWaitingToLaunchReview());
    EXPECT_EQ(lock.depth, 1);
    Run(0.8);
    EXPECT_EQ(sdk->launchesShown(), 0);
    Run(1.5);
    EXPECT_FALSE(rating->isWaitingToLaunchReview());
    EXPECT_EQ(sdk->launchesShown(), 1);
    EXPECT_EQ(lock.depth, 0);
    EXPECT_TRUE(Popup("THANKS FOR YOUR HAULVANE SIMULATOR FEEDBACK!"));
}

// Either answer of the review service failing sends the player to the store's rating page instead,
// and the click lock never stays up.
class ReviewErrors : public RatingFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReviewErrors, FallBackToTheRatingPage) {
    review::SimulatedReviewConfig config{0.1};
    // A false result means that the option text was accepted and config now holds the failure to
    // simulate.
    ASSERT_FALSE(review::ApplySimulatedReviewOptions(GetParam(), config));
    Build(config);
    OpenStars();
    Run(0.3);
    rating->SetStarLevel(5);
    rating->SubmitRating();
    Run(0.5);
    EXPECT_EQ(lock.depth, 0);
    // A launch that ends in an error is not counted as shown, so both parameters expect 0 here.
    EXPECT_EQ(sdk->launchesShown(), 0);
    EXPECT_EQ(opener.opened, std::vector<std::string>{
                                 "https://play.google.com/store/apps/details?id=com.haulvane.simulator"});
}

// Each option is applied over the same base configuration, so one run fails at the ticket and the
// other gets a ticket but fails at the launch.
INSTANTIATE_TEST_SUITE_P(TicketOrLaunch, ReviewErrors,
                         ::testing::Values("ticket=network-error", "launch=API_NOT_AVAILABLE"));

// A ticket that fails while the player is still choosing stars sends nobody anywhere; the high rating
// asks again.
TEST_F(Flow, ATicketErrorWhileChoosingOpensNothingUntilAHighRating) {
    review::SimulatedReviewConfig config{0.1};
    config.ticketAnswer = review::ReviewError::InternalError;
    Build(config);
    OpenStars();
    Run(0.5);
    EXPECT_TRUE(opener.opened.empty());
    rating->SetStarLevel(4);
    rating->SubmitRating();
    // The lock going up shows that a new request is under way. It gets the same error, and this
    // time the failure opens the store page, exactly once.
    EXPECT_EQ(lock.depth, 1);
    Run(0.5);
    EXPECT_EQ(lock.depth, 0);
    EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(Flow, StarsLightUpToTheChoiceAndOnlyAChoiceShowsSubmit) {
    Build();
    std::array<ui::UiLabel*, 5> stars{};
    std::array<GameObject*, 5> filled{};
    for (int i = 0; i < 5; ++i) {
        stars[i] = &world.CreateObject("star").AddComponent<ui::UiLabel>();
        filled[i] = &world.CreateObject("filled");
        // Only this test wires up the star images, the label and the submit button; in the others
        // SetStarLevel runs with these fields unset.
        rating->starImages[i] = stars[i];
        rating->innerFilledStars[i] = filled[i];
    }
    rating->ratingLabel = &world.CreateObject("label").AddComponent<ui::UiLabel>();
    rating->submitRatingButton = &world.CreateObject("submit");
    // Level 0 means that no star is chosen: the submit button is hidden and the label shows the
    // hint.
    rating->SetStarLevel(0);
    EXPECT_FALSE(rating->submitRatingButton->activeSelf());
    EXPECT_EQ(rating->ratingLabel->text(), "[FFFFFF]TAP A STAR TO SELECT YOUR RATING![-]");
    rating->SetStarLevel(2);
    EXPECT_TRUE(rating->submitRatingButton->activeSelf());
    EXPECT_EQ(rating->ratingLabel->text(), "[FF6600]BAD.. NOT FUN AT ALL![-]");
    // Stars are counted from index 0, so level 2 lights indexes 0 and 1. The others keep an
    // opacity of 0.65 and have their filled object switched off.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(filled[i]->activeSelf(), i < 2) << i;
        EXPECT_FLOAT_EQ(stars[i]->color.w, i < 2 ? 1.0f : 0.65f) << i;
    }
    // Submitting with no star chosen (a key press on a hidden button) does nothing.
    rating->SetStarLevel(0);
    events.clear();
    rating->SubmitRating();
    EXPECT_TRUE(events.empty());
}

TEST_F(Flow, StoresWithoutARatingPageAskThePlayerToSearch) {
    Build({}, RatingStore::OtherPortal);
    rating->OpenRateLinkURL();
    EXPECT_TRUE(opener.opened.empty());
    ASSERT_TRUE(Popup("RATE OUR GAME!"));
    // The store's name is store detection's (none in this scene: the generic one).
    const std::string storeName = services::StoreManager::GetCleanStoreName(true);
    // The product name keeps its own case here and the store name is used as returned, whereas the
    // message for more games has the store name in capitals.
    EXPECT_EQ(body->text(), "SEARCH Haulvane Simulator ON THE " + storeName +
                                " TO LEAVE A RATING!\nYOUR RATINGS HELP US OUT A LOT!");
    // A high rating on such a store goes to the (missing) rating page, not to a review service.
    rating->ShowScreen(false);
    rating->SetStarLevel(5);
    rating->SubmitRating();
    EXPECT_EQ(lock.depth, 0);
    EXPECT_TRUE(Popup("RATE OUR GAME!"));
    rating->OpenMoreGamesLink();
    EXPECT_TRUE(Popup("TRY MORE OF OUR GAMES!"));
    EXPECT_EQ(body->text(),
              "SEARCH HAULVANE GAMES ON THE " + UpperCase(storeName) + " TO FIND MORE OF OUR GAMES!");
}

TEST_F(Flow, AnAnswerAfterThePromptIsGoneIsDropped) {
    Build({0.5});
    OpenStars();
    rating->SetStarLevel(5);
    rating->SubmitRating();
    // The service answers after 0.5 s, so its ticket answer is still outstanding when the manager
    // goes. The 1 s run below is twice that delay. From here on rating and sdk must not be used,
    // because their objects are gone.
    world.Destroy(rating->gameObject());
    world.Frame(kFrame);
    Run(1.0);  // the service's thread stopped with the prompt; nothing reaches a freed manager
    EXPECT_TRUE(opener.opened.empty());
}

}  // namespace
}  // namespace hv::rating::test
