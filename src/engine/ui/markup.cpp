/*
 * Splits tagged interface text into runs of one style. A single pass looks for brackets, adds the
 * text between them to the output under the current style, and lets recognised tags change that
 * style. Colours nest through a stack, bold and superscript through counters, and whatever is
 * still open at the end of the text simply ends there.
 */
#include "engine/ui/markup.h"

#include <optional>

namespace hv::ui {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts exactly six or eight hex digits; any other body is not a colour and the caller shows it
// as text. With six digits the fourth channel keeps the current alpha: "FF8000" gives 1, about
// 0.502, 0 and current.w.
std::optional<glm::vec4> ParseColour(std::string_view body, const glm::vec4& current) {
    if (body.size() != 6 && body.size() != 8) return std::nullopt;
    float channels[4] = {0, 0, 0, current.w};
    for (std::size_t i = 0; i < body.size(); i += 2) {
        const int hi = HexValue(body[i]), lo = HexValue(body[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = float(hi * 16 + lo) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace

std::vector<MarkupSpan> ParseMarkup(std::string_view text, const glm::vec4& baseColor) {
    std::vector<MarkupSpan> spans;
    // The base colour stays at the bottom and is never popped, so back() is valid throughout.
    std::vector<glm::vec4> colours{baseColor};
    // Depths rather than flags: in "[b][b]x[/b]y" the y is still bold.
    int bold = 0, sup = 0;
    auto style = [&] { return TextStyle{colours.back(), bold > 0, sup > 0}; };
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const TextStyle s = style();
        // Merging compares styles, not tags, so "a[b][/b]c" gives one span "ac".
        if (!spans.empty() && spans.back().style == s)
            spans.back().text += piece;
        else
            spans.push_back({std::string(piece), s});
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('[', i);
        if (open == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, open - i));
        const std::size_t close = text.find(']', open + 1);
        const std::size_t nextOpen = text.find('[', open + 1);
        // A second '[' before the ']' means the first one opens no tag: in "[[b]x" the first
        // bracket is text and "[b]" still works.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            append("[");  // not a tag: the bracket is text and scanning goes on after it
            i = open + 1;
            continue;
        }
        const std::string_view body = text.substr(open + 1, close - open - 1);
        bool consumed = true;
        if (body == "-") {
            if (colours.size() > 1) colours.pop_back();
        } else if (body == "b") {
            ++bold;
        } else if (body == "/b") {
            if (bold > 0) --bold;
        } else if (body == "sup") {
            ++sup;
        } else if (body == "/sup") {
            if (sup > 0) --sup;
        } else if (auto colour = ParseColour(body, colours.back())) {
            colours.push_back(*colour);
        } else {
            consumed = false;
        }
        if (consumed) {
            i = close + 1;
        } else {
            // Just the bracket is emitted; scanning resumes right behind it, so the rest of an
            // unknown tag follows as ordinary text and merges into the same span.
            append("[");
            i = open + 1;
        }
    }
    return spans;
}

std::string StripMarkup(std::string_view text) {
    std::string out;
    for (const auto& span : ParseMarkup(text)) out += span.text;
    return out;
}

}  // namespace hv::ui
