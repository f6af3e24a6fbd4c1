/*
 * Reads the portal's store-information file into an AppAttributes record.
 * ReadStoreInformationLogged checks the file, loads its text and passes it to ParseAppAttributes,
 * which does no logging and hands back a reason instead. Failure at any step gives an empty
 * optional, so a caller never sees a half-filled record.
 */
#include "services/store/store_information.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace hv::services {

std::optional<AppAttributes> ParseAppAttributes(std::string_view json, std::string& why) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next check catches, instead of throwing.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    AppAttributes out;
    // Pairs each key with the member of `out` it fills, so the loop applies the same checks to
    // them all.
    const std::pair<const char*, std::string*> fields[] = {{"key", &out.key},
                                                           {"udpStore", &out.udpStore},
                                                           {"udpClientId", &out.udpClientId},
                                                           {"cloudProjectId", &out.cloudProjectId}};
    for (const auto& [name, target] : fields) {
        const auto it = doc.find(name);
        // A null counts as absent: {"udpStore": null} leaves the text empty, while {"udpStore": 5}
        // is refused with "udpStore is not a text".
        if (it == doc.end() || it->is_null()) continue;
        if (!it->is_string()) {
            why = std::string(name) + " is not a text";
            return std::nullopt;
        }
        *target = it->get<std::string>();
    }
    return out;
}

std::optional<AppAttributes> ReadStoreInformationLogged(const std::filesystem::path& file, bool debugMode) {
    std::error_code ec;
    // With the error_code overload a failing check does not throw; it gives false and is reported
    // as a file not found.
    if (!std::filesystem::is_regular_file(file, ec)) {
        log::Error(
            "Store information file {} was not found: this portal build must be built again through the "
            "distribution portal, which places the file beside the game",
            file.string());
        return std::nullopt;
    }
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        log::Error("Store information file {} cannot be read; the portal store stays unknown", file.string());
        return std::nullopt;
    }
    std::string why;
    std::optional<AppAttributes> attributes = ParseAppAttributes(*text, why);
    if (!attributes) {
        log::Error("Store information file {} is malformed ({}); the portal store stays unknown",
                   file.string(), why);
        return std::nullopt;
    }
    log::Info("udp.json loaded successfully");
    if (debugMode) log::Info("udp.json loaded with contents: {}", *text);
    return attributes;
}

}  // namespace hv::services
