// The save-record reader on arbitrary input: the binary object reader on raw bytes, the whole
// stored-text path (URL escaping, XOR scrambling, Base64, binary objects, record fields) on text, and
// the codec settings file the scrambling takes its key from.
// Anything but a clean SaveDecodeError, or a record that does not survive being written back, is a bug.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/save/nrbf_reader.h"
#include "core/save/record_objects.h"
#include "core/save/save_codec.h"
#include "core/save/save_error.h"
#include "fuzz_quiet_log.h"

using namespace hv::core;

namespace {

const SaveCodec& Codec() {
    static const SaveCodec codec([] {
        SaveCodecSettings s;
        s.encryptionKey = u"Wq\u00a7%hZ_e3&Rt9x";
        s.iterationLimit = 500;
        return s;
    }());
    return codec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hv::fuzz::QuietLog();
    if (size == 0) return 0;
    // The first byte picks the path, so one corpus covers all three.
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    try {
        const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
        if (data[0] % 3 == 0) {
            nrbf::Read(rest);
        } else if (data[0] % 3 == 2) {
            // The codec settings file: refused with a reason, or usable.
            SaveCodecSettings::JsonProblem problem;
            const auto settings = SaveCodecSettings::FromJson(text, &problem);
            if (settings ? settings->Problem().has_value() : problem.message.empty()) std::abort();
        } else {
            const SettingsStore fallback;
            const SettingsStore settings = Codec().DecodeSettings(text, fallback);
            // What was read must encode and read back as the same record.
            const std::string again = Codec().Encode(settings);
            if (!again.empty() && Codec().DecodeSettings(again, fallback) != settings) std::abort();
            Codec().DecodeAnalytics(text, AnalyticsStore{});
        }
    } catch (const SaveDecodeError&) {
        // Refused cleanly: what the reader promises for malformed input.
    }
    return 0;
}
