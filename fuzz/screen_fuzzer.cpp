// Interface screens on arbitrary input: the screen file loader on JSON, and the text markup every
// caption is drawn with. The markup parser must never drop or invent visible text: stripping the tags
// gives the same text as joining the parsed spans.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/content/content_loader.h"
#include "core/screens/screen_loader.h"
#include "engine/ui/markup.h"
#include "fuzz_quiet_log.h"

namespace {

void CheckMarkup(std::string_view text) {
    std::string joined;
    for (const hv::ui::MarkupSpan& span : hv::ui::ParseMarkup(text)) {
        if (span.text.empty()) std::abort();  // empty spans are never produced
        joined += span.text;
    }
    if (joined != hv::ui::StripMarkup(text)) std::abort();
}

void CheckCaptions(const std::vector<hv::core::WidgetDef>& widgets) {
    for (const hv::core::WidgetDef& w : widgets) {
        CheckMarkup(w.text);
        CheckCaptions(w.children);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hv::fuzz::QuietLog();
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first byte picks the input: markup text, or a screen file.
    if (data[0] % 2 == 0) {
        CheckMarkup(rest);
        return 0;
    }
    hv::content::ContentIssues issues;
    const auto root = hv::content::ParseContent(std::string(rest), "screens/fuzz.json", issues);
    if (!root) return 0;
    const hv::core::ScreenDef screen = hv::core::LoadScreenDef(*root, "screens/fuzz.json", issues);
    CheckCaptions(screen.widgets);
    return 0;
}
