/*
 * Turns the store settings' JSON text into a StoreSettings, collecting problems instead of
 * stopping at the first bad field. LoadStoreSettingsFile reads the text and ParseStoreSettings
 * checks it; a result comes back only if parsing added no problem.
 */
#include "services/store/store_settings.h"

namespace hv::services {

using Json = nlohmann::json;

std::filesystem::path StoreSettingsFile(const std::filesystem::path& contentDir) {
    return contentDir / "settings" / "store.json";
}

std::optional<StoreSettings> ParseStoreSettings(std::string_view json,
                                                std::vector<SettingsProblem>& problems) {
    const std::optional<Json> doc = OpenSettingsObject(json, problems);
    if (!doc) return std::nullopt;
    // The caller's list may already hold entries, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t before = problems.size();
    StoreSettings s;
    SettingsFields r(*doc, "", problems);
    if (const Json* v = r.Find("targetStore")) {
        // A value that is not a text and a name that is not known end in the same problem: both 5
        // and "portal" are refused.
        const auto target = v->is_string() ? ParseTargetStore(v->get<std::string>()) : std::nullopt;
        if (target)
            s.targetStore = *target;
        else
            r.Problem("targetStore", "expected GooglePlay, AmazonAppStore, Portal or NotSpecified");
    }
    // Starts as the default path, so the check below fires only if reading the field leaves the
    // text empty.
    std::string file = s.storeInformationFile.string();
    r.Text("storeInformationFile", file);
    if (file.empty()) r.Problem("storeInformationFile", "expected the path of the store-information file");
    s.storeInformationFile = file;
    if (const Json* v = r.Object("portalService")) {
        SettingsFields p(*v, "portalService", problems);
        p.Bool("succeeds", s.portalServiceSucceeds);
        p.Text("error", s.portalServiceError);
        p.Unknown();
    }
    r.Unknown();
    if (problems.size() != before) return std::nullopt;
    return s;
}

std::optional<StoreSettings> LoadStoreSettingsFile(const std::filesystem::path& file,
                                                   std::vector<SettingsProblem>& problems) {
    const std::optional<std::string> text = ReadSettingsText(file, problems);
    return text ? ParseStoreSettings(*text, problems) : std::nullopt;
}

}  // namespace hv::services
