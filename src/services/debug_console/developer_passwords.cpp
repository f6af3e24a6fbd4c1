/*
 * Turns the optional settings file into a map from command to password hashes and checks typed
 * entries against it. Load reads the text and logs what Parse reports; Parse keeps the usable
 * hashes and skips the rest, so one bad entry does not disable the others. Check hashes the entry
 * again with each stored hash's own method and salt and returns the command of the first match.
 */
#include "services/debug_console/developer_passwords.h"

#include <crypt.h>

#include <array>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/file_text.h"
#include "engine/core/log.h"

namespace hv::debug_console {
namespace {

constexpr std::array<std::pair<std::string_view, DeveloperCommand>, 2> kCommands{{
    {"test-suite", DeveloperCommand::TestSuite},
    {"fresh-start", DeveloperCommand::FreshStart},
}};

// Only the salted, slow methods: crypt(3) would take a two-letter "salt" as old DES, whose hashes keep
// eight characters of the password and fall to a search in moments.
bool IsStrongHash(std::string_view hash) {
    // Only the prefix is examined; a malformed remainder shows up later, when crypt_rn fails on it
    // in Check.
    for (std::string_view prefix : {"$y$", "$gy$", "$7$", "$2b$", "$6$"})
        if (hash.starts_with(prefix)) return true;
    return false;
}

// Compares without stopping at the first difference, so the time taken does not tell how much matched.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // Collects the differing bits of every byte pair, so it stays 0 only when all the bytes match.
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

DeveloperPasswords DeveloperPasswords::Parse(std::string_view json, std::vector<std::string>& problems) {
    DeveloperPasswords out;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so is reported below.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) {
        problems.push_back("not a JSON object");
        return out;
    }
    for (const auto& [key, value] : doc.items()) {
        DeveloperCommand command = DeveloperCommand::None;
        for (const auto& [name, c] : kCommands)
            if (name == key) command = c;
        if (command == DeveloperCommand::None) {
            problems.push_back("unknown command \"" + key + "\" (test-suite, fresh-start)");
            continue;
        }
        if (!value.is_array()) {
            problems.push_back(key + ": not a list of hashes");
            continue;
        }
        for (const nlohmann::json& hash : value) {
            if (!hash.is_string() || !IsStrongHash(hash.get<std::string>())) {
                problems.push_back(key + ": an entry is not a yescrypt, bcrypt or SHA-512 crypt hash");
                continue;
            }
            // A command may have several hashes, each of which unlocks it.
            out.hashes_.emplace(command, hash.get<std::string>());
        }
    }
    return out;
}

DeveloperPasswords DeveloperPasswords::Load(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    // The error code overload does not throw; a failed existence check is treated like a missing
    // file.
    if (!std::filesystem::exists(file, ec)) {
        log::Debug("No {} in the data folder: the developer prompt accepts no password", kFileName);
        return {};
    }
    const std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        log::Error("{} cannot be read: the developer prompt accepts no password", kFileName);
        return {};
    }
    std::vector<std::string> problems;
    DeveloperPasswords out = Parse(*text, problems);
    for (const std::string& p : problems) log::Error("{}: {}; that entry is ignored", kFileName, p);
    return out;
}

DeveloperCommand DeveloperPasswords::Check(std::string_view entry) const {
    if (entry.empty()) return DeveloperCommand::None;
    // The library needs a null-terminated string, which a string_view does not promise.
    const std::string phrase(entry);
    // crypt_data is tens of kilobytes large, so it lives on the heap rather than the stack.
    auto data = std::make_unique<crypt_data>();
    for (const auto& [command, hash] : hashes_) {
        *data = crypt_data{};
        // A stored hash begins with its method, cost and salt, so passing it as the setting
        // repeats the same computation, and the right password reproduces the whole string. The
        // map is ordered by command, so a password listed under both runs TestSuite.
        const char* result = crypt_rn(phrase.c_str(), hash.c_str(), data.get(), sizeof(crypt_data));
        if (result != nullptr && SameText(result, hash)) return command;
    }
    return DeveloperCommand::None;
}

std::string DeveloperPasswords::Hash(std::string_view password) {
    std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> salt{};
    // A count of 0 picks the method's default cost, and the null pointer makes the library fetch
    // its own random bytes for the salt.
    if (crypt_gensalt_rn("$y$", 0, nullptr, 0, salt.data(), static_cast<int>(salt.size())) == nullptr)
        return {};
    auto data = std::make_unique<crypt_data>();
    const std::string phrase(password);
    const char* result = crypt_rn(phrase.c_str(), salt.data(), data.get(), sizeof(crypt_data));
    return result != nullptr && result[0] == '$' ? std::string(result) : std::string();
}

}  // namespace hv::debug_console
