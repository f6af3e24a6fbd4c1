/*
 * Reads the house-ad settings file into a HouseAdSettings that starts out with its defaults.
 * Fields are read one by one through SettingsFields, and faults are added to the caller's problem
 * list instead of ending the load. Only a file that cannot be read or opened as an object returns
 * early, with the defaults untouched.
 */
#include "houseads/house_ad_settings.h"

#include <set>

#include "engine/net/http_client.h"

namespace hv::houseads {
namespace {

// Names are matched exactly, including case. DownloadCatalogue treats "fake" like "GooglePlay"
// when parsing.
const std::set<std::string, std::less<>> kStores = {"NotSpecified",  "GooglePlay", "AmazonAppStore",
                                                    "UDP",           "Portal",     "MacAppStore",
                                                    "AppleAppStore", "WinRT",      "fake"};

void Server(SettingsFields& f, const char* key, std::string& url) {
    f.Text(key, url);
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (!IsFetchableUrl(url + "/")) f.Problem(key, "must be an https address, like https://ads.example.com");
}

}  // namespace

HouseAdSettings LoadHouseAdSettings(const std::filesystem::path& file,
                                    std::vector<SettingsProblem>& problems) {
    HouseAdSettings s;
    const std::optional<std::string> text = ReadSettingsText(file, problems);
    if (!text) return s;
    const std::optional<nlohmann::json> root = OpenSettingsObject(*text, problems);
    if (!root) return s;
    SettingsFields f(*root, "", problems);
    int schemaVersion = 1;
    // Only version 1 is in range; the value is checked and then dropped.
    f.Count("schemaVersion", schemaVersion, 1, 1);
    f.Bool("enabled", s.enabled);
    Server(f, "primaryServer", s.primaryServer);
    Server(f, "secondaryServer", s.secondaryServer);
    f.Text("packageId", s.packageId);
    if (s.packageId.empty()) f.Problem("packageId", "must not be empty");
    f.Text("appVersion", s.appVersion);
    f.Text("store", s.store);
    if (!kStores.count(s.store)) {
        f.Problem("store", "unknown store kind \"" + s.store + "\"");
        // Falls back to a known kind, so the catalogue choice never receives the unknown name from
        // this file.
        s.store = "GooglePlay";
    }
    f.Text("portalStore", s.portalStore);
    // Starts as "Standard", so an absent field raises no problem.
    std::string platform = "Standard";
    f.Text("platform", platform);
    if (platform == "TV")
        s.platform = Platform::TV;
    else if (platform != "Standard")
        f.Problem("platform", "must be \"Standard\" or \"TV\"");
    std::string ca;
    f.Text("caFile", ca);
    s.caFile = ca;
    f.Bool("enableAnimatedAdSupport", s.enableAnimatedAdSupport);
    f.Count("squareBackscreenAds", s.squareBackscreenAds, 0, 8);
    f.Count("tallBackscreenAds", s.tallBackscreenAds, 0, 8);
    if (const nlohmann::json* list = f.Find("blacklistedSlots")) {
        if (!list->is_array())
            f.Problem("blacklistedSlots", "must be a list of slot numbers");
        else
            for (const nlohmann::json& slot : *list) {
                // The type is tested first because get<int>() throws on a string. For [1, 0, "x"]
                // the 1 is kept and two problems are listed.
                if (slot.is_number_integer() && slot.get<int>() >= 1 && slot.get<int>() <= kSlotCount)
                    s.blacklistedSlots.push_back(slot.get<int>());
                else
                    f.Problem("blacklistedSlots", "slot numbers are 1 (square) and 2 (tall)");
            }
    }
    f.Bool("advancedLogging", s.advancedLogging);
    f.Texts("installedPackages", s.installedPackages, true, "a package id");
    f.Unknown();
    return s;
}

}  // namespace hv::houseads
