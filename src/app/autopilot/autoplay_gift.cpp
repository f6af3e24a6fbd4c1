#include "app/autopilot/autoplay_gift.h"

#include <cstdio>
#include <string>

#include "app/app_options.h"
#include "app/autopilot/autopilot_ad_paths.h"
#include "app/autopilot/autopilot_consent.h"
#include "app/autopilot/rig_state.h"
#include "app/autopilot/screen_tap.h"
#include "app/game_loop.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace hv::app {
namespace {

class GiftPlayer : public Component {
public:
    RewardedAdOutcome outcome;
    bool finished = false;
    int cashBefore = 0;

    void Start() override { StartRoutine(Play()); }

private:
    Routine Play() {
        const StepLog step = [](const std::string& text) {
            log::Info("autopilot: {}", text);
            std::printf("autopilot: %s\n", text.c_str());
        };
        // A first launch may ask about personalised adverts before the menu; answer as a player would.
        for (float t = 0.0f; t < 5.0f; t += world().time().unscaledDeltaTime) {
            if (ButtonShown(world(), "AdPersonalisationContinuePersonalised")) {
                bool tapped = false;
                co_await TapButton(world(), "AdPersonalisationContinuePersonalised", &tapped);
                if (tapped) step("answered the personalisation screen");
                co_await WaitForSecondsRealtime{1.0f};
            }
            if (ButtonShown(world(), "FreeCash")) break;
            co_await NextFrame{};
        }
        cashBefore = Cash();
        co_await TakeFreeCashGift(world(), step, &outcome);
        finished = true;
    }
};

}  // namespace

int RunGiftAutoplay(World& world, Platform& platform, const AppOptions& options) {
    GiftPlayer& player = world.CreateObject("GiftAutopilot").AddComponent<GiftPlayer>();
    // A first launch may put the consent form over the menu; it is answered as a player would.
    world.CreateObject("ConsentRider").AddComponent<ConsentRider>().step = [](const std::string& s) {
        std::printf("autopilot: %s\n", s.c_str());
    };
    AppOptions one = options;
    one.frames = 1;
    // Two game minutes at 60 frames a second bound the menu, the advert and the checks after it.
    const std::uint64_t budget = options.frames ? *options.frames : 60u * 120u;
    for (std::uint64_t f = 0; f < budget && !player.finished; ++f) RunFrames(world, platform, one);
    const int cashAfter = Cash();
    const bool paid = player.outcome.watched && cashAfter > player.cashBefore;
    std::printf("autopilot: gift %s, cash before %d, cash after %d%s\n", paid ? "paid" : "not paid",
                player.cashBefore, cashAfter,
                !player.finished          ? ", stopped: frame budget used up"
                : !player.outcome.offered ? ", stopped: no free-cash button"
                : !player.outcome.shown   ? ", stopped: no rewarded advert came up"
                                          : "");
    std::fflush(stdout);
    return paid ? 0 : 1;
}

}  // namespace hv::app
