#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hv::app {

// What the autopilot plays (`--autoplay ...`, see autopilot/autoplay_options.h).
enum class AutoplayMode { None, Deliveries, Tour, Chaos, Gift };

// Everything the command line can set. Parsed by ParseCommandLine (command_line.h).
struct AppOptions {
    bool headless = false;                // --headless: no window; fixed clock
    bool noRender = false;                // --no-render: no GL at all, pure simulation
    bool traffic = true;                  // --no-traffic: roads without traffic cars
    std::string simAds;                   // --sim-ads on|KEY=VALUE,...: the simulated SDKs; empty: no ads
                                          // (the command line starts with "on"; --sim-ads off clears it)
    std::string houseAdsServer;           // --houseads-server URL: the house-ad server for this run
    std::string houseAdsCa;               // --houseads-ca FILE: a certificate authority it may use
    std::optional<std::uint64_t> frames;  // --frames N: stop after N frames
    double fixedDt = 1.0 / 60.0;          // --fixed-dt S: frame length on the headless clock
    std::uint64_t seed = 1;               // --seed S
    std::filesystem::path inputScript;    // --input FILE: scripted input timeline
    bool stateHash = false;               // --state-hash: print the simulation hash at exit
    bool startupReport = false;           // --startup-report: print the start's phases as JSON
    std::filesystem::path screenshot;     // --screenshot FILE: PNG of the last frame
    std::string graphics;                 // --graphics low|high: this run's graphics preset
    bool renderStats = false;             // --render-stats: print the last frame's render statistics
    std::filesystem::path dataDir;        // --data-dir DIR: preference store, logs, downloads
    std::filesystem::path contentDir;     // --content-dir DIR: game content
    std::string demo;                     // --demo NAME: a backend demo scene instead of the game
    std::string screen;                   // --screen NAME: show one interface screen
    int map = -1;                         // --map N: enter this map at once
    int width = 1280, height = 720;       // --size WxH
    bool fullscreen = false;              // --fullscreen
    bool vsync = true;                    // --no-vsync turns it off
    int fpsCap = 60;                      // the game asks for 60 frames per second
    std::string logLevel = "info";        // --log-level trace|debug|info|warn|error
    // --autoplay deliveries=N[,x5|,refuel] | tour | chaos=SEED[,minutes=M] | gift
    AutoplayMode autoplayMode = AutoplayMode::None;
    int autoplayDeliveries = 0;           // --autoplay deliveries=N: the autopilot plays N deliveries
    bool autoplayX5 = false;              // --autoplay deliveries=N,x5: collect with x5 and watch its advert
    bool autoplayRefuel = false;          // --autoplay deliveries=N,refuel: run dry on the haul and refuel
    int autoplayRateStars = 0;            // --autoplay deliveries=N,rate=S: yes to the rating prompt, S stars
    std::string autoplayControls;         // --autoplay deliveries=N,controls=buttons|wheel|tilt: by touch
    bool autoplayLeftHanded = false;      // --autoplay deliveries=N,controls=M,left-handed
    std::uint64_t chaosSeed = 0;          // --autoplay chaos=SEED: the chaos player's own random seed
    double chaosMinutes = 2.0;            // --autoplay chaos=SEED,minutes=M: game time to play
    std::filesystem::path autoplayShots;  // --autoplay-shots DIR: pictures of the link, haul and result
};

}  // namespace hv::app
