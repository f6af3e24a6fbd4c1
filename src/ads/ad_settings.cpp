#include "ads/ad_settings.h"
#include "engine/core/file_text.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

namespace hv::ads {
namespace {

using Json = nlohmann::json;

// Reads fields of one JSON object, collecting problems with their dotted paths.
class Reader {
public:
    Reader(const Json& object, std::string where, std::vector<AdSettingsProblem>& problems)
        : object_(object), where_(std::move(where)), problems_(problems) {}

    std::string Path(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }
    void Problem(const std::string& key, std::string message) {
        problems_.push_back({Path(key), std::move(message)});
    }
    const Json* Find(const char* key) {
        known_.insert(key);
        const auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void Bool(const char* key, bool& out) {
        if (const Json* v = Find(key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                Problem(key, "expected true or false");
        }
    }
    void Seconds(const char* key, float& out) {
        if (const Json* v = Find(key)) {
            if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0.0)
                out = v->get<float>();
            else
                Problem(key, "expected a number of seconds, 0 or more");
        }
    }
    void Count(const char* key, int& out) {
        if (const Json* v = Find(key)) {
            if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= 1000)
                out = v->get<int>();
            else
                Problem(key, "expected a whole number from 0 to 1000");
        }
    }
    void Text(const char* key, std::string& out) {
        if (const Json* v = Find(key)) {
            if (v->is_string())
                out = v->get<std::string>();
            else
                Problem(key, "expected a text");
        }
    }
    void Texts(const char* key, std::vector<std::string>& out, bool nonEmpty) {
        const Json* v = Find(key);
        if (v == nullptr) return;
        if (!v->is_array()) {
            Problem(key, "expected a list of texts");
            return;
        }
        out.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            const Json& item = (*v)[i];
            const std::string at = key + std::string("[") + std::to_string(i) + "]";
            if (!item.is_string() || (nonEmpty && item.get<std::string>().empty()))
                problems_.push_back(
                    {Path(at), nonEmpty ? "expected a non-empty ad-unit id" : "expected a text"});
            else
                out.push_back(item.get<std::string>());
        }
    }
    // Reports every field this reader was not asked about.
    void Unknown() {
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!known_.contains(it.key())) Problem(it.key(), "unknown field");
    }

private:
    const Json& object_;
    std::string where_;
    std::vector<AdSettingsProblem>& problems_;
    std::set<std::string> known_;
};

bool IsObject(const Json* v, Reader& parent, const char* key) {
    if (v == nullptr) return false;
    if (v->is_object()) return true;
    parent.Problem(key, "expected an object");
    return false;
}

void ReadSlots(Reader& parent, const char* key, std::vector<AdFloorIds>& out,
               std::vector<AdSettingsProblem>& problems) {
    const Json* list = parent.Find(key);
    if (list == nullptr) return;
    if (!list->is_array()) {
        parent.Problem(key, "expected a list of slots, each with its floorId list");
        return;
    }
    out.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string where = parent.Path(key) + "[" + std::to_string(i) + "]";
        const Json& slot = (*list)[i];
        if (!slot.is_object()) {
            problems.push_back({where, "expected an object with a floorId list"});
            continue;
        }
        Reader r(slot, where, problems);
        AdFloorIds ids;
        if (r.Find("floorId") == nullptr) r.Problem("floorId", "missing: the slot's ad-unit ids");
        r.Texts("floorId", ids.floorId, true);
        r.Unknown();
        out.push_back(std::move(ids));
    }
}

void ReadPlatform(Reader& parent, const char* key, PlatformAdData& out,
                  std::vector<AdSettingsProblem>& problems) {
    const Json* v = parent.Find(key);
    if (!IsObject(v, parent, key)) return;
    Reader r(*v, parent.Path(key), problems);
    r.Text("appId", out.appId);
    ReadSlots(r, "interstitialFloorData", out.interstitialFloorData, problems);
    ReadSlots(r, "bannerFloorData", out.bannerFloorData, problems);
    ReadSlots(r, "rewardFloorData", out.rewardFloorData, problems);
    ReadSlots(r, "rewardedInterstitialFloorData", out.rewardedInterstitialFloorData, problems);
    r.Bool("tagForChildDirectedTreatment", out.tagForChildDirectedTreatment);
    r.Texts("testDeviceIds", out.testDeviceIds, false);
    r.Unknown();
}

}  // namespace

std::filesystem::path AdSettingsFile(const std::filesystem::path& contentDir) {
    return contentDir / "settings" / "ads.json";
}

std::optional<AdSettings> ParseAdSettings(std::string_view json, std::vector<AdSettingsProblem>& problems) {
    const std::size_t before = problems.size();
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded()) {
        problems.push_back({"", "not valid JSON"});
        return std::nullopt;
    }
    if (!doc.is_object()) {
        problems.push_back({"", "expected an object"});
        return std::nullopt;
    }
    AdSettings s;
    Reader r(doc, "", problems);
    r.Bool("enableAdMob", s.enableAdMob);
    r.Bool("debugLogging", s.debugLogging);
    r.Bool("enableTestMode", s.enableTestMode);
    if (const Json* v = r.Find("mainPreloadBannerType")) {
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
    if (const Json* v = r.Find("platformAdData"); IsObject(v, r, "platformAdData")) {
        Reader p(*v, "platformAdData", problems);
        ReadPlatform(p, "AndroidAdData", s.platformAdData.AndroidAdData, problems);
        ReadPlatform(p, "ThirdPartyAndroidAdData", s.platformAdData.ThirdPartyAndroidAdData, problems);
        ReadPlatform(p, "IosAdData", s.platformAdData.IosAdData, problems);
        p.Unknown();
    }
    if (const Json* v = r.Find("consent"); IsObject(v, r, "consent")) {
        Reader c(*v, "consent", problems);
        c.Seconds("maxCMPWaitTime", s.consent.maxCMPWaitTime);
        c.Bool("showInAppPersonalisationAndroid", s.consent.showInAppPersonalisationAndroid);
        c.Bool("showInAppPersonalisationiOS", s.consent.showInAppPersonalisationiOS);
        c.Unknown();
    }
    r.Unknown();
    if (problems.size() != before) return std::nullopt;
    return s;
}

std::optional<AdSettings> LoadAdSettingsFile(const std::filesystem::path& file,
                                             std::vector<AdSettingsProblem>& problems) {
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        problems.push_back({"", "cannot be read"});
        return std::nullopt;
    }
    return ParseAdSettings(*text, problems);
}

}  // namespace hv::ads
