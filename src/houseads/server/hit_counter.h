#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace hv::houseads {

// Impressions and clicks per catalogue and ad, counted in a small SQLite file in the catalogue folder.
// Safe to call from the server's worker threads.
class HitCounter {
public:
    struct Row {
        std::string kind;  // "track" or "click"
        int catalogue = 0;
        int ad = 0;
        std::int64_t count = 0;
    };

    ~HitCounter();
    bool Open(const std::filesystem::path& file, std::string* error);
    bool Count(const std::string& kind, int catalogue, int ad);
    std::vector<Row> Rows() const;

    // Reads the rows of a counter file without keeping it open (for `houseads stats`).
    static bool ReadFile(const std::filesystem::path& file, std::vector<Row>& rows, std::string* error);

private:
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace hv::houseads
