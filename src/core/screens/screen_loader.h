#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/content/content_issues.h"
#include "core/screens/screen_definition.h"

namespace hv::core {

// Reads one screen file. Every problem (unknown key, widget kind, action, event, icon or anchor, a bad
// colour, a button without a caption or icon) is reported with its JSON path; the widget is kept with
// defaults where that still makes sense, so one typo never hides the rest.
ScreenDef LoadScreenDef(const nlohmann::json& root, const std::string& file, content::ContentIssues& issues);

// Every "*.json" in the folder, one screen each. Also reports a screen type given twice and every shown
// screen that has no file.
std::vector<ScreenDef> LoadScreenFolder(const std::filesystem::path& folder, content::ContentIssues& issues);

// What the game shows for a screen whose file is missing or broken: its name and, where the player could
// otherwise be stuck, a button onwards.
ScreenDef FallbackScreen(ScreenType type);

}  // namespace hv::core
