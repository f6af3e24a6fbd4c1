#pragma once

#include <map>
#include <string>
#include <vector>

namespace hv {
class World;
}

namespace hv::app {

// One broken rule: which, after what, when, and what was seen.
struct InvariantBreak {
    std::string invariant;
    std::string afterAction;
    float atSeconds = 0.0f;
    std::string detail;
};

// What must hold whatever the player did. It only reads the game; each check that fails adds a break.
class InvariantChecker {
public:
    // Rule names, as the report prints them.
    static constexpr const char* kCargo = "cargo travels with its trailer";
    static constexpr const char* kOwnPower = "the truck's power is its own after unlinking";
    static constexpr const char* kScreens = "every screen can be left";
    static constexpr const char* kTimeScale = "time scale is 1 when playing";
    static constexpr const char* kFinite = "the state stays finite";
    static constexpr const char* kRecords = "the saved records decode";

    // Notes every truck's own drive force and top speed; call before anything is coupled.
    void RememberOwnPower();
    // Every rule that can be read from the game now.
    void CheckAll(const World& world, const std::string& afterAction, float atSeconds);
    void Break(const char* invariant, const std::string& afterAction, float atSeconds, std::string detail);

    const std::vector<InvariantBreak>& breaks() const { return breaks_; }

private:
    void CheckCargo(const std::string& action, float at);
    void CheckOwnPower(const std::string& action, float at);
    void CheckTimeScale(const World& world, const std::string& action, float at);
    void CheckFinite(const World& world, const std::string& action, float at);
    void CheckRecords(const std::string& action, float at);

    struct Power {
        float force = 0.0f, topSpeed = 0.0f;
    };
    std::map<int, Power> ownPower_;  // by roster index
    std::vector<InvariantBreak> breaks_;
};

}  // namespace hv::app
