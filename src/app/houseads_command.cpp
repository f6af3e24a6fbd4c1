/*
 * Runs the house-ad command line: one function per subcommand, chosen by RunHouseAdsSubcommand
 * from the first argument. Results go to `out` and complaints to `err`. The exit code is 0 on
 * success, 1 when the work itself fails and 2 when the command line is wrong. The subcommands
 * share no state; each reads its operands by fixed position, which is safe only because the
 * dispatcher has checked the argument count first.
 */
#include "app/houseads_command.h"

#include <signal.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/file_text.h"
#include "engine/render/apng.h"
#include "engine/render/image.h"
#include "houseads/house_ad_files.h"
#include "houseads/server/house_ad_server.h"
#include "houseads/server/tls_certificate.h"

namespace hv::app {
namespace {

constexpr const char* kUsage =
    "usage: haulvane houseads serve DIR [--host H] [--port N] [--cert C --key K | --plain-http]\n"
    "       haulvane houseads stats DIR\n"
    "       haulvane houseads split FILE.png OUTDIR\n";

// Reads the options, settles the certificate, then runs the server until SIGINT or SIGTERM
// arrives. The server does its work elsewhere while this thread waits, so the call returns only
// after a stop signal or a failed start.
int Serve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    houseads::ServerOptions options;
    bool plain = false;
    // Options begin at index 2: args[0] is the subcommand and args[1] the catalogue directory.
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value matches only when another argument follows. In `serve ads
        // --port` the last index is 2 and the size 3, so --port falls through to the
        // unknown-option branch and the command ends with 2.
        const bool hasValue = i + 1 < args.size();
        if (a == "--port" && hasValue) {
            options.port = std::atoi(args[++i].c_str());
        } else if (a == "--host" && hasValue) {
            options.host = args[++i];
        } else if (a == "--cert" && hasValue) {
            options.certFile = args[++i];
        } else if (a == "--key" && hasValue) {
            options.keyFile = args[++i];
        } else if (a == "--plain-http") {
            plain = true;
        } else if (a == "--misbehave") {
            options.misbehavingRoutes = true;
        } else {
            err << "haulvane houseads serve: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    options.catalogueDir = args[1];
    if (options.port < 0 || options.port > 65535) {
        err << "haulvane houseads serve: --port must be 0..65535\n";
        return 2;
    }
    // Naming either a certificate or a key turns this off, so files the caller chose are never
    // replaced by generated ones.
    if (!plain && options.certFile.empty() && options.keyFile.empty()) {
        // Without a certificate of its own the server makes one for this machine, once, and says where
        // it is so the game's house-ad settings can trust it.
        const std::filesystem::path tls = options.catalogueDir / ".tls";
        options.certFile = tls / "cert.pem";
        options.keyFile = tls / "key.pem";
        std::error_code ec;
        // A certificate works only with its own key, so if either file is missing the pair is made
        // anew. When both exist they are kept, and a game that already trusts the certificate goes
        // on doing so.
        if (!std::filesystem::exists(options.certFile, ec) || !std::filesystem::exists(options.keyFile, ec)) {
            std::filesystem::create_directories(tls, ec);
            std::string why;
            if (!houseads::MakeSelfSignedCertificate(options.certFile, options.keyFile, 365, &why)) {
                err << "haulvane houseads serve: " << why << "\n";
                return 1;
            }
        }
        out << "Self-signed certificate for localhost: " << options.certFile.string() << "\n";
    }
    // The signals are taken by this thread only, so a Ctrl-C stops the server cleanly.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // This must come before Start: a new thread inherits the signal mask of the thread that
    // creates it, so the server's threads have these signals blocked too. They also have to be
    // blocked here for sigwait to collect them instead of the default action ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    houseads::HouseAdServer server;
    std::string why;
    if (!server.Start(options, &why)) {
        err << "haulvane houseads serve: " << why << "\n";
        return 1;
    }
    out << "Serving " << options.catalogueDir.string() << " at " << server.BaseUrl() << std::endl;
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    out << "Stopped" << std::endl;
    return 0;
}

// Prints one line for each run of neighbouring rows with the same catalogue and ad. Rows of one ad
// that are not next to each other would give separate lines, so the totals rely on the order
// ReadFile delivers.
int Stats(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<houseads::HitCounter::Row> rows;
    std::string why;
    if (!houseads::HitCounter::ReadFile(std::filesystem::path(args[1]) / houseads::kStatsFileName, rows,
                                        &why)) {
        err << "haulvane houseads stats: " << why << "\n";
        return 1;
    }
    out << "catalogue\tad\timpressions\tclicks\n";
    // There is no step here because the inner loop moves `i` past the whole group; it always takes
    // at least the row it started on, so the loop ends. With rows 3/7 click 2, 3/7 of another kind
    // 10 and 3/8 click 1, the output is 3 7 10 2 and then 3 8 0 1.
    for (std::size_t i = 0; i < rows.size();) {
        const int catalogue = rows[i].catalogue, ad = rows[i].ad;
        std::int64_t impressions = 0, clicks = 0;
        for (; i < rows.size() && rows[i].catalogue == catalogue && rows[i].ad == ad; ++i)
            (rows[i].kind == "click" ? clicks : impressions) += rows[i].count;
        out << catalogue << '\t' << ad << '\t' << impressions << '\t' << clicks << '\n';
    }
    return 0;
}

// Writes each frame as soon as it is decoded, so when a later frame fails, the pictures before it
// stay in the output directory and the command still returns 1.
int Split(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = args[1], outDir = args[2];
    std::string why;
    const std::optional<std::string> text = ReadFileText(file, &why);
    if (!text) {
        err << "haulvane houseads split: cannot read " << file.string() << ": " << why << "\n";
        return 1;
    }
    const std::vector<std::uint8_t> bytes(text->begin(), text->end());
    auto splitter = ApngSplitter::Open(bytes, &why);
    if (!splitter) {
        err << "haulvane houseads split: " << file.string() << ": " << why << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // The names are built with the cache's own prefix and FrameFileName, so the output can be
    // compared with the files of the game's picture cache. Frame numbers start at 1.
    const std::string cacheName = std::string(houseads::kCachePrefix) + file.filename().string();
    for (int n = 1; !splitter->Done(); ++n) {
        auto frame = splitter->NextFrame(&why);
        if (!frame) {
            err << "haulvane houseads split: " << file.string() << ": " << why << "\n";
            return 1;
        }
        const std::filesystem::path target = outDir / houseads::FrameFileName(cacheName, n);
        if (!SavePng(target, frame->image, PngPacking::Fast)) {
            err << "haulvane houseads split: cannot write " << target.string() << "\n";
            return 1;
        }
        out << target.string() << '\t' << frame->delaySeconds << " s\n";
    }
    return 0;
}

}  // namespace

// `serve` accepts extra arguments because it has options; the other two need an exact count.
// Anything else, including no arguments at all, prints the usage and returns 2.
int RunHouseAdsSubcommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() >= 2 && args[0] == "serve") return Serve(args, out, err);
    if (args.size() == 2 && args[0] == "stats") return Stats(args, out, err);
    if (args.size() == 3 && args[0] == "split") return Split(args, out, err);
    err << kUsage;
    return 2;
}

}  // namespace hv::app
