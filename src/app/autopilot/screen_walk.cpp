#include "app/autopilot/screen_walk.h"

#include <algorithm>

#include "app/autopilot/screen_tap.h"
#include "core/game/game_manager.h"
#include "core/screens/screen_manager.h"
#include "core/screens/screen_table.h"
#include "core/seams/vehicle_manager_screens_seam.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"

namespace hv::app {
namespace {

using core::ScreenType;

// The answers a player taps to get a popup or radio question out of the way, the harmless one first.
constexpr const char* kAnswers[] = {"NoContainer", "OkContainer", "YesContainer"};
constexpr int kTriesPerWay = 3;
constexpr float kAfterTap = 0.5f;  // s of real time for the screen change to show

bool InMap(int map) {
    const core::GameManager* game = core::GameManager::Instance();
    return game != nullptr && game->Flow().State() == core::GameState::InMap &&
           game->Flow().ActiveMapId() == map;
}

bool Paused() {
    const core::GameManager* game = core::GameManager::Instance();
    return game != nullptr && game->Flow().IsPaused();
}

}  // namespace

std::vector<ScreenType> ShownScreens() {
    std::vector<ScreenType> out;
    const core::ScreenManager* screens = core::ScreenManager::Instance();
    if (screens == nullptr) return out;
    for (const ScreenType type : screens->activeScreens)
        if (screens->IsScreenActive(type)) out.push_back(type);
    return out;
}

ScreenType FrontScreen() {
    const std::vector<ScreenType> shown = ShownScreens();
    return shown.empty() ? ScreenType::Unknown : shown.back();
}

std::string ScreenName(ScreenType type) {
    return std::string(core::InfoOf(type).name);
}

bool QuestionShown(const World& world) {
    return std::any_of(std::begin(kAnswers), std::end(kAnswers),
                       [&](const char* answer) { return AnswerShown(world, answer); });
}

bool Playing(const World& world) {
    return FrontScreen() == ScreenType::Ingame && !Paused() && !QuestionShown(world);
}

Routine PressInputButton(std::string name) {
    InputState* input = InputState::Instance();
    if (input == nullptr) co_return;
    // Down and up for two frames each: the edge is seen even by a reader that skips a frame.
    input->SetButton(name, true);
    co_await NextFrame{};
    co_await NextFrame{};
    input->SetButton(name, false);
    co_await NextFrame{};
    co_await NextFrame{};
}

bool ScreenWalker::AtGoal(const WalkGoal& goal) const {
    switch (goal.kind) {
        case WalkGoal::Kind::Menu:
            return FrontScreen() == ScreenType::Menu && !QuestionShown(world_);
        case WalkGoal::Kind::LevelSelect:
            return FrontScreen() == ScreenType::LevelSelect && !QuestionShown(world_);
        case WalkGoal::Kind::PlayMap:
            return Playing(world_) && InMap(goal.map);
    }
    return false;
}

std::vector<ScreenWalker::Way> ScreenWalker::WaysOn(ScreenType screen, const WalkGoal& goal) const {
    const bool toMap = goal.kind == WalkGoal::Kind::PlayMap;
    // Driving on in the map the game is in already, or first through the menus to another one.
    const bool here = toMap && InMap(goal.map);
    const core::VehicleManagerScreensSeam* trucks = core::VehicleManagerScreensSeam::Instance();
    const int truck = trucks != nullptr ? trucks->ActiveVehicleIndex() : 0;
    switch (screen) {
        case ScreenType::AdPersonalisation:
            return {{"AdPersonalisationContinuePersonalised"}, {"PersonalGO"}, {"back"}};
        case ScreenType::Menu:
            if (goal.kind == WalkGoal::Kind::Menu) return {};
            return {{"GoLevelSelect"}, {"back"}};
        case ScreenType::LevelSelect:
            if (toMap) return {{goal.map == 0 ? "StartGameMap1" : "StartGameMap2"}, {"GoBack"}, {"back"}};
            return {{"GoBack"}, {"back"}};
        case ScreenType::TruckSelect:
            // Play takes the truck to the map picked on the level select, or back to the one running.
            if (toMap) return {{"PlayPressedOnTruckWithParam", truck}, {"GoBack"}, {"back"}};
            return {{"GoBack"}, {"back"}};
        case ScreenType::ControlSelect:
            return {{"SelectJoystickControls"}, {"SelectWheelControls"}, {"SelectTiltControls"}, {"back"}};
        case ScreenType::LRHandedScreen:
            return {{"RightHandedMode"}, {"LeftHandedMode"}, {"back"}};
        case ScreenType::Ingame:
            if (here) return {{"PauseGame"}, {"back"}};  // paused behind the in-game screen: pause, resume
            return {{"PauseGame"}, {"back"}};
        case ScreenType::Pause: {
            if (here) return {{"UnPauseGame"}, {"back"}};
            // Whatever button names the menu, then the garage and the back key.
            std::vector<Way> ways;
            for (const std::string& action : ShownButtonActions(world_))
                if (action.find("Menu") != std::string::npos) ways.push_back({action});
            ways.insert(ways.end(), {{"ShowBikeSelect"}, {"back"}});
            return ways;
        }
        case ScreenType::Backscreen:
            return {{"BackscreenResume"}, {"back"}};
        case ScreenType::OutOfFuel:
            return {{"DoRefuel"}, {"back"}};
        case ScreenType::LevelCompleted:
            return {{"LevelCompletedReward"}, {"back"}};
        case ScreenType::Rating:
            return {{"SkipRate"}, {"back"}};
        case ScreenType::ClickLock:
            return {{"ClickLockSkipButton"}, {"back"}};
        case ScreenType::Loading:
            return {};
        default:
            return {{"GoBack"}, {"back"}};
    }
}

void ScreenWalker::Note(ScreenType screen) {
    const std::string name = ScreenName(screen);
    if (name == lastScreen_) return;
    lastScreen_ = name;
    trail.push_back("screen " + name);
}

void ScreenWalker::Tapped(ScreenType screen, const std::string& action) {
    trail.push_back("tapped " + ScreenName(screen) + ": " + action);
    const core::GameManager* game = core::GameManager::Instance();
    if (game != nullptr)
        log::Debug(
            "autopilot: tapped {} on {}; now {} in front, paused {}, back screen open {}, time scale {}",
            action, ScreenName(screen), ScreenName(FrontScreen()), game->Flow().IsPaused(),
            game->Flow().IsBackscreenOpen(), world_.time().timeScale);
}

Routine ScreenWalker::WalkTo(WalkGoal goal, float seconds, bool* reached) {
    *reached = false;
    tries_.clear();
    stuckOn.clear();
    for (float waited = 0.0f; waited < seconds;) {
        const ScreenType screen = FrontScreen();
        Note(screen);
        if (AtGoal(goal)) {
            *reached = true;
            co_return;
        }
        // The in-game screen over a game that stays paused is a frozen game to the player: note it, then
        // get it going through the pause screen as the player would.
        if (screen == ScreenType::Ingame && Paused() && !QuestionShown(world_)) {
            float frozen = 0.0f;
            for (; frozen < 2.0f && Paused() && FrontScreen() == ScreenType::Ingame; frozen += 0.25f)
                co_await WaitForSecondsRealtime{0.25f};
            waited += frozen;
            if (frozen >= 2.0f)
                problems.push_back("the in-game screen is up but the game stays paused (time scale " +
                                   std::to_string(world_.time().timeScale) + ")");
        }
        // A question in the way is answered first, whatever the screen.
        bool answered = false;
        for (const char* answer : kAnswers) {
            if (!AnswerShown(world_, answer)) continue;
            co_await TapAnswer(world_, answer, &answered);
            if (answered) {
                Tapped(screen, answer);
                break;
            }
        }
        if (answered) {
            co_await WaitForSecondsRealtime{kAfterTap};
            waited += kAfterTap;
            continue;
        }
        bool tapped = false;
        for (const Way& way : WaysOn(screen, goal)) {
            int& tries = tries_[{static_cast<int>(screen), way.action}];
            if (tries >= kTriesPerWay) continue;
            if (way.action == "back") {
                ++tries;
                co_await PressInputButton("btn_select");
                tapped = true;
            } else if (ButtonShown(world_, way.action, way.parameter)) {
                ++tries;
                co_await TapButton(world_, way.action, &tapped, way.parameter);
            }
            if (tapped) {
                Tapped(screen, way.action);
                break;
            }
        }
        // Nothing to tap yet (a loading screen, buttons that show after a moment): wait and look again.
        const float pause = tapped ? kAfterTap : 0.25f;
        co_await WaitForSecondsRealtime{pause};
        waited += pause;
    }
    const ScreenType screen = FrontScreen();
    std::string buttons;
    for (const std::string& action : ShownButtonActions(world_))
        buttons += (buttons.empty() ? "" : " ") + action;
    stuckOn = ScreenName(screen) + " (buttons shown: " + (buttons.empty() ? "none" : buttons) + ")";
    log::Warn("autopilot: no way on from {}", stuckOn);
}

}  // namespace hv::app
