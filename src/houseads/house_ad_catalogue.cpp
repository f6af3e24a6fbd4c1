/*
 * Turns a downloaded JSON list of adverts into numbered slots of lettered ads, picks which letter
 * to show next, and stores the result as text. ParseCatalogue builds a new catalogue and carries
 * download times and rotation positions over from the cached one; its context takes the installed
 * apps in the lower-case form InstalledAppsFrom produces. GetSlotChar reads the rotation positions
 * and Rotate advances them, so a caller picks first and rotates afterwards. SerialiseCatalogue and
 * DeserialiseCatalogue must agree on keys and format number.
 */
#include "houseads/house_ad_catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

#include "core/save/base64.h"

namespace hv::houseads {
namespace {

using nlohmann::json;

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// A field the entry must carry, of the type the catalogue promises; nothing with a reason otherwise.
template <class T>
std::optional<T> Field(const json& entry, const char* key, std::string& reason) {
    const auto it = entry.find(key);
    // A JSON null counts as missing, not as a wrong type.
    if (it == entry.end() || it->is_null()) {
        reason = std::string(key) + " is missing";
        return std::nullopt;
    }
    // The throws below serve only to reach the catch, so a failed type test and a failed
    // conversion give the same reason.
    try {
        if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) throw std::runtime_error("");
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) throw std::runtime_error("");
        } else {
            // Tested explicitly because get<int>() would quietly convert a boolean or a fraction
            // such as 1.5.
            if (!it->is_number_integer()) throw std::runtime_error("");
        }
        return it->get<T>();
    } catch (const std::exception&) {
        reason = std::string(key) + " has the wrong type";
        return std::nullopt;
    }
}

bool Usable(const AdData& ad, bool requireNotInstalled) {
    return !ad.isSelf && ad.isActive && (!requireNotInstalled || !ad.isInstalled);
}

// Candidate letters in rotation order from `start`, one per package.
std::vector<char> Candidates(const AdSlotData& slot, int start, bool requireNotInstalled) {
    const int n = static_cast<int>(slot.advert.size());
    std::vector<char> letters;
    std::set<std::string> packages;
    // Takes n + 1 steps, so the walk comes back to its start: with n = 3 and start 2 the indexes
    // are 2, 0, 1, 2, and the duplicate check drops the last. An empty slot avoids the modulo by
    // zero and yields no letters.
    for (int i = 0; i <= n; ++i) {
        const int k = n == 0 ? std::abs(start + i) : std::abs(start + i) % n;
        const char letter = static_cast<char>(kFirstSlotLetter + k);
        // Looks up by letter, not by position; a letter without an advert is passed over.
        const auto ad = std::find_if(slot.advert.begin(), slot.advert.end(),
                                     [&](const AdData& a) { return a.slotChar == letter; });
        if (ad == slot.advert.end() || !Usable(*ad, requireNotInstalled)) continue;
        // When two adverts promote the same package, the one met first in rotation order wins.
        if (std::find(letters.begin(), letters.end(), letter) != letters.end() ||
            packages.count(ad->packageName))
            continue;
        letters.push_back(letter);
        packages.insert(ad->packageName);
    }
    return letters;
}

// The keys must match those AdFromJson reads, as it throws on a missing one. The letter is written
// as a one-character string so that it stays readable as text.
json AdToJson(const AdData& a) {
    return {{"adUniqueId", a.adUniqueId},
            {"slotChar", std::string(1, a.slotChar)},
            {"fileName", a.fileName},
            {"hasAnimatedImage", a.hasAnimatedImage},
            {"isTextureFileCached", a.isTextureFileCached},
            {"isInstalled", a.isInstalled},
            {"isSelf", a.isSelf},
            {"isActive", a.isActive},
            {"lastUpdated", a.lastUpdated},
            {"newUpdateTime", a.newUpdateTime},
            {"imgUrl", a.imgUrl},
            {"adUrl", a.adUrl},
            {"packageName", a.packageName}};
}

// Strict on purpose of its callers' needs: at() and get() throw on a missing or mistyped field,
// and DeserialiseCatalogue turns that into a rejected catalogue.
AdData AdFromJson(const json& j) {
    AdData a;
    a.adUniqueId = j.at("adUniqueId").get<int>();
    const std::string letter = j.at("slotChar").get<std::string>();
    if (letter.size() != 1) throw std::runtime_error("slotChar is not one letter");
    a.slotChar = letter[0];
    a.fileName = j.at("fileName").get<std::string>();
    a.hasAnimatedImage = j.at("hasAnimatedImage").get<bool>();
    a.isTextureFileCached = j.at("isTextureFileCached").get<bool>();
    a.isInstalled = j.at("isInstalled").get<bool>();
    a.isSelf = j.at("isSelf").get<bool>();
    a.isActive = j.at("isActive").get<bool>();
    a.lastUpdated = j.at("lastUpdated").get<std::int64_t>();
    a.newUpdateTime = j.at("newUpdateTime").get<std::int64_t>();
    a.imgUrl = j.at("imgUrl").get<std::string>();
    a.adUrl = j.at("adUrl").get<std::string>();
    a.packageName = j.at("packageName").get<std::string>();
    return a;
}

// Goes into each stored catalogue. Changing it makes DeserialiseCatalogue reject what was saved
// under the old number.
constexpr int kStoredFormat = 1;

}  // namespace

// Returns a pointer into slotInts, or null for an unknown number. Adding slots can move the
// elements and leave the pointer dangling.
AdSlotData* Catalogue::Slot(int slot) {
    for (AdSlotData& s : slotInts)
        if (s.slotInt == slot) return &s;
    return nullptr;
}
const AdSlotData* Catalogue::Slot(int slot) const {
    // Shares the lookup with the non-const overload, which changes nothing; the result is const
    // again on return.
    return const_cast<Catalogue*>(this)->Slot(slot);
}
AdData* Catalogue::Ad(int slot, char letter) {
    AdSlotData* s = Slot(slot);
    if (!s) return nullptr;
    for (AdData& a : s->advert)
        if (a.slotChar == letter) return &a;
    return nullptr;
}
const AdData* Catalogue::Ad(int slot, char letter) const {
    return const_cast<Catalogue*>(this)->Ad(slot, letter);
}

// Maps the store, package and platform to a catalogue number, the last value of each result. The
// platform matters only in the first branch: another maker's package gets 4 there, or 8 on TV. An
// unmatched store falls through to the default result.
CatalogueChoice ChooseCatalogue(std::string_view store, std::string_view portalStore,
                                std::string_view packageId, Platform platform) {
    // Matches anywhere in the id, not just at its start.
    const bool makersOwn = packageId.find("com.torvik.") != std::string_view::npos;
    const bool tv = platform == Platform::TV;
    if (store == "GooglePlay" || store == "fake") {
        if (makersOwn) return {true, true, tv ? 6 : 1};
        return {true, false, tv ? 8 : 4};
    }
    if (store == "AmazonAppStore") return {true, true, 2};
    if (store == "MacAppStore" || store == "AppleAppStore") return {true, makersOwn, makersOwn ? 3 : 9};
    if (store == "UDP" || store == "Portal") {
        struct Row {
            std::string_view name;
            int number;
        };
        // Several names may share one number, as the three variants with 13 do. Names are compared
        // exactly, including case.
        static constexpr Row kPortals[] = {{"SAMSUNGGALAXYSTORE", 11},
                                           {"QOOAPP", 15},
                                           {"ONESTORE", 12},
                                           {"APPTUTTI", 19},
                                           {"XIAOMI", 13},
                                           {"XIAOMISTORE", 13},
                                           {"XIAOMISTORECN", 13},
                                           {"HUAWEI", 14},
                                           {"UPTODOWN", 17},
                                           {"LEGIONREALM", 18},
                                           {"SHAREIT", 20},
                                           {"JIOGAMESSTORE", 16},
                                           {"JIO", 16}};
        for (const Row& row : kPortals)
            if (row.name == portalStore) return {true, true, row.number};
    }
    return {};  // NotSpecified, WinRT, other portals
}

// On a Google Play build the package is the text after "id=" up to the next '&' or '?':
// "details?id=a.b&hl=en" gives "a.b", and an address without "id=" gives an empty name. Other
// builds use the whole address as the name.
std::string PackageNameOf(std::string_view adUrl, bool googlePlayBuild) {
    if (!googlePlayBuild) return std::string(adUrl);
    const std::size_t at = adUrl.find("id=");
    if (at == std::string_view::npos) return {};
    const std::string_view rest = adUrl.substr(at + 3);
    return std::string(rest.substr(0, rest.find_first_of("&?")));
}

// Returns the extension with its dot, taken from the first dot after the folder:
// "/uploads/adverts/x.png?v=2" gives ".png". An address without the folder or the dot gives an
// empty string.
std::string ImageExtensionOf(std::string_view imgUrl) {
    constexpr std::string_view folder = "/uploads/adverts/";
    const std::size_t at = imgUrl.find(folder);
    if (at == std::string_view::npos) return {};
    const std::size_t dot = imgUrl.find('.', at + folder.size());
    // Also guarantees a character after the dot, which the code below reads without a further
    // check.
    if (dot == std::string_view::npos || dot + 1 >= imgUrl.size()) return {};
    std::size_t end = dot + 1;
    while (end < imgUrl.size() && imgUrl[end] >= 'A' && imgUrl[end] <= 'z') ++end;
    if (end == dot + 1) {
        // Not a letter: one character still counts unless it ends the address.
        const char c = imgUrl[end];
        if (c == '(' || c == '?' || c == '|' || c == '"' || c == ')') return {};
        ++end;
    }
    return std::string(imgUrl.substr(dot, end - dot));
}

std::string ForceHttps(std::string url) {
    if (url.rfind("http://", 0) == 0) url.replace(0, 7, "https://");
    return url;
}

// Only the package name is lowered here, so the list must already be in lower case. An entry
// matches as a substring: "com.a" also matches "com.a.b". Empty entries are skipped because they
// would match every name.
bool IsInstalled(std::string_view packageName, const std::vector<std::string>& installedApps) {
    const std::string lower = Lower(packageName);
    for (const std::string& app : installedApps)
        if (!app.empty() && lower.find(app) != std::string::npos) return true;
    return false;
}

// Both lists are expected to end in a comma, since the join adds no separator and the last
// character is removed whatever it is. "A.b, c.d," becomes "a.b" and "c.d".
std::vector<std::string> InstalledAppsFrom(const std::string& makerList, const std::string& partnerList) {
    // A maker list shorter than three characters is treated as empty; the partner list has no such
    // minimum.
    std::string all = (makerList.size() >= 3 ? makerList : std::string()) + partnerList;
    std::vector<std::string> apps;
    all = Trim(all);
    // Must come before pop_back, which is undefined on an empty string.
    if (all.empty()) return apps;
    all.pop_back();  // the trailing comma
    std::size_t start = 0;
    // start can equal the size after a final comma; substr accepts that and gives an empty part,
    // which is skipped.
    while (start <= all.size()) {
        const std::size_t comma = all.find(',', start);
        const std::string part =
            Lower(Trim(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (!part.empty()) apps.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return apps;
}

// Problems have two levels. An entry that isn't an object or lacks a field adds a diagnostic and
// is skipped, while unusable text or a bad slot id sets `error` and ends the parse. The catalogue
// is moved into the result only at the end, so a failed parse hands back none of the entries read
// so far.
ParseResult ParseCatalogue(std::string_view text, const ParseContext& context, const Catalogue* cached) {
    ParseResult result;
    // Tested before parsing and anywhere in the text, so a server message gets its own error
    // instead of a JSON one.
    if (text.find("There was an error") != std::string_view::npos) {
        result.error = "IAS JSON download error! Serverside system error!";
        return result;
    }
    if (text.empty()) {
        result.error = "IAS JSON download error! Empty JSON!";
        return result;
    }
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        result.error = std::string("IAS JSON data invalid - ") + e.what();
        return result;
    }
    if (!root.is_object()) {
        result.error = "IAS temp advert data null!";
        return result;
    }
    const auto slots = root.find("slots");
    if (slots == root.end() || !slots->is_array() || slots->empty()) {
        result.error = "IAS temp advert data no slots!";
        return result;
    }
    Catalogue catalogue;
    // Creates every slot in advance, numbered from 1, so the lookup after the range check below
    // finds its slot and slots without entries still exist.
    for (int n = 1; n <= kSlotCount; ++n) catalogue.slotInts.push_back({n, {}, 0, 0});
    for (const json& entry : *slots) {
        if (!entry.is_object()) {
            result.diagnostics.push_back("Missing slot parameter! the entry is not an object");
            continue;
        }
        std::string reason;
        const auto slotId = Field<std::string>(entry, "slotid", reason);
        const auto adId = Field<int>(entry, "adid", reason);
        const auto updateTime = Field<std::int64_t>(entry, "updatetime", reason);
        const auto active = Field<bool>(entry, "active", reason);
        const auto adUrl = Field<std::string>(entry, "adurl", reason);
        const auto imgUrl = Field<std::string>(entry, "imgurl", reason);
        std::string animatedUrl;
        // The animated address is optional: if absent or not a string it stays empty, and the
        // entry is still accepted.
        if (auto it = entry.find("animated_imgurl"); it != entry.end() && it->is_string()) animatedUrl = *it;
        // All fields are read before this test and each failure overwrites the reason, so the
        // message names the last bad one: with adid and imgurl both missing it reports imgurl.
        if (!slotId || !adId || !updateTime || !active || !adUrl || !imgUrl) {
            result.diagnostics.push_back("Missing slot parameter! " + reason);
            continue;
        }
        std::string digits, letters;
        // Digits and letters are collected wherever they stand and other characters are dropped,
        // so "12b" and "b-12" both mean slot 12, letter b.
        for (char c : *slotId) {
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
            if (std::isalpha(static_cast<unsigned char>(c))) letters += c;
        }
        // The three-digit limit keeps the number well within what atoi can return.
        if (digits.empty() || digits.size() > 3) {
            result.error = "Failed to parse slot int from '" + *slotId + "'";
            return result;
        }
        if (letters.size() != 1) {
            result.error = "Failed to parse slot char from '" + *slotId + "'";
            return result;
        }
        const int slotNumber = std::atoi(digits.c_str());
        if (slotNumber < 1 || slotNumber > kSlotCount) {
            result.error = "Failed to get slotDataIndex!";
            return result;
        }
        AdSlotData& slot = *catalogue.Slot(slotNumber);
        const char letter = letters[0];
        auto it = std::find_if(slot.advert.begin(), slot.advert.end(),
                               [&](const AdData& a) { return a.slotChar == letter; });
        // A repeated slot id reuses the advert it made before, so the later entry overwrites the
        // earlier one in place.
        if (it == slot.advert.end()) {
            slot.advert.push_back({});
            // Found again because push_back may have moved the elements and invalidated the old
            // iterator.
            it = slot.advert.end() - 1;
            it->slotChar = letter;
        }
        AdData& ad = *it;
        // Index of this advert within its slot, used below to find its counterpart in the cached
        // slot.
        const std::size_t position = static_cast<std::size_t>(it - slot.advert.begin());
        ad.packageName = PackageNameOf(*adUrl, context.googlePlayBuild);
        ad.hasAnimatedImage = context.enableAnimatedAdSupport && !animatedUrl.empty();
        // Must be set before the file name, which takes its extension from the image actually
        // chosen: "1a" with an animated .gif becomes "1a_animated.gif".
        ad.imgUrl = ForceHttps(ad.hasAnimatedImage ? animatedUrl : *imgUrl);
        ad.fileName = *slotId + (ad.hasAnimatedImage ? "_animated" : "") + ImageExtensionOf(ad.imgUrl);
        ad.adUniqueId = *adId;
        // An empty bundle id would be found in every package name and mark all adverts as the
        // game's own, hence the first test.
        ad.isSelf = !context.bundleId.empty() && ad.packageName.find(context.bundleId) != std::string::npos;
        ad.isActive = *active;
        ad.isInstalled = IsInstalled(ad.packageName, context.installedApps);
        ad.adUrl = *adUrl;
        ad.newUpdateTime = *updateTime;
        const AdSlotData* cachedSlot = cached ? cached->Slot(slotNumber) : nullptr;
        if (cachedSlot && position < cachedSlot->advert.size()) {
            const AdData& old = cachedSlot->advert[position];
            // A cached image stays valid if it was downloaded at or after the server's update
            // time; 0 means no download. With lastUpdated 100 and an update time of 120 the advert
            // is outdated, so its time goes back to 0 and its cached flag is cleared.
            const bool current = old.lastUpdated != 0 && old.lastUpdated >= *updateTime;
            ad.isTextureFileCached = current && old.isTextureFileCached;
            ad.lastUpdated = current ? old.lastUpdated : 0;
            if (!current)
                result.diagnostics.push_back("Slot " + *slotId +
                                             "has changed! We will download new IAS ad data..");
            // Carries the rotation on from the cached slot, so a fresh catalogue doesn't start
            // again at the first advert.
            slot.lastSlotId = cachedSlot->lastSlotId;
            slot.lastBackscreenId = cachedSlot->lastBackscreenId;
        } else {
            result.diagnostics.push_back("Slot " + *slotId + " does not yet have cached data stored..");
            // Set by any advert without a cached counterpart, even when other adverts have one.
            result.firstLaunch = true;
        }
    }
    result.catalogue = std::move(catalogue);
    return result;
}

// Offset 0 asks for the next main advert, counted from the one after the last shown; higher
// offsets ask for backscreen adverts, counted from lastBackscreenId. Returns 0 when the slot
// doesn't exist or has no advert for that offset.
char GetSlotChar(const Catalogue& catalogue, AdSize size, int offset, int backscreenCount) {
    // The enum value of the size doubles as the slot number.
    const AdSlotData* slot = catalogue.Slot(static_cast<int>(size));
    if (!slot) return 0;
    const int start = offset == 0 ? slot->lastSlotId + 1 : slot->lastBackscreenId;
    const std::vector<char> fresh = Candidates(*slot, start, true);
    if (offset == 0 && !fresh.empty()) return fresh.front();
    // Not-installed adverts serve the backscreen only if there are enough for all its places: a
    // count of 3 needs 4 candidates. With fewer, each of these offsets reads the wider list below,
    // so the places don't mix two lists and repeat a letter.
    if (offset > 0 && static_cast<int>(fresh.size()) >= backscreenCount + 1)
        return offset < static_cast<int>(fresh.size()) ? fresh[static_cast<std::size_t>(offset)] : 0;
    // Every other game installed: show installed ones rather than nothing.
    const std::vector<char> any = Candidates(*slot, start, false);
    return offset < static_cast<int>(any.size()) ? any[static_cast<std::size_t>(offset)] : 0;
}

// Plain rotation that ignores whether adverts are active, installed or the game's own. With four
// adverts, lastSlotId 3 and offset 0 the index is (3 + 1) % 4 = 0, back to the first letter.
char GetSlotCharCustom(const Catalogue& catalogue, AdSize size, int offset) {
    const AdSlotData* slot = catalogue.Slot(static_cast<int>(size));
    if (!slot || slot->advert.empty()) return 0;
    const int start = offset == 0 ? slot->lastSlotId + 1 : slot->lastBackscreenId;
    const int n = static_cast<int>(slot->advert.size());
    return static_cast<char>(kFirstSlotLetter + (start + offset) % n);
}

void Rotate(Catalogue& catalogue, AdSize size, int backscreenCount) {
    AdSlotData* slot = catalogue.Slot(static_cast<int>(size));
    if (!slot) return;
    // Stored as an index from the first letter, the form GetSlotChar starts counting from. The two
    // positions are independent, as offset 1 reads only lastBackscreenId.
    slot->lastSlotId = GetSlotChar(catalogue, size, 0, backscreenCount) - kFirstSlotLetter;
    slot->lastBackscreenId = GetSlotChar(catalogue, size, 1, backscreenCount) - kFirstSlotLetter;
}

// Counts distinct packages, so two adverts for one game count once. Installed games are included.
int UniqueUsableAdCount(const Catalogue& catalogue, AdSize size) {
    const AdSlotData* slot = catalogue.Slot(static_cast<int>(size));
    if (!slot) return 0;
    std::set<std::string> packages;
    for (const AdData& ad : slot->advert)
        if (ad.isActive && !ad.isSelf) packages.insert(ad.packageName);
    return static_cast<int>(packages.size());
}

std::string SerialiseCatalogue(const Catalogue& catalogue) {
    json slots = json::array();
    for (const AdSlotData& s : catalogue.slotInts) {
        json ads = json::array();
        for (const AdData& a : s.advert) ads.push_back(AdToJson(a));
        slots.push_back({{"slotInt", s.slotInt},
                         {"lastSlotId", s.lastSlotId},
                         {"lastBackscreenId", s.lastBackscreenId},
                         {"advert", std::move(ads)}});
    }
    // The JSON carries the format number beside the slots and is encoded as a whole, so the stored
    // text is plain Base64.
    const std::string text = json{{"format", kStoredFormat}, {"slotInts", std::move(slots)}}.dump();
    return core::Base64Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Both output pointers may be null. Text that isn't valid Base64 leaves formatChanged false;
// decoded data that doesn't parse, lacks a field or has another format number sets it to true.
std::optional<Catalogue> DeserialiseCatalogue(std::string_view stored, std::string* reason,
                                              bool* formatChanged) {
    if (formatChanged) *formatChanged = false;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = core::Base64Decode(stored);
    } catch (const std::exception& e) {
        if (reason) *reason = e.what();
        return std::nullopt;
    }
    try {
        const json root = json::parse(bytes.begin(), bytes.end());
        if (root.at("format").get<int>() != kStoredFormat) throw std::runtime_error("another format");
        Catalogue catalogue;
        // Any throw in this loop drops the partly filled catalogue, so a caller gets a complete
        // one or none.
        for (const json& s : root.at("slotInts")) {
            AdSlotData slot;
            slot.slotInt = s.at("slotInt").get<int>();
            slot.lastSlotId = s.at("lastSlotId").get<int>();
            slot.lastBackscreenId = s.at("lastBackscreenId").get<int>();
            for (const json& a : s.at("advert")) slot.advert.push_back(AdFromJson(a));
            catalogue.slotInts.push_back(std::move(slot));
        }
        return catalogue;
    } catch (const std::exception& e) {
        if (formatChanged) *formatChanged = true;
        if (reason) *reason = e.what();
        return std::nullopt;
    }
}

}  // namespace hv::houseads
