#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hv::debug_console {

// What a developer password does.
enum class DeveloperCommand { None, TestSuite, FreshStart };

// The accepted developer passwords, as salted one-way hashes in the crypt(3) format of Debian's
// libcrypt (yescrypt "$y$", bcrypt "$2b$", SHA-512 "$6$"), kept in an optional file in the data folder
// so no password is in the game or its content:
//     {"test-suite": ["$y$j9T$..."], "fresh-start": ["$y$j9T$..."]}
// `mkpasswd -m yescrypt` (Debian's whois package) makes one. Without the file, or with one that cannot
// be read, no entry is accepted.
class DeveloperPasswords {
public:
    static constexpr std::string_view kFileName = "developer_passwords.json";

    // Reads the file in `dataDir`; a missing file is normal (logged at debug), a bad one an error.
    static DeveloperPasswords Load(const std::filesystem::path& dataDir);
    // From the file's text; `problems` gets a line for each thing that is wrong.
    static DeveloperPasswords Parse(std::string_view json, std::vector<std::string>& problems);

    DeveloperCommand Check(std::string_view entry) const;
    bool empty() const { return hashes_.empty(); }

    // A new yescrypt hash of `password` with a fresh random salt (tests, the settings file's maker);
    // empty when the library cannot make one.
    static std::string Hash(std::string_view password);

private:
    std::multimap<DeveloperCommand, std::string> hashes_;
};

}  // namespace hv::debug_console
