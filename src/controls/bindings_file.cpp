/*
 * Reads the key bindings JSON and lays it over the built-in button table, so the caller gets a
 * full map even when the file cannot be opened or parsed.
 */
#include "controls/bindings_file.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace hv::controls {

std::filesystem::path BindingsFile(const std::filesystem::path& contentDir) {
    return contentDir / "controls" / "bindings.json";
}

ButtonMap LoadShippedButtonMap(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Error("Key bindings file {} cannot be opened; using the built-in bindings", file.string());
        return DefaultButtonMap();
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions switched off, a syntax error gives a discarded value that the next test
    // catches, so bad text cannot throw out of loading.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        log::Error("Key bindings file {} is not valid JSON; using the built-in bindings", file.string());
        return DefaultButtonMap();
    }
    std::vector<std::string> problems;
    ButtonMap map = MergeButtonMap(DefaultButtonMap(), json, problems);
    for (const std::string& p : problems)
        log::Error("Key bindings file {}: {}; the built-in binding stays", file.string(), p);
    return map;
}

}  // namespace hv::controls
