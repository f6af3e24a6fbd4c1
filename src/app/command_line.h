#pragma once

#include <string>
#include <vector>

#include "app/app_options.h"

namespace hv::app {

enum class CommandKind { RunGame, Prefs, Analytics, HouseAds, Push, ContentCheck, Help, Version };

struct Command {
    CommandKind kind = CommandKind::RunGame;
    AppOptions options;
    std::vector<std::string> subcommandArgs;  // for "prefs ..." and "analytics ..."
    std::string cameraAt;                     // --camera-at NAME: a still of the map from that point
    double trafficReportSeconds = 0.0;        // --traffic-report SECONDS: measure the traffic, print JSON
    std::string truckAt;                      // --truck-at NAME: the truck stands at that camera point
};

// Returns false and fills error for unknown options or bad values.
bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error);
std::string UsageText();

}  // namespace hv::app
