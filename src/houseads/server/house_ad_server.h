#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "houseads/server/hit_counter.h"

namespace hv::houseads {

struct ServerOptions {
    std::filesystem::path catalogueDir;  // ad/<n>.json and uploads/...
    std::string host = "127.0.0.1";
    int port = 0;                    // 0: any free port
    std::filesystem::path certFile;  // PEM; both empty: plain HTTP (only for a proxy in front of it)
    std::filesystem::path keyFile;
    // Extra routes that misbehave on purpose, for testing clients: /misbehave/slow (answers after 5 s),
    // /misbehave/huge (64 MiB), /misbehave/loop (redirects to itself), /misbehave/error (a server-side
    // error text). Any path below one of them behaves the same, so a client can be given
    // https://host:port/misbehave/error as its server and get the error text for its catalogue.
    bool misbehavingRoutes = false;
};

// The house-ad server: serves a catalogue folder the way the game reads it and counts impressions and
// clicks in DIR/houseads_stats.sqlite.
//   GET /ad/<n>.json            the catalogue file ad/<n>.json; "{server}" in it becomes host:port, so a
//                               catalogue's image links follow the server wherever it runs
//   GET /uploads/...            the folder's uploads/ files (the pictures)
//   GET /track/<catalogue>/<ad> an impression, counted; 200
//   GET /click/<catalogue>/<ad> a click, counted; 200
class HouseAdServer {
public:
    HouseAdServer();
    ~HouseAdServer();
    HouseAdServer(const HouseAdServer&) = delete;
    HouseAdServer& operator=(const HouseAdServer&) = delete;

    // Binds and starts answering on a thread of its own.
    bool Start(const ServerOptions& options, std::string* error);
    int Port() const { return port_; }
    std::string BaseUrl() const;
    // Blocks until Stop() (from another thread or a signal handler's thread).
    void Wait();
    void Stop();
    const HitCounter& Hits() const { return hits_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    HitCounter hits_;
    std::thread thread_;
    int port_ = 0;
    std::string host_;
    bool tls_ = false;
};

inline constexpr const char* kStatsFileName = "houseads_stats.sqlite";

}  // namespace hv::houseads
