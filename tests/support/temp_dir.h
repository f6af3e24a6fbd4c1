#pragma once
// A fresh folder of its own for one test, removed with everything in it at scope end. Each one has a
// name no other run can have, so test binaries of several build trees (or two runs of one) can share a
// machine without reading each other's saves.

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace hv::test {

class TempDir {
public:
    // `label` only helps to tell the folders apart while a test runs: haulvane-<label>-XXXXXX.
    explicit TempDir(std::string_view label = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("haulvane-" + std::string(label) + "-XXXXXX"))
                .string();
        // Without a folder of its own a test would write into whatever folder it runs in: stop it instead.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace hv::test
