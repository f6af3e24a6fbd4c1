#pragma once

#include <filesystem>

#include "core/content/content_issues.h"

namespace hv::content {

// The content files the game reads outside the manifest: the interface screens, the key bindings, the
// HUD layout, the save-codec settings and the sound folder. Each is read by the same loader the game
// uses at run time, so the check and the game never disagree about what is broken. A problem names
// the file (relative to the content folder) and the JSON path of the value at fault.
void CheckRunTimeFiles(const std::filesystem::path& contentDir, ContentIssues& issues);

// The single checks, for tests and tools.
void CheckScreenFiles(const std::filesystem::path& contentDir, ContentIssues& issues);
void CheckBindingsFile(const std::filesystem::path& contentDir, ContentIssues& issues);
void CheckHudLayoutFile(const std::filesystem::path& contentDir, ContentIssues& issues);
void CheckSaveCodecFile(const std::filesystem::path& contentDir, ContentIssues& issues);
void CheckSoundFiles(const std::filesystem::path& contentDir, ContentIssues& issues);

}  // namespace hv::content
