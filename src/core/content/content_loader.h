#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/content/content_defs.h"
#include "core/content/content_issues.h"

namespace hv::content {

inline constexpr int kSchemaVersion = 1;

// Parses a content file and checks its schema version. Nothing (with the problem recorded) when the
// file is missing, not JSON, or from a newer game.
std::optional<nlohmann::json> ReadContentFile(const std::filesystem::path& path, const std::string& label,
                                              ContentIssues& issues);
// The same for text already in memory (tests, tools).
std::optional<nlohmann::json> ParseContent(const std::string& text, const std::string& label,
                                           ContentIssues& issues);

MapDef LoadMap(const nlohmann::json& root, const std::string& file, ContentIssues& issues);
void LoadTrucks(const nlohmann::json& root, const std::string& file, ContentIssues& issues,
                LoadedContent& into);
void LoadTrailers(const nlohmann::json& root, const std::string& file, ContentIssues& issues,
                  LoadedContent& into);
void LoadTrafficCars(const nlohmann::json& root, const std::string& file, ContentIssues& issues,
                     LoadedContent& into);
void LoadMissions(const nlohmann::json& root, const std::string& file, ContentIssues& issues,
                  LoadedContent& into);
void LoadPhysicsLayers(const nlohmann::json& root, const std::string& file, ContentIssues& issues,
                       LoadedContent& into);

// Everything listed in contentDir/manifest.json. Problems are collected, never thrown; whatever could
// be read is returned so the validator can look further.
LoadedContent LoadContent(const std::filesystem::path& contentDir, ContentIssues& issues);

}  // namespace hv::content
