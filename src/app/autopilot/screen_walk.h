#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/seams/screen_manager_seam.h"
#include "engine/core/routine.h"

namespace hv {
class World;
}

namespace hv::app {

// The screens shown now, the one in front last (in the order they were last shown).
std::vector<core::ScreenType> ShownScreens();
core::ScreenType FrontScreen();
std::string ScreenName(core::ScreenType type);
// The in-game screen in front, the game not paused and no question waiting for an answer.
bool Playing(const World& world);
// A popup or radio question with answer buttons is up.
bool QuestionShown(const World& world);

// Presses a logical input button ("btn_select" is the back key) for one frame, as a controller would.
Routine PressInputButton(std::string name);

// Where the walker is heading.
struct WalkGoal {
    enum class Kind { Menu, LevelSelect, PlayMap };
    Kind kind = Kind::PlayMap;
    int map = 0;  // for PlayMap
};

// Gets from whatever is on screen to the goal through on-screen buttons and the back key, as a player
// finds their way: each screen has the buttons a player would try, in order, and a button that led
// nowhere three times is not tried again. It never taps a button that quits the game.
class ScreenWalker {
public:
    explicit ScreenWalker(World& world) : world_(world) {}

    bool AtGoal(const WalkGoal& goal) const;
    // Walks for at most `seconds` of real time; `reached` says whether the goal was reached. Every
    // screen passed ("screen Menu", once in a row) and every tap ("tapped Menu: GoLevelSelect") is added
    // to `trail` in the order they happened.
    Routine WalkTo(WalkGoal goal, float seconds, bool* reached);

    std::vector<std::string> trail;
    std::string stuckOn;  // the screen the last failed walk ended on, and why
    // What a player would call broken, seen on the way (a frozen game behind the in-game screen).
    std::vector<std::string> problems;

private:
    struct Way {
        Way(std::string a, std::optional<int> p = std::nullopt) : action(std::move(a)), parameter(p) {}
        std::string action;  // a button action, or "back" for the back key
        std::optional<int> parameter;
    };
    std::vector<Way> WaysOn(core::ScreenType screen, const WalkGoal& goal) const;
    void Note(core::ScreenType screen);
    void Tapped(core::ScreenType screen, const std::string& action);

    World& world_;
    std::map<std::pair<int, std::string>, int> tries_;
    std::string lastScreen_;
};

}  // namespace hv::app
