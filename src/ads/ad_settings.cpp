/*
 * Turns the ads settings JSON into an AdSettings, or into a list of problems. Control runs from
 * LoadAdSettingsFile, which fetches the text, through ParseAdSettings, which opens the JSON
 * object, to ReadAdSettings, which fills the fields and hands each platform block to ReadPlatform
 * and its slot lists to ReadSlots. All of them append to the caller's one problem vector and carry
 * on, so a single pass can report several mistakes. The result is all or nothing: a problem found
 * while reading the fields discards the whole object, while a field that is simply absent keeps
 * its default.
 */
#include "ads/ad_settings.h"

namespace hv::ads {
namespace {

using Json = nlohmann::json;

// An absent key leaves the list as it was, whereas an empty JSON list clears it. Entries keep
// their order, because the position in the list is the slot number used later.
void ReadSlots(SettingsFields& parent, const char* key, std::vector<AdFloorIds>& out) {
    const Json* list = parent.Find(key);
    if (list == nullptr) return;
    if (!list->is_array()) {
        parent.Problem(key, "expected a list of slots, each with its floorId list");
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The index becomes part of the path, so a mistake in the second slot is reported under
        // the key followed by [1].
        const std::string where = parent.Path(key) + "[" + std::to_string(i) + "]";
        const Json& slot = (*list)[i];
        if (!slot.is_object()) {
            parent.problems().push_back({where, "expected an object with a floorId list"});
            // Skipping the entry shifts the later ones down, which does no harm: the problem just
            // recorded makes ReadAdSettings return nothing.
            continue;
        }
        SettingsFields r(slot, where, parent.problems());
        AdFloorIds ids;
        if (r.Find("floorId") == nullptr) r.Problem("floorId", "missing: the slot's ad-unit ids");
        r.Texts("floorId", ids.floorId, true, "a non-empty ad-unit id");
        // Comes after the reads, once the known keys have been asked for; a new field has to be
        // read above this call.
        r.Unknown();
        out.push_back(std::move(ids));
    }
}

void ReadPlatform(SettingsFields& parent, const char* key, PlatformAdData& out) {
    const Json* v = parent.Object(key);
    if (v == nullptr) return;
    SettingsFields r(*v, parent.Path(key), parent.problems());
    r.Text("appId", out.appId);
    ReadSlots(r, "interstitialFloorData", out.interstitialFloorData);
    ReadSlots(r, "bannerFloorData", out.bannerFloorData);
    ReadSlots(r, "rewardFloorData", out.rewardFloorData);
    ReadSlots(r, "rewardedInterstitialFloorData", out.rewardedInterstitialFloorData);
    r.Bool("tagForChildDirectedTreatment", out.tagForChildDirectedTreatment);
    r.Texts("testDeviceIds", out.testDeviceIds, false);
    r.Unknown();
}

}  // namespace

std::filesystem::path AdSettingsFile(const std::filesystem::path& contentDir) {
    return contentDir / "settings" / "ads.json";
}

namespace {

std::optional<AdSettings> ReadAdSettings(const Json& doc, std::vector<SettingsProblem>& problems) {
    // The vector may already hold entries from the caller, so success is judged by growth, not by
    // emptiness. If it arrives with 2 entries and still has 2 at the end, the settings are
    // returned; with 3 they are not.
    const std::size_t before = problems.size();
    AdSettings s;
    SettingsFields r(doc, "", problems);
    r.Bool("enableAdMob", s.enableAdMob);
    r.Bool("debugLogging", s.debugLogging);
    r.Bool("enableTestMode", s.enableTestMode);
    if (const Json* v = r.Find("mainPreloadBannerType")) {
        // Names must match exactly, including case. The is_string test has to come before get,
        // which throws on a value of another type; such a value matches nothing and is reported
        // like a wrong name.
        static const std::pair<const char*, BannerSizeType> kTypes[] = {
            {"NONE", BannerSizeType::NONE},
            {"SMARTBANNER", BannerSizeType::SMARTBANNER},
            {"BANNER", BannerSizeType::BANNER},
            {"LEADERBOARD", BannerSizeType::LEADERBOARD},
            {"MEDIUMRECTANGLE", BannerSizeType::MEDIUMRECTANGLE}};
        bool found = false;
        for (const auto& [name, type] : kTypes)
            if (v->is_string() && v->get<std::string>() == name) s.mainPreloadBannerType = type, found = true;
        if (!found)
            r.Problem("mainPreloadBannerType",
                      "expected NONE, SMARTBANNER, BANNER, LEADERBOARD or MEDIUMRECTANGLE");
    }
    r.Bool("mainDisplayPreloadBannerImmediately", s.mainDisplayPreloadBannerImmediately);
    if (const Json* v = r.Find("mainPreloadBannerPosition")) {
        bool found = false;
        // Walks the enum by number and compares names, which relies on the positions being
        // numbered 0 to 6 without gaps. A new position needs this bound and the message below
        // extended.
        for (int p = 0; p <= 6; ++p) {
            const auto position = static_cast<adsdk::BannerPosition>(p);
            if (v->is_string() && v->get<std::string>() == adsdk::BannerPositionName(position))
                s.mainPreloadBannerPosition = position, found = true;
        }
        if (!found)
            r.Problem("mainPreloadBannerPosition",
                      "expected Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight or Center");
    }
    r.Bool("useInterstitialWaitScreen", s.useInterstitialWaitScreen);
    r.Seconds("interstitialWaitTime", s.interstitialWaitTime);
    r.Seconds("timeBetweenAdLoadRetry", s.timeBetweenAdLoadRetry);
    r.Count("maxAutomaticAdLoadRetries", s.maxAutomaticAdLoadRetries);
    r.Bool("useCustomSmartBannerSize", s.useCustomSmartBannerSize);
    if (const Json* v = r.Object("platformAdData")) {
        SettingsFields p(*v, "platformAdData", problems);
        // All three platform blocks are read whichever one the build will use, so a mistake in any
        // of them rejects the file.
        ReadPlatform(p, "AndroidAdData", s.platformAdData.androidAdData);
        ReadPlatform(p, "ThirdPartyAndroidAdData", s.platformAdData.thirdPartyAndroidAdData);
        ReadPlatform(p, "IosAdData", s.platformAdData.iosAdData);
        p.Unknown();
    }
    if (const Json* v = r.Object("consent")) {
        SettingsFields c(*v, "consent", problems);
        c.Seconds("maxCMPWaitTime", s.consent.maxCMPWaitTime);
        c.Bool("showInAppPersonalisationAndroid", s.consent.showInAppPersonalisationAndroid);
        c.Bool("showInAppPersonalisationiOS", s.consent.showInAppPersonalisationiOS);
        c.Unknown();
    }
    r.Unknown();
    if (problems.size() != before) return std::nullopt;
    return s;
}

}  // namespace

std::optional<AdSettings> ParseAdSettings(std::string_view json, std::vector<SettingsProblem>& problems) {
    const std::optional<Json> doc = OpenSettingsObject(json, problems);
    return doc ? ReadAdSettings(*doc, problems) : std::nullopt;
}

std::optional<AdSettings> LoadAdSettingsFile(const std::filesystem::path& file,
                                             std::vector<SettingsProblem>& problems) {
    const std::optional<std::string> text = ReadSettingsText(file, problems);
    return text ? ParseAdSettings(*text, problems) : std::nullopt;
}

}  // namespace hv::ads
