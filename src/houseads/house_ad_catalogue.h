#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv::houseads {

// The two display slots; a slot's number in the catalogue equals the value.
enum class AdSize { Square = 1, Tall = 2 };
inline constexpr int kSlotCount = 2;
inline constexpr char kFirstSlotLetter = 'a';

enum class Platform { Standard, TV };

struct AdData {
    int adUniqueId = 0;
    char slotChar = 0;
    std::string fileName;  // cache file name without the "IAS_" prefix
    bool hasAnimatedImage = false;
    bool isTextureFileCached = false;
    bool isTextureReady = false;
    bool isInstalled = false;
    bool isSelf = false;
    bool isActive = false;
    bool isDownloading = false;
    std::int64_t lastUpdated = 0;    // server time of the picture last loaded
    std::int64_t newUpdateTime = 0;  // server time of the catalogue's current picture
    std::string imgUrl;
    std::string adUrl;
    std::string packageName;
    int adTextureId = -1;
};

struct AdSlotData {
    int slotInt = 0;
    std::vector<AdData> advert;
    int lastSlotId = 0;
    int lastBackscreenId = 0;
};

struct Catalogue {
    std::vector<AdSlotData> slotInts;

    AdSlotData* Slot(int slot);
    const AdSlotData* Slot(int slot) const;
    AdData* Ad(int slot, char letter);
    const AdData* Ad(int slot, char letter) const;
};

// Which catalogue fits the build: a number on the primary or the secondary server, or none (house
// ads off).
struct CatalogueChoice {
    bool supported = false;
    bool primaryServer = true;
    int number = 0;
};
// `store` is the store kind's name ("GooglePlay", "fake", "AmazonAppStore", "UDP" or "Portal", "MacAppStore",
// "AppleAppStore", "NotSpecified", "WinRT"), `portalStore` the portal store's ("HUAWEI", ...).
CatalogueChoice ChooseCatalogue(std::string_view store, std::string_view portalStore,
                                std::string_view packageId, Platform platform);

// What a catalogue download needs to know about this build and device.
struct ParseContext {
    std::string bundleId;
    bool googlePlayBuild = true;  // package names come from the link's id= parameter
    bool enableAnimatedAdSupport = true;
    std::vector<std::string> installedApps;  // lower-case package ids
};

struct ParseResult {
    std::optional<Catalogue> catalogue;  // set on success
    std::string error;                   // the analytics error text on failure ("IAS JSON ...")
    std::vector<std::string> diagnostics;
    bool firstLaunch = false;  // some slot entry had no cached counterpart
};

// Reads a catalogue answer and merges it with the cached copy (rotation positions, which pictures are
// still current). Every failure is one of the texts the game reports.
ParseResult ParseCatalogue(std::string_view text, const ParseContext& context, const Catalogue* cached);

// The package id an ad advertises: on Google Play builds the link's id= parameter, elsewhere the link.
std::string PackageNameOf(std::string_view adUrl, bool googlePlayBuild);
// The image's extension from its address below /uploads/adverts/ (".png"), or empty.
std::string ImageExtensionOf(std::string_view imgUrl);
// "http://" becomes "https://".
std::string ForceHttps(std::string url);
bool IsInstalled(std::string_view packageName, const std::vector<std::string>& installedApps);
// The installed games from the native bridge's two package lists (ids ending with commas).
std::vector<std::string> InstalledAppsFrom(const std::string& makerList, const std::string& partnerList);

// The letter of the ad a slot shows at an offset (0 the main ad, 1.. back-screen ads), or 0 for none.
char GetSlotChar(const Catalogue& catalogue, AdSize size, int offset, int backscreenCount);
// Plain arithmetic over a caller's own catalogue.
char GetSlotCharCustom(const Catalogue& catalogue, AdSize size, int offset);
// Moves the slot's main ad and back-screen window on by one usable ad.
void Rotate(Catalogue& catalogue, AdSize size, int backscreenCount);
// Randomises the rotation of every slot, for a first launch. `random(n)` gives 0..n-1.
template <class RandomBelow>
void RandomiseRotation(Catalogue& catalogue, RandomBelow random) {
    for (AdSlotData& slot : catalogue.slotInts) {
        const int n = static_cast<int>(slot.advert.size());
        const int a = n > 1 ? random(n - 1) : 0;
        slot.lastSlotId = a;
        slot.lastBackscreenId = a + 1 < n ? a + 1 : 0;
    }
}
int UniqueUsableAdCount(const Catalogue& catalogue, AdSize size);

// The catalogue as stored ("IASAdvertData": Base64 of this text); a cache read back has no pictures
// loaded. Unreadable text gives nothing and a reason.
std::string SerialiseCatalogue(const Catalogue& catalogue);
std::optional<Catalogue> DeserialiseCatalogue(std::string_view stored, std::string* reason,
                                              bool* formatChanged);

}  // namespace hv::houseads
