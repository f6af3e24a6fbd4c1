/*
 * Replaces the network with a table from URL to response, so a test can drive catalogue, pictures
 * and pings frame by frame. The Launch constructor lets a script fill that table, then moves the
 * client into the manager's environment and keeps a raw pointer to it for counting requests or
 * holding answers back. Requests are queued and answered on a later poll, so a test has to run
 * frames before it looks at results. Opened links and logged errors are collected in the Launch,
 * whose callbacks capture its address, so it must not be copied or moved.
 */
#pragma once
// A house-ad manager in a World of its own over a scripted HTTP client: the tests' launch of the game.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "houseads/house_ad_manager.h"

namespace hv::houseads::scripted {

// Answers GETs from a table on the poll after the request (or holds them while `hold` is set).
class ScriptedHttp final : public HttpClient {
public:
    // Keyed by the full URL. A URL without an entry gets a connection error, yet its request is
    // still recorded, so pings can be counted without being scripted.
    std::map<std::string, HttpResponse> answers;
    std::vector<std::string> requested;
    bool hold = false;

    void Get(HttpRequest request, Done done) override {
        requested.push_back(request.url);
        pending_.push_back({request.url, std::move(done)});
    }
    void Poll() override {
        if (hold) return;
        // The queue is emptied before the callbacks run, because a callback may call Get: that
        // request joins the fresh queue and waits for the next poll instead of disturbing this
        // loop.
        auto ready = std::move(pending_);
        pending_.clear();
        for (auto& [url, done] : ready) {
            auto it = answers.find(url);
            HttpResponse r;
            if (it != answers.end())
                r = it->second;
            else
                r.error = "Could not connect to server";
            done(r);
        }
    }
    int InFlight() const override { return static_cast<int>(pending_.size()); }
    int Count(const std::string& url) const {
        return static_cast<int>(std::count(requested.begin(), requested.end(), url));
    }

private:
    std::vector<std::pair<std::string, Done>> pending_;
};

inline HttpResponse Ok(const std::string& body) {
    HttpResponse r;
    r.ok = true;
    r.status = 200;
    r.body.assign(body.begin(), body.end());
    return r;
}

// Each byte gets the shade, alpha included, so shades 10 and 20 give two pictures with different
// contents.
inline std::string Png(int w, int h, std::uint8_t shade) {
    Image image(w, h);
    for (auto& b : image.rgba) b = shade;
    const auto bytes = EncodePng(image);
    return std::string(bytes->begin(), bytes->end());
}

inline const std::string kServer = "https://ads.test";

inline nlohmann::json Entry(const std::string& slotId, int adId, const std::string& image,
                            const std::string& animated = "") {
    return {{"slotid", slotId},
            {"adid", adId},
            {"updatetime", 100},
            {"active", true},
            {"adurl", "https://play.google.com/store/apps/details?id=com.torvik.game" + slotId},
            {"imgurl", kServer + "/uploads/adverts/" + image},
            {"animated_imgurl", animated.empty() ? "" : kServer + "/uploads/adverts/" + animated}};
}

inline void ServeCatalogue(ScriptedHttp& http, const std::vector<nlohmann::json>& slots) {
    http.answers[kServer + "/ad/4.json"] = Ok(nlohmann::json{{"slots", slots}}.dump());
}

struct Launch {
    World world;
    ScriptedHttp* http = nullptr;
    HouseAdManager* manager = nullptr;
    std::vector<std::string> errors, opened;
    bool online = true;

    Launch(const std::filesystem::path& dataDir, const std::function<void(ScriptedHttp&)>& script,
           HouseAdSettings settings = {}) {
        auto client = std::make_unique<ScriptedHttp>();
        http = client.get();
        script(*http);
        HouseAdEnvironment env;
        env.http = std::move(client);
        env.dataDir = dataDir;
        env.networkReachable = [this] { return online; };
        env.logError = [this](std::string_view e) { errors.emplace_back(e); };
        env.openUrl = [this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        };
        settings.primaryServer = settings.secondaryServer = kServer;
        manager = &world.CreateObject("house ads").AddComponent<HouseAdManager>();
        manager->Configure(settings, std::move(env));
    }
    // Sixty frames make one second of game time, with no wait in real time; work on other threads
    // needs FramesUntil.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
    }
    // Frames until `done`, letting real time pass for the worker threads (at most `seconds` of it).
    bool FramesUntil(const std::function<bool()>& done, double seconds = 20.0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            world.Frame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Run() {
        manager->OnStoreStartupFinished();
        // Pictures can be requested only after the catalogue has been answered, and each answer
        // takes a poll, so 40 frames leave room for the chain before the refresh.
        Frames(40);
        manager->RefreshActiveAdSlots();
        Frames(40);
    }
};

}  // namespace hv::houseads::scripted
