/*
 * Turns the argument list into a Command: the kind of run, its AppOptions and, for most
 * subcommands, the words left over. ParseCommandLine goes through the arguments once from left to
 * right, checks values as it reads them and gives up at the first bad one with a message in error.
 * A subcommand word ends the pass, so the program's own options have to come before it. The
 * adverts setting is settled after the pass, since it depends on options that may come in any
 * order.
 */
#include "app/command_line.h"

#include "app/autopilot/autoplay_options.h"
#include "controls/graphics_preset.h"
#include "engine/ads/sim_ads_config.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>

namespace hv::app {
namespace {

// The whole text has to be the number: "12x" fails because characters are left over, and an empty
// text, a leading space or a plus sign fails in from_chars. A value too large for T fails as well.
// On failure out may already have changed, as "12x" stores 12 before the check, so callers must
// look at the result first.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Accepts what strtod does, including leading spaces, exponents, "inf" and "nan", so the caller
// has to check the range.
bool ParseDouble(const std::string& text, double& out) {
    // With no text strtod stops where it began, which is also the end, and the last test would
    // take that for a number.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

}  // namespace

// A raw string, printed with its line breaks and spacing as they stand; a closing bracket followed
// directly by a double quote would end it early. Nothing ties it to the parser, so a new option
// needs an entry here as well as a branch in ParseCommandLine.
std::string UsageText() {
    return R"(Usage: haulvane [options]
       haulvane prefs list | get KEY | set KEY VALUE | delete KEY | decode RECORD
       haulvane analytics list [--tail N] [--event NAME]
       haulvane push send --data-dir D --title T --body B [--link URL] [--store S] [--udp-store S] [--opened]
       haulvane houseads serve DIR [--host H] [--port N] [--cert C --key K | --plain-http]
       haulvane houseads stats DIR
       haulvane houseads split FILE.png OUTDIR
       haulvane content check

Options:
  --headless            run without a window on a fixed clock
  --no-render           no graphics at all (pure simulation)
  --no-traffic          roads without traffic cars
  --houseads-server URL the house-ad server to read catalogues from (see `houseads serve`)
  --houseads-ca FILE    trust this certificate (PEM) for the house-ad server too
  --sim-ads SETTINGS    the simulated ads and consent SDKs (on by default, off for --autoplay,
                        --traffic-report and --camera-at runs; no ad network is contacted):
                        "off" for no ads, "on" for the defaults of content/settings/sim_ads.json, or
                        KEY=VALUE,... (fill=all|none|RATE|SEQUENCE, latency, consent=required|
                        not-required|silent, network=offline; see README)
  --frames N            stop after N frames
  --fixed-dt SECONDS    frame length of the headless clock (default 0.0166667)
  --seed N              seed of the game's random numbers (default 1)
  --input FILE          play a scripted input timeline (JSON)
  --state-hash          print a hash of the simulation state at exit
  --startup-report      print how long the start took, phase by phase, as one JSON line
  --screenshot FILE     write the last frame as PNG
  --graphics low|high   this run's graphics preset (default: the player's choice, or low on a software
                        renderer and high otherwise)
  --render-stats        print the last drawn frame's render statistics as one JSON line
  --data-dir DIR        where saves and logs live (default: $XDG_DATA_HOME/haulvane)
  --content-dir DIR     game content (default: the content folder of the source tree)
  --map N               enter map N at once
  --autoplay deliveries=N   the autopilot plays N deliveries through the player's inputs, then reports
  --autoplay deliveries=N,x5   the same, collecting each with x5 and watching its rewarded advert
  --autoplay deliveries=N,refuel   the same, running the tank dry on the haul and refuelling
  --autoplay tour       from a first launch through the menus: a delivery on map 1, pause, menu, one on map 0
  --autoplay chaos=SEED[,minutes=M]   on the --map, M minutes (2) of random player actions with checks after
                        each; exits 1 when a check broke
  --autoplay gift       on the menu, take the free-cash gift and watch its rewarded advert
  --autoplay-shots DIR  pictures of the autopilot's link, haul and result screen (headless: only those
                        frames are drawn)
  --camera-at NAME      a still of the map (--map) from one of its camera points (use with --screenshot)
  --traffic-report SECONDS  run the map (--map) for SECONDS of game time and print what the traffic did
                        as JSON: overlapping car pairs, stuck cars, cars near the truck, pops in view,
                        the mix by model, pushes on the truck
  --truck-at NAME       with --traffic-report: the truck stands at that camera point of the map
  --screen NAME         show one interface screen (Menu, Pause, BikeSelect, ...; use with --screenshot)
  --demo NAME           run a backend demo scene (render)
  --size WxH            window size (default 1280x720)
  --fullscreen          start in fullscreen
  --no-vsync            do not wait for the display's refresh
  --log-level LEVEL     trace, debug, info, warn or error
  --help, --version
)";
}

// Expects args without the program's name, since the first entry is already read as an option, and
// error empty on entry, since several branches write their message only when it is. On false the
// command may be partly filled in and should not be run. An option given twice normally keeps its
// last value.
bool ParseCommandLine(const std::vector<std::string>& args, Command& command, std::string& error) {
    AppOptions& o = command.options;
    // The game as shipped shows its simulated adverts, honestly labelled; --sim-ads off plays without.
    o.simAds = "on";
    // Needed because "on" is also the default: the text alone cannot tell a player's own --sim-ads
    // on from no option at all, and the check at the end treats the two differently.
    bool simAdsGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. It takes that argument whatever it looks like, even one that starts with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            // An empty value is most often an unset variable in a script; taking it as "not given"
            // would quietly fall back to the defaults (for --data-dir: the player's real profile).
            if (out.empty()) {
                error = a + " needs a value, got an empty one";
                return false;
            }
            return true;
        };
        std::string v;
        if (a == "prefs") {
            // Options before the word apply ("haulvane --data-dir X prefs list"); the rest is the
            // subcommand's.
            command.kind = CommandKind::Prefs;
            // Starts one past the word itself. When nothing follows, both ends are equal and the
            // subcommand gets an empty list.
            command.subcommandArgs.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a == "analytics") {
            command.kind = CommandKind::Analytics;
            command.subcommandArgs.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a == "push") {
            command.kind = CommandKind::Push;
            command.subcommandArgs.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a == "houseads") {
            command.kind = CommandKind::HouseAds;
            command.subcommandArgs.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        } else if (a == "content") {
            // "check" has to be the very last argument, so "content check --headless" is refused.
            // The size test comes first and keeps args[i + 1] within the list.
            if (i + 1 >= args.size() || args[i + 1] != "check" || i + 2 != args.size()) {
                error = "usage: haulvane [--content-dir DIR] content check";
                return false;
            }
            command.kind = CommandKind::ContentCheck;
            break;
        } else if (a == "--help" || a == "-h") {
            // Does not end the pass: the arguments after it are still checked, so a bad one gives
            // an error instead of the help, and a later --version or subcommand replaces the kind.
            command.kind = CommandKind::Help;
        } else if (a == "--version") {
            command.kind = CommandKind::Version;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-render") {
            o.noRender = true;
        } else if (a == "--sim-ads") {
            if (!value(v)) return false;
            simAdsGiven = true;
            // A scratch config that serves only to find mistakes in the settings now; what is kept
            // in the options is the text.
            adsdk::SimAdsConfig check;
            if (v == "off") {
                // No adverts is stored as an empty text. The continue is needed, as the assignment
                // at the end of this branch would otherwise store the word "off".
                o.simAds.clear();
                continue;
            }
            if (v != "on") {
                if (auto why = adsdk::ApplySimAdsOverrides(v, check)) {
                    error = *why;
                    return false;
                }
            }
            o.simAds = v;
        } else if (a == "--no-traffic") {
            o.traffic = false;
        } else if (a == "--state-hash") {
            o.stateHash = true;
        } else if (a == "--startup-report") {
            o.startupReport = true;
        } else if (a == "--houseads-server") {
            if (!value(o.houseAdsServer)) return false;
            if (o.houseAdsServer.rfind("https://", 0) != 0) {
                error = "--houseads-server needs an https address, like https://localhost:8443";
                return false;
            }
        } else if (a == "--houseads-ca") {
            if (!value(v)) return false;
            std::error_code ec;
            // Resolved against the working directory of this moment, so a later change of
            // directory does not alter which file is meant. With the error_code a failure does not
            // throw, and whether the file exists is not checked here.
            o.houseAdsCa = std::filesystem::absolute(v, ec).string();
        } else if (a == "--graphics") {
            if (!value(v)) return false;
            // Parsed only to check the word; the option keeps the text.
            if (!controls::ParseGraphicsPreset(v)) {
                error = "--graphics must be low or high, got \"" + v + "\"";
                return false;
            }
            o.graphics = v;
        } else if (a == "--render-stats") {
            o.renderStats = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--no-vsync") {
            o.vsync = false;
        } else if (a == "--frames") {
            // Read into a local first, so o.frames is set only by a valid number. Zero is accepted
            // and counts as given.
            std::uint64_t n = 0;
            if (!value(v) || !ParseNumber(v, n)) {
                // An error that is already set came from value() and says more: "--frames" at the
                // end of the line reports a missing value, while "--frames ten" arrives here with
                // error still empty.
                if (error.empty()) error = "--frames needs a whole number, got \"" + v + "\"";
                return false;
            }
            o.frames = n;
        } else if (a == "--fixed-dt") {
            double dt = 0;
            // Written as !(dt > 0.0) and not dt <= 0.0 so that "nan", which strtod accepts, is
            // refused too: each comparison with it is false. "inf" fails the upper limit, and
            // exactly 1 passes.
            if (!value(v) || !ParseDouble(v, dt) || !(dt > 0.0) || dt > 1.0) {
                if (error.empty()) error = "--fixed-dt needs seconds between 0 and 1, got \"" + v + "\"";
                return false;
            }
            o.fixedDt = dt;
        } else if (a == "--seed") {
            // Goes straight into the option, so the type of o.seed sets the range.
            if (!value(v) || !ParseNumber(v, o.seed)) {
                if (error.empty()) error = "--seed needs a whole number, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--input") {
            if (!value(v)) return false;
            o.inputScript = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--content-dir") {
            if (!value(v)) return false;
            o.contentDir = v;
        } else if (a == "--map") {
            // from_chars reads "-1" without complaint, hence the separate test. Map 0 is a real
            // choice: RunTour counts 0 and above as a map given.
            if (!value(v) || !ParseNumber(v, o.map) || o.map < 0) {
                if (error.empty()) error = "--map needs a map number from 0, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--autoplay") {
            // The autopilot's text can set several options, so ParseAutoplay gets the whole set,
            // along with the same error string that value() writes to.
            if (!value(v) || !ParseAutoplay(v, o, error)) return false;
        } else if (a == "--autoplay-shots") {
            if (!value(v)) return false;
            o.autoplayShots = v;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            o.screen = v;
        } else if (a == "--traffic-report") {
            // The negated comparison refuses zero and negative lengths; the upper limit of 86400
            // seconds is one day of game time.
            if (!value(v) || !ParseNumber(v, command.trafficReportSeconds) ||
                !(command.trafficReportSeconds > 0.0) || command.trafficReportSeconds > 86400.0) {
                if (error.empty())
                    error = "--traffic-report needs seconds of game time above 0, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--truck-at") {
            if (!value(v)) return false;
            command.truckAt = v;
        } else if (a == "--camera-at") {
            if (!value(v)) return false;
            command.cameraAt = v;
        } else if (a == "--demo") {
            if (!value(v)) return false;
            o.demo = v;
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            // The comparison is exact, so "INFO" is refused.
            if (v != "trace" && v != "debug" && v != "info" && v != "warn" && v != "error") {
                error = "--log-level must be trace, debug, info, warn or error";
                return false;
            }
            o.logLevel = v;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // Splits at the first 'x': "1920x1080" gives 1920 and 1080, while "1920x1080x2" fails
            // because "1080x2" is not a whole number. The test for a missing 'x' has to come
            // first, as the substr calls count on a real position. Each side may be from 64 to
            // 16384, both included, and the options change only when both numbers pass.
            const auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
                error = "--size needs WIDTHxHEIGHT, e.g. 1920x1080";
                return false;
            }
            o.width = w;
            o.height = h;
        } else {
            // Stray words end up here as well, since only the subcommand names are accepted
            // without dashes.
            error = "unknown option \"" + a + "\" (see --help)";
            return false;
        }
    }
    // Runs that play or measure by themselves keep to the game without adverts unless a --sim-ads
    // says otherwise, so their routes, timings and figures do not move with the ads' settings.
    if (!simAdsGiven && (o.autoplayMode != AutoplayMode::None || command.trafficReportSeconds > 0.0 ||
                         !command.cameraAt.empty()))
        o.simAds.clear();
    // Apart from the adverts, options are not checked against each other here; RunTour, for one,
    // refuses --map by itself.
    return true;
}

}  // namespace hv::app
