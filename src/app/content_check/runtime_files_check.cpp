/*
 * Checks content files by feeding them to their run-time readers and keeping just the problems;
 * whatever the readers build is dropped. The checks share the caller's issue list and run one
 * after another, so a broken file does not stop those behind it. Readers word their problems
 * differently: AddSplit pulls the path out of one-line problems and DottedPath converts JSON
 * pointers, while readers that give path and message separately skip that step.
 */
#include "app/content_check/runtime_files_check.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads_settings_check.h"
#include "controls/bindings_file.h"
#include "controls/button_map.h"
#include "core/analytics/analytics_settings_check.h"
#include "core/save/save_codec_settings.h"
#include "core/save/save_record_json.h"
#include "core/screens/screen_loader.h"
#include "engine/audio/pcm_clip.h"
#include "houseads/house_ad_settings.h"
#include "hud/layout/hud_layout.h"
#include "hud/sound/sound_names.h"

namespace hv::content {
namespace {

namespace fs = std::filesystem;

// The error_code overload reports failure without throwing a filesystem error; on failure or an
// empty result the path comes back as it was given. generic_string writes forward slashes, so
// labels read the same on each platform.
std::string Relative(const fs::path& file, const fs::path& contentDir) {
    std::error_code ec;
    const fs::path relative = fs::relative(file, contentDir, ec);
    return (ec || relative.empty() ? file : relative).generic_string();
}

// Nullopt stands for a file that could not be opened. An empty file gives an empty string instead,
// so callers can tell the two apart.
std::optional<std::string> ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A JSON pointer ("/widgets/speedPanel/size/0") in the dotted form the other checks print
// ("widgets.speedPanel.size[0]").
std::string DottedPath(std::string_view pointer) {
    std::string out;
    std::size_t at = 0;
    while (at < pointer.size() && pointer[at] == '/') {
        // The last part has no slash after it; find then returns npos, which min cuts to the
        // pointer's length, so the loop stops after that part.
        const std::size_t end = std::min(pointer.find('/', at + 1), pointer.size());
        const std::string_view part = pointer.substr(at + 1, end - at - 1);
        // A part made of digits alone is printed as an index: in "/size/0" the 0 becomes [0] with
        // no dot before it. The empty test matters because all_of is true for an empty range.
        const bool index = !part.empty() &&
                           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (index)
            out += "[" + std::string(part) + "]";
        else if (!part.empty())
            out += (out.empty() ? "" : ".") + std::string(part);
        at = end;
    }
    return out;
}

// "where: what" or "where (name): what" from the run-time loaders, split into the issue's path and
// message; a problem without a leading path is about the whole file.
void AddSplit(ContentIssues& issues, const std::string& file, const std::string& problem) {
    const std::size_t colon = problem.find(": ");
    const std::size_t space = problem.find(' ');
    // The space test tells a path from ordinary prose. "drive: bad" has its colon at 5, before the
    // space, so the path is "drive"; "drive (Go): bad" has a space at 5 followed by a bracket and
    // gives the same path; "cannot open: gone" has a plain space first and is filed whole.
    if (colon == std::string::npos || (space < colon && problem.compare(space, 2, " (") != 0)) {
        issues.Add(file, "", problem);
        return;
    }
    const std::size_t end = std::min(colon, space);
    std::string path = problem.substr(0, end);
    if (!path.empty() && path[0] == '/') path = DottedPath(path);
    // After a plain colon both separator characters are skipped; in the bracketed form just the
    // space is, so the message keeps the name: "(Go): bad".
    issues.Add(file, path, problem.substr(end == colon ? colon + 2 : end + 1));
}

}  // namespace

void CheckScreenFiles(const fs::path& contentDir, ContentIssues& issues) {
    core::LoadScreenFolder(contentDir / "screens", issues);
}

void CheckBindingsFile(const fs::path& contentDir, ContentIssues& issues) {
    const fs::path file = controls::BindingsFile(contentDir);
    const std::string label = Relative(file, contentDir);
    const std::optional<std::string> text = ReadText(file);
    if (!text) {
        issues.Add(label, "", "cannot be read; the game falls back to its built-in bindings");
        return;
    }
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        issues.Add(label, "", "not valid JSON; the game falls back to its built-in bindings");
        return;
    }
    std::vector<std::string> problems;
    controls::MergeButtonMap(controls::DefaultButtonMap(), json, problems);
    for (const std::string& p : problems) AddSplit(issues, label, p);
}

void CheckHudLayoutFile(const fs::path& contentDir, ContentIssues& issues) {
    const fs::path file = contentDir / "hud" / "hud_layout.json";
    const std::string label = Relative(file, contentDir);
    const std::optional<std::string> text = ReadText(file);
    if (!text) {
        issues.Add(label, "", "cannot be read; the game falls back to its built-in HUD layout");
        return;
    }
    std::vector<std::string> problems;
    hud::ParseHudLayout(*text, label, &problems);
    // The layout reader words each problem "source: /json/pointer: what".
    const std::string prefix = label + ": ";
    for (std::string p : problems) {
        // "hud/hud_layout.json: /size/0: bad" becomes "/size/0: bad", which AddSplit files under
        // "size[0]". Left in place, the file name would be taken for the path.
        if (p.rfind(prefix, 0) == 0) p.erase(0, prefix.size());
        AddSplit(issues, label, p);
    }
}

void CheckSaveCodecFile(const fs::path& contentDir, ContentIssues& issues) {
    const fs::path file = core::SaveCodecSettingsFile(contentDir);
    const std::string label = Relative(file, contentDir);
    const std::optional<std::string> text = ReadText(file);
    // Without these settings nothing the player does is saved: the game runs, but stores nothing.
    if (!text) {
        issues.Add(label, "", "cannot be read; the game could not save progress or settings");
        return;
    }
    core::SaveCodecSettings::JsonProblem problem;
    if (!core::SaveCodecSettings::FromJson(*text, &problem))
        issues.Add(label, problem.path, problem.message + "; the game could not save progress or settings");
}

void CheckSoundFiles(const fs::path& contentDir, ContentIssues& issues) {
    const fs::path folder = contentDir / "sounds";
    // Every sound of the sound table must be there; any other clip in the folder (the trucks' and the
    // traffic's, which have stand-ins made in code) must at least decode when it is there.
    std::set<fs::path> files;
    // A set merges the required names with the clips found below, so a file in both is decoded
    // once, and the files are checked in path order whatever order the directory is listed in.
    for (std::string_view name : hud::kSoundFileNames) files.insert(folder / (std::string(name) + ".wav"));
    std::error_code ec;
    // A missing folder sets ec and gives an empty range, so the required files are still in the
    // set and each is reported as missing.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path ext = entry.path().extension();
        if (ext == ".wav" || ext == ".ogg") files.insert(entry.path());
    }
    for (const fs::path& file : files) {
        const std::string label = Relative(file, contentDir);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            issues.Add(label, "", "missing or unreadable; the sound stays silent");
            continue;
        }
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        std::string error;
        // The decoder is chosen by the first four bytes, not the extension, so Ogg data under a
        // .wav name goes to the Ogg decoder. The size test keeps memcmp inside short or empty
        // files.
        const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
        const std::optional<PcmClip> clip = ogg ? DecodeOgg(bytes, error) : DecodeWav(bytes, error);
        if (!clip) issues.Add(label, "", "cannot be decoded (" + error + "); the sound stays silent");
    }
}

// The house-ad servers, package id and store; a broken file leaves house ads off in the game.
static void CheckHouseAdSettingsFile(const fs::path& contentDir, ContentIssues& issues) {
    const fs::path file = contentDir / "settings" / "houseads.json";
    std::vector<SettingsProblem> problems;
    houseads::LoadHouseAdSettings(file, problems);
    for (const auto& p : problems)
        issues.Add("settings/houseads.json", p.path, p.message + "; house ads stay off");
}

void CheckRunTimeFiles(const fs::path& contentDir, ContentIssues& issues) {
    CheckScreenFiles(contentDir, issues);
    CheckBindingsFile(contentDir, issues);
    CheckHudLayoutFile(contentDir, issues);
    CheckSaveCodecFile(contentDir, issues);
    CheckSoundFiles(contentDir, issues);
    ads::CheckAdsSettingsFiles(contentDir, issues);
    core::CheckAnalyticsSettingsFile(contentDir, issues);
    CheckHouseAdSettingsFile(contentDir, issues);
}

}  // namespace hv::content
