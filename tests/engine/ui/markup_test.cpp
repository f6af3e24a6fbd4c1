/*
 * Checks how label markup becomes styled spans, and how it is stripped to plain text. Describe
 * flattens the spans into one string, so each case in the table is a pair of input and expected
 * output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/markup.h"

namespace hv::ui {
namespace {

const glm::vec4 kWhite{1.0f};
const glm::vec4 kYellow{1.0f, 1.0f, 0.0f, 1.0f};

// Spans flattened to "text|bold|sup|RRGGBBAA" for readable expectations.
std::string Describe(const std::vector<MarkupSpan>& spans) {
    std::string out;
    for (const auto& s : spans) {
        char colour[16];
        // Rounds to the nearest byte: alpha 80 in hex is 128 / 255 as a float and must print as 80
        // again, which plain truncation could miss by one.
        auto b = [](float v) { return int(v * 255.0f + 0.5f); };
        std::snprintf(colour, sizeof colour, "%02X%02X%02X%02X", b(s.style.color.x), b(s.style.color.y),
                      b(s.style.color.z), b(s.style.color.w));
        out += "(" + s.text + (s.style.bold ? "|b" : "") + (s.style.superscript ? "|sup" : "") + "|" +
               colour + ")";
    }
    return out;
}

TEST(Markup, TableOfCases) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Colours nest, so [-] returns to the colour before it: after red and then green, the first
    // [-] gives red and the second the label's own. Bold and superscript are tracked apart from
    // colour, so closing one leaves the others as they were.
    const std::vector<Case> cases = {
        {"plain", "(plain|FFFFFFFF)"},
        {"[FFFF00]Haulvane[-] Simulator", "(Haulvane|FFFF00FF)( Simulator|FFFFFFFF)"},
        {"[ff000080]half[-]", "(half|FF000080)"},  // lower case hex and an alpha byte
        {"[FF0000]a[00FF00]b[-]c[-]d", "(a|FF0000FF)(b|00FF00FF)(c|FF0000FF)(d|FFFFFFFF)"},
        {"[b]bold[/b] not", "(bold|b|FFFFFFFF)( not|FFFFFFFF)"},
        {"x[sup]2[/sup]", "(x|FFFFFFFF)(2|sup|FFFFFFFF)"},
        {"[FFEE00][b]12[/b][-] miles\n[sup][FFBB00]3[-] now[/sup]",
         "(12|b|FFEE00FF)( miles\n|FFFFFFFF)(3|sup|FFBB00FF)( now|sup|FFFFFFFF)"},
        // Malformed or unknown tags stay visible as typed.
        {"[12345]", "([12345]|FFFFFFFF)"},
        {"[GGGGGG]x", "([GGGGGG]x|FFFFFFFF)"},
        {"[FF00FF", "([FF00FF|FFFFFFFF)"},
        {"[i]x[/i]", "([i]x[/i]|FFFFFFFF)"},
        {"a [ b ] c", "(a [ b ] c|FFFFFFFF)"},
        {"[[b]x[/b]]", "([|FFFFFFFF)(x|b|FFFFFFFF)(]|FFFFFFFF)"},
        {"[b", "([b|FFFFFFFF)"},
        // Closing what is not open drops the tag and changes nothing.
        {"[-]x[/b][/sup]", "(x|FFFFFFFF)"},
        {"", ""},
        {"[b][/b]", ""},
    };
    // Tags with no text between them yield no span, hence the empty expectations.
    for (const auto& c : cases) EXPECT_EQ(Describe(ParseMarkup(c.input, kWhite)), c.expected) << c.input;
}

TEST(Markup, SixDigitColourKeepsTheLabelAlpha) {
    // Six digits carry no alpha, so the base colour's 0.5 stays.
    const auto spans = ParseMarkup("[FF0000]x", {1.0f, 1.0f, 1.0f, 0.5f});
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_FLOAT_EQ(spans[0].style.color.w, 0.5f);
}

TEST(Markup, StripKeepsWhatThePlayerReads) {
    EXPECT_EQ(StripMarkup("[228C22](15 time bonus)[-]"), "(15 time bonus)");
    // Only recognised tags are removed; [x] is ordinary text and remains.
    EXPECT_EQ(StripMarkup("[FFFF00]W[-],[FFFF00]A[-] [x]"), "W,A [x]");
    (void)kYellow;
}

}  // namespace
}  // namespace hv::ui
