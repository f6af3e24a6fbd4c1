/*
 * Turns the value of --autoplay into option fields, choosing the mode by its leading word. Extras
 * after a comma are read into locals, and the options are written only once the whole value has
 * passed, so a refused value leaves them untouched and puts the reason in error. Two strict number
 * readers serve both the delivery and the chaos branch.
 */
#include "app/autopilot/autoplay_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "app/app_options.h"

namespace hv::app {
namespace {

// The whole text must be used up: "3x" stops at the x and is refused, as are empty text and a
// number too large for T. A minus sign passes for a signed T, so callers check the range
// themselves; an unsigned seed refuses it. On failure out may already have changed.
template <class T>
bool WholeNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// strtod also accepts "inf" and "nan" and turns "1e999" into infinity; the finite test refuses all
// three. Sign and range are left to the caller.
bool Decimal(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

constexpr const char* kUsage =
    "--autoplay needs deliveries=N[,x5|,refuel][,controls=buttons|wheel|tilt[,left-handed]] (N from 1), "
    "tour, "
    "chaos=SEED[,minutes=M], or gift";

}  // namespace

bool ParseAutoplay(const std::string& value, AppOptions& options, std::string& error) {
    if (value == "tour") {
        options.autoplayMode = AutoplayMode::Tour;
        return true;
    }
    if (value == "gift") {
        options.autoplayMode = AutoplayMode::Gift;
        return true;
    }
    if (value.rfind("deliveries=", 0) == 0) {
        std::string count = value.substr(11);
        const std::size_t comma = count.find(',');
        bool x5 = false;
        bool refuel = false;
        // 0 means no rate= was given, since a given one is at least 1.
        int rateStars = 0;
        std::string controls;
        bool leftHanded = false;
        if (comma != std::string::npos) {
            // Taken before count is cut at the comma, which would lose it. From
            // "3,x5,controls=tilt" count keeps "3" and rest gets "x5,controls=tilt".
            std::string rest = count.substr(comma + 1);
            count.resize(comma);
            // Takes one piece per pass. On the last one next is npos, so substr returns all that
            // is left and more ends the loop. A trailing comma, as in "3,", yields an empty piece
            // that is refused below as unknown.
            for (bool more = true; more;) {
                const std::size_t next = rest.find(',');
                const std::string path = rest.substr(0, next);
                more = next != std::string::npos;
                rest = more ? rest.substr(next + 1) : std::string();
                if (path.rfind("rate=", 0) == 0) {
                    if (!WholeNumber(path.substr(5), rateStars) || rateStars < 1 || rateStars > 5) {
                        error = "--autoplay deliveries=N,rate= takes a number of stars from 1 to 5, got \"" +
                                path.substr(5) + "\"";
                        return false;
                    }
                    continue;
                }
                if (path == "x5" || path == "refuel") {
                    // Refuses a repeat such as "x5,x5" as well as the mix; for a repeated rate= or
                    // controls= the last one counts.
                    if (x5 || refuel) {
                        error = "--autoplay deliveries=N takes one of x5 and refuel";
                        return false;
                    }
                    x5 = path == "x5";
                    refuel = path == "refuel";
                } else if (path.rfind("controls=", 0) == 0) {
                    controls = path.substr(9);
                    if (controls != "buttons" && controls != "wheel" && controls != "tilt") {
                        error = "--autoplay deliveries=N,controls= takes buttons, wheel or tilt, got \"" +
                                controls + "\"";
                        return false;
                    }
                } else if (path == "left-handed") {
                    leftHanded = true;
                } else {
                    error =
                        "--autoplay deliveries=N takes x5, refuel, controls=buttons|wheel|tilt or "
                        "left-handed "
                        "after the count, got \"" +
                        path + "\"";
                    return false;
                }
            }
            // Checked after the loop, so left-handed may stand before or after controls=.
            if (leftHanded && controls.empty()) {
                error = "--autoplay deliveries=N,left-handed needs controls=buttons|wheel|tilt";
                return false;
            }
        }
        int n = 0;
        // Checked after the extras, so "0,foo" is reported for foo and not for the count.
        if (!WholeNumber(count, n) || n < 1) {
            error = kUsage;
            return false;
        }
        options.autoplayMode = AutoplayMode::Deliveries;
        options.autoplayDeliveries = n;
        options.autoplayX5 = x5;
        options.autoplayRefuel = refuel;
        options.autoplayRateStars = rateStars;
        options.autoplayControls = controls;
        options.autoplayLeftHanded = leftHanded;
        return true;
    }
    if (value.rfind("chaos=", 0) == 0) {
        const std::string rest = value.substr(6);
        const std::size_t comma = rest.find(',');
        std::uint64_t seed = 0;
        // Without a comma substr gets npos and takes the whole rest as the seed.
        if (!WholeNumber(rest.substr(0, comma), seed)) {
            error = "--autoplay chaos needs a whole-number seed, got \"" + rest.substr(0, comma) + "\"";
            return false;
        }
        // Stands when no minutes= follows the seed.
        double minutes = 2.0;
        if (comma != std::string::npos) {
            const std::string extra = rest.substr(comma + 1);
            // The order matters: Decimal runs only after the prefix matched, and it fills minutes
            // before the range is tested. Up to 1440 minutes, a full day, is accepted. Anything
            // after the number, as in "minutes=3,x", makes Decimal fail.
            if (extra.rfind("minutes=", 0) != 0 || !Decimal(extra.substr(8), minutes) || minutes <= 0.0 ||
                minutes > 24.0 * 60.0) {
                error = "--autoplay chaos takes minutes=M with M above 0, got \"" + extra + "\"";
                return false;
            }
        }
        options.autoplayMode = AutoplayMode::Chaos;
        options.chaosSeed = seed;
        options.chaosMinutes = minutes;
        return true;
    }
    // Reached by an empty value or an unknown leading word.
    error = kUsage;
    return false;
}

}  // namespace hv::app
