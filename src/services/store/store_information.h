#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hv::services {

// The distribution portal's store-information file ("udp.json"): four texts under their own keys, of
// which the game reads only `udpStore`, the portal store's name ("HUAWEI").
struct AppAttributes {
    std::string key;
    std::string udpStore;
    std::string udpClientId;
    std::string cloudProjectId;
};

// Reads the file's text into the record. Keys that are absent stay empty and other keys are ignored, as
// the portal may add its own; a text that is not a JSON object, or a known key that is not a text, is
// refused with the reason.
std::optional<AppAttributes> ParseAppAttributes(std::string_view json, std::string& why);

// Reads the file and logs what happened: a missing file is an error naming the path and saying the
// build must be made again through the distribution portal; an unreadable or malformed one is an error
// naming the path and the reason. Either way nothing is returned and the caller keeps its record.
// `debugMode` also logs the file's text.
std::optional<AppAttributes> ReadStoreInformationLogged(const std::filesystem::path& file, bool debugMode);

}  // namespace hv::services
