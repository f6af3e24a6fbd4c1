#include "ads/click_lock_manager.h"
#include "ads/personalisation_manager.h"
#include "ads_fixture.h"

namespace hv::ads {
namespace {

struct ConsentFixture : AdsFixture {
    PersonalisationManager* consent = nullptr;
    ClickLockManager* lock = nullptr;
    std::vector<std::string> events;
    int completions = 0;

    void BuildConsent(adsdk::SimAdsConfig config, double consentLatency = 0.2) {
        config.consentLatencySeconds = consentLatency;
        Build(config);
        lock = &world.CreateObject("lock").AddComponent<ClickLockManager>();
        consent = &world.CreateObject("consent").AddComponent<PersonalisationManager>();
        consent->Configure(ConsentSettings{}, &sim->Consent(), manager, lock);
        consent->SetAnalytics(
            [this](const std::string&, const std::string&, const std::string& v) { events.push_back(v); });
        world.Frame(kFrame);  // Start: the launch refresh and form preload
    }
    void StartFlow() {
        consent->DoAuthFlow([this] { ++completions; }, false, "LOADING");
    }
    // Answers the simulated consent form once it is up.
    void Answer(adsdk::SimConsentChoice choice) {
        for (int i = 0; i < 40 && !sim->Consent().ShownForm(); ++i) world.Frame(kFrame);
        ASSERT_TRUE(sim->Consent().ShownForm());
        EXPECT_TRUE(lock->isVisible());  // the layer blocks the game while the form is up
        sim->Consent().AnswerForm(choice);
    }
};

TEST_F(ConsentFixture, RegionWithoutConsentEndsAtOnceAndGrantsPersonalisation) {
    adsdk::SimAdsConfig config = Instant();
    config.consentRegion = adsdk::ConsentRegion::NotRequired;
    BuildConsent(config);
    StartFlow();
    Run(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_NE(std::find(events.begin(), events.end(), "auth_not_required"), events.end());
    EXPECT_FALSE(sim->Consent().ShownForm());
    EXPECT_TRUE(manager->hasAdMobInitializeBeenCalled());
    EXPECT_TRUE(manager->IsPersonalisationGranted());
    EXPECT_FALSE(lock->isVisible());
}

struct AnswerCase {
    adsdk::SimConsentChoice choice;
    bool granted;
};
struct ConsentAnswers : ConsentFixture, ::testing::WithParamInterface<AnswerCase> {};

// The flow's end grants personalised ads only on the player's consent; a refusal or a closed form
// keeps every request non-personalised, whatever an earlier run had granted.
TEST_P(ConsentAnswers, PersonalisationFollowsThePlayersAnswer) {
    const AnswerCase k = GetParam();
    prefs.SetInt(AdManager::kPrefPersonalisation, 1);
    BuildConsent(Instant());
    StartFlow();
    // The in-app screen has no listener here, so the SDK's form follows at once.
    this->Answer(k.choice);
    Run(3.0);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager->IsPersonalisationGranted(), k.granted);
    EXPECT_EQ(prefs.GetInt(AdManager::kPrefPersonalisation), k.granted ? 1 : 0);
    ASSERT_FALSE(sdk->loads.empty());
    EXPECT_EQ(sdk->loads.back().nonPersonalised, !k.granted);
    EXPECT_FALSE(lock->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Consent, ConsentAnswers,
                         ::testing::Values(AnswerCase{adsdk::SimConsentChoice::Consent, true},
                                           AnswerCase{adsdk::SimConsentChoice::DoNotConsent, false},
                                           AnswerCase{adsdk::SimConsentChoice::Close, false}));

TEST_F(ConsentFixture, SdkThatNeverAnswersTimesOutAndAdsStartNonPersonalised) {
    adsdk::SimAdsConfig config = Instant();
    config.consentAnswers = false;
    BuildConsent(config);
    StartFlow();
    Run(4.5);
    EXPECT_TRUE(consent->isActiveAuthFlowPending());
    EXPECT_TRUE(lock->isVisible());
    Run(1.0);  // past the 5 s wait
    EXPECT_FALSE(consent->isActiveAuthFlowPending());
    EXPECT_TRUE(consent->didAuthRequestTimeout());
    EXPECT_NE(std::find(events.begin(), events.end(), "auth_timeout"), events.end());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->hasAdMobInitializeBeenCalled());
    EXPECT_FALSE(manager->IsPersonalisationGranted());
    EXPECT_FALSE(lock->isVisible());
}

TEST_F(ConsentFixture, LateAnswerAfterTheTimeOutChangesNothing) {
    BuildConsent(Instant(), 1.0);
    consent->Configure(ConsentSettings{0.3f, true, true}, &sim->Consent(), manager, lock);
    int screenShown = 0;
    Subscription<> show(PersonalisationManager::onRequestPersonalisationScreenShow, [&] { ++screenShown; });
    StartFlow();  // before the launch preload is back: the flow refreshes on its own, watched
    Run(0.5);
    EXPECT_TRUE(consent->didAuthRequestTimeout());
    EXPECT_EQ(completions, 1);
    Run(2.0);  // the SDK's answer arrives for a flow that has ended
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(screenShown, 0);
    EXPECT_FALSE(sim->Consent().ShownForm());
    EXPECT_FALSE(lock->isVisible());
}

TEST_F(ConsentFixture, InAppScreenComesFirstAndTheFormFollowsContinue) {
    BuildConsent(Instant());
    int screenShown = 0;
    Subscription<> show(PersonalisationManager::onRequestPersonalisationScreenShow, [&] { ++screenShown; });
    Run(1.0);
    StartFlow();
    Run(1.0);
    EXPECT_EQ(screenShown, 1);
    EXPECT_FALSE(sim->Consent().ShownForm());
    EXPECT_FALSE(lock->isVisible());  // the screen is the player's to read
    consent->OnContinueButtonClicked();
    Answer(adsdk::SimConsentChoice::Consent);
    Run(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(manager->IsPersonalisationGranted());
}

TEST_F(ConsentFixture, ResetWithdrawsPersonalisation) {
    adsdk::SimAdsConfig config = Instant();
    config.consentRegion = adsdk::ConsentRegion::NotRequired;
    BuildConsent(config);
    StartFlow();
    Run(1.0);
    ASSERT_TRUE(manager->IsPersonalisationGranted());
    consent->ResetConsent();
    EXPECT_FALSE(manager->IsPersonalisationGranted());
    EXPECT_EQ(sim->Consent().GetConsentStatus(), adsdk::ConsentStatus::Unknown);
}

}  // namespace
}  // namespace hv::ads
