/*
 * Serves a catalogue folder over HTTP or HTTPS with cpp-httplib and passes hits to the counter.
 * Start checks the options, opens the counter, registers the routes and binds the port, and only
 * then starts the listening thread. The handlers read the host, port and counter from this object,
 * so these are set before that thread runs. Stop ends the listening loop and joins the thread, and
 * the destructor goes through it too.
 */
#include "houseads/server/house_ad_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

namespace hv::houseads {
namespace {

bool ReadWhole(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not expanded again. The searched text must not be empty, or the loop would not end.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

}  // namespace

struct HouseAdServer::Impl {
    std::unique_ptr<httplib::Server> server;
};

HouseAdServer::HouseAdServer() : impl_(std::make_unique<Impl>()) {}
// Destroying a std::thread that is still joinable ends the program, so the thread is joined before
// the members go.
HouseAdServer::~HouseAdServer() {
    Stop();
}

std::string HouseAdServer::BaseUrl() const {
    return std::string(tls_ ? "https://" : "http://") + host_ + ":" + std::to_string(port_);
}

bool HouseAdServer::Start(const ServerOptions& options, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::error_code ec;
    if (!std::filesystem::is_directory(options.catalogueDir, ec))
        return fail("no catalogue folder at " + options.catalogueDir.string());
    if (options.certFile.empty() != options.keyFile.empty()) return fail("--cert and --key go together");
    tls_ = !options.certFile.empty();
    if (tls_) {
        impl_->server =
            std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *impl_->server;
    if (!server.is_valid())
        return fail("cannot load the certificate or key (" + options.certFile.string() + ")");
    std::string why;
    if (!hits_.Open(options.catalogueDir / kStatsFileName, &why)) return fail(why);

    // The handlers outlive this call, so they capture a copy of the path and not the caller's
    // options.
    const std::filesystem::path dir = options.catalogueDir;
    server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::cout << req.method << ' ' << req.path << ' ' << res.status << std::endl;
    });
    // Only one to six digits match, so the requested name cannot contain a separator or dots that
    // lead out of the ad folder.
    server.Get(R"(/ad/(\d{1,6})\.json)", [this, dir](const httplib::Request& req, httplib::Response& res) {
        std::string text;
        if (!ReadWhole(dir / "ad" / (req.matches[1].str() + ".json"), text)) {
            res.status = 404;
            return;
        }
        // Only host and port are put in, for example "localhost:8080"; the catalogue text has to
        // carry the scheme itself.
        ReplaceAll(text, "{server}", host_ + ":" + std::to_string(port_));
        res.set_content(text, "application/json");
    });
    for (const char* kind : {"track", "click"}) {
        // Nine digits give at most 999999999, which fits a 32-bit int, so std::stoi cannot
        // overflow here; a tenth digit could.
        server.Get("/" + std::string(kind) + R"(/(\d{1,9})/(\d{1,9}))",
                   [this, kind](const httplib::Request& req, httplib::Response& res) {
                       const bool counted = hits_.Count(kind, std::stoi(req.matches[1].str()),
                                                        std::stoi(req.matches[2].str()));
                       res.status = counted ? 200 : 500;
                       res.set_content(counted ? "OK" : "not counted", "text/plain");
                   });
    }
    // Checked once at start: an uploads folder created later is not served until the server is
    // started again.
    if (std::filesystem::is_directory(dir / "uploads", ec))
        server.set_mount_point("/uploads", (dir / "uploads").string());
    if (options.misbehavingRoutes) {
        server.Get(R"(/misbehave/slow(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::seconds(5));
            res.set_content("{}", "application/json");
        });
        server.Get(R"(/misbehave/huge(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(64u << 20, ' '), "application/json");
        });
        server.Get(R"(/misbehave/loop(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/misbehave/loop");
        });
        // The status stays 200, so a client can tell this failure only from the body.
        server.Get(R"(/misbehave/error(/.*)?)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("There was an error processing your request", "text/html");
        });
    }
    host_ = options.host;
    // Both ways of binding end in a port number or -1, so one test below covers them.
    port_ = options.port == 0 ? server.bind_to_any_port(options.host)
                              : (server.bind_to_port(options.host, options.port) ? options.port : -1);
    if (port_ <= 0) return fail("cannot listen on " + options.host + ":" + std::to_string(options.port));
    // The port is already bound here, so clients can connect as soon as Start returns, even before
    // the thread begins to accept.
    thread_ = std::thread([&server] { server.listen_after_bind(); });
    return true;
}

void HouseAdServer::Wait() {
    if (thread_.joinable()) thread_.join();
}

void HouseAdServer::Stop() {
    if (impl_->server) impl_->server->stop();
    Wait();
}

}  // namespace hv::houseads
