#pragma once

#include <string>
#include <string_view>

namespace hv::core {

// Tells the player once per run, in a popup, that progress cannot be saved, as soon as the preference
// store names a reason (at start-up or when a later save fails) and no other popup is on screen: a
// new popup would drop the one showing, with its answer buttons.
class SaveProblemNotice {
public:
    void Poll();
    bool Told() const { return told_; }

private:
    bool told_ = false;
};

inline constexpr std::string_view kSaveProblemTitle = "Progress can't be saved";
// "the disk is full" -> "The disk is full. Changes made now are lost when the game closes."
std::string SaveProblemBody(std::string_view reason);

}  // namespace hv::core
